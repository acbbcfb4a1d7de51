#pragma once
#include "engines/dunvel/DunvelFastMath.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** A third math form for the DUNVEL stages: single values (which the
    recursive loops wait for) and ln cosh by short table forms in double;
    the array conversions (levels to dB and back over a chunk, which no
    recursion waits for) in single precision, four lanes at a time:

        exp (single value):  within 1 ulp of the exact value (relative error
                             below 3e-15 before the rounding to float);
        log (single value):  absolute error below 1e-13 before the rounding;
        exp (float arrays):  relative error below 3e-7 (2.5 ulp);
        log (float arrays):  absolute error below 1e-7 plus 2 ulp of the
                             result;
        logCosh (double):    absolute error below 1e-15 plus 1 ulp of the
                             result;
        chainExp, chainLog:  single precision by float tables for the
                             Walker's feedback loop: relative 3e-7, and
                             absolute 2e-7 plus 2 ulp.

    Far below the -100 dB the output must keep to the exact forms: a gain
    off by 3e-7 moves the signal by -130 dB. The tests measure the bounds.
    Not for OUT OF CONTROL, whose trajectory depends on the last bit. */
namespace zdunvel
{
namespace floatmath
{
/** One float lane and four in an SSE2 register, with the same operations,
    so the kernels below give the same bits in either width. */
struct F1
{
    float v;
    using Mask = bool;
    using Int = std::int32_t;
    static F1 all (float x) noexcept { return { x }; }
    friend F1 operator+ (F1 a, F1 b) noexcept { return { a.v + b.v }; }
    friend F1 operator- (F1 a, F1 b) noexcept { return { a.v - b.v }; }
    friend F1 operator* (F1 a, F1 b) noexcept { return { a.v * b.v }; }
    friend F1 operator/ (F1 a, F1 b) noexcept { return { a.v / b.v }; }
    friend Mask operator< (F1 a, F1 b) noexcept { return a.v < b.v; }
    friend Mask operator> (F1 a, F1 b) noexcept { return a.v > b.v; }
    friend F1 select (Mask m, F1 a, F1 b) noexcept { return m ? a : b; }
    friend F1 abs (F1 a) noexcept { return { std::fabs (a.v) }; }
    static F1 load (const float* p) noexcept { return { *p }; }
    void store (float* p) const noexcept { *p = v; }
    /** The largest lane, as `a > b ? a : b` would pick it lane after lane
        (a NaN lane is passed over; all NaN gives NaN or -inf, which such a
        comparison passes over as well). */
    float largest() const noexcept { return v; }

    /** Nearest whole number (ties to even, as the SSE conversion rounds). */
    friend F1 roundNearest (F1 x) noexcept
    {
        const float shifter = 12582912.0f;  // 1.5 * 2^23, |x| < 2^22
        return { (x.v + shifter) - shifter };
    }

    /** 2^n for a whole number n in -126..127. */
    friend F1 pow2 (F1 n) noexcept
    {
        const auto bits = static_cast<std::uint32_t> (static_cast<std::int32_t> (n.v) + 127) << 23;
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return { f };
    }

    /** Splits a positive normal x into m in [1, 2) and the exponent e. */
    friend void split (F1 x, F1& m, F1& e) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x.v, sizeof bits);
        e.v = static_cast<float> (static_cast<std::int32_t> ((bits >> 23) & 0xFFu) - 127);
        bits = (bits & 0x7FFFFFu) | 0x3F800000u;
        std::memcpy (&m.v, &bits, sizeof bits);
    }
};

