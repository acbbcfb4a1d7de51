#include "engines/brask/BandBank.h"
#include "core/dsp/CpuFeatures.h"
#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

// Z_BRASK_PLAIN_BANK builds the plain form on any processor (to test it).
#if defined(__SSE2__) && ! defined(Z_BRASK_PLAIN_BANK)
 #define Z_BRASK_SSE2_BANK 1
 #include <immintrin.h>
 #if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  #define Z_BRASK_AVX_BANK 1
 #endif
#endif

namespace zbrask
{
namespace
{
constexpr double kStateFloor = 1.0e-25;

using Coefs = BandBank::ChunkCoefs;
using States = BandBank::States;

#if Z_BRASK_SSE2_BANK
/** Section k on one sample, left and right side by side; io holds the left
    and right sample. */
inline void step (const Coefs& c, int k, States& st, float* io) noexcept
{
    const __m128d floor = _mm_set1_pd (kStateFloor);
    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d x = _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) io)));
    const __m128d y = _mm_add_pd (_mm_mul_pd (_mm_load_pd (c.b0[k]), x), _mm_load_pd (st.s1[k]));
    __m128d n1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b1[k]), x), _mm_mul_pd (_mm_load_pd (c.a1[k]), y)),
                             _mm_load_pd (st.s2[k]));
    __m128d n2 = _mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b2[k]), x), _mm_mul_pd (_mm_load_pd (c.a2[k]), y));
    // |s| < floor gives 0; a NaN compares "not less" and stays.
    n1 = _mm_and_pd (n1, _mm_cmpnlt_pd (_mm_and_pd (n1, absMask), floor));
    n2 = _mm_and_pd (n2, _mm_cmpnlt_pd (_mm_and_pd (n2, absMask), floor));
    _mm_store_pd (st.s1[k], n1);
    _mm_store_pd (st.s2[k], n2);
    _mm_storel_epi64 ((__m128i*) io, _mm_castps_si128 (_mm_cvtpd_ps (y)));
}
#else
inline double flush (double s) noexcept
{
    return std::fabs (s) < kStateFloor ? 0.0 : s;
}

inline void step (const Coefs& c, int k, States& st, float* io) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        const double x = io[ch];
        const double y = c.b0[k][ch] * x + st.s1[k][ch];
        st.s1[k][ch] = flush (c.b1[k][ch] * x - c.a1[k][ch] * y + st.s2[k][ch]);
        st.s2[k][ch] = flush (c.b2[k][ch] * x - c.a2[k][ch] * y);
        io[ch] = (float) y;
    }
}
#endif

// Step t of the wavefront: section k filters sample t - k, which section
// k - 1 wrote in step t - 1. Within a step the sections are independent;
// they are taken in runs whose samples lie in one chunk (one set of
// coefficients per run).
void runNarrow (const Coefs* const* coefs, States& st, float* buffer, int len, int numSections) noexcept
{
    float* const last = buffer + 2 * (len - 1);  // sample i at last - 2 i
    const int steps = len + numSections - 1;
    for (int t = 0; t < steps; ++t)
    {
        const int kHi = std::min (numSections - 1, t);
        for (int k = std::max (0, t - len + 1); k <= kHi;)
        {
            const int chunk = (t - k) / BandBank::kChunk;
            const int kEnd = std::min (kHi, t - chunk * BandBank::kChunk);
            const Coefs& c = *coefs[chunk];
            for (; k <= kEnd; ++k)
                step (c, k, st, last - 2 * (t - k));
        }
    }
}

#if Z_BRASK_AVX_BANK
/** Sections k and k + 1 on samples t - k and t - k - 1 in one register:
    lanes k left, k right, k + 1 left, k + 1 right. io holds sample t - k
    and, after it (the buffer runs backwards in time), sample t - k - 1;
    section k takes its coefficients from c, section k + 1 from c1 (the
    previous chunk's where the two samples lie on either side of a chunk
    boundary). */
using Column = double[BandBank::kMaxSections][2];

