#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <cmath>

namespace dunvelref
{
/** State of one channel of a biquad in transposed direct form II. */
struct BiquadState
{
    double s1 = 0.0;
    double s2 = 0.0;

    void clear() noexcept { s1 = s2 = 0.0; }
};

/** One step in transposed direct form II in double precision. Once both
    states have decayed below 1e-25 they are set to 0, so a tail ends in exact
    silence. (Flushing one state alone while the other is still above the
    threshold kicks the poles again: low filters then hum on forever at about
    1e-24, which later float stages square into subnormals.) Audio thread. */
inline double tick (const zdsp::BiquadCoefs& c, BiquadState& s, double x) noexcept
{
    const double y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
    if (std::fabs (s.s1) < 1.0e-25 && std::fabs (s.s2) < 1.0e-25)
        s.s1 = s.s2 = 0.0;
    return y;
}

/** The same step for a single-precision sample between stages; the output is
    rounded to single precision. */
inline float tick (const zdsp::BiquadCoefs& c, BiquadState& s, float x) noexcept
{
    return (float) tick (c, s, (double) x);
}
} // namespace dunvelref
