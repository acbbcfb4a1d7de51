#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/BiquadState.h"
#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace zorbel
{
/** Two double-precision values side by side (both channels, or two filters
    of one signal): one SSE2 register where the compiler has it, plain code
    otherwise, each lane the same IEEE operations as the scalar form. */
typedef double DoublePair __attribute__ ((vector_size (2 * sizeof (double))));
typedef long long MaskPair __attribute__ ((vector_size (2 * sizeof (long long))));

inline DoublePair pairOf (float a, float b) noexcept
{
    return DoublePair { (double) a, (double) b };
}

inline DoublePair magnitude (DoublePair x) noexcept
{
    return (DoublePair) ((MaskPair) x & MaskPair { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL });
}

/** The coefficients of two biquads (or one twice), lane by lane. */
struct PairCoefs
{
    DoublePair b0, b1, b2, a1, a2;

    PairCoefs() noexcept : PairCoefs (zdsp::BiquadCoefs {}) {}
    PairCoefs (const zdsp::BiquadCoefs& c) noexcept : PairCoefs (c, c) {}
    PairCoefs (const zdsp::BiquadCoefs& l, const zdsp::BiquadCoefs& r) noexcept
        : b0 { l.b0, r.b0 }, b1 { l.b1, r.b1 }, b2 { l.b2, r.b2 }, a1 { l.a1, r.a1 }, a2 { l.a2, r.a2 }
    {
    }
};

/** The states of two biquads, taken from their BiquadState at the start of a
    run and given back at its end. */
struct PairState
{
    DoublePair s1 {}, s2 {};

    PairState() noexcept = default;
    PairState (const zdsp::BiquadState& l, const zdsp::BiquadState& r) noexcept
        : s1 { l.s1, r.s1 }, s2 { l.s2, r.s2 }
    {
    }

    void storeTo (zdsp::BiquadState& l, zdsp::BiquadState& r) const noexcept
    {
        l.s1 = s1[0];
        l.s2 = s2[0];
        r.s1 = s1[1];
        r.s2 = s2[1];
    }
};

/** zdsp::tick on both lanes: transposed direct form II in double, each
    lane's states set to 0 once both have decayed below 1e-25. The flush is
    a branch on that (rare) event, so the next step waits for no mask. */
inline DoublePair tick (const PairCoefs& c, PairState& s, DoublePair x) noexcept
{
    const DoublePair y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
#if defined(__SSE2__)
    const __m128d tiny = _mm_set1_pd (1.0e-25);
    const __m128d noSign = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d quiet = _mm_and_pd (_mm_cmplt_pd (_mm_and_pd (s.s1, noSign), tiny),
                                      _mm_cmplt_pd (_mm_and_pd (s.s2, noSign), tiny));
    if (__builtin_expect (_mm_movemask_pd (quiet) != 0, 0))
    {
        s.s1 = _mm_andnot_pd (quiet, s.s1);
        s.s2 = _mm_andnot_pd (quiet, s.s2);
    }
#else
    for (int lane = 0; lane < 2; ++lane)
        if (std::fabs (s.s1[lane]) < 1.0e-25 && std::fabs (s.s2[lane]) < 1.0e-25)
            s.s1[lane] = s.s2[lane] = 0.0;
#endif
    return y;
}

/** The same for single-precision samples: widened, filtered, rounded back. */
inline void tick (const PairCoefs& c, PairState& s, float& a, float& b) noexcept
{
    const DoublePair y = tick (c, s, pairOf (a, b));
    a = (float) y[0];
    b = (float) y[1];
}
/** `count` stages in series over a run of n samples processed in place, with
    the result of running each stage over the whole run after the one before,
    but as a wavefront: step t takes stage b at sample t - b, so the stages'
    recursions overlap instead of waiting for each other. stage (b, k)
    processes sample k in place; each stage sees every sample once, in order,
    after the stage before it. */
template <typename Stage>
inline void runWavefront (int count, int n, Stage&& stage) noexcept
{
    for (int t = 0; t < n + count - 1; ++t)
    {
        const int first = t - n + 1 > 0 ? t - n + 1 : 0;
        const int last = t < count - 1 ? t : count - 1;
        for (int b = first; b <= last; ++b)
            stage (b, t - b);
    }
}
} // namespace zorbel
