#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** The transcendentals of the DUNVEL stages in two forms with the same
    interface, chosen per block by the engine:

    - LibmMath calls the C library, exactly as the stages always did. The
      Walker's OUT OF CONTROL attractor steps by an amount that follows the
      output level, so there the trajectory depends on the last bit of every
      stage before it: that mode keeps these.
    - FastMath evaluates inline polynomials in double precision with no
      table, no call and no branch on the argument:
        exp (float):   relative error below 1e-9 before the rounding to float
                       (so within 1 ulp of the exact value, most often the
                       correctly rounded float);
        log (float):   absolute error below 1e-8 (for a result in dB, below
                       1e-7 dB) before the rounding to float;
        logCosh:       absolute error below 4e-16 plus one ulp of the
                       result over the whole range: rounding noise of the
                       class of log (cosh (u)) in double, which the ADAA
                       difference quotient divides by at least 1e-5.
      The tests measure these bounds against the C library. */
namespace zdunvel
{
struct LibmMath
{
    static float exp (float x) noexcept { return std::exp (x); }
    static float log (float x) noexcept { return std::log (x); }

    /** ln (cosh u), continued by |u| - ln 2 where cosh would lose precision. */
    static double logCosh (double u) noexcept
    {
        const double a = std::fabs (u);
        return a <= 18.0 ? std::log (std::cosh (u)) : a - 0.69314718055994530942;
    }

    static void exp (const float* x, float* y, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            y[i] = exp (x[i]);
    }

    static void log (const float* x, float* y, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            y[i] = log (x[i]);
    }

    static void logCosh (const double* u, double* f, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            f[i] = logCosh (u[i]);
    }
};

namespace fastmath
{
/** One double lane and two in an SSE2 register, with the same operations, so
    FastMath's kernels below are written once and give the same bits in
    either width. */
struct D1
{
    double v;
    using Mask = bool;
    static D1 all (double x) noexcept { return { x }; }
    friend D1 operator+ (D1 a, D1 b) noexcept { return { a.v + b.v }; }
    friend D1 operator- (D1 a, D1 b) noexcept { return { a.v - b.v }; }
    friend D1 operator* (D1 a, D1 b) noexcept { return { a.v * b.v }; }
    friend D1 operator/ (D1 a, D1 b) noexcept { return { a.v / b.v }; }
    friend Mask operator< (D1 a, D1 b) noexcept { return a.v < b.v; }
    friend Mask operator> (D1 a, D1 b) noexcept { return a.v > b.v; }
    friend D1 select (Mask m, D1 a, D1 b) noexcept { return m ? a : b; }
    friend D1 abs (D1 a) noexcept { return { std::fabs (a.v) }; }

    /** 2^n for a whole number n in -1022..1023, by building the double. */
    friend D1 pow2 (D1 n) noexcept
    {
        const auto bits = static_cast<std::uint64_t> (static_cast<std::int64_t> (n.v) + 1023) << 52;
        double d;
        std::memcpy (&d, &bits, sizeof d);
        return { d };
    }

