#pragma once
#include "core/dsp/DelayLine.h"
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
/** Harmonic Gloss (stage 6): always delays the pair by exactly kPathDelay
    samples, whether it is on or off and at every oversampling factor, so the
    engine's latency never changes. Audio thread, except prepare and reset.
    Until the shaper is built, both settings take the bypass path. */
class HarmonicGloss
{
public:
    static constexpr int kPathDelay = 39;

    void prepare (float sampleRate);
    void reset() noexcept;

    /** Block start: oversampling factor, tilt shelves (redesigned when
        `shelvesStale`), shaper constants and the glow macro g. */
    void setUp (const BlockParams& p, float glowMacro, bool shelvesStale) noexcept;

    void process (float* left, float* right, int n) noexcept;

private:
    bool on = true;
    zdsp::DelayLine glossBypassDelay[2];
};
} // namespace zorbel