#if defined(__SSE2__)
struct F4
{
    __m128 v;
    using Mask = __m128;
    static F4 all (float x) noexcept { return { _mm_set1_ps (x) }; }
    friend F4 operator+ (F4 a, F4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend F4 operator- (F4 a, F4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend F4 operator* (F4 a, F4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend F4 operator/ (F4 a, F4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
    friend Mask operator< (F4 a, F4 b) noexcept { return _mm_cmplt_ps (a.v, b.v); }
    friend Mask operator> (F4 a, F4 b) noexcept { return _mm_cmpgt_ps (a.v, b.v); }
    friend F4 select (Mask m, F4 a, F4 b) noexcept { return { _mm_or_ps (_mm_and_ps (m, a.v), _mm_andnot_ps (m, b.v)) }; }
    friend F4 abs (F4 a) noexcept { return { _mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7FFFFFFF))) }; }
    static F4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    float largest() const noexcept
    {
        alignas (16) float x[4];
        _mm_store_ps (x, v);
        float m = -INFINITY;
        for (float e : x)
            m = e > m ? e : m;
        return m;
    }

    friend F4 roundNearest (F4 x) noexcept
    {
        const __m128 shifter = _mm_set1_ps (12582912.0f);
        return { _mm_sub_ps (_mm_add_ps (x.v, shifter), shifter) };
    }

    friend F4 pow2 (F4 n) noexcept
    {
        const __m128i e = _mm_add_epi32 (_mm_cvttps_epi32 (n.v), _mm_set1_epi32 (127));
        return { _mm_castsi128_ps (_mm_slli_epi32 (e, 23)) };
    }

    friend void split (F4 x, F4& m, F4& e) noexcept
    {
        const __m128i bits = _mm_castps_si128 (x.v);
        const __m128i biased = _mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xFF));
        e.v = _mm_cvtepi32_ps (_mm_sub_epi32 (biased, _mm_set1_epi32 (127)));
        m.v = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x7FFFFF)),
                                              _mm_set1_epi32 (0x3F800000)));
    }
};
#endif

/** Both conditions, lane by lane. */
inline bool both (bool a, bool b) noexcept { return a && b; }
#if defined(__SSE2__)
inline __m128 both (__m128 a, __m128 b) noexcept { return _mm_and_ps (a, b); }
#endif

/** Runs body (V, i) over 0..n-1: four lanes at a time where SSE2 is there
    (V = F4 at i, i + 1, i + 2, i + 3), the rest one at a time (V = F1), so
    a branch-free loop body written once serves both. */
template <typename Body>
[[gnu::always_inline]] inline void forLanes (int n, Body&& body) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        body (F4 { }, i);
#endif
    for (; i < n; ++i)
        body (F1 { }, i);
}

/** e^x in single precision: n = round (x / ln 2), r = x - n ln 2 in two
    parts (|r| <= 0.347), e^r by a degree-7 polynomial (Taylor, truncation
    below 1.2e-9), times 2^n. Below -87 (where floats turn subnormal) 0;
    arguments above 88 count as 88. */
template <typename V>
[[gnu::always_inline]] inline V expKernel (V x) noexcept
{
    const auto tiny = x < V::all (-87.0f);
    x = select (tiny, V::all (-87.0f), x);
    x = select (x > V::all (88.0f), V::all (88.0f), x);
    const V n = roundNearest (x * V::all (1.44269504088896341f));
    const V r = (x - n * V::all (0.693359375f)) - n * V::all (-2.12194440e-4f);
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V p01 = V::all (1.0f) + r;
    const V p23 = V::all (0.5f) + V::all (1.0f / 6.0f) * r;
    const V p45 = V::all (1.0f / 24.0f) + V::all (1.0f / 120.0f) * r;
    const V p67 = V::all (1.0f / 720.0f) + V::all (1.0f / 5040.0f) * r;
    const V p = (p01 + p23 * r2) + (p45 + p67 * r2) * r4;
    return select (tiny, V::all (0.0f), p * pow2 (n));
}

/** ln x in single precision for a positive normal x: x = m 2^e with m in
    [sqrt 0.5, sqrt 2), t = m - 1, ln (1 + t) by the polynomial of the
    classic single-precision logarithm, plus e ln 2 in two parts. Other x
    give some finite value. */
