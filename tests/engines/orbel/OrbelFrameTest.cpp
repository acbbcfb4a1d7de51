/*
 * Runs the engine through the fixture's rig and checks its sample-level behaviour: latency, exact
 * transparency, independence from block size, recovery from bad values, clean silence and metering
 * of an empty call. Most tests set parameters, call prepare, push generated program material
 * through and compare the output or the published atomics. Comparisons between two rigs use exact
 * equality, which works because both get the same deterministic signal from the same seed. Rigs
 * are created fresh for each comparison, so no filter, limiter or meter state carries over.
 */
#include "tests/engines/orbel/OrbelFixture.h"
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

using namespace orbeltest;

namespace
{
struct RateCase
{
    double rate;
    // Expected delay in samples, not milliseconds, at this rate.
    int latency;
};

class OrbelLatency : public ::testing::TestWithParam<RateCase> {};

// Requires bit-exact equality, with zeros for the first `delay` samples. A failing ASSERT only
// leaves this helper, so the calling test carries on. The last `delay` input samples are not
// compared, because they have not come out yet.
void expectDelayedCopy (const Stereo& in, const Stereo& out, int delay)
{
    for (int i = 0; i < out.size(); ++i)
    {
        const float el = i < delay ? 0.0f : in.l[(size_t) (i - delay)];
        const float er = i < delay ? 0.0f : in.r[(size_t) (i - delay)];
        ASSERT_EQ (out.l[(size_t) i], el) << "left sample " << i;
        ASSERT_EQ (out.r[(size_t) i], er) << "right sample " << i;
    }
}
} // namespace

TEST (OrbelFrame, LatencyBeforePrepareIsFor64SampleLookahead)
{
    OrbelRig rig;
    EXPECT_EQ (rig->latency(), 108);
}

// The latency does not depend on any setting, and with the Init preset a
// dual-mono signal below -3 dBFS leaves the engine exactly as it came in,
// delayed by exactly that latency.
TEST_P (OrbelLatency, ConstantAndInitPresetIsAPureDelay)
{
    const auto [rate, expected] = GetParam();
    OrbelRig rig;
    rig.prepare (rate);
    EXPECT_EQ (rig->latency(), expected);

    const char* switches[] = { "ovs", "hgon", "lmon", "lmtp", "amon", "tson", "teon", "imon" };
    for (const char* id : switches)
        for (float v : { 0.0f, 1.0f, 2.0f })
        {
            // Values are not put back, so each switch stays at 2 while the following ones are
            // tried, and the later checks cover combinations too.
            rig.set (id, v);
            rig.prepare (rate);
            EXPECT_EQ (rig->latency(), expected) << id << " = " << v;
        }

    // Rewrites every parameter from its default first, which also clears the 2s left by the loop
    // above.
    rig.applyInit();
    rig.prepare (rate);
    // One second peaking at about 0.692, just under the -3 dBFS limit of 0.708; the last argument
    // makes both channels identical.
    const Stereo in = program ((int) rate, rate, std::pow (10.0f, -3.2f / 20.0f), 7, true);
    const Stereo out = rig.processed (in);
    expectDelayedCopy (in, out, expected);
    EXPECT_EQ (rig->gainReduction.load(), 0.0f);
}

// The figures fit 44 samples plus 1.5 ms: 48000 Hz gives 72 + 44 = 116 and 96000 Hz gives 144 + 44
// = 188.
INSTANTIATE_TEST_SUITE_P (Rates, OrbelLatency,
                          ::testing::Values (RateCase { 44100.0, 110 }, RateCase { 48000.0, 116 },
                                             RateCase { 96000.0, 188 }));