/** Coefficient of sections k (from a) and k + 1 (from b) side by side. */
template <bool Split>
__attribute__ ((target ("avx"))) inline __m256d pairOf (const Column& a, const Column& b, int k) noexcept
{
    if constexpr (Split)
        return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (a[k])), _mm_load_pd (b[k + 1]), 1);
    else
        return _mm256_loadu_pd (a[k]);
}

template <bool Split>
__attribute__ ((target ("avx"))) inline void stepPair (const Coefs& c, const Coefs& c1, int k, States& st, float* io) noexcept
{
    const __m256d floor = _mm256_set1_pd (kStateFloor);
    const __m256d absMask = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));
    const __m256d x = _mm256_cvtps_pd (_mm_loadu_ps (io));  // sample t - k, then t - k - 1
    const __m256d y = _mm256_add_pd (_mm256_mul_pd (pairOf<Split> (c.b0, c1.b0, k), x), _mm256_loadu_pd (st.s1[k]));
    __m256d n1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (pairOf<Split> (c.b1, c1.b1, k), x),
                                               _mm256_mul_pd (pairOf<Split> (c.a1, c1.a1, k), y)),
                                _mm256_loadu_pd (st.s2[k]));
    __m256d n2 = _mm256_sub_pd (_mm256_mul_pd (pairOf<Split> (c.b2, c1.b2, k), x), _mm256_mul_pd (pairOf<Split> (c.a2, c1.a2, k), y));
    n1 = _mm256_and_pd (n1, _mm256_cmp_pd (_mm256_and_pd (n1, absMask), floor, _CMP_NLT_UQ));
    n2 = _mm256_and_pd (n2, _mm256_cmp_pd (_mm256_and_pd (n2, absMask), floor, _CMP_NLT_UQ));
    _mm256_storeu_pd (st.s1[k], n1);
    _mm256_storeu_pd (st.s2[k], n2);
    const __m128 out = _mm256_cvtpd_ps (y);
    _mm_storeu_ps (io, out);
}

/** Steps tBegin..tEnd - 1 of runNarrow with neighbouring sections paired in
    one AVX register, through the buffer. */
__attribute__ ((target ("avx"))) void wideSteps (const Coefs* const* coefs, States& st, float* last, int len,
                                                 int numSections, int tBegin, int tEnd) noexcept
{
    for (int t = tBegin; t < tEnd; ++t)
    {
        const int kHi = std::min (numSections - 1, t);
        int k = std::max (0, t - len + 1);
        while (k < kHi)
        {
            // Pairs whose two samples lie in the chunk of sample t - k...
            const int chunk = (t - k) / BandBank::kChunk;
            const Coefs& c = *coefs[chunk];
            const int kLast = std::min (kHi - 1, t - chunk * BandBank::kChunk - 1);
            for (; k <= kLast; k += 2)
                stepPair<false> (c, c, k, st, last - 2 * (t - k));
            // ...then the pair astride the chunk's start, if there is one.
            if (k < kHi && (t - k) == chunk * BandBank::kChunk)
            {
                stepPair<true> (c, *coefs[chunk - 1], k, st, last - 2 * (t - k));
                k += 2;
            }
        }
        if (k == kHi)
            step (*coefs[(t - k) / BandBank::kChunk], k, st, last - 2 * (t - k));
    }
}

/** Section k's coefficient from a and section k + 1's from b, side by side. */
__attribute__ ((target ("avx"))) inline __m256d splitPair (const Column& a, const Column& b, int k) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (a[k])), _mm_load_pd (b[k + 1]), 1);
}

/** The registers of steadyWide: after step t - 1, out[p] holds section
    2 p's output of sample t - 1 - 2 p and section 2 p + 1's of sample
    t - 2 - 2 p (where the buffer keeps them), s1 and s2 the pairs' states. */
template <int P>
struct SteadyRegs
{
    __m128 out[P];
    __m256d s1[P], s2[P];
    __m128d loneS1, loneS2;
};

/** Step t of steadyWide. Without Mixed every section takes its coefficients
    from cur; with Mixed, sections from (t mod 32) + 1 on work on samples of
    the previous chunk and take prev's. */
