#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/BiquadState.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zdunvel
{
/** The Linkwitz-Riley split of both channels: a low-pass and a high-pass of
    two sections each, with the left and right states side by side in one
    SSE2 register. Every step is zdsp::tick's, operation for operation (the
    transposed direct form II in double, the tail flush below 1e-25 per
    channel, the output rounded to float between the sections), so the
    results equal four zdsp::tick cascades bit for bit; without SSE2 it runs
    them. Audio thread, except setCoefs and clear. */
class StereoCrossover
{
public:
    void setCoefs (const zdsp::BiquadCoefs& lowPassCoefs, const zdsp::BiquadCoefs& highPassCoefs) noexcept
    {
        lowPass = lowPassCoefs;
        highPass = highPassCoefs;
    }

    void clear() noexcept
    {
        for (auto& s : state)
            s.clear();
    }

    /** Splits n pairs into low and high bands. */
    void process (const float* l, const float* r, float* lowL, float* lowR, float* highL, float* highR, int n) noexcept
    {
#if defined(__SSE2__)
        Section low1 = load (lowPass, 0), low2 = load (lowPass, 2);
        Section high1 = load (highPass, 4), high2 = load (highPass, 6);
        for (int i = 0; i < n; ++i)
        {
            const __m128d x = _mm_cvtps_pd (_mm_setr_ps (l[i], r[i], 0.0f, 0.0f));
            const __m128 lo = _mm_cvtpd_ps (low2.tick (toDouble (low1.tick (x))));
            const __m128 hi = _mm_cvtpd_ps (high2.tick (toDouble (high1.tick (x))));
            alignas (16) float out[4];
            _mm_store_ps (out, _mm_movelh_ps (lo, hi));
            lowL[i] = out[0];
            lowR[i] = out[1];
            highL[i] = out[2];
            highR[i] = out[3];
        }
        low1.store (state[0], state[1]);
        low2.store (state[2], state[3]);
        high1.store (state[4], state[5]);
        high2.store (state[6], state[7]);
#else
        for (int i = 0; i < n; ++i)
        {
            lowL[i] = zdsp::tick (lowPass, state[2], zdsp::tick (lowPass, state[0], l[i]));
            lowR[i] = zdsp::tick (lowPass, state[3], zdsp::tick (lowPass, state[1], r[i]));
            highL[i] = zdsp::tick (highPass, state[6], zdsp::tick (highPass, state[4], l[i]));
            highR[i] = zdsp::tick (highPass, state[7], zdsp::tick (highPass, state[5], r[i]));
        }
#endif
    }

    zdsp::BiquadCoefs lowPass, highPass;
    /** Left, right of: low-pass section 1, 2, high-pass section 1, 2. */
    zdsp::BiquadState state[8];

private:
#if defined(__SSE2__)
    struct Section
    {
        __m128d b0, b1, b2, a1, a2, s1, s2;

        __m128d tick (__m128d x) noexcept
        {
            const __m128d y = _mm_add_pd (_mm_mul_pd (b0, x), s1);
            s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1, x), _mm_mul_pd (a1, y)), s2);
            s2 = _mm_sub_pd (_mm_mul_pd (b2, x), _mm_mul_pd (a2, y));
            const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7FFFFFFFFFFFFFFFLL));
            const __m128d tiny = _mm_set1_pd (1.0e-25);
            const __m128d silent = _mm_and_pd (_mm_cmplt_pd (_mm_and_pd (s1, absMask), tiny),
                                               _mm_cmplt_pd (_mm_and_pd (s2, absMask), tiny));
            s1 = _mm_andnot_pd (silent, s1);
            s2 = _mm_andnot_pd (silent, s2);
            return y;
        }

        void store (zdsp::BiquadState& left, zdsp::BiquadState& right) const noexcept
        {
            alignas (16) double a[2], b[2];
            _mm_store_pd (a, s1);
            _mm_store_pd (b, s2);
            left.s1 = a[0];
            right.s1 = a[1];
            left.s2 = b[0];
            right.s2 = b[1];
        }
    };

    Section load (const zdsp::BiquadCoefs& c, int firstState) const noexcept
    {
        const auto& left = state[firstState];
        const auto& right = state[firstState + 1];
        return { _mm_set1_pd (c.b0), _mm_set1_pd (c.b1), _mm_set1_pd (c.b2), _mm_set1_pd (c.a1), _mm_set1_pd (c.a2),
                 _mm_setr_pd (left.s1, right.s1), _mm_setr_pd (left.s2, right.s2) };
    }

    /** The section output rounded to float and back, as between zdsp::tick calls. */
    static __m128d toDouble (__m128d y) noexcept { return _mm_cvtps_pd (_mm_cvtpd_ps (y)); }
#endif
};
} // namespace zdunvel