// Everything runs per sample with per-block values that do not change here,
// so the block size must not change a single output sample or reading.
TEST (OrbelFrame, BlockSizeDoesNotChangeTheResult)
{
    auto configure = [] (OrbelRig& rig) {
        rig.set ("ingain", 9.0f);
        rig.set ("lmclip", 1.0f);
        rig.set ("amg2", 4.0f);
        rig.set ("amg5", -3.0f);
        rig.set ("amgain", 2.0f);
        rig.set ("amglow", 0.8f);
        rig.set ("tsdyn", 0.0f);  // dynamic bands are controlled per run of the block
        rig.set ("teattack", 0.6f);
        rig.set ("tesharp", -0.4f);
        rig.set ("hgdrive", 0.6f);
        rig.set ("lmrelease", 30.0f);
        rig.prepare (48000.0);
    };
    const Stereo in = program (48000 * 2, 48000.0, 0.9f, 3);

    OrbelRig whole;
    configure (whole);
    // The reference is a single call with all 96000 frames.
    const Stereo ref = whole.processed (in, in.size());

    // Some sizes do not divide 96000, so the final call is shorter: 7 leaves 2 frames and 4096
    // leaves 1792.
    for (int block : { 1, 7, 64, 512, 4096 })
    {
        OrbelRig rig;
        configure (rig);
        const Stereo out = rig.processed (in, block);
        for (int i = 0; i < in.size(); ++i)
        {
            ASSERT_EQ (out.l[(size_t) i], ref.l[(size_t) i]) << "block " << block << " sample " << i;
            ASSERT_EQ (out.r[(size_t) i], ref.r[(size_t) i]) << "block " << block << " sample " << i;
        }
        EXPECT_EQ (rig->outIntegrated.load(), whole->outIntegrated.load()) << block;
        EXPECT_EQ (rig->outShortTerm.load(), whole->outShortTerm.load()) << block;
        EXPECT_EQ (rig->outTruePeak.load(), whole->outTruePeak.load()) << block;
        EXPECT_EQ (rig->inMomentary.load(), whole->inMomentary.load()) << block;
        EXPECT_EQ (rig->correlation.load(), whole->correlation.load()) << block;
        EXPECT_EQ (rig->balance.load(), whole->balance.load()) << block;
    }
}

// A broken host sample costs exactly that sample (it counts as silence) and
// never silences the engine; a non-finite parameter reads as its default.
TEST (OrbelFrame, NonFiniteInputAndParametersDoNotStick)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Stereo clean = program (48000, 48000.0, 0.5f, 11);
    Stereo broken = clean;
    const int at[] = { 1000, 1001, 5000, 20000, 30000 };
    const float bad[] = { nan, inf, -inf, 3.0e7f, -1.0e6f };
    for (int k = 0; k < 5; ++k)
    {
        // The right channel is hit three frames after the left (1000 and 1003, for example), so
        // the intact channel of a broken frame must keep its value. The clean signal has zeros at
        // the same places, which is what "counts as silence" means here. The last two bad values
        // are finite, so huge magnitudes must be dropped as well.
        clean.l[(size_t) at[k]] = clean.r[(size_t) at[k] + 3] = 0.0f;
        broken.l[(size_t) at[k]] = broken.r[(size_t) at[k] + 3] = bad[k];
    }

    OrbelRig a, b;
    a.prepare (48000.0);
    b.prepare (48000.0);
    int j = 0;
    // Alternates NaN and -infinity, starting with NaN for "ingain". They are set after prepare, so
    // they reach an engine that is already prepared.
    for (const char* id : { "ingain", "lmceiling", "amg3", "ammatch", "hgdrive", "tsf2", "ovs" })
        b.set (id, j++ % 2 == 0 ? nan : -inf);
    const Stereo ra = a.processed (clean);
    const Stereo rb = b.processed (broken);
    for (int i = 0; i < ra.size(); ++i)
    {
        ASSERT_EQ (rb.l[(size_t) i], ra.l[(size_t) i]) << i;
        ASSERT_EQ (rb.r[(size_t) i], ra.r[(size_t) i]) << i;
    }
    // Equality alone would also hold if both engines had gone silent, so this looks for signal
    // well after the last bad sample at 30003.
    EXPECT_GT (maxAbs (rb.l, 40000), 0.1f);
    EXPECT_TRUE (std::isfinite (b->outIntegrated.load()));
    EXPECT_TRUE (std::isfinite (b->outTruePeak.load()));
    EXPECT_TRUE (std::isfinite (b->correlation.load()));
}

