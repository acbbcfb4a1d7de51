/*
 * Checks the engine as a whole rather than a single stage: constant latency, clean handling of bad
 * samples, the limiter's ceiling and recovery, and the dry path. Each test builds a new DunvelRig,
 * sets parameters by id and renders buffers in place, so a copy of the input is kept wherever the
 * output is compared with it. Output sample i then belongs to input sample i - latency().
 * Comparisons are exact where no gain is applied and use a tolerance otherwise.
 */
#include "DunvelRig.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST (DunvelFrame, LatencyIsLimiterLookaheadMinusOne)
{
    // The latencies fit one millisecond in whole samples, less one: at 44100 Hz that is 44
    // samples, so 43.
    const struct { double rate; int latency; } cases[] = { { 44100.0, 43 }, { 48000.0, 47 }, { 96000.0, 95 }, { 192000.0, 191 } };
    for (const auto& c : cases)
    {
        DunvelRig rig;
        rig.prepare (c.rate);
        EXPECT_EQ (rig.engine->latency(), c.latency) << c.rate;
        // Rendering with the limiter off before asking again shows that the switch leaves the
        // delay in place.
        rig.set ("limiter", 0.0f);
        std::vector<float> x (256, 0.1f);
        rig.renderMono (x, 64);
        EXPECT_EQ (rig.engine->latency(), c.latency) << c.rate;
    }
}

// With every stage off and peaks under the ceiling the engine is a pure delay
// of exactly latency() samples, whatever the limiter switch and block sizes.
TEST (DunvelFrame, StagesOffIsExactDelay)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (float limiterOn : { 0.0f, 1.0f })
        {
            DunvelRig rig;
            rig.allStagesOff();
            rig.set ("limiter", limiterOn);
            rig.prepare (rate, 256);
            const int lat = rig.engine->latency();

            const int n = 6000;
            // Separate seeds make the channels differ, so swapped or mixed channels would fail the
            // comparison.
            auto inL = ztest::whiteNoise (n, 0.9f, 7);
            auto inR = ztest::whiteNoise (n, 0.9f, 8);
            auto l = inL, r = inR;
            // Blocks of 1, odd sizes and one far above the prepared maximum.
            int pos = 0;
            for (int block : { 1, 1, 7, 300, 129, 4000 })
            {
                const int len = std::min (block, n - pos);
                // Passing len as the block size too makes the rig call process() exactly once, so
                // the engine sees the full 4000 frames in one go.
                rig.render (l.data() + pos, r.data() + pos, len, len);
                pos += len;
            }
            // The blocks above cover 4438 frames; the other 1562 run as three blocks of 512 and
            // one of 26.
            rig.render (l.data() + pos, r.data() + pos, n - pos, 512);

            for (int i = 0; i < n; ++i)
            {
                const float expL = i >= lat ? inL[(size_t) (i - lat)] : 0.0f;
                const float expR = i >= lat ? inR[(size_t) (i - lat)] : 0.0f;
                ASSERT_EQ (l[(size_t) i], expL) << "rate " << rate << " limiter " << limiterOn << " i " << i;
                ASSERT_EQ (r[(size_t) i], expR) << "rate " << rate << " limiter " << limiterOn << " i " << i;
            }
            EXPECT_FALSE (rig.engine->limiterActive.load());
        }
}

// A non-finite or absurd sample at the input (or the sidechain) acts as a
// zero sample: the rest of the output is exactly what a zero there gives.
TEST (DunvelFrame, BadInputSamplesActAsZero)
{
    // The last value is finite, so a plain finiteness test in the engine would not be enough to
    // pass.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e7f };
    for (bool onSidechain : { false, true })
        for (float b : bad)
        {
            const int n = 48000;
            auto main = ztest::sine (55.0, 48000.0, n, 0.5f);
            auto side = ztest::sine (3.0, 48000.0, n, 0.8f);
            // Every run starts from a new rig, so the Walker's random sequence is the same and two
            // runs differ only in sample 1000.
            auto run = [&] (float injected)
            {
                DunvelRig rig;
                rig.set ("wkchaos", 1.0f);
                rig.set ("p2drive", 0.6f);
                rig.set ("p2lowsat", 1.0f);
                if (onSidechain)
                    rig.set ("p1sc", 1.0f);
                rig.prepare (48000.0);
                auto l = main, r = main, sl = side, sr = side;
                (onSidechain ? sl : l)[1000] = injected;
                rig.render (l.data(), r.data(), n, 256, sl.data(), sr.data());
                return l;
            };
            const auto got = run (b);
            const auto ref = run (0.0f);
            // NaN never equals itself, so this exact comparison also fails if both runs produce
            // NaN.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (got[(size_t) i], ref[(size_t) i]) << "sample " << i << " side " << onSidechain;
            // And the path is still alive afterwards.
            EXPECT_GT (ztest::rmsDb (got.data() + n - 4800, 4800), -30.0);
        }
}

