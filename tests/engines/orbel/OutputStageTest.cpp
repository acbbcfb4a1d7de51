#include "tests/engines/orbel/OrbelFixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace orbeltest;

namespace
{
float fromDb (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

/** Signals a limiter must hold whatever they do. */
Stereo nasty (int kind, int n, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    Stereo s (n);
    switch (kind)
    {
        case 0:  // hot white noise, independent channels
            for (int i = 0; i < n; ++i)
                s.l[(size_t) i] = 4.0f * u (rng), s.r[(size_t) i] = 4.0f * u (rng);
            break;
        case 1:  // clipped square waves with random edges (inter-sample overs)
            for (int i = 0; i < n; ++i)
                s.l[(size_t) i] = s.r[(size_t) i] = ((i / 9) % 2 ? 1.0f : -1.0f) * (u (rng) > -0.95f ? 1.0f : -1.0f);
            break;
        case 2:  // isolated impulses in silence
            for (int i = 0; i < n; i += 1000 + (int) (500.0f * u (rng)))
                s.l[(size_t) i] = 10.0f * u (rng), s.r[(size_t) i + 1] = -10.0f;
            break;
        default:  // program material 12 dB over full scale
            s = program (n, 48000.0, 4.0f, (std::uint32_t) rng());
            break;
    }
    return s;
}
} // namespace

// Whatever comes in, with the limiter on no sample leaves above
// ceiling x output gain: detector, lookahead and the final clamp together.
TEST (OrbelOutput, LimiterNeverExceedsCeilingTimesOutputGain)
{
    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> u (0.0f, 1.0f);
    for (int trial = 0; trial < 24; ++trial)
    {
        OrbelRig rig;
        const float ceilingDb = -6.0f * u (rng), outDb = -24.0f + 30.0f * u (rng);
        rig.set ("lmceiling", ceilingDb);
        rig.set ("outgain", outDb);
        rig.set ("lmrelease", 1.0f + 999.0f * u (rng) * u (rng));
        rig.set ("lmtp", u (rng) > 0.5f ? 1.0f : 0.0f);
        rig.set ("lmclip", u (rng) > 0.5f ? 1.0f : 0.0f);
        rig.set ("ingain", 24.0f * u (rng));
        rig.set ("ovs", (float) (trial % 3));
        rig.set ("hgdrive", u (rng));
        rig.set ("teattack", u (rng));
        rig.prepare (trial % 2 ? 44100.0 : 96000.0);
        Stereo s = nasty (trial % 4, 24000, rng);
        rig.run (s, 1 + trial * 37);
        const float bound = fromDb (ceilingDb) * fromDb (outDb);
        EXPECT_LE (maxAbs (s.l), bound) << "trial " << trial;
        EXPECT_LE (maxAbs (s.r), bound) << "trial " << trial;
    }
}

// The output gain comes after the limiter, so it may lift the output above
// the ceiling; the soft clip needs the limiter switched on.
TEST (OrbelOutput, OutputGainAfterLimiterAndClipNeedsLimiter)
{
    OrbelRig rig;
    rig.set ("lmceiling", 0.0f);
    rig.set ("outgain", 6.0f);
    rig.prepare (48000.0);
    Stereo hot = program (48000, 48000.0, 3.0f, 17);
    rig.run (hot);
    EXPECT_LE (maxAbs (hot.l), fromDb (6.0f));
    EXPECT_GT (maxAbs (hot.l), 1.9f);

    const Stereo in = program (24000, 48000.0, 3.0f, 18);
    OrbelRig off, offClip;
    off.applyInit();
    offClip.applyInit();
    off.set ("lmon", 0.0f);
    offClip.set ("lmon", 0.0f);
    offClip.set ("lmclip", 1.0f);
    off.prepare (48000.0);
    offClip.prepare (48000.0);
    const Stereo a = off.processed (in), b = offClip.processed (in);
    EXPECT_EQ (a.l, b.l);
    EXPECT_GT (maxAbs (a.l), 2.0f);  // neither limited nor clipped
    EXPECT_EQ (off->gainReduction.load(), 0.0f);
}

// One impulse of twice the full scale: the block in which the gain bottoms
// out reports 20 log10 (peak / ceiling).
TEST (OrbelOutput, GainReductionOfAnImpulse)
{
    OrbelRig rig;
    rig.applyInit();
    rig.set ("lmtp", 0.0f);
    rig.prepare (48000.0);
    Stereo first (512);
    rig.run (first, 512);
    Stereo s (4096);
    s.l[100] = s.r[100] = 2.0f;
    rig.run (s, 4096);
    EXPECT_NEAR (rig->gainReduction.load(), 20.0f * std::log10 (2.0f / fromDb (-1.0f)), 1e-3f);
    EXPECT_NEAR (maxAbs (s.l), fromDb (-1.0f), 1e-6f);

    // One history entry per two blocks; the gain recovers, the hold does not fall.
    Stereo quiet (512);
    for (int b = 0; b < 400; ++b)
        rig.run (quiet, 512);
    EXPECT_EQ (rig->grHistoryPos.load(), 201);
    EXPECT_NEAR (rig->grHistory[0].load(), 20.0f * std::log10 (2.0f / fromDb (-1.0f)), 1e-3f);
    EXPECT_LT (rig->gainReduction.load(), 0.01f);
    EXPECT_NEAR (rig->outTruePeak.load(), -1.0f, 0.6f);
}

TEST (OrbelOutput, CorrelationAndBalance)
{
    struct Case { float gl, gr; float corr, bal; };
    const Case cases[] = { { 1, 1, 1, 0 }, { 1, -1, -1, 0 }, { 1, 0, 0, -1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 0 }, { 1, 0.5f, 1, -0.6f } };
    for (const auto& c : cases)
    {
        OrbelRig rig;
        rig.set ("imon", 0.0f);
        rig.set ("tson", 0.0f);
        rig.set ("amon", 0.0f);
        rig.set ("hgon", 0.0f);
        rig.set ("teon", 0.0f);
        rig.prepare (48000.0);
        const Stereo mono = program (48000, 48000.0, 0.3f, 6, true);
        Stereo s = mono;
        for (int i = 0; i < s.size(); ++i)
            s.l[(size_t) i] *= c.gl, s.r[(size_t) i] *= c.gr;
        rig.run (s);
        EXPECT_NEAR (rig->correlation.load(), c.corr, 1e-4f) << c.gl << " " << c.gr;
        EXPECT_NEAR (rig->balance.load(), c.bal, 1e-4f) << c.gl << " " << c.gr;
    }
}

// Editors read the final output from the rings and taps, and the level at
// the input (after the input gain) and the output from the peak holds.
TEST (OrbelOutput, RingsTapsAndPeakHoldsCarryTheRightSignals)
{
    OrbelRig rig;
    rig.set ("ingain", 6.0f);
    rig.prepare (48000.0);
    const Stereo in = program (10000, 48000.0, 0.4f, 14);
    Stereo out = rig.processed (in, 333);

    const int n = out.size();
    const int posL = rig->outRingPosL.load();
    EXPECT_EQ (posL, n % ZOrbelEngine::kOutRingSize);
    for (int k = 1; k <= ZOrbelEngine::kOutRingSize; ++k)
    {
        const int slot = ((posL - k) % ZOrbelEngine::kOutRingSize + ZOrbelEngine::kOutRingSize) % ZOrbelEngine::kOutRingSize;
        ASSERT_EQ (rig->outRingL[(size_t) slot].load(), out.l[(size_t) (n - k)]);
        ASSERT_EQ (rig->outRingR[(size_t) slot].load(), out.r[(size_t) (n - k)]);
    }

    std::vector<float> tapIn (4096), tapOut (4096);
    rig->inputTap.copyLatest (tapIn.data(), 4096);
    rig->outputTap.copyLatest (tapOut.data(), 4096);
    const float g = fromDb (6.0f);
    for (int k = 0; k < 4096; ++k)
    {
        const size_t i = (size_t) (n - 4096 + k);
        ASSERT_EQ (tapOut[(size_t) k], 0.5f * (out.l[i] + out.r[i]));
        ASSERT_NEAR (tapIn[(size_t) k], 0.5f * (in.l[i] * g + in.r[i] * g), 1e-6f);
    }

    EXPECT_NEAR (rig->inPeakL.exchange (0.0f), maxAbs (in.l) * g, 1e-6f);
    EXPECT_NEAR (rig->inPeakR.exchange (0.0f), maxAbs (in.r) * g, 1e-6f);
    EXPECT_EQ (rig->outPeakL.exchange (0.0f), maxAbs (out.l));
    EXPECT_EQ (rig->outPeakR.exchange (0.0f), maxAbs (out.r));
}

// The true-peak reading is a hold: it falls only on a meter reset.
TEST (OrbelOutput, TruePeakHoldAndMeterReset)
{
    OrbelRig rig;
    rig.prepare (48000.0);
    Stereo loud = program (48000, 48000.0, 0.5f, 31);
    rig.run (loud);
    const float held = rig->outTruePeak.load();
    EXPECT_GT (held, -10.0f);
    Stereo quiet = program (48000, 48000.0, 0.05f, 32);
    rig.run (quiet);
    EXPECT_EQ (rig->outTruePeak.load(), held);

    Stereo tail (4800), silence (4800);
    rig.run (tail);  // the tail leaves first
    rig->resetMetersRequest.exchange (true);
    rig.run (silence);
    EXPECT_EQ (rig->outTruePeak.load(), -70.0f);
    EXPECT_EQ (rig->outIntegrated.load(), -70.0f);
    EXPECT_EQ (rig->outRange.load(), 0.0f);
    quiet = program (48000, 48000.0, 0.05f, 32);
    rig.run (quiet);
    EXPECT_GT (rig->outTruePeak.load(), -40.0f);
    EXPECT_LT (rig->outTruePeak.load(), held);
}