// Once a loud signal has died away, silence must run on exact zeros: no
// operation may produce or consume a subnormal number (which would cost a
// slow micro-code path on every sample for as long as the silence lasts).
TEST (OrbelFrame, SilenceAfterLoudInputRunsWithoutSubnormals)
{
    const std::pair<const char*, float> everythingOn[] = {
        { "ingain", 12.0f }, { "amg1", 3.0f }, { "amg2", -2.0f }, { "amg4", -1.0f }, { "amg6", 4.0f },
        { "amgain", 3.0f }, { "ammatch", 1.0f }, { "amglow", 1.0f }, { "tssub", 6.0f }, { "tslow", -2.0f },
        { "tsair", 3.0f }, { "tsdyn", 1.0f }, { "hgcolor", 0.5f }, { "hgdrive", 1.0f }, { "hgglow", 1.0f },
        { "teattack", 1.0f }, { "tesustain", -1.0f }, { "tepunch", 1.0f }, { "tesharp", 0.5f },
        { "imglow", 1.0f }, { "imhigh", 1.5f }, { "lmclip", 1.0f },
    };
    // Pairs each type with a different "ovs" value, giving three runs rather than all nine
    // combinations.
    struct Character { float type, ovs; };
    for (const auto c : { Character { 1, 0 }, Character { 2, 1 }, Character { 3, 2 } })
    {
        OrbelRig rig;
        for (const auto& [id, v] : everythingOn)
            rig.set (id, v);
        rig.set ("hgtype", c.type);
        rig.set ("ovs", c.ovs);
        rig.prepare (48000.0);
        Stereo loud = program (48000 * 3, 48000.0, 1.0f, 5);
        rig.run (loud);
        Stereo silence (48000 * 60);
        rig.run (silence);  // the tails die away

        // The flags are sticky and the decaying tail may have raised them, so they are cleared
        // only now, after a minute of silence.
        std::feclearexcept (FE_ALL_EXCEPT);
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr (_mm_getcsr() & ~0x3fu);  // clear the sticky flags, denormal-operand included
#endif
        // A new buffer is needed because run works in place and `silence` now holds the tail.
        Stereo more (48000 * 2);
        rig.run (more);
        EXPECT_FALSE (std::fetestexcept (FE_UNDERFLOW)) << "a result fell into the subnormal range, type " << c.type;
#if defined(__SSE__) || defined(__x86_64__)
        // Bit 1 of MXCSR is the denormal-operand flag, for which standard cfenv has no name, so
        // this half of the check needs SSE.
        EXPECT_EQ (_mm_getcsr() & 0x2u, 0u) << "a subnormal operand was used, type " << c.type;
#endif
        EXPECT_EQ (maxAbs (more.l), 0.0f);
        EXPECT_EQ (maxAbs (more.r), 0.0f);
    }
}

TEST (OrbelFrame, BypassParameterAndSidechainHaveNoEffect)
{
    const Stereo in = program (24000, 48000.0, 0.8f, 2);
    OrbelRig a, b;
    a.prepare (48000.0);
    b.set ("bypass", 1.0f);
    b.prepare (48000.0);
    Stereo ra = a.processed (in);
    Stereo rb = in;
    std::vector<float> sc (in.l.size(), 0.7f);
    // Calls process directly because run passes null sidechain pointers. The blocks match run's
    // default of 512, and the sidechain pointer need not advance since the buffer is constant.
    for (int start = 0; start < rb.size(); start += 512)
        b->process (rb.l.data() + start, rb.r.data() + start, sc.data(), sc.data(), std::min (512, rb.size() - start));
    EXPECT_EQ (ra.l, rb.l);
    EXPECT_EQ (ra.r, rb.r);
}

// A call with no samples still serves requests and publishes.
TEST (OrbelFrame, EmptyBlockServesRequestsAndPublishes)
{
    OrbelRig rig;
    rig.prepare (48000.0);
    Stereo loud = program (48000, 48000.0, 0.9f, 4);
    rig.run (loud);
    // Confirms that the meters have left their floor, otherwise the reset checks below could pass
    // without any reset.
    ASSERT_GT (rig->outIntegrated.load(), -40.0f);
    ASSERT_GT (rig->outTruePeak.load(), -10.0f);

    rig->resetMetersRequest.exchange (true);
    float dummy = 0.0f;
    // With zero frames, only the pending request can change the readings; the flag must come back
    // cleared.
    rig->process (&dummy, &dummy + 0, nullptr, nullptr, 0);
    EXPECT_FALSE (rig->resetMetersRequest.load());
    EXPECT_EQ (rig->outIntegrated.load(), -70.0f);
    EXPECT_EQ (rig->outMomentary.load(), -70.0f);
    EXPECT_EQ (rig->outShortTerm.load(), -70.0f);
    EXPECT_EQ (rig->outRange.load(), 0.0f);
    EXPECT_EQ (rig->outTruePeak.load(), -70.0f);
    EXPECT_EQ (rig->inMomentary.load(), -70.0f);
    EXPECT_EQ (rig->gainReduction.load(), 0.0f);
}
