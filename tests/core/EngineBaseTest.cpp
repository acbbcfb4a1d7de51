/*
 * Runs a minimal engine through the shared base-class plumbing: sample taps, peak holds and
 * start-up defaults. The stub feeds taps and holds on both sides of a gain change, so input and
 * output readings can be told apart. The peak test then plays the editor, reading or taking holds
 * between blocks.
 */
#include "core/engine/EngineBase.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
/** Passes audio through and publishes what every engine publishes. */
class PassEngine : public EngineBase
{
public:
    void prepare (double rate, int) override
    {
        sampleRate = (float) rate;
        reset();
    }
    void reset() override {}
    void process (float* l, float* r, const float*, const float*, int n) override
    {
        // Input readings have to be published before the loop below, because the block is
        // processed in place and its input is overwritten.
        pushMono (inputTap, l, r, n);
        raisePeaks (inPeakL, inPeakR, l, r, n);
        // Only the right channel is halved, so an output hold wired to the wrong point or channel
        // would show a different number.
        for (int i = 0; i < n; ++i)
            r[i] *= 0.5f;
        pushMono (outputTap, l, r, n);
        raisePeaks (outPeakL, outPeakR, l, r, n);
    }
};
} // namespace

TEST (EngineBase, FreshEngineHoldsTheDocumentedDefaults)
{
    auto e = std::make_unique<PassEngine>();
    EXPECT_EQ (e->sampleRate, 48000.0f);
    EXPECT_EQ (e->bpm, 120.0);
    EXPECT_EQ (e->ppqPosition, 0.0);
    EXPECT_FALSE (e->isPlaying);
    EXPECT_FALSE (e->positionValid);
    EXPECT_FALSE (e->sidechainConnected.load());
    EXPECT_EQ (e->inPeakL.load(), 0.0f);
    EXPECT_EQ (e->outPeakR.load(), 0.0f);
    EXPECT_EQ (e->inputTap.writePos.load(), 0);
    EXPECT_EQ (e->latency(), 0);
    EXPECT_EQ (e->latency(), e->latency());
    EXPECT_TRUE (e->cache.empty());
}

TEST (EngineBase, PeakHoldsKeepTheLargestSampleUntilTheEditorTakesThem)
{
    auto e = std::make_unique<PassEngine>();
    e->prepare (44100.0, 64);
    std::vector<float> l { 0.1f, -0.8f, 0.3f }, r { 0.2f, 0.4f, -0.6f };
    e->process (l.data(), r.data(), nullptr, nullptr, 3);
    EXPECT_FLOAT_EQ (e->inPeakL.load(), 0.8f);
    EXPECT_FLOAT_EQ (e->inPeakR.load(), 0.6f);
    // The largest right input is |-0.6|, halved in place to 0.3.
    EXPECT_FLOAT_EQ (e->outPeakR.load(), 0.3f);

    // A quieter block does not lower a hold.
    std::vector<float> ql { 0.05f }, qr { 0.05f };
    e->process (ql.data(), qr.data(), nullptr, nullptr, 1);
    EXPECT_FLOAT_EQ (e->inPeakL.load(), 0.8f);

    // The editor takes it (exchange for 0); it reads 0 until the next block ends.
    EXPECT_FLOAT_EQ (e->inPeakL.exchange (0.0f), 0.8f);
    EXPECT_EQ (e->inPeakL.load(), 0.0f);
    // The previous call halved qr in place, leaving 0.025, so both buffers are refilled to give a
    // known input.
    ql = { 0.05f };
    qr = { 0.05f };
    e->process (ql.data(), qr.data(), nullptr, nullptr, 1);
    EXPECT_FLOAT_EQ (e->inPeakL.load(), 0.05f);

    // Taps receive 0.5 (left + right) of every frame at both points.
    float latest[2];
    e->inputTap.copyLatest (latest, 2);
    // Entry 1 is the newest of the two: 0.5 * (0.05 + 0.05) = 0.05.
    EXPECT_FLOAT_EQ (latest[1], 0.05f);
    // Three blocks of 3, 1 and 1 frames advance each tap by 5, one entry per frame and not per
    // channel.
    EXPECT_EQ (e->inputTap.writePos.load(), 5);
    EXPECT_EQ (e->outputTap.writePos.load(), 5);
}