template <typename V>
[[gnu::always_inline]] inline V logKernel (V x) noexcept
{
    V m { }, e { };
    split (x, m, e);
    const auto high = m > V::all (1.41421356f);
    m = select (high, m * V::all (0.5f), m);
    e = select (high, e + V::all (1.0f), e);
    const V t = m - V::all (1.0f);
    const V t2 = t * t;
    const V t4 = t2 * t2;
    // 3.3333331174e-1 + ... by Estrin's scheme (pairs, then squares).
    const V q01 = V::all (3.3333331174e-1f) + V::all (-2.4999993993e-1f) * t;
    const V q23 = V::all (2.0000714765e-1f) + V::all (-1.6668057665e-1f) * t;
    const V q45 = V::all (1.4249322787e-1f) + V::all (-1.2420140846e-1f) * t;
    const V q67 = V::all (1.1676998740e-1f) + V::all (-1.1514610310e-1f) * t;
    const V q8 = V::all (7.0376836292e-2f);
    const V q = (q01 + q23 * t2) + (q45 + q67 * t2) * t4 + q8 * (t4 * t4);
    V y = q * t * t2;
    y = y + e * V::all (-2.12194440e-4f);
    y = y - V::all (0.5f) * t2;
    return (t + y) + e * V::all (0.693359375f);
}
/** 2^(j/32), j = 0..31. */
alignas (64) inline constexpr double kExp2Table[32] = {
    1, 1.0218971486541166, 1.0442737824274138, 1.0671404006768237,
    1.0905077326652577, 1.1143867425958924, 1.1387886347566916, 1.1637248587775775,
    1.189207115002721, 1.215247359980469, 1.241857812073484, 1.2690509571917332,
    1.2968395546510096, 1.3252366431597413, 1.3542555469368927, 1.383909881963832,
    1.4142135623730951, 1.4451808069770467, 1.4768261459394993, 1.5091644275934228,
    1.5422108254079407, 1.5759808451078865, 1.6104903319492543, 1.6457554781539649,
    1.681792830507429, 1.7186192981224779, 1.7562521603732995, 1.7947090750031072,
    1.8340080864093424, 1.8741676341103, 1.9152065613971474, 1.9571441241754002,
};

/** For the centres c = 1 + k/64 (k = 0..64) of [1, 2): 1 / c, and -ln of
    that (rounded) reciprocal, so ln m = ln (m / c) - ln (1 / c) exactly;
    k = 0 makes ln 1 exactly 0. */
alignas (64) inline constexpr double kLogInverse[65] = {
    1, 0.98461538461538467, 0.96969696969696972, 0.95522388059701491,
    0.94117647058823528, 0.92753623188405798, 0.91428571428571426, 0.90140845070422537,
    0.88888888888888884, 0.87671232876712324, 0.86486486486486491, 0.85333333333333339,
    0.84210526315789469, 0.83116883116883122, 0.82051282051282048, 0.810126582278481,
    0.80000000000000004, 0.79012345679012341, 0.78048780487804881, 0.77108433734939763,
    0.76190476190476186, 0.75294117647058822, 0.7441860465116279, 0.73563218390804597,
    0.72727272727272729, 0.7191011235955056, 0.71111111111111114, 0.70329670329670335,
    0.69565217391304346, 0.68817204301075274, 0.68085106382978722, 0.67368421052631577,
    0.66666666666666663, 0.65979381443298968, 0.65306122448979587, 0.64646464646464652,
    0.64000000000000001, 0.63366336633663367, 0.62745098039215685, 0.62135922330097082,
    0.61538461538461542, 0.60952380952380958, 0.60377358490566035, 0.59813084112149528,
    0.59259259259259256, 0.58715596330275233, 0.58181818181818179, 0.57657657657657657,
    0.5714285714285714, 0.5663716814159292, 0.56140350877192979, 0.55652173913043479,
    0.55172413793103448, 0.54700854700854706, 0.5423728813559322, 0.53781512605042014,
    0.53333333333333333, 0.52892561983471076, 0.52459016393442626, 0.52032520325203258,
    0.5161290322580645, 0.51200000000000001, 0.50793650793650791, 0.50393700787401574,
    0.5,
};
alignas (64) inline constexpr double kLogOfCentre[65] = {
    -0, 0.015504186535965199, 0.03077165866675366, 0.045809536031294222,
    0.060624621816434854, 0.075223421237587518, 0.089612158689687166, 0.10379679368164355,
    0.11778303565638351, 0.13157635778871932, 0.14518200984449783, 0.15860503017663852,
    0.17185025692665928, 0.18492233849401193, 0.19782574332991992, 0.21056476910734964,
    0.22314355131420971, 0.23556607131276697, 0.24783616390458121, 0.25995752443692599,
    0.27193371548364181, 0.28376817313064462, 0.2954642128938359, 0.30702503529491187,
    0.31845373111853459, 0.32975328637246804, 0.34092658697059319, 0.35197642315717809,
    0.36290549368936847, 0.373716409793584, 0.38441169891033206, 0.39499380824086899,
    0.40546510810816444, 0.41582789514371099, 0.42608439531090014, 0.43623676677491796,
    0.44628710262841947, 0.45623743348158757, 0.46608972992459924, 0.47584590486996398,
    0.48550781578170077, 0.49507726679785141, 0.50455601075239531, 0.51394575110223439,
    0.52324814376454787, 0.53246479886947173, 0.54159728243274441, 0.5506471179526623,
    0.55961578793542277, 0.56850473535266877, 0.57731536503482361, 0.58604904500357824,
    0.59470710774669278, 0.60329085143808414, 0.61180154110599294, 0.62024040975185757,
    0.62860865942237421, 0.63690746223706918, 0.6451379613735847, 0.65330127201274557,
    0.66139848224536502, 0.66943065394262924, 0.67739882359180614, 0.68530400309891948,
    0.69314718055994529,
};