template <int P, bool Lone, bool Mixed>
__attribute__ ((target ("avx"), always_inline)) inline void steadyStep (SteadyRegs<P>& r, int t, const Coefs& cur,
                                                                        const Coefs& prev, float* last) noexcept
{
    constexpr int kLone = 2 * P;  // the unpaired last section, with Lone
    const __m256d floor = _mm256_set1_pd (kStateFloor);
    const __m256d absMask = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));
    const int kb = Mixed ? (t & (BandBank::kChunk - 1)) + 1 : BandBank::kMaxSections;

    if constexpr (Lone)
    {
        // Section 2 P takes section 2 P - 1's last output, before that pair moves on.
        const Coefs& c = kLone < kb ? cur : prev;
        const __m128d x = _mm_cvtps_pd (_mm_movehl_ps (r.out[P - 1], r.out[P - 1]));
        const __m128d y = _mm_add_pd (_mm_mul_pd (_mm_load_pd (c.b0[kLone]), x), r.loneS1);
        const __m128d n1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b1[kLone]), x),
                                                   _mm_mul_pd (_mm_load_pd (c.a1[kLone]), y)),
                                       r.loneS2);
        const __m128d n2 = _mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b2[kLone]), x), _mm_mul_pd (_mm_load_pd (c.a2[kLone]), y));
        const __m128d f = _mm256_castpd256_pd128 (floor), m = _mm256_castpd256_pd128 (absMask);
        r.loneS1 = _mm_and_pd (n1, _mm_cmpnlt_pd (_mm_and_pd (n1, m), f));
        r.loneS2 = _mm_and_pd (n2, _mm_cmpnlt_pd (_mm_and_pd (n2, m), f));
        _mm_storel_pi ((__m64*) (last - 2 * (t - kLone)), _mm_cvtpd_ps (y));
    }

    // Highest pair first: each pair takes the outputs its lower neighbour
    // made in the step before.
#pragma GCC unroll 12
    for (int p = P - 1; p >= 0; --p)
    {
        const int k = 2 * p;
        const __m128 in = p == 0 ? _mm_castpd_ps (_mm_unpacklo_pd (_mm_load_sd ((const double*) (last - 2 * t)),
                                                                   _mm_castps_pd (r.out[0])))
                                 : _mm_castpd_ps (_mm_shuffle_pd (_mm_castps_pd (r.out[p > 0 ? p - 1 : 0]),
                                                                  _mm_castps_pd (r.out[p]), 1));
        const __m256d x = _mm256_cvtps_pd (in);
        __m256d b0, b1, b2, a1, a2;
        if (! Mixed || k + 1 < kb || k >= kb)
        {
            const Coefs& c = ! Mixed || k < kb ? cur : prev;
            b0 = _mm256_loadu_pd (c.b0[k]);
            b1 = _mm256_loadu_pd (c.b1[k]);
            b2 = _mm256_loadu_pd (c.b2[k]);
            a1 = _mm256_loadu_pd (c.a1[k]);
            a2 = _mm256_loadu_pd (c.a2[k]);
        }
        else
        {
            b0 = splitPair (cur.b0, prev.b0, k);
            b1 = splitPair (cur.b1, prev.b1, k);
            b2 = splitPair (cur.b2, prev.b2, k);
            a1 = splitPair (cur.a1, prev.a1, k);
            a2 = splitPair (cur.a2, prev.a2, k);
        }
        const __m256d y = _mm256_add_pd (_mm256_mul_pd (b0, x), r.s1[p]);
        const __m256d n1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (b1, x), _mm256_mul_pd (a1, y)), r.s2[p]);
        const __m256d n2 = _mm256_sub_pd (_mm256_mul_pd (b2, x), _mm256_mul_pd (a2, y));
        r.s1[p] = _mm256_and_pd (n1, _mm256_cmp_pd (_mm256_and_pd (n1, absMask), floor, _CMP_NLT_UQ));
        r.s2[p] = _mm256_and_pd (n2, _mm256_cmp_pd (_mm256_and_pd (n2, absMask), floor, _CMP_NLT_UQ));
        r.out[p] = _mm256_cvtpd_ps (y);
    }
    if constexpr (! Lone)
        _mm_storeh_pi ((__m64*) (last - 2 * (t - (2 * P - 1))), r.out[P - 1]);
}