TEST (DunvelFrame, LimiterHoldsTheCeiling)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        DunvelRig rig;
        rig.set ("input", 12.0f);
        rig.set ("p2drive", 1.0f);
        rig.set ("p2gain", 24.0f);
        rig.prepare (rate);
        const int n = (int) rate;
        std::vector<float> l (n), r (n);
        for (int i = 0; i < n; ++i)
        {
            l[(size_t) i] = (i / 100) % 2 ? 1.0f : -1.0f;  // full-scale square
            // With opposite polarity the channels sum to zero, so a level detector fed by their
            // sum would miss the overload.
            r[(size_t) i] = -l[(size_t) i];
        }
        bool active = false;
        float peak = 0.0f;
        for (int start = 0; start < n; start += 480)
        {
            const int len = std::min (480, n - start);
            rig.render (l.data() + start, r.data() + start, len, len);
            // The flag can fall back to false in a later block, so it is collected after each one.
            active = active || rig.engine->limiterActive.load();
            for (int i = start; i < start + len; ++i)
                peak = std::max ({ peak, std::fabs (l[(size_t) i]), std::fabs (r[(size_t) i]) });
        }
        EXPECT_LE (peak, ZDunvelEngine::kCeiling);
        // The lower bound rejects an output that meets the ceiling merely by being far too quiet.
        EXPECT_GT (peak, 0.9f);
        EXPECT_TRUE (active);
    }
}

// Switched off, the limiter lets peaks above full scale through, and the gain
// it still applied recovers within its release.
TEST (DunvelFrame, LimiterOffPassesOverloadsAndRecovers)
{
    DunvelRig rig;
    rig.allStagesOff();
    rig.prepare (48000.0);
    const int lat = rig.engine->latency();
    const int n = 96000, onFor = 24000;
    auto in = ztest::sine (200.0, 48000.0, n, 1.8f);

    auto l = in, r = in;
    rig.render (l.data(), r.data(), onFor, 240);  // limited
    EXPECT_TRUE (rig.engine->limiterActive.load());
    rig.set ("limiter", 0.0f);
    // The same engine carries on from the next frame, so its delay line and remaining gain
    // reduction cross the switch.
    rig.render (l.data() + onFor, r.data() + onFor, n - onFor, 240);
    EXPECT_FALSE (rig.engine->limiterActive.load());

    float late = 0.0f;
    // The last 100 ms begin 67200 samples (1.4 s) after the switch, leaving the gain time to
    // return to unity.
    for (int i = n - 4800; i < n; ++i)
    {
        EXPECT_NEAR (l[(size_t) i], in[(size_t) (i - lat)], 1.0e-3f);
        late = std::max (late, std::fabs (l[(size_t) i]));
    }
    EXPECT_GT (late, 1.7f);
}

TEST (DunvelFrame, MixZeroIsDryTimesOutputGain)
{
    DunvelRig rig;
    // The stages stay at their defaults, so a mix of 0 has to hide their effect completely.
    rig.set ("mix", 0.0f);
    rig.set ("output", -6.0f);
    rig.set ("input", 3.0f);
    rig.set ("limiter", 0.0f);
    rig.prepare (48000.0);
    const int lat = rig.engine->latency();
    auto in = ztest::whiteNoise (20000, 0.5f, 3);
    const auto out = rig.renderMono (in, 333);
    // The input's +3 dB and the output's -6 dB add up to -3 dB, a factor of about 0.708: the dry
    // signal includes the input gain.
    const float g = std::pow (10.0f, -3.0f / 20.0f);
    for (int i = lat; i < 20000; ++i)
        ASSERT_NEAR (out[(size_t) i], in[(size_t) (i - lat)] * g, 1.0e-6f);
}
