#include "engines/orbel/BiquadChain.h"
#include "core/dsp/CpuFeatures.h"
#include "engines/orbel/BiquadPair.h"
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #include <immintrin.h>
 #include "engines/orbel/WideBiquadStep.h"
#endif

namespace zorbel
{
namespace
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_CHAIN 1

/** The wavefront over M registers: register m holds stage m in lanes 0 and 1
    (left, right) and stage m + M in lanes 2 and 3, so register m's outputs
    are register m + 1's inputs lane for lane, and only the step from stage
    M - 1 to stage M moves between halves (into register 0's upper lanes).
    A stage past the last (an odd count) gets zero coefficients; its lanes
    are never read. Stage s works on sample t - L s at step t, so each stage
    takes what the one before gave L steps earlier. While the wavefront fills
    and drains, the lanes of stages without a sample at this step keep their
    states. */
template <int M, int L>
__attribute__ ((target ("avx"))) void runWide (const BiquadChain::Stage* stages, int count, float* left,
                                                float* right, int n, float outputGain) noexcept
{
    __m256d b0[M], b1[M], b2[M], a1[M], a2[M], s1[M], s2[M], first[M], end[M];
    __m128 gain[M], rounded[M], earlier[M];
    for (int m = 0; m < M; ++m)
    {
        const BiquadChain::Stage& lo = stages[m];
        const bool hasHigh = m + M < count;
        const BiquadChain::Stage& hi = stages[hasHigh ? m + M : m];
        const zdsp::BiquadCoefs none {};
        const zdsp::BiquadCoefs& h = hasHigh ? hi.coefs : none;
        b0[m] = _mm256_setr_pd (lo.coefs.b0, lo.coefs.b0, h.b0, h.b0);
        b1[m] = _mm256_setr_pd (lo.coefs.b1, lo.coefs.b1, h.b1, h.b1);
        b2[m] = _mm256_setr_pd (lo.coefs.b2, lo.coefs.b2, h.b2, h.b2);
        a1[m] = _mm256_setr_pd (lo.coefs.a1, lo.coefs.a1, h.a1, h.a1);
        a2[m] = _mm256_setr_pd (lo.coefs.a2, lo.coefs.a2, h.a2, h.a2);
        s1[m] = _mm256_setr_pd (lo.left->s1, lo.right->s1, hasHigh ? hi.left->s1 : 0.0, hasHigh ? hi.right->s1 : 0.0);
        s2[m] = _mm256_setr_pd (lo.left->s2, lo.right->s2, hasHigh ? hi.left->s2 : 0.0, hasHigh ? hi.right->s2 : 0.0);
        const float hg = hasHigh ? hi.gain : 1.0f;
        gain[m] = _mm_setr_ps (lo.gain, lo.gain, hg, hg);
        // Stage s works at steps s .. s + n - 1.
        const double low = (double) (L * m), high = (double) (L * (m + M));
        first[m] = _mm256_setr_pd (low, low, high, high);
        end[m] = _mm256_add_pd (first[m], _mm256_set1_pd ((double) n));
        rounded[m] = earlier[m] = _mm_setzero_ps();
    }

    const int last = count - 1;
    const int out = last < M ? last : last - M;  // the register holding the last stage
    const bool outHigh = last >= M;
    const int lag = L * last;  // steps from a sample's first stage to its last
    for (int t = 0; t < n + lag; ++t)
    {
        // The inputs: the outputs of L steps ago.
        const __m128* from = L == 1 ? rounded : earlier;
        __m256d x[M];
        {
            const __m128 in = t < n ? _mm_unpacklo_ps (_mm_load_ss (left + t), _mm_load_ss (right + t))
                                    : _mm_setzero_ps();
            x[0] = _mm256_cvtps_pd (_mm_mul_ps (_mm_movelh_ps (in, from[M - 1]), gain[0]));
        }
        for (int m = 1; m < M; ++m)
            x[m] = _mm256_cvtps_pd (_mm_mul_ps (from[m - 1], gain[m]));
        if (L == 2)
            for (int m = 0; m < M; ++m)
                earlier[m] = rounded[m];

        const bool full = t >= lag && t < n;
        const __m256d now = _mm256_set1_pd ((double) t);
        for (int m = 0; m < M; ++m)
        {
            const WideBiquadStep step = wideBiquadStep (b0[m], b1[m], b2[m], a1[m], a2[m], x[m], s1[m], s2[m]);
            const __m256d y = step.y;
            __m256d n1 = step.s1;
            __m256d n2 = step.s2;
            if (! full)
            {
                const __m256d on = _mm256_and_pd (_mm256_cmp_pd (now, first[m], _CMP_GE_OQ),
                                                  _mm256_cmp_pd (now, end[m], _CMP_LT_OQ));
                n1 = _mm256_blendv_pd (s1[m], n1, on);
                n2 = _mm256_blendv_pd (s2[m], n2, on);
            }
            s1[m] = n1;
            s2[m] = n2;
            rounded[m] = _mm256_cvtpd_ps (y);
        }

        if (t >= lag)
        {
            const __m128 y = _mm_mul_ps (outHigh ? _mm_movehl_ps (rounded[out], rounded[out]) : rounded[out],
                                         _mm_set1_ps (outputGain));
            _mm_store_ss (left + t - lag, y);
            _mm_store_ss (right + t - lag, _mm_shuffle_ps (y, y, 1));
        }
    }

    for (int m = 0; m < M; ++m)
    {
        alignas (32) double v1[4], v2[4];
        _mm256_store_pd (v1, s1[m]);
        _mm256_store_pd (v2, s2[m]);
        const BiquadChain::Stage& lo = stages[m];
        lo.left->s1 = v1[0];
        lo.right->s1 = v1[1];
        lo.left->s2 = v2[0];
        lo.right->s2 = v2[1];
        if (m + M < count)
        {
            const BiquadChain::Stage& hi = stages[m + M];
            hi.left->s1 = v1[2];
            hi.right->s1 = v1[3];
            hi.left->s2 = v2[2];
            hi.right->s2 = v2[3];
        }
    }
}
#endif
} // namespace