/** e^x of a float in double by the table: n = round (32 x / ln 2),
    r = x - n ln 2 / 32 (|r| <= 0.0109), e^r to r^5 (truncation below
    2.3e-15 relative), times 2^(n mod 32 / 32) and 2^(n div 32). Relative
    error below 3e-15 before the rounding to float; a short dependency
    chain for the Walker's sample-by-sample loop. x below -150 counts as
    -150 (giving 0), above 88.8 as 88.8. */
[[gnu::always_inline]] inline double expTable (float xf) noexcept
{
    double x = xf;
    x = x < -150.0 ? -150.0 : (x > 88.8 ? 88.8 : x);
    const double shifter = 6755399441055744.0;  // 1.5 * 2^52: n lands in the low bits
    const double t = x * (32.0 * fastmath::kLog2e) + shifter;
    std::uint64_t tb;
    std::memcpy (&tb, &t, sizeof tb);
    const auto n = static_cast<std::int32_t> (static_cast<std::uint32_t> (tb));
    const double nd = t - shifter;
    const double r = (x - nd * (fastmath::kLn2Hi / 32.0)) - nd * (fastmath::kLn2Lo / 32.0);
    const double r2 = r * r;
    const double p = (1.0 + r) + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));
    const auto scaleBits = static_cast<std::uint64_t> ((n >> 5) + 1023) << 52;
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);
    return (kExp2Table[n & 31] * p) * scale;
}

/** ln x of a positive normal float in double by the table: x = m 2^e,
    m in [1, 2) rounded to its nearest centre c, t = m / c - 1
    (|t| <= 0.0078), ln (1 + t) to
    t^5 (truncation below 4e-14). Absolute error below 1e-13. Other x give
    some finite value. */
[[gnu::always_inline]] inline double logTable (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const int e = static_cast<int> ((bits >> 23) & 0xFFu) - 127;
    const unsigned k = ((bits & 0x7FFFFFu) + (1u << 16)) >> 17;  // 0..64
    const std::uint32_t mb = (bits & 0x7FFFFFu) | 0x3F800000u;
    float mf;
    std::memcpy (&mf, &mb, sizeof mf);
    const double t = (double) mf * kLogInverse[k] - 1.0;
    const double t2 = t * t;
    const double p = t + t2 * ((-0.5 + t * (1.0 / 3.0)) + t2 * (-0.25 + t * 0.2));
    return (kLogOfCentre[k] + (double) e * fastmath::kLn2) + p;
}

/** Table entries for two 64-bit lanes whose low 32 bits hold the indices. */
[[gnu::always_inline]] inline fastmath::D1 lookup (const double* table, std::uint64_t bits) noexcept
{
    return { table[static_cast<std::uint32_t> (bits)] };
}
#if defined(__SSE2__)
[[gnu::always_inline]] inline fastmath::D2 lookup (const double* table, __m128i bits) noexcept
{
    const auto i0 = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (bits));
    const auto i1 = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (_mm_srli_si128 (bits, 8)));
    return { _mm_setr_pd (table[i0], table[i1]) };
}
#endif

