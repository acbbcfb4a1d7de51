#include "core/host/HostTransport.h"
#include <gtest/gtest.h>

namespace
{
/** A play head that reports a position only when told to, like JUCE's LV2
    wrapper under a host that sends the position only on transport changes. */
struct SparsePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> next;

    juce::Optional<PositionInfo> getPosition() const override { return next; }

    void report (double bpm, double ppq, bool playing)
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        next = info;
    }
};
} // namespace

TEST (HostTransport, WithoutPlayHeadOrPositionTheEngineSeesTheDefaults)
{
    HostTransport transport;
    auto t = transport.read (nullptr, 512, 48000.0);
    EXPECT_DOUBLE_EQ (t.bpm, 120.0);
    EXPECT_DOUBLE_EQ (t.ppq, 0.0);
    EXPECT_FALSE (t.playing);
    EXPECT_FALSE (t.valid);

    SparsePlayHead head;
    juce::AudioPlayHead::PositionInfo noTempo;
    noTempo.setIsPlaying (true);
    head.next = noTempo;
    t = transport.read (&head, 512, 48000.0);
    EXPECT_DOUBLE_EQ (t.bpm, 120.0); // a position without tempo still counts as a position
    EXPECT_TRUE (t.valid);
    EXPECT_TRUE (t.playing);
}

TEST (HostTransport, HeldReportsRunOnBetweenSparsePositionsOnlyWhenAskedTo)
{
    SparsePlayHead head;
    HostTransport held (true), plain (false);
    const double rate = 48000.0;

    head.report (140.0, 8.0, true);
    for (auto* t : { &held, &plain })
        EXPECT_DOUBLE_EQ (t->read (&head, 480, rate).ppq, 8.0);

    // The host says nothing for the next blocks: the held transport moves on
    // by the samples since the report (480 samples at 140 bpm = 0.02333 beats each).
    head.next = {};
    double expected = 8.0;
    for (int block = 0; block < 5; ++block)
    {
        const auto t = held.read (&head, 480, rate);
        expected += 480.0 * 140.0 / (60.0 * rate);
        EXPECT_NEAR (t.ppq, expected, 1e-12);
        EXPECT_DOUBLE_EQ (t.bpm, 140.0);
        EXPECT_TRUE (t.playing && t.valid);

        const auto p = plain.read (&head, 480, rate);
        EXPECT_FALSE (p.valid);
        EXPECT_DOUBLE_EQ (p.bpm, 120.0);
    }

    // A stopped transport holds its place; a new report wins at once.
    head.report (140.0, 20.0, false);
    held.read (&head, 480, rate);
    head.next = {};
    EXPECT_DOUBLE_EQ (held.read (&head, 480, rate).ppq, 20.0);
    head.report (90.0, 1.5, true);
    EXPECT_DOUBLE_EQ (held.read (&head, 480, rate).ppq, 1.5);

    // After a reset nothing is held until the host reports again.
    held.reset();
    head.next = {};
    EXPECT_FALSE (held.read (&head, 480, rate).valid);
}

TEST (HostTransport, AdvancingMovesThePositionOnlyWhilePlaying)
{
    TransportState t { 120.0, 4.0, true, true };
    EXPECT_DOUBLE_EQ (t.advancedBy (24000, 48000.0).ppq, 5.0);
    t.playing = false;
    EXPECT_DOUBLE_EQ (t.advancedBy (24000, 48000.0).ppq, 4.0);
    t = { 120.0, 4.0, true, false };
    EXPECT_DOUBLE_EQ (t.advancedBy (24000, 48000.0).ppq, 4.0);
}

TEST (HostTransport, QuarterNotesComeFromSampleTimeWhenTheHostSendsNone)
{
    SparsePlayHead head;
    juce::AudioPlayHead::PositionInfo info; // bar and beat-in-bar only reach JUCE's LV2 wrapper
    info.setBpm (120.0);
    info.setIsPlaying (true);
    info.setTimeInSamples (96000);
    head.next = info;
    HostTransport transport (true);
    EXPECT_DOUBLE_EQ (transport.read (&head, 512, 48000.0).ppq, 4.0); // 2 s at 120 bpm
}