/** Steps tBegin..tEnd - 1 of the wavefront while every one of the 2 P (+ 1
    with Lone) sections is at work (numSections - 1 <= tBegin, tEnd <= len).
    Each pair's outputs stay in a register for the next step's pairs, which
    take them with one shuffle instead of a store and a load; only the last
    section's samples go back to the buffer. Same arithmetic as stepPair. */
template <int P, bool Lone>
__attribute__ ((target ("avx"))) void steadyWide (const Coefs* const* coefs, States& st, float* last,
                                                  int tBegin, int tEnd) noexcept
{
    constexpr int numSections = 2 * P + (Lone ? 1 : 0);
    SteadyRegs<P> r;
#pragma GCC unroll 12
    for (int p = 0; p < P; ++p)
    {
        r.out[p] = _mm_loadu_ps (last - 2 * (tBegin - 1 - 2 * p));
        r.s1[p] = _mm256_loadu_pd (st.s1[2 * p]);
        r.s2[p] = _mm256_loadu_pd (st.s2[2 * p]);
    }
    r.loneS1 = r.loneS2 = _mm_setzero_pd();
    if constexpr (Lone)
    {
        r.loneS1 = _mm_load_pd (st.s1[2 * P]);
        r.loneS2 = _mm_load_pd (st.s2[2 * P]);
    }

    for (int t = tBegin; t < tEnd;)
    {
        const int chunk = t / BandBank::kChunk;
        const Coefs& cur = *coefs[chunk];
        const int chunkEnd = std::min (tEnd, (chunk + 1) * BandBank::kChunk);
        // In the first steps of a chunk the upper sections still work on
        // the previous chunk's samples; where both chunks share their
        // coefficients, every step takes one set.
        int mixedEnd = t;
        if (chunk > 0 && coefs[chunk - 1] != &cur)
            mixedEnd = std::min (chunkEnd, chunk * BandBank::kChunk + numSections - 1);
        for (; t < mixedEnd; ++t)
            steadyStep<P, Lone, true> (r, t, cur, *coefs[chunk - 1], last);
        for (; t < chunkEnd; ++t)
            steadyStep<P, Lone, false> (r, t, cur, cur, last);
    }

#pragma GCC unroll 12
    for (int p = 0; p < P; ++p)
    {
        _mm_storeu_ps (last - 2 * (tEnd - 1 - 2 * p), r.out[p]);
        _mm256_storeu_pd (st.s1[2 * p], r.s1[p]);
        _mm256_storeu_pd (st.s2[2 * p], r.s2[p]);
    }
    if constexpr (Lone)
    {
        _mm_store_pd (st.s1[2 * P], r.loneS1);
        _mm_store_pd (st.s2[2 * P], r.loneS2);
    }
}

using SteadyRun = void (*) (const Coefs* const*, States&, float*, int, int) noexcept;

template <int P>
constexpr SteadyRun withLone() noexcept
{
    if constexpr (2 * P < BandBank::kMaxSections)
        return &steadyWide<P, true>;
    else
        return nullptr;
}

template <int... P>
constexpr std::array<SteadyRun, 2 * sizeof... (P)> steadyTable (std::integer_sequence<int, P...>) noexcept
{
    // Entry 2 (P - 1) + lone: P pairs, and a lone last section or not.
    std::array<SteadyRun, 2 * sizeof... (P)> table {};
    int i = 0;
    ((table[(size_t) i++] = &steadyWide<P + 1, false>,
      table[(size_t) i++] = withLone<P + 1>()), ...);
    return table;
}

/** runNarrow with neighbouring sections paired in one AVX register. */
__attribute__ ((target ("avx"))) void runWide (const Coefs* const* coefs, States& st, float* buffer, int len, int numSections) noexcept
{
    float* const last = buffer + 2 * (len - 1);  // sample i at last - 2 i
    const int steps = len + numSections - 1;
    // Every section works in steps numSections - 1 .. len - 1; the steps
    // before and after fill and drain the wavefront.
    const int steadyBegin = numSections - 1, steadyEnd = len;
    if (numSections < 2 || steadyEnd - steadyBegin < 4)
    {
        wideSteps (coefs, st, last, len, numSections, 0, steps);
        return;
    }
    static constexpr auto table = steadyTable (std::make_integer_sequence<int, BandBank::kMaxSections / 2> {});
    wideSteps (coefs, st, last, len, numSections, 0, steadyBegin);
    table[(size_t) (2 * (numSections / 2 - 1) + (numSections & 1))] (coefs, st, last, steadyBegin, steadyEnd);
    wideSteps (coefs, st, last, len, numSections, steadyEnd, steps);
}
#endif
} // namespace

