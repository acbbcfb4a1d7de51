#include "tests/engines/orbel/OrbelFixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orbeltest;

namespace
{
constexpr double kRate = 48000.0;

/** What the editor's analyse button does while no analysis runs. */
void clickStart (ZOrbelEngine& e)
{
    e.startLearnRequest.exchange (true);
    e.learnResultReady.exchange (false);
    e.learning.exchange (true);
}

/** Runs `seconds` of a steady program signal (or silence). */
void feed (OrbelRig& rig, double seconds, float peak = 0.5f, std::uint32_t seed = 21)
{
    Stereo s = peak > 0.0f ? program ((int) (seconds * kRate), kRate, peak, seed) : Stereo ((int) (seconds * kRate));
    rig.run (s);
}
} // namespace

// Twelve counted seconds end the analysis by itself and hand over a result;
// the editor's flags go back to idle.
TEST (SmartAnalyze, RunsTwelveCountedSecondsAndPublishes)
{
    OrbelRig rig;
    rig.prepare (kRate);
    clickStart (*rig);
    feed (rig, 6.0);
    EXPECT_TRUE (rig->learning.load());
    EXPECT_NEAR (rig->learnProgress.load(), 0.5f, 0.01f);
    EXPECT_FALSE (rig->learnResultReady.load());

    feed (rig, 8.0);
    EXPECT_FALSE (rig->learning.load());
    EXPECT_EQ (rig->learnProgress.load(), 1.0f);
    ASSERT_TRUE (rig->learnResultReady.load());
    float sumRel = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        const float g = rig->learnedBandGains[i].load();
        EXPECT_TRUE (g >= -6.0f && g <= 6.0f) << g;
        sumRel += rig->measuredBandLevels[i].load();
    }
    EXPECT_NEAR (sumRel, 0.0f, 1e-3f);  // levels relative to their mean
    const float gain = rig->learnedGain.load();
    EXPECT_TRUE (gain >= -12.0f && gain <= 18.0f);

    // The editor takes the result; nothing more arrives until a new analysis.
    EXPECT_TRUE (rig->learnResultReady.exchange (false));
    feed (rig, 1.0);
    EXPECT_FALSE (rig->learnResultReady.load());
}

// Stopping before one counted second publishes nothing and keeps earlier
// results; stopping later publishes.
TEST (SmartAnalyze, StopBeforeOneSecondPublishesNothing)
{
    OrbelRig rig;
    rig.prepare (kRate);
    for (int i = 0; i < 6; ++i)
        rig->learnedBandGains[i].store (1.25f);

    clickStart (*rig);
    feed (rig, 0.9);
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01);
    EXPECT_FALSE (rig->stopLearnRequest.load());
    EXPECT_FALSE (rig->learning.load());
    EXPECT_EQ (rig->learnProgress.load(), 1.0f);
    EXPECT_FALSE (rig->learnResultReady.load());
    EXPECT_EQ (rig->learnedBandGains[3].load(), 1.25f);

    clickStart (*rig);
    feed (rig, 2.0);
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01);
    EXPECT_TRUE (rig->learnResultReady.load());
    EXPECT_NE (rig->learnedBandGains[3].load(), 1.25f);
}

// Silence is not counted: the analysis does not advance and ends without a
// result. Start and stop in the same block begin and end it at once.
TEST (SmartAnalyze, SilenceAndImmediateStopCountNothing)
{
    OrbelRig rig;
    rig.prepare (kRate);
    clickStart (*rig);
    feed (rig, 3.0, 0.0f);
    EXPECT_EQ (rig->learnProgress.load(), 0.0f);
    EXPECT_TRUE (rig->learning.load());
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01, 0.0f);
    EXPECT_FALSE (rig->learnResultReady.load());
    EXPECT_FALSE (rig->learning.load());

    clickStart (*rig);
    rig->stopLearnRequest.exchange (true);
    feed (rig, 2.0);
    EXPECT_FALSE (rig->learning.load());
    EXPECT_FALSE (rig->learnResultReady.load());
    EXPECT_EQ (rig->learnProgress.load(), 1.0f);

    // A stop while idle is consumed and changes nothing.
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01);
    EXPECT_FALSE (rig->stopLearnRequest.load());
    EXPECT_FALSE (rig->learnResultReady.load());
}

// A host reset or re-prepare does not end an analysis: its count goes on.
// A new start restarts from zero.
TEST (SmartAnalyze, SurvivesResetAndRestartsOnStart)
{
    OrbelRig rig;
    rig.prepare (kRate);
    clickStart (*rig);
    feed (rig, 3.0);
    rig->reset();
    feed (rig, 3.0);
    EXPECT_NEAR (rig->learnProgress.load(), 0.5f, 0.01f);
    rig.prepare (kRate);
    feed (rig, 1.5);
    EXPECT_NEAR (rig->learnProgress.load(), 0.625f, 0.01f);

    rig->startLearnRequest.exchange (true);
    feed (rig, 1.5);
    EXPECT_NEAR (rig->learnProgress.load(), 0.125f, 0.01f);
    EXPECT_TRUE (rig->learning.load());
}

// A tone at 600 Hz is the loudest of the six bands and gets cut; the level
// sequence follows the signal, not the style.
TEST (SmartAnalyze, ToneLandsInItsBand)
{
    OrbelRig rig;
    rig.set ("amstyle", 2.0f);
    rig.prepare (kRate);
    clickStart (*rig);
    const int n = (int) (3.0 * kRate);
    Stereo s (n);
    for (int i = 0; i < n; ++i)
        s.l[(size_t) i] = s.r[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 600.0 * i / kRate));
    rig.run (s);
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01, 0.0f);
    ASSERT_TRUE (rig->learnResultReady.load());
    int loudest = 0;
    for (int i = 1; i < 6; ++i)
        if (rig->measuredBandLevels[i].load() > rig->measuredBandLevels[loudest].load())
            loudest = i;
    EXPECT_EQ (loudest, 2);
    EXPECT_LT (rig->learnedBandGains[2].load(), -3.0f);
}

// Broken input during an analysis never yields a non-finite result.
TEST (SmartAnalyze, NonFiniteInputGivesFiniteResult)
{
    OrbelRig rig;
    rig.prepare (kRate);
    clickStart (*rig);
    Stereo s = program ((int) (2.0 * kRate), kRate, 0.5f, 8);
    for (int i = 0; i < s.size(); i += 997)
        s.l[(size_t) i] = (i / 997) % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    rig.run (s);
    rig->stopLearnRequest.exchange (true);
    feed (rig, 0.01);
    ASSERT_TRUE (rig->learnResultReady.load());
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE (std::isfinite (rig->learnedBandGains[i].load()));
        EXPECT_TRUE (std::isfinite (rig->measuredBandLevels[i].load()));
    }
    EXPECT_TRUE (std::isfinite (rig->learnedGain.load()));
}
