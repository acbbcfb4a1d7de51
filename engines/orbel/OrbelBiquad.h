#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cmath>

namespace zorbel
{
/** State of one channel of a biquad in transposed direct form II. */
struct BiquadState
{
    double s1 = 0.0;
    double s2 = 0.0;

    void clear() noexcept { s1 = s2 = 0.0; }
};

/** One step in transposed direct form II in double precision. States whose
    magnitude falls below 1e-25 are set to 0 so a decaying tail ends in exact
    silence instead of denormals. */
inline double tick (const zdsp::BiquadCoefs& c, BiquadState& s, double x) noexcept
{
    const double y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
    if (std::fabs (s.s1) < 1.0e-25)
        s.s1 = 0.0;
    if (std::fabs (s.s2) < 1.0e-25)
        s.s2 = 0.0;
    return y;
}

/** The same step for a single-precision sample between stages. */
inline float tick (const zdsp::BiquadCoefs& c, BiquadState& s, float x) noexcept
{
    return (float) tick (c, s, (double) x);
}

/** Coefficient designs of the ORBEL filters (double precision, normalised to
    a0 = 1). Frequencies in Hz are limited to at most 0.49 * sampleRate first;
    gains are in dB. */
zdsp::BiquadCoefs lowPass (double freq, double q, double sampleRate) noexcept;
zdsp::BiquadCoefs highPass (double freq, double q, double sampleRate) noexcept;
/** Band-pass with 0 dB at the centre. */
zdsp::BiquadCoefs bandPass (double freq, double q, double sampleRate) noexcept;
zdsp::BiquadCoefs peaking (double freq, double q, double gainDb, double sampleRate) noexcept;
zdsp::BiquadCoefs lowShelf (double freq, double q, double gainDb, double sampleRate) noexcept;
zdsp::BiquadCoefs highShelf (double freq, double q, double gainDb, double sampleRate) noexcept;
} // namespace zorbel