    /** Splits a positive normal x into m in [1, 2) and the exponent e. */
    friend void split (D1 x, D1& m, D1& e) noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x.v, sizeof bits);
        e.v = static_cast<double> (static_cast<int> ((bits >> 52) & 0x7FF) - 1023);
        bits = (bits & 0xFFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
        std::memcpy (&m.v, &bits, sizeof bits);
    }
};

#if defined(__SSE2__)
struct D2
{
    __m128d v;
    using Mask = __m128d;
    static D2 all (double x) noexcept { return { _mm_set1_pd (x) }; }
    friend D2 operator+ (D2 a, D2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend D2 operator- (D2 a, D2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend D2 operator* (D2 a, D2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
    friend D2 operator/ (D2 a, D2 b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
    friend Mask operator< (D2 a, D2 b) noexcept { return _mm_cmplt_pd (a.v, b.v); }
    friend Mask operator> (D2 a, D2 b) noexcept { return _mm_cmpgt_pd (a.v, b.v); }
    friend D2 select (Mask m, D2 a, D2 b) noexcept { return { _mm_or_pd (_mm_and_pd (m, a.v), _mm_andnot_pd (m, b.v)) }; }
    friend D2 abs (D2 a) noexcept { return { _mm_and_pd (a.v, _mm_castsi128_pd (_mm_set1_epi64x (0x7FFFFFFFFFFFFFFFLL))) }; }

    friend D2 pow2 (D2 n) noexcept
    {
        // n + 1023 + 2^52 holds n + 1023 in its low bits; shifted into the
        // exponent field it is 2^n.
        const __m128d t = _mm_add_pd (_mm_add_pd (n.v, _mm_set1_pd (1023.0)), _mm_set1_pd (4503599627370496.0));
        return { _mm_castsi128_pd (_mm_slli_epi64 (_mm_castpd_si128 (t), 52)) };
    }

    friend void split (D2 x, D2& m, D2& e) noexcept
    {
        const __m128i bits = _mm_castpd_si128 (x.v);
        const __m128i biased = _mm_and_si128 (_mm_srli_epi64 (bits, 52), _mm_set1_epi64x (0x7FF));
        // The biased exponent as a double: OR it into 2^52 and take 2^52 away.
        const __m128d big = _mm_castsi128_pd (_mm_or_si128 (biased, _mm_set1_epi64x (0x4330000000000000LL)));
        e.v = _mm_sub_pd (_mm_sub_pd (big, _mm_set1_pd (4503599627370496.0)), _mm_set1_pd (1023.0));
        m.v = _mm_castsi128_pd (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi64x (0xFFFFFFFFFFFFFLL)),
                                              _mm_set1_epi64x (0x3FF0000000000000LL)));
    }
};
#endif

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLog2e = 1.4426950408889634074;
constexpr double kSqrt2 = 1.4142135623730951;
// ln 2 split so that n * kLn2Hi is exact for |n| < 2^11.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

/** Round to the nearest whole number (ties to even), |x| < 2^51. */
template <typename V>
[[gnu::always_inline]] inline V roundNearest (V x) noexcept
{
    const V shifter = V::all (6755399441055744.0);  // 1.5 * 2^52
    return (x + shifter) - shifter;
}

/** e^x for x in [-150, 88.8] (clamped there): Taylor series to r^9 / 9!
    after the reduction by whole powers of 2, truncation below 2.4e-11
    relative; two halves joined by r^5 for a shorter dependency chain. */
template <typename V>
[[gnu::always_inline]] inline V exp9 (V x) noexcept
{
    x = select (x < V::all (-150.0), V::all (-150.0), x);
    x = select (x > V::all (88.8), V::all (88.8), x);
    const V n = roundNearest (x * V::all (kLog2e));
    const V r = (x - n * V::all (kLn2Hi)) - n * V::all (kLn2Lo);  // |r| <= 0.347
    const V r2 = r * r;
    const V r5 = r2 * r2 * r;
    const V lo = (((V::all (1.0 / 24.0) * r + V::all (1.0 / 6.0)) * r + V::all (0.5)) * r + V::all (1.0)) * r + V::all (1.0);
    const V hi = (((V::all (1.0 / 362880.0) * r + V::all (1.0 / 40320.0)) * r + V::all (1.0 / 5040.0)) * r
                  + V::all (1.0 / 720.0)) * r + V::all (1.0 / 120.0);
    return (hi * r5 + lo) * pow2 (n);
}

/** ln m for m in [sqrt 0.5, sqrt 2] by the atanh series in s = (m-1)/(m+1),
    |s| <= 0.1716: 2s (1 + z/3 + z^2/5 + ...), z = s^2, to z^5 (truncation
    below 2e-9 relative) or to z^9 (below 3e-17). */
template <typename V, int terms>
[[gnu::always_inline]] inline V logMantissa (V m) noexcept
{
    static_assert (terms == 5 || terms == 9);
    const V s = (m - V::all (1.0)) / (m + V::all (1.0));
    const V z = s * s;
    V p;
    if constexpr (terms == 5)
    {
        const V z3 = z * z * z;
        const V lo = (V::all (1.0 / 5.0) * z + V::all (1.0 / 3.0)) * z + V::all (1.0);
        const V hi = (V::all (1.0 / 11.0) * z + V::all (1.0 / 9.0)) * z + V::all (1.0 / 7.0);
        p = hi * z3 + lo;
    }
    else
    {
        const V z2 = z * z;
        const V z5 = z2 * z2 * z;
        const V lo = (((V::all (1.0 / 9.0) * z + V::all (1.0 / 7.0)) * z + V::all (1.0 / 5.0)) * z + V::all (1.0 / 3.0)) * z
                     + V::all (1.0);
        const V hi = (((V::all (1.0 / 19.0) * z + V::all (1.0 / 17.0)) * z + V::all (1.0 / 15.0)) * z + V::all (1.0 / 13.0)) * z
                     + V::all (1.0 / 11.0);
        p = hi * z5 + lo;
    }
    return V::all (2.0) * s * p;
}

/** ln x for a positive normal x, to z^5 of the mantissa series (absolute
    error below 1e-9). Other x give some finite value. */
template <typename V>
[[gnu::always_inline]] inline V log5 (V x) noexcept
{
    V m { }, e { };
    split (x, m, e);
    const auto high = m > V::all (kSqrt2);
    m = select (high, m * V::all (0.5), m);
    e = select (high, e + V::all (1.0), e);
    return logMantissa<V, 5> (m) + e * V::all (kLn2);
}

/** ln cosh u = |u| - ln 2 + ln (1 + e^(-2|u|)), continued by |u| - ln 2
    above 18. e^(-2|u|) by the Taylor series to r^13 / 13! (truncation below
    5e-18 relative), the ln of 1..2 to z^9 of the mantissa series (v above
    sqrt 2 halved, its ln 2 cancelling the one before). */
template <typename V>
[[gnu::always_inline]] inline V logCosh (V u) noexcept
{
    const V a = abs (u);
    V x = V::all (-2.0) * a;
    x = select (x < V::all (-40.0), V::all (-40.0), x);  // changes nothing below 18
    const V n = roundNearest (x * V::all (kLog2e));
    const V r = (x - n * V::all (kLn2Hi)) - n * V::all (kLn2Lo);
    const V r2 = r * r;
    const V r5 = r2 * r2 * r;
    const V lo = (((V::all (1.0 / 24.0) * r + V::all (1.0 / 6.0)) * r + V::all (0.5)) * r + V::all (1.0)) * r + V::all (1.0);
    const V mid = (((V::all (1.0 / 362880.0) * r + V::all (1.0 / 40320.0)) * r + V::all (1.0 / 5040.0)) * r
                   + V::all (1.0 / 720.0)) * r + V::all (1.0 / 120.0);
    const V hi = ((V::all (1.0 / 6227020800.0) * r + V::all (1.0 / 479001600.0)) * r + V::all (1.0 / 39916800.0)) * r
                 + V::all (1.0 / 3628800.0);
    const V v = V::all (1.0) + ((hi * r5 + mid) * r5 + lo) * pow2 (n);  // 1..2

    const auto high = v > V::all (kSqrt2);
    const V lv = logMantissa<V, 9> (select (high, V::all (0.5) * v, v));
    const V near = select (high, a + lv, (a - V::all (kLn2)) + lv);
    return select (V::all (18.0) < a, a - V::all (kLn2), near);
}
} // namespace fastmath

struct FastMath
{
    static float exp (float x) noexcept { return static_cast<float> (fastmath::exp9 (fastmath::D1 { x }).v); }