/** The bits of a double lane, and integer steps on them (64-bit lanes). */
[[gnu::always_inline]] inline std::uint64_t bitsOf (fastmath::D1 x) noexcept
{
    std::uint64_t b;
    std::memcpy (&b, &x.v, sizeof b);
    return b;
}
[[gnu::always_inline]] inline std::uint64_t andBits (std::uint64_t b, std::uint64_t m) noexcept { return b & m; }
[[gnu::always_inline]] inline std::uint64_t centreIndex (std::uint64_t b) noexcept
{
    return ((b & 0xFFFFFFFFFFFFFull) + (1ull << 45)) >> 46;
}
#if defined(__SSE2__)
[[gnu::always_inline]] inline __m128i bitsOf (fastmath::D2 x) noexcept { return _mm_castpd_si128 (x.v); }
[[gnu::always_inline]] inline __m128i andBits (__m128i b, std::uint64_t m) noexcept
{
    return _mm_and_si128 (b, _mm_set1_epi64x (static_cast<long long> (m)));
}
[[gnu::always_inline]] inline __m128i centreIndex (__m128i b) noexcept
{
    return _mm_srli_epi64 (_mm_add_epi64 (_mm_and_si128 (b, _mm_set1_epi64x (0xFFFFFFFFFFFFFLL)),
                                          _mm_set1_epi64x (1LL << 45)), 46);
}
#endif

/** ln cosh u = |u| - ln 2 + ln (1 + e^(-2|u|)), continued by |u| - ln 2
    above 18, by the two tables: e^(-2|u|) as 2^(j/32) 2^k e^r (|r| <= 0.0109,
    to r^6, truncation below 3e-18 relative), ln v of v = 1 + e^(-2|u|) in
    1..2 as ln c + ln (v / c) with c the nearest of 1 + k/64 (|t| <= 0.0078,
    to t^7, truncation below 2e-18). Absolute error below 1e-15 plus an
    ulp of the result: the ADAA
    quotient, which divides by at least 1e-5, moves by less than 2e-10 for
    it. Shorter than FastMath's series (which keep 4e-16). */
template <typename V>
[[gnu::always_inline]] inline V logCoshTable (V u) noexcept
{
    using fastmath::kLn2;
    const V a = abs (u);
    V x = V::all (-2.0) * a;
    x = select (x < V::all (-40.0), V::all (-40.0), x);  // changes nothing below 18

    const V shifter = V::all (6755399441055744.0);  // 1.5 * 2^52: n lands in the low bits
    const V t = x * V::all (32.0 * fastmath::kLog2e) + shifter;
    const V nd = t - shifter;
    // n div 32 without integer shifts: nd / 32 - 15.5 / 32 rounds to it.
    const V kd = roundNearest (nd * V::all (1.0 / 32.0) - V::all (15.5 / 32.0));
    const V r = (x - nd * V::all (fastmath::kLn2Hi / 32.0)) - nd * V::all (fastmath::kLn2Lo / 32.0);
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V e01 = V::all (1.0) + r;
    const V e23 = V::all (0.5) + V::all (1.0 / 6.0) * r;
    const V e45 = V::all (1.0 / 24.0) + V::all (1.0 / 120.0) * r;
    const V e6 = V::all (1.0 / 720.0);
    const V er = (e01 + e23 * r2) + (e45 + e6 * r2) * r4;
    const V w = (lookup (kExp2Table, andBits (bitsOf (t), 31)) * er) * pow2 (kd);

    const V v = V::all (1.0) + w;  // 1..2
    V m { }, e { };
    split (v, m, e);
    const auto k = centreIndex (bitsOf (m));
    const V q = m * lookup (kLogInverse, k) - V::all (1.0);
    const V q2 = q * q;
    const V q4 = q2 * q2;
    const V l01 = q;  // q - q^2/2 + q^3/3 - ... - q^6/6 + q^7/7 by pairs
    const V l23 = V::all (-0.5) + V::all (1.0 / 3.0) * q;
    const V l45 = V::all (-0.25) + V::all (0.2) * q;
    const V l67 = V::all (-1.0 / 6.0) + V::all (1.0 / 7.0) * q;
    const V lq = (l01 + l23 * q2) + (l45 + l67 * q2) * q4;
    const V lv = (lookup (kLogOfCentre, k) + e * V::all (kLn2)) + lq;
    return select (V::all (18.0) < a, a - V::all (kLn2), (a - V::all (kLn2)) + lv);
}

