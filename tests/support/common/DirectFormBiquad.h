#pragma once
#include "core/dsp/BiquadCoefs.h"
#include <algorithm>
#include <cmath>
#include <complex>

namespace ztest
{
/** A plain direct form I biquad in double precision, as a reference runner
    for coefficient records (independent of the transposed form the engines
    use). */
struct DirectFormBiquad
{
    zdsp::BiquadCoefs c;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x) noexcept
    {
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1; x1 = x;
        y2 = y1; y1 = y;
        return y;
    }
};

/** Samples after which the section's impulse response has decayed below
    `residual` (from its slowest pole), clamped to minSamples..maxSamples. */
inline int settleSamples (const zdsp::BiquadCoefs& c, double residual = 1e-10,
                          int minSamples = 1000, int maxSamples = 4'000'000)
{
    // Poles: roots of z^2 + a1 z + a2.
    const std::complex<double> root = std::sqrt (std::complex<double> (c.a1 * c.a1 - 4.0 * c.a2, 0.0));
    const double r = std::max (std::abs ((-c.a1 + root) / 2.0), std::abs ((-c.a1 - root) / 2.0));
    if (r >= 1.0)
        return maxSamples;
    if (r <= 0.0)
        return minSamples;
    const double n = std::log (residual) / std::log (r);
    return (int) std::clamp (n, (double) minSamples, (double) maxSamples);
}
} // namespace ztest
