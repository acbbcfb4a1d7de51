#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "engines/orbel/OrbelBiquad.h"
#include "engines/orbel/OrbelParams.h"

namespace orbelref
{
using namespace zorbel;

/** Stereo Imager (stage 8), in mid/side: the side is split at 120 Hz and
    2 kHz; the lowest band is narrowed towards mono ("imsub"), the two upper
    bands get their widths ("imlow", "imhigh"), and the glow adds an all-passed
    copy of the mid's top octave (above 6 kHz) to the side, which widens the
    air even of mono material. Adds no delay. Audio thread, except prepare and
    reset. */
class StereoImager
{
public:
    void prepare (float sampleRate) noexcept;
    void reset() noexcept;

    /** Block start: band factors and the glow amount from "imglow" and the
        Smart glow macro g. */
    void setUp (const BlockParams& p, float glowMacro) noexcept;

    /** The run in place while "imon" is on. */
    void process (float* left, float* right, int n) noexcept;

private:
    zdsp::BiquadCoefs sideLow;
    zdsp::BiquadCoefs sideMid;
    zdsp::BiquadCoefs glowHighPass;
    BiquadState sideLowState;
    BiquadState sideMidState;
    BiquadState glowState;
    float glowAllpass = 0.0f;

    float subFactor = 1.0f;   // kS
    float lowWidth = 1.0f;
    float highFactor = 1.0f;  // kH
    float glow = 0.0f;        // gI
};
} // namespace orbelref