BandBank::BandBank() noexcept
{
#if Z_BRASK_AVX_BANK
    haveAvx = zdsp::cpuHasAvx();
#endif
    wide = haveAvx;
    for (int i = 0; i < kMaxChunks; ++i)
        chunkRecord[i] = (std::uint8_t) i;
}

void BandBank::reset() noexcept
{
    states = {};
}

void BandBank::clearBand (int band) noexcept
{
    for (int s = 2 * band; s < 2 * band + 2; ++s)
        states.s1[s][0] = states.s1[s][1] = states.s2[s][0] = states.s2[s][1] = 0.0;
}

void BandBank::process (std::uint32_t layout, float* l, float* r, int len) noexcept
{
    int slot[kMaxSections];
    int numSections = 0;
    for (int s = 0; s < kMaxSections; ++s)
        if ((layout >> s) & 1u)
            slot[numSections++] = s;
    if (numSections == 0 || len < 1)
        return;

    len = std::min (len, kMaxSamples);
    int i = 0;
#if Z_BRASK_SSE2_BANK
    for (; i + 4 <= len; i += 4)
    {
        // Samples i + 3, i + 2, i + 1, i, each left then right.
        const __m128 l4 = _mm_loadu_ps (l + i), r4 = _mm_loadu_ps (r + i);
        float* to = buffer + 2 * (len - 4 - i);
        const __m128 hi = _mm_unpackhi_ps (l4, r4), lo = _mm_unpacklo_ps (l4, r4);
        _mm_storeu_ps (to, _mm_shuffle_ps (hi, hi, _MM_SHUFFLE (1, 0, 3, 2)));
        _mm_storeu_ps (to + 4, _mm_shuffle_ps (lo, lo, _MM_SHUFFLE (1, 0, 3, 2)));
    }
#endif
    for (; i < len; ++i)
    {
        buffer[2 * (len - 1 - i)] = l[i];
        buffer[2 * (len - 1 - i) + 1] = r[i];
    }

    // The running sections' states side by side, in cascade order.
    States run;
    for (int k = 0; k < numSections; ++k)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            run.s1[k][ch] = states.s1[slot[k]][ch];
            run.s2[k][ch] = states.s2[slot[k]][ch];
        }
    }

    const Coefs* perChunk[kMaxChunks];
    for (int i = 0; i < kMaxChunks; ++i)
        perChunk[i] = &coefs[chunkRecord[i] < kMaxChunks ? chunkRecord[i] : 0];

#if Z_BRASK_AVX_BANK
    if (wide)
        runWide (perChunk, run, buffer, len, numSections);
    else
#endif
        runNarrow (perChunk, run, buffer, len, numSections);

    for (int k = 0; k < numSections; ++k)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            states.s1[slot[k]][ch] = run.s1[k][ch];
            states.s2[slot[k]][ch] = run.s2[k][ch];
        }
    }
    i = 0;
#if Z_BRASK_SSE2_BANK
    for (; i + 4 <= len; i += 4)
    {
        const float* from = buffer + 2 * (len - 4 - i);
        const __m128 a = _mm_loadu_ps (from), b = _mm_loadu_ps (from + 4);  // i + 3, i + 2 | i + 1, i
        _mm_storeu_ps (l + i, _mm_shuffle_ps (b, a, _MM_SHUFFLE (0, 2, 0, 2)));
        _mm_storeu_ps (r + i, _mm_shuffle_ps (b, a, _MM_SHUFFLE (1, 3, 1, 3)));
    }
#endif
    for (; i < len; ++i)
    {
        l[i] = buffer[2 * (len - 1 - i)];
        r[i] = buffer[2 * (len - 1 - i) + 1];
    }
}
} // namespace zbrask