/** The same tables in single precision (each entry the float nearest the
    double one; kLogOfCentreF the float of -ln of the float reciprocal). */
alignas (64) inline constexpr float kExp2TableF[32] = {
    1.0f, 1.0218972f, 1.04427373f, 1.06714046f, 1.09050775f, 1.1143868f,
    1.13878858f, 1.1637249f, 1.18920708f, 1.21524739f, 1.24185777f, 1.26905096f,
    1.29683959f, 1.32523668f, 1.35425556f, 1.38390994f, 1.41421354f, 1.44518077f,
    1.47682619f, 1.50916445f, 1.54221082f, 1.5759809f, 1.61049032f, 1.64575553f,
    1.68179286f, 1.71861935f, 1.75625217f, 1.79470909f, 1.8340081f, 1.87416768f,
    1.91520655f, 1.95714414f,
};
alignas (64) inline constexpr float kLogInverseF[65] = {
    1.0f, 0.984615386f, 0.969696999f, 0.955223858f, 0.941176474f, 0.927536249f,
    0.914285719f, 0.901408434f, 0.888888896f, 0.876712322f, 0.864864886f, 0.853333354f,
    0.842105269f, 0.83116883f, 0.820512831f, 0.810126603f, 0.800000012f, 0.790123463f,
    0.780487776f, 0.771084309f, 0.761904776f, 0.752941191f, 0.744186044f, 0.735632181f,
    0.727272749f, 0.719101131f, 0.711111128f, 0.703296721f, 0.695652187f, 0.688172042f,
    0.680851042f, 0.673684239f, 0.666666687f, 0.659793794f, 0.653061211f, 0.646464646f,
    0.639999986f, 0.633663356f, 0.627451003f, 0.621359229f, 0.615384638f, 0.609523833f,
    0.603773594f, 0.598130822f, 0.592592597f, 0.587155938f, 0.581818163f, 0.576576591f,
    0.571428597f, 0.566371679f, 0.561403513f, 0.556521714f, 0.551724136f, 0.547008574f,
    0.542372882f, 0.537815154f, 0.533333361f, 0.528925598f, 0.524590135f, 0.520325184f,
    0.516129017f, 0.512000024f, 0.507936537f, 0.503937006f, 0.5f,
};
alignas (64) inline constexpr float kLogOfCentreF[65] = {
    0.0f, 0.015504186f, 0.030771628f, 0.0458095595f, 0.0606246181f, 0.0752234012f,
    0.0896121562f, 0.10379681f, 0.117783025f, 0.131576359f, 0.145181984f, 0.158605009f,
    0.171850249f, 0.184922338f, 0.19782573f, 0.210564747f, 0.223143533f, 0.235566065f,
    0.247836202f, 0.259957552f, 0.271933705f, 0.283768147f, 0.295464218f, 0.307025045f,
    0.318453699f, 0.32975328f, 0.340926558f, 0.351976395f, 0.362905473f, 0.373716414f,
    0.384411722f, 0.394993752f, 0.405465066f, 0.41582793f, 0.426084429f, 0.436236769f,
    0.446287125f, 0.456237435f, 0.466089696f, 0.475845903f, 0.485507786f, 0.495077223f,
    0.504556f, 0.513945758f, 0.523248136f, 0.532464862f, 0.541597307f, 0.55064708f,
    0.559615731f, 0.568504751f, 0.577315331f, 0.58604908f, 0.594707131f, 0.603290796f,
    0.611801565f, 0.620240331f, 0.628608584f, 0.636907518f, 0.645138025f, 0.653301299f,
    0.66139853f, 0.669430614f, 0.677398741f, 0.685303986f, 0.693147182f,
};

