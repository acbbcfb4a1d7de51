#include "DunvelRig.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

// The history ring takes one value every int(rate / 160) samples: zeros with
// the Walker off, the envelope (0..1.4) with it on, scattered by the Chaos
// Trigger's jitter.
TEST (DunvelPublish, WalkerHistoryRateAndContent)
{
    const struct { double rate; int period; } rates[] = { { 44100.0, 275 }, { 48000.0, 300 }, { 96000.0, 600 } };
    for (const auto& c : rates)
    {
        DunvelRig rig;
        rig.set ("wkon", 0.0f);
        rig.set ("wkchaos", 1.0f);
        rig.prepare (c.rate);
        auto in = ztest::sine (60.0, c.rate, c.period * 100 + 7, 0.3f);
        rig.renderMono (in, 97);
        EXPECT_EQ (rig.engine->walkerHistoryPos.load(), 100) << c.rate;
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ (rig.engine->walkerHistory[(size_t) k].load(), 0.0f);
        EXPECT_TRUE (rig.engine->chaosHeld.load());  // follows the switch with the Walker off
        EXPECT_EQ (rig.engine->walkerGr.load(), 0.0f);

        // 400 more values wrap the 384-slot ring.
        rig.set ("wkon", 1.0f);
        rig.set ("wkchaos", 0.0f);
        in.resize ((size_t) (c.period * 400));
        rig.renderMono (in, 512);
        EXPECT_EQ (rig.engine->walkerHistoryPos.load(), (100 + 400) % 384);
        float hi = 0.0f;
        for (const auto& h : rig.engine->walkerHistory)
        {
            EXPECT_GE (h.load(), 0.0f);
            EXPECT_LE (h.load(), 1.4f);
            hi = std::max (hi, h.load());
        }
        EXPECT_GT (hi, 0.2f);
        EXPECT_FALSE (rig.engine->chaosHeld.load());
    }

    // Chaos held: successive values scatter by up to +-0.6 around the envelope.
    DunvelRig rig;
    rig.set ("wkchaos", 1.0f);
    rig.prepare (48000.0);
    auto in = ztest::sine (60.0, 48000.0, 300 * 384, 0.3f);
    rig.renderMono (in, 256);
    float lo = 2.0f, hi = -2.0f, jump = 0.0f;
    for (size_t k = 0; k < 384; ++k)
    {
        const float v = rig.engine->walkerHistory[k].load();
        lo = std::min (lo, v);
        hi = std::max (hi, v);
        if (k > 0)
            jump = std::max (jump, std::fabs (v - rig.engine->walkerHistory[k - 1].load()));
    }
    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.4f);
    EXPECT_LT (lo, 0.0f);  // only the jitter takes it below 0
    EXPECT_GT (jump, 0.3f);
}

// Stage readings are 0 for a block whose stage is off; peak holds rise to the
// block peaks and the editor's exchange clears them.
TEST (DunvelPublish, StageReadingsAndPeakHolds)
{
    DunvelRig rig;
    rig.set ("p1duck", 0.8f);
    rig.prepare (48000.0);
    auto in = ztest::sine (80.0, 48000.0, 48000, 0.5f);
    rig.renderMono (in, 480);
    EXPECT_GT (rig.engine->pump1Gr.load(), 1.0f);
    EXPECT_GT (rig.engine->pump2Gr.load(), 0.5f);
    EXPECT_GT (rig.engine->walkerGr.load(), 0.1f);
    EXPECT_NEAR (rig.engine->inPeakL.exchange (0.0f), 0.5f, 1.0e-3f);
    EXPECT_GT (rig.engine->outPeakL.exchange (0.0f), 0.05f);
    EXPECT_GT (rig.engine->pump2PeakL.exchange (0.0f), 0.05f);
    EXPECT_GT (rig.engine->pump2PeakR.exchange (0.0f), 0.05f);

    rig.allStagesOff();
    std::vector<float> quiet (480, 0.1f);
    rig.renderMono (quiet, 480);
    EXPECT_EQ (rig.engine->pump1Gr.load(), 0.0f);
    EXPECT_EQ (rig.engine->pump2Gr.load(), 0.0f);
    EXPECT_EQ (rig.engine->walkerGr.load(), 0.0f);
    EXPECT_EQ (rig.engine->pump2PeakL.load(), 0.0f);  // not raised while Pumper 2 is off
    EXPECT_NEAR (rig.engine->inPeakL.load(), 0.1f, 1.0e-6f);

    // Taps see the input-gained signal and the output.
    float tapIn[16];
    rig.engine->inputTap.copyLatest (tapIn, 16);
    for (float v : tapIn)
        EXPECT_FLOAT_EQ (v, 0.1f);
}

// reset() clears the signal path but keeps the random sequence, the history
// and the beat clock running.
TEST (DunvelPublish, ResetKeepsGeneratorHistoryAndClock)
{
    DunvelRig rig;
    rig.set ("wkchaos", 1.0f);
    rig.prepare (48000.0);
    auto in = ztest::sine (60.0, 48000.0, 30000, 0.3f);
    rig.renderMono (in, 256);
    const int pos = rig.engine->walkerHistoryPos.load();
    const double clock = rig.engine->beatClock;
    rig.engine->reset();
    EXPECT_EQ (rig.engine->walkerHistoryPos.load(), pos);
    EXPECT_EQ (rig.engine->beatClock, clock);

    // The random sequence and the last stutter depth run on, so the reset
    // engine does not replay what a fresh one renders from the same clock.
    auto again = rig.renderMono (in, 256);
    DunvelRig fresh;
    fresh.set ("wkchaos", 1.0f);
    fresh.prepare (48000.0);
    fresh.engine->beatClock = clock;
    const auto first = fresh.renderMono (in, 256);
    bool differs = false;
    for (size_t i = 0; i < again.size() && ! differs; ++i)
        differs = again[i] != first[i];
    EXPECT_TRUE (differs);
}
