#pragma once
#include "core/dsp/DelayLine.h"

/** Click-free, latency-aligned bypass of a stereo processor.

    The processed block is crossfaded within 20 ms towards the dry input
    delayed by exactly the processor's latency, so switching never shifts the
    signal in time. The owner keeps running its engine while bypassed, which
    keeps both signals aligned during the fade.

    The fields are public: an owner may size the delay lines itself or set
    `mix` directly to its target (no fade after a prepare). Audio thread only,
    apart from prepare. */
class SoftBypass
{
public:
    /** Host thread, audio stopped (allocates). Sizes both delay lines for a
        latency of latencySamples (negative counts as 0) and zeroes them;
        `mix` keeps its value so an engaged bypass stays engaged. */
    void prepare (int latencySamples);

    /** Audio thread. Blends the delayed dry input into the processed block
        in place; does nothing for numSamples below 1.
        @param dryL, dryR   the block's dry input (read only)
        @param left, right  the processed block, modified in place
        @param bypassed     fade towards the dry signal when true, towards
                            the processed one when false
        @param sampleRate   Hz, sets the 20 ms ramp */
    void process (const float* dryL, const float* dryR, float* left, float* right,
                  int numSamples, bool bypassed, float sampleRate) noexcept;

    zdsp::DelayLine dry[2];   // dry input delayed by the latency (0 left, 1 right)
    float mix = 0.0f;         // share of the delayed dry signal: 0 processed .. 1 dry
};
