// The biquad chain against each stage run over the whole run after the one
// before (zdsp::tick per channel), and its wide (AVX) form against the
// two-lane one: every stage count, short and long runs, gains between stages,
// and tails that decay into the states' flush to zero.
#include "engines/orbel/BiquadChain.h"
#include "engines/orbel/OrbelBiquad.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Bank
{
    std::vector<zdsp::BiquadCoefs> coefs;
    std::vector<float> gains;
    std::vector<zdsp::BiquadState> left, right;
};

Bank bankOf (int count)
{
    Bank b;
    for (int s = 0; s < count; ++s)
    {
        const double f = 40.0 * (s + 1) * (s + 1);
        b.coefs.push_back (s % 3 == 0 ? zorbel::lowShelf (f, 0.7, 4.0 - s, 48000.0)
                                      : (s % 3 == 1 ? zorbel::peaking (f, 0.9, 2.5 * s - 6.0, 48000.0)
                                                    : zorbel::highShelf (f, 0.7, -3.0, 48000.0)));
        b.gains.push_back (s == count - 1 ? 1.25f : (s == 1 ? 0.8f : 1.0f));
    }
    b.left.resize ((size_t) count);
    b.right.resize ((size_t) count);
    return b;
}

/** Runs of changing length over the pair, through the chain. */
void throughChain (Bank& b, zorbel::BiquadChain& chain, std::vector<float>& l, std::vector<float>& r)
{
    const int lengths[] = { 32, 1, 700, 7, 64, 3, 129, 2, 512, 31 };
    for (size_t off = 0, k = 0; off < l.size(); ++k)
    {
        const int len = (int) std::min<size_t> ((size_t) lengths[k % 10], l.size() - off);
        chain.clear();
        for (size_t s = 0; s < b.coefs.size(); ++s)
            chain.add (b.coefs[s], b.left[s], b.right[s], b.gains[s]);
        chain.run (l.data() + off, r.data() + off, len, 0.9f);
        off += (size_t) len;
    }
}

/** The same, one stage after the other over the whole signal. */
void stageByStage (Bank& b, std::vector<float>& l, std::vector<float>& r)
{
    for (size_t s = 0; s < b.coefs.size(); ++s)
        for (size_t i = 0; i < l.size(); ++i)
        {
            l[i] = zdsp::tick (b.coefs[s], b.left[s], l[i] * b.gains[s]);
            r[i] = zdsp::tick (b.coefs[s], b.right[s], r[i] * b.gains[s]);
        }
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] *= 0.9f;
        r[i] *= 0.9f;
    }
}
} // namespace

TEST (BiquadChain, BothFormsGiveTheSamplesAndStatesOfOneStageAfterTheOther)
{
    // Noise, then silence long enough for every tail to end in exact zeros.
    auto l = ztest::whiteNoise (6000, 0.8f, 5);
    auto r = ztest::whiteNoise (6000, 0.8f, 6);
    l.resize (l.size() + 96000, 0.0f);
    r.resize (l.size(), 0.0f);
    for (int count = 0; count <= zorbel::BiquadChain::kMaxStages; ++count)
    {
        SCOPED_TRACE ("stages " + std::to_string (count));
        Bank expected = bankOf (count);
        auto el = l, er = r;
        stageByStage (expected, el, er);
        for (bool wide : { false, true })
        {
            SCOPED_TRACE (wide ? "wide" : "two lanes");
            Bank b = bankOf (count);
            zorbel::BiquadChain chain;
            chain.allowWide (wide);
            auto cl = l, cr = r;
            throughChain (b, chain, cl, cr);
            EXPECT_EQ (cl, el);
            EXPECT_EQ (cr, er);
            for (int s = 0; s < count; ++s)
            {
                EXPECT_EQ (b.left[(size_t) s].s1, expected.left[(size_t) s].s1);
                EXPECT_EQ (b.left[(size_t) s].s2, expected.left[(size_t) s].s2);
                EXPECT_EQ (b.right[(size_t) s].s1, expected.right[(size_t) s].s1);
                EXPECT_EQ (b.right[(size_t) s].s2, expected.right[(size_t) s].s2);
            }
        }
        EXPECT_EQ (el.back(), 0.0f);
    }
}