/** e^x in single precision by the table, for the few single values a
    recursive loop waits for: n = round (32 x / ln 2), r = x - n ln 2 / 32
    (|r| <= 0.0109) with ln 2 / 32 in two parts, e^r to r^3 (truncation
    below 6e-10), times 2^(n mod 32 / 32) and 2^(n div 32). Relative error
    below 3e-7 (2.5 ulp). Only for x in -87..88 (a gain of -755..764 dB);
    outside it expTable's value. */
[[gnu::always_inline]] inline float expQuick (float x) noexcept
{
    if (! (x > -87.0f && x < 88.0f))
        return static_cast<float> (expTable (x));
    const float shifter = 12582912.0f;  // 1.5 * 2^23: n + 2^22 in the low mantissa bits
    const float t = x * 46.1662406922f + shifter;
    std::uint32_t tb;
    std::memcpy (&tb, &t, sizeof tb);
    const std::uint32_t ib = tb & 0x7FFFFFu;  // 2^22 + n
    const float nd = t - shifter;
    const float r = (x - nd * 0.02166748046875f) - nd * -6.631076303165173e-06f;
    const float p = (1.0f + r) + (r * r) * (0.5f + r * (1.0f / 6.0f));
    const std::uint32_t scaleBits = ((ib >> 5) - (1u << 17) + 127u) << 23;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);
    // The table entry and the scale meet while the polynomial is worked out.
    return p * (kExp2TableF[ib & 31u] * scale);
}

/** ln x in single precision by the table, for a positive normal x: t =
    m / c - 1 (|t| <= 0.0078) with c the nearest of 1 + k/64, ln (1 + t) to
    t^3 (truncation below 1e-9). Absolute error below 2e-7 plus 2 ulp of
    the result. */
[[gnu::always_inline]] inline float logQuick (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const float e = static_cast<float> (static_cast<int> ((bits >> 23) & 0xFFu) - 127);
    const unsigned k = ((bits & 0x7FFFFFu) + (1u << 16)) >> 17;  // 0..64
    const std::uint32_t mb = (bits & 0x7FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy (&m, &mb, sizeof m);
    const float t = m * kLogInverseF[k] - 1.0f;
    const float p = t + (t * t) * (-0.5f + t * (1.0f / 3.0f));
    return (kLogOfCentreF[k] + e * 0.693147182f) + p;
}
} // namespace floatmath

struct FloatMath
{
    /** For the Walker's feedback loop, whose every sample waits for one log
        and two exps of the sample before: expQuick and logQuick, whose
        3e-7 are far below what the null needs there. */
    static float chainExp (float x) noexcept { return floatmath::expQuick (x); }
    static float chainLog (float x) noexcept { return floatmath::logQuick (x); }

    /** Single values (the recursive loops wait for them) by the tables. */
    static float exp (float x) noexcept { return static_cast<float> (floatmath::expTable (x)); }
    static float log (float x) noexcept { return static_cast<float> (floatmath::logTable (x)); }
    static double logCosh (double u) noexcept { return floatmath::logCoshTable (fastmath::D1 { u }).v; }

    static void logCosh (const double* u, double* f, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 2 <= n; i += 2)
            _mm_storeu_pd (f + i, floatmath::logCoshTable (fastmath::D2 { _mm_loadu_pd (u + i) }).v);
#endif
        for (; i < n; ++i)
            f[i] = logCosh (u[i]);
    }

    /** Array forms, four at a time where SSE2 is there; a tail of fewer
        than four runs the same kernel one lane at a time. */
    static void exp (const float* x, float* y, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (y + i, floatmath::expKernel (floatmath::F4 { _mm_loadu_ps (x + i) }).v);
#endif
        for (; i < n; ++i)
            y[i] = floatmath::expKernel (floatmath::F1 { x[i] }).v;
    }

    static void log (const float* x, float* y, int n) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (y + i, floatmath::logKernel (floatmath::F4 { _mm_loadu_ps (x + i) }).v);
#endif
        for (; i < n; ++i)
            y[i] = floatmath::logKernel (floatmath::F1 { x[i] }).v;
    }
};
} // namespace zdunvel
