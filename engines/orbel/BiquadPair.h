#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/dsp/BiquadState.h"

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
    DoublePair s1, s2;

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
    lane's states set to 0 once both have decayed below 1e-25. */
inline DoublePair tick (const PairCoefs& c, PairState& s, DoublePair x) noexcept
{
    const DoublePair y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
    const DoublePair tiny = DoublePair { 1.0e-25, 1.0e-25 };
    const MaskPair quiet = (MaskPair) ((magnitude (s.s1) < tiny) & (magnitude (s.s2) < tiny));
    s.s1 = (DoublePair) ((MaskPair) s.s1 & ~quiet);
    s.s2 = (DoublePair) ((MaskPair) s.s2 & ~quiet);
    return y;
}

/** The same for single-precision samples: widened, filtered, rounded back. */
inline void tick (const PairCoefs& c, PairState& s, float& a, float& b) noexcept
{
    const DoublePair y = tick (c, s, pairOf (a, b));
    a = (float) y[0];
    b = (float) y[1];
}
} // namespace zorbel
