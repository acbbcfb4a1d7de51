/*
 * Splits a run of stereo samples at the meter's block boundaries. Stretches that leave the block
 * open go through an SSE2 loop that loads the filter states and partial sum from the meter, works
 * on locals and writes them back, so the per-sample path can take over at any point. Without SSE2
 * every pair takes the per-sample path.
 */
#include "core/dsp/LoudnessMeterRun.h"
#if defined(__SSE2__) || defined(__x86_64__)
 #include <emmintrin.h>
 #define Z_LOUDNESS_RUN_SSE2 1
#endif

namespace zdsp
{
#if Z_LOUDNESS_RUN_SSE2
namespace
{
/** LoudnessMeter's flush in both lanes: |v| < 1e-25 becomes +0, anything
    else (NaN too) stays. */
inline __m128d flushPair (__m128d v, __m128d absMask, __m128d tiny) noexcept
{
    const __m128d small = _mm_cmplt_pd (_mm_and_pd (v, absMask), tiny);
    return _mm_andnot_pd (small, v);
}

/** K-weights `count` pairs into the meter's states and block sum; the block
    must not complete within them. */
void weighPairs (LoudnessMeter& m, const float* l, const float* r, int count) noexcept
{
    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d tiny = _mm_set1_pd (1e-25);
    const __m128d sb0 = _mm_set1_pd (m.shelf.b0), sb1 = _mm_set1_pd (m.shelf.b1), sb2 = _mm_set1_pd (m.shelf.b2);
    const __m128d sa1 = _mm_set1_pd (m.shelf.a1), sa2 = _mm_set1_pd (m.shelf.a2);
    const __m128d hb0 = _mm_set1_pd (m.highPass.b0), hb1 = _mm_set1_pd (m.highPass.b1);
    const __m128d hb2 = _mm_set1_pd (m.highPass.b2);
    const __m128d ha1 = _mm_set1_pd (m.highPass.a1), ha2 = _mm_set1_pd (m.highPass.a2);

    // Lane 0 left, lane 1 right.
    __m128d s0 = _mm_set_pd (m.stateR[0], m.stateL[0]);
    __m128d s1 = _mm_set_pd (m.stateR[1], m.stateL[1]);
    __m128d s2 = _mm_set_pd (m.stateR[2], m.stateL[2]);
    __m128d s3 = _mm_set_pd (m.stateR[3], m.stateL[3]);
    double sum = m.blockSum;

    for (int i = 0; i < count; ++i)
    {
        const __m128d x = _mm_set_pd ((double) r[i], (double) l[i]);
        const __m128d y1 = _mm_add_pd (_mm_mul_pd (sb0, x), s0);
        // Uses s1 from the previous sample, so it must be updated before s1 is overwritten on the
        // next line.
        s0 = flushPair (_mm_add_pd (_mm_sub_pd (_mm_mul_pd (sb1, x), _mm_mul_pd (sa1, y1)), s1), absMask, tiny);
        s1 = flushPair (_mm_sub_pd (_mm_mul_pd (sb2, x), _mm_mul_pd (sa2, y1)), absMask, tiny);
        // Rounding to float and back is part of the arithmetic: the high-pass gets the shelf's
        // output in single precision, and skipping this would change the low bits of the result.
        const __m128d x2 = _mm_cvtps_pd (_mm_cvtpd_ps (y1));

        const __m128d y2 = _mm_add_pd (_mm_mul_pd (hb0, x2), s2);
        s2 = flushPair (_mm_add_pd (_mm_sub_pd (_mm_mul_pd (hb1, x2), _mm_mul_pd (ha1, y2)), s3), absMask, tiny);
        s3 = flushPair (_mm_sub_pd (_mm_mul_pd (hb2, x2), _mm_mul_pd (ha2, y2)), absMask, tiny);

        const __m128d y = _mm_cvtps_pd (_mm_cvtpd_ps (y2));
        const __m128d sq = _mm_mul_pd (y, y);
        // Left and right squares are added together first, then to the sum; another grouping could
        // round differently.
        sum += _mm_cvtsd_f64 (_mm_add_sd (sq, _mm_unpackhi_pd (sq, sq)));
    }

    double lanes[2];
    _mm_storeu_pd (lanes, s0); m.stateL[0] = lanes[0]; m.stateR[0] = lanes[1];
    _mm_storeu_pd (lanes, s1); m.stateL[1] = lanes[0]; m.stateR[1] = lanes[1];
    _mm_storeu_pd (lanes, s2); m.stateL[2] = lanes[0]; m.stateR[2] = lanes[1];
    _mm_storeu_pd (lanes, s3); m.stateL[3] = lanes[0]; m.stateR[3] = lanes[1];
    m.blockSum = sum;
    // Stays at or below blockSize - 1, because the caller limits count to the open pairs.
    m.blockFill += count;
}
} // namespace
#endif

void loudnessRun (LoudnessMeter& m, const float* l, const float* r, int n) noexcept
{
#if Z_LOUDNESS_RUN_SSE2
    int i = 0;
    while (i < n)
    {
        // Pairs that leave the block open, then the one that closes it.
        const int open = m.blockSize - 1 - m.blockFill;
        // With blockSize 4800, blockFill 4790 and 64 samples left, open is 9: nine pairs go side
        // by side and process() takes the tenth. When open is 0, process() runs at once.
        const int count = open < n - i ? (open > 0 ? open : 0) : n - i;
        if (count > 0)
        {
            weighPairs (m, l + i, r + i, count);
            i += count;
        }
        // False when the run ended inside the block, which then stays partly filled for the next
        // call.
        if (i < n)
        {
            m.process (l[i], r[i]);
            ++i;
        }
    }
#else
    for (int i = 0; i < n; ++i)
        m.process (l[i], r[i]);
#endif
}
} // namespace zdsp
