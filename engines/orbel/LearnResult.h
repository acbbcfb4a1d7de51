#pragma once
#include "engines/orbel/TargetCurves.h"
#include <cstdint>

namespace zorbel
{
/** What a finished analysis hands to the editor. */
struct LearnResult
{
    bool valid = false;                   ///< false: too little was counted (or nothing usable); publish nothing
    float bandLevels[kNumMatchBands] {};  ///< dB relative to the mean of the six
    float bandGains[kNumMatchBands] {};   ///< dB, -6..6, for "amg1".."amg6"
    float gain = 0.0f;                    ///< dB, -12..18, for "amgain"
};

/** Turns the band energies of an analysis into corrections: each band's level
    relative to the mean of the six moves three quarters of the way towards the
    style's target shape, and the gain brings the measured loudness (integrated,
    or short-term when the integrated reading is -69 LUFS or lower) to the target
    plus the style's offset. Fewer than one second of counted samples, or any
    value that is not finite, gives an invalid result. */
LearnResult computeLearnResult (const double energy[kNumMatchBands], std::int64_t count, float sampleRate,
                                int style, float targetLufs, float integratedLufs, float shortTermLufs) noexcept;
} // namespace zorbel