BiquadChain::BiquadChain() noexcept
{
#if Z_ORBEL_WIDE_CHAIN
    haveAvx = zdsp::cpuHasAvx();
#endif
    wide = haveAvx;
}

void BiquadChain::add (const zdsp::BiquadCoefs& coefs, zdsp::BiquadState& left, zdsp::BiquadState& right,
                       float inputGain) noexcept
{
    if (count < kMaxStages)
        stages[count++] = Stage { coefs, &left, &right, inputGain };
}

void BiquadChain::runNarrow (float* left, float* right, int n, float outputGain) noexcept
{
    PairCoefs coefs[kMaxStages];
    PairState states[kMaxStages];
    for (int s = 0; s < count; ++s)
    {
        coefs[s] = PairCoefs (stages[s].coefs);
        states[s] = PairState (*stages[s].left, *stages[s].right);
    }
    const int last = count - 1;
    runWavefront (count, n, [&] (int s, int k) {
        float l = left[k] * stages[s].gain, r = right[k] * stages[s].gain;
        tick (coefs[s], states[s], l, r);
        if (s == last)
        {
            l *= outputGain;
            r *= outputGain;
        }
        left[k] = l;
        right[k] = r;
    });
    for (int s = 0; s < count; ++s)
        states[s].storeTo (*stages[s].left, *stages[s].right);
}

void BiquadChain::run (float* left, float* right, int n, float outputGain) noexcept
{
    if (n <= 0)
        return;
    if (count == 0)
    {
        for (int k = 0; k < n; ++k)
        {
            left[k] *= outputGain;
            right[k] *= outputGain;
        }
        return;
    }
#if Z_ORBEL_WIDE_CHAIN
    if (wide)
    {
        // Two steps between a stage and the next where the run is long
        // enough to fill and drain a wavefront that wide: the rounding and
        // widening between stages then has a step to spare.
        const bool spread = n >= 8 * count;
        switch ((count + 1) / 2 * 2 + (spread ? 1 : 0))
        {
            case 2: runWide<1, 1> (stages, count, left, right, n, outputGain); return;
            case 3: runWide<1, 2> (stages, count, left, right, n, outputGain); return;
            case 4: runWide<2, 1> (stages, count, left, right, n, outputGain); return;
            case 5: runWide<2, 2> (stages, count, left, right, n, outputGain); return;
            case 6: runWide<3, 1> (stages, count, left, right, n, outputGain); return;
            case 7: runWide<3, 2> (stages, count, left, right, n, outputGain); return;
            case 8: runWide<4, 1> (stages, count, left, right, n, outputGain); return;
            default: runWide<4, 2> (stages, count, left, right, n, outputGain); return;
        }
    }
#endif
    runNarrow (left, right, n, outputGain);
}
} // namespace zorbel