    /** Natural log of a positive, finite, normal float. */
    static float log (float x) noexcept { return static_cast<float> (fastmath::log5 (fastmath::D1 { x }).v); }

    static double logCosh (double u) noexcept { return fastmath::logCosh (fastmath::D1 { u }).v; }

    /** The same over arrays, two at a time where SSE2 is there, with the
        same results as one by one. */
    static void exp (const float* x, float* y, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 2 <= n; i += 2)
        {
            const __m128d v = _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (x + i))));
            _mm_store_sd (reinterpret_cast<double*> (y + i), _mm_castps_pd (_mm_cvtpd_ps (fastmath::exp9 (fastmath::D2 { v }).v)));
        }
#endif
        for (; i < n; ++i)
            y[i] = exp (x[i]);
    }

    static void log (const float* x, float* y, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 2 <= n; i += 2)
        {
            const __m128d v = _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (x + i))));
            _mm_store_sd (reinterpret_cast<double*> (y + i), _mm_castps_pd (_mm_cvtpd_ps (fastmath::log5 (fastmath::D2 { v }).v)));
        }
#endif
        for (; i < n; ++i)
            y[i] = log (x[i]);
    }

    static void logCosh (const double* u, double* f, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 2 <= n; i += 2)
            _mm_storeu_pd (f + i, fastmath::logCosh (fastmath::D2 { _mm_loadu_pd (u + i) }).v);
#endif
        for (; i < n; ++i)
            f[i] = logCosh (u[i]);
    }
};
} // namespace zdunvel
