#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/FfmpegLoudness.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace orbeltest;

// Everything here is checked against ffmpeg's ebur128 filter on the very
// samples the engine put out (or took in).
namespace
{
bool haveFfmpeg()
{
    return ! ztest::FfmpegLoudness::programPath().empty();
}

#define REQUIRE_FFMPEG()                                                                        \
    if (! haveFfmpeg())                                                                         \
        GTEST_SKIP() << "ffmpeg is not installed: the comparison with its ebur128 filter is skipped"

ztest::FfmpegLoudness measure (const Stereo& s, double rate)
{
    return ztest::FfmpegLoudness::measure ({ s.l, s.r }, (int) rate);
}

/** Two sections 8 dB apart, as a master with a quiet verse and a loud chorus. */
Stereo twoSections (double rate, int seconds, float peak, std::uint32_t seed)
{
    const int half = (int) rate * seconds / 2;
    Stereo a = program (half, rate, peak * 0.4f, seed), b = program (half, rate, peak, seed + 1);
    a.l.insert (a.l.end(), b.l.begin(), b.l.end());
    a.r.insert (a.r.end(), b.r.begin(), b.r.end());
    return a;
}
} // namespace

// With true-peak detection the limiter holds the output's true peak (as an
// independent meter reads it) at the ceiling, within 0.5 dB, on hot input.
TEST (OrbelLoudness, TruePeakLimitingHoldsTheCeiling)
{
    REQUIRE_FFMPEG();
    struct Case { double rate; float ceilingDb; float ingainDb; int ovs; };
    const Case cases[] = { { 44100.0, -1.0f, 12.0f, 1 }, { 48000.0, -0.3f, 12.0f, 2 },
                           { 96000.0, -3.0f, 9.0f, 0 }, { 48000.0, -6.0f, 24.0f, 1 } };
    for (const auto& c : cases)
    {
        OrbelRig rig;
        rig.set ("lmceiling", c.ceilingDb);
        rig.set ("ingain", c.ingainDb);
        rig.set ("ovs", (float) c.ovs);
        rig.set ("lmclip", c.ovs == 2 ? 1.0f : 0.0f);
        rig.prepare (c.rate);
        // Program material, its second half hard-clipped 9 dB into full scale.
        Stereo s = program ((int) (c.rate * 4), c.rate, 1.0f, 40 + (std::uint32_t) c.ovs);
        for (int i = s.size() / 2; i < s.size(); ++i)
        {
            s.l[(size_t) i] = std::clamp (2.8f * s.l[(size_t) i], -1.0f, 1.0f);
            s.r[(size_t) i] = std::clamp (2.8f * s.r[(size_t) i], -1.0f, 1.0f);
        }
        rig.run (s);
        const auto ref = measure (s, c.rate);
        ASSERT_TRUE (ref.ok) << ref.error;
        EXPECT_LE (ref.truePeakDb, c.ceilingDb + 0.5) << c.rate << " Hz, ceiling " << c.ceilingDb;
        EXPECT_GE (ref.truePeakDb, c.ceilingDb - 0.5) << c.rate << " Hz, ceiling " << c.ceilingDb;
        EXPECT_NEAR (rig->outTruePeak.load(), ref.truePeakDb, 0.5) << c.rate << " Hz";
    }
}

// The engine's published output loudness and true peak read what ffmpeg
// reads on the same output.
TEST (OrbelLoudness, PublishedMetersAgreeWithEbur128)
{
    REQUIRE_FFMPEG();
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        OrbelRig rig;
        rig.set ("ingain", -6.0f);
        rig.set ("amg2", 3.0f);
        rig.set ("amgain", 4.0f);
        rig.set ("outgain", -2.0f);
        rig.prepare (rate);
        const int block = (int) std::lround (0.1 * rate);
        Stereo s = twoSections (rate, 12, 0.9f, 60);
        s.l.resize ((size_t) (s.size() / block * block));  // whole 100 ms blocks
        s.r.resize (s.l.size());
        rig.run (s, 480);
        const auto ref = measure (s, rate);
        ASSERT_TRUE (ref.ok) << ref.error;
        ASSERT_FALSE (ref.blocks.empty());
        const auto& last = ref.blocks.back();
        EXPECT_NEAR (rig->outIntegrated.load(), last.integrated, 0.1) << rate;
        EXPECT_NEAR (rig->outMomentary.load(), last.momentary, 0.1) << rate;
        EXPECT_NEAR (rig->outShortTerm.load(), last.shortTerm, 0.1) << rate;
        EXPECT_NEAR (rig->outTruePeak.load(), ref.truePeakDb, 0.5) << rate;
        EXPECT_GT (rig->outRange.load(), 3.0f) << rate;
    }
}

// The learned gain brings the loudness of the analysed input, as ffmpeg
// reads it, to the target plus the style's offset.
TEST (OrbelLoudness, LearnedGainMatchesTheMeasuredInputLoudness)
{
    REQUIRE_FFMPEG();
    struct Case { int style; float target; float offset; };
    const Case cases[] = { { 1, -11.0f, 0.5f }, { 0, -14.0f, 0.0f } };
    for (const auto& c : cases)
    {
        const double rate = 48000.0;
        OrbelRig rig;
        rig.set ("amstyle", (float) c.style);
        rig.set ("amtarget", c.target);
        rig.prepare (rate);
        rig->startLearnRequest.exchange (true);
        rig->learning.exchange (true);
        const Stereo in = twoSections (rate, 12, 0.3f, 70 + (std::uint32_t) c.style);
        Stereo s = in;
        rig.run (s, 480);
        rig->stopLearnRequest.exchange (true);  // in case a few near-silent samples were not counted
        rig->process (s.l.data(), s.r.data(), nullptr, nullptr, 0);
        ASSERT_TRUE (rig->learnResultReady.load());
        const auto ref = measure (in, rate);
        ASSERT_TRUE (ref.ok) << ref.error;
        EXPECT_NEAR (rig->learnedGain.load(), c.target + c.offset - ref.blocks.back().integrated, 0.1);
    }
}
