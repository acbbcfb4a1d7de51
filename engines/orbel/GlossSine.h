#pragma once
#include "engines/orbel/GlossLanes.h"

namespace zorbel
{
/** sin x for |x| <= 2 pi in single precision, without branches, for one
    value or any number of lanes (the same operations, so the same results):
    x is reduced by the nearest multiple k pi (pi split in two parts, the
    first exact in k pi for small k) to |r| <= pi/2, and sin r is its Taylor
    polynomial up to r^11 (truncation below 6e-8), negated for odd k.
    Absolute error below 3e-7 against the exact sine over the whole range.
    The body is a macro so that wider lanes can be compiled whole inside an
    AVX function. */
#define Z_ORBEL_GLOSS_SINE(T, x, result)                                                                 \
    {                                                                                                  \
        constexpr float invPi = 0.318309886183790672f;                                                 \
        constexpr float piHigh = 3.140625f;                                                            \
        constexpr float piLow = 9.67653589793e-4f;                                                     \
        constexpr float roundMagic = 12582912.0f; /* 1.5 * 2^23: adding it rounds to a whole number */ \
        const T k = ((x) * invPi + roundMagic) - roundMagic;                                           \
        const T r = ((x) - k * piHigh) - k * piLow;                                                    \
        const T r2 = r * r;                                                                            \
        const T p = r + r * r2 * (-1.66666667e-1f + r2 * (8.33333333e-3f + r2 * (-1.98412698e-4f       \
                    + r2 * (2.75573192e-6f + r2 * -2.50521084e-8f))));                                 \
        /* (-1)^k from k / 2 less its nearest whole number: 0 for even k, +-1/2 for odd. */            \
        const T half = 0.5f * k;                                                                       \
        const T fraction = half - ((half + roundMagic) - roundMagic);                                  \
        /* Its magnitude (a zero's sign does not reach the result: 1 - 4 * +-0 is 1). */               \
        const T sign = 1.0f - 4.0f * (fraction < T {} ? -fraction : fraction);                         \
        result = sign * p;                                                                             \
    }

template <typename T>
inline T glossSine (T x) noexcept
{
    T result;
    Z_ORBEL_GLOSS_SINE (T, x, result)
    return result;
}
} // namespace zorbel
