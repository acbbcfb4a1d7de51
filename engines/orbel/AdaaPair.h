#pragma once
#include "engines/orbel/BiquadPair.h"
#include <cmath>

namespace zorbel
{
/** ln(cosh u) for both lanes, as |u| - ln 2 + ln(1 + e^(-2|u|)) with the
    exponential (Cody-Waite reduction, degree-13 Taylor polynomial) and the
    logarithm (reduction to [sqrt(1/2), sqrt 2], degree-21 odd atanh series,
    the rounding of 1 + t corrected) worked out here in double precision.
    Absolute error below 1e-15 * max (1, |u|) against zdsp::AdaaTanh's
    antiderivative (itself ln(cosh u), continued by |u| - ln 2 above 18),
    for any finite u. The body is a macro so that the four-lane form is
    compiled whole inside its AVX function (whose runs take the same steps
    on several registers at once, in logCoshGroup: a change here goes there
    too). */
#define Z_ORBEL_LOG_COSH(V, M, u, result)                                                                \
    {                                                                                                  \
        constexpr double ln2High = 6.93147180369123816490e-01;                                         \
        constexpr double ln2Low = 1.90821492927058770002e-10;                                          \
        constexpr double ln2 = 0.69314718055994530942;                                                 \
        constexpr double invLn2 = 1.44269504088896338700;                                              \
        constexpr double roundMagic = 6755399441055744.0; /* 1.5 * 2^52 */                            \
        constexpr double sqrt2 = 1.41421356237309504880;                                               \
        const V a = (V) ((M) (u) & (M {} + 0x7fffffffffffffffLL));                                     \
        /* t = e^(-2a), the argument kept where 2^n stays a normal number. */                          \
        const V limit = V {} + 40.0;                                                                   \
        const V x = -2.0 * (a < limit ? a : limit);                                                    \
        const V n = (x * invLn2 + roundMagic) - roundMagic;                                            \
        const V r = (x - n * ln2High) - n * ln2Low;                                                    \
        V e = V {} + 1.0 / 6227020800.0;                                                               \
        const double inverseFactorials[] = { 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,     \
                                             1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, \
                                             1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 };      \
        for (double c : inverseFactorials)                                                             \
            e = e * r + c;                                                                             \
        /* 2^n: n + 1023 + 2^52 (exact) holds n + 1023 in its low bits. */                           \
        const M exponent = (M) (n + (1023.0 + 4503599627370496.0)) << 52;                              \
        const V t = e * (V) exponent;                                                                  \
        /* ln(1 + t) = ln w + (t - (w - 1)) / w, w = 1 + t rounded. */                                 \
        const V w = 1.0 + t;                                                                           \
        const V correction = (t - (w - 1.0)) / w;                                                      \
        const M high = (M) (w > V {} + sqrt2);                                                         \
        const V m = (V) (((M) (0.5 * w) & high) | ((M) w & ~high));                                    \
        const V k = (V) ((M) (V {} + 1.0) & high);                                                     \
        const V f = m - 1.0;                                                                           \
        const V s = f / (2.0 + f);                                                                     \
        const V z = s * s;                                                                             \
        V series = V {} + 1.0 / 21.0;                                                                  \
        const double odd[] = { 1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0,             \
                               1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0 };                           \
        for (double c : odd)                                                                           \
            series = series * z + c;                                                                   \
        const V logM = 2.0 * s + 2.0 * s * z * series;                                                 \
        const V log1p = k * ln2High + (logM + (k * ln2Low + correction));                              \
        result = (a + log1p) - ln2;                                                                    \
    }

inline DoublePair logCosh (DoublePair u) noexcept
{
    DoublePair result;
    Z_ORBEL_LOG_COSH (DoublePair, MaskPair, u, result)
    return result;
}

/** Whether logCoshRun may take its AVX path (four lanes): asks the processor. */
bool logCoshRunCanGoWide() noexcept;

/** f[i] = logCosh (u[i]) for i < n, two pairs to an AVX register and up to
    eight registers side by side when `wide` (from logCoshRunCanGoWide),
    with the same results either way. */
void logCoshRun (const DoublePair* u, DoublePair* f, int n, bool wide) noexcept;

/** First-order antiderivative anti-aliasing of tanh on both lanes, as
    zdsp::AdaaTanh does per channel: each output is the mean of tanh between
    the previous argument and this one, tanh of their midpoint when they are
    closer than 1e-5. The antiderivative is logCosh above. */
struct AdaaPair
{
    DoublePair u0 {};
    DoublePair f0 {};

    void reset() noexcept { u0 = f0 = DoublePair {}; }

    DoublePair process (DoublePair u) noexcept
    {
        return next (u, logCosh (u));
    }

    /** process (u) with f = logCosh (u) given: a run's antiderivatives can be
        worked out beforehand, side by side instead of one after another. */
    DoublePair next (DoublePair u, DoublePair f) noexcept
    {
        const DoublePair d = u - u0;
        DoublePair t = (f - f0) / d;
        for (int lane = 0; lane < 2; ++lane)
            if (std::fabs (d[lane]) < 1.0e-5)
                t[lane] = std::tanh (0.5 * (u[lane] + u0[lane]));
        u0 = u;
        f0 = f;
        return t;
    }
};
} // namespace zorbel
