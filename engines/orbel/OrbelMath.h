#pragma once
#include <cmath>

namespace zorbel
{
/** Level in dB to linear gain in single precision; -120 dB or below is 0. */
inline float dbToGain (float db) noexcept
{
    return db <= -120.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
}

/** The engine's rule for audio samples: not finite, or a magnitude of 1e6 or
    more, becomes 0 (a runaway value is never passed on); a magnitude below
    1e-20 becomes 0 (no denormal arithmetic downstream). */
inline float sanitize (float x) noexcept
{
    const float a = std::fabs (x);
    if (! (a < 1.0e6f) || a < 1.0e-20f)  // also catches NaN
        return 0.0f;
    return x;
}

/** One-pole smoothing coefficient 1 - e^(-1/(T*sr)) for a time constant of
    seconds T, in single precision. */
inline float onePoleCoef (float seconds, float sampleRate) noexcept
{
    return 1.0f - std::exp (-1.0f / (seconds * sampleRate));
}
} // namespace zorbel
