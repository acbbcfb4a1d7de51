#include "engines/brask/BandBank.h"
#include <algorithm>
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
    // Each half on its own: the two samples were stored by different steps,
    // and one load across two stores would wait for both to reach the cache.
    const __m128 in = _mm_loadh_pi (_mm_castpd_ps (_mm_load_sd ((const double*) io)), (const __m64*) (io + 2));
    const __m256d x = _mm256_cvtps_pd (in);  // sample t - k, then t - k - 1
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
    _mm_storel_pi ((__m64*) io, out);
    _mm_storeh_pi ((__m64*) (io + 2), out);
}

/** runNarrow with neighbouring sections paired in one AVX register. */
__attribute__ ((target ("avx"))) void runWide (const Coefs* const* coefs, States& st, float* buffer, int len, int numSections) noexcept
{
    float* const last = buffer + 2 * (len - 1);  // sample i at last - 2 i
    const int steps = len + numSections - 1;
    for (int t = 0; t < steps; ++t)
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
#endif
} // namespace

BandBank::BandBank() noexcept
{
#if Z_BRASK_AVX_BANK
    __builtin_cpu_init();
    haveAvx = __builtin_cpu_supports ("avx") != 0;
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
