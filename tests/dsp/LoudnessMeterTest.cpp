/*
 * Feeds synthetic sines, noise and silence into a loudness meter one stereo sample at a time and
 * checks the readings it exposes as plain fields. A meter comes from preparedMeter, since its
 * block size depends on the sample rate, and then gets its signal through feed. State carries over
 * between feeds, so a second feed continues the same measurement unless reset() comes first. A
 * reading of exactly -70 stands for a window that has not filled or was gated out, and a range of
 * 0 for no range yet.
 */
#include "core/dsp/LoudnessMeter.h"
#include "tests/support/common/PinkNoise.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Meter = zdsp::LoudnessMeter;

std::unique_ptr<Meter> preparedMeter (double sampleRate)
{
    auto m = std::make_unique<Meter>();
    m->prepare (sampleRate);
    return m;
}

void feed (Meter& m, const std::vector<float>& l, const std::vector<float>& r)
{
    // The length comes from l alone, so r must hold at least as many samples.
    for (size_t i = 0; i < l.size(); ++i)
        m.process (l[i], r[i]);
}

float peakOf (double dbfs)
{
    // Divides by 20 because the result is an amplitude, not a power: -20 dBFS gives 0.1.
    return (float) std::pow (10.0, dbfs / 20.0);
}
} // namespace

TEST (LoudnessMeter, SineOf997HzReadsItsLoudnessOnBothAndOnOneChannel)
{
    // BS.1770: a 997 Hz sine peaking at -18 dBFS in both channels is -18 LUFS
    // (the K-weighting adds about +0.65 dB there); one channel alone is 3 dB less.
    const int sr = 48000;
    // Two seconds fill the 400 ms window but not the 3 s one, so shortTerm is not checked here.
    const auto x = ztest::sine (997.0, sr, 2 * sr, peakOf (-18.0));
    const std::vector<float> silent (x.size(), 0.0f);

    auto both = preparedMeter (sr);
    feed (*both, x, x);
    EXPECT_NEAR (both->momentary, -18.0f, 0.1f);
    EXPECT_NEAR (both->integrated, -18.0f, 0.1f);

    auto left = preparedMeter (sr);
    feed (*left, x, silent);
    // A sine's mean square lies 3.01 dB under its peak level, so one channel gives about -18 -
    // 3.01 + 0.65 - 0.69 = -21.05, inside the tolerance.
    EXPECT_NEAR (left->momentary, -21.1f, 0.1f);
}

TEST (LoudnessMeter, KWeightingIsDesignedForEveryRate)
{
    for (const double sr : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        auto m = preparedMeter (sr);
        EXPECT_EQ (m->blockSize, (int) std::lround (0.1 * sr));
        // Half a second is five blocks, one more than the momentary window needs.
        const auto x = ztest::sine (1000.0, sr, (int) (0.5 * sr), peakOf (-23.0));
        feed (*m, x, x);
        // Two equal channels add 3.01 dB, which cancels the sine's peak-to-RMS difference. What
        // remains is the filter gain at 1 kHz (0.67) and the fixed offset (-0.69): -23.02.
        EXPECT_NEAR (m->momentary, -23.0f + 0.67f - 0.69f, 0.05f) << sr;
        const auto hf = ztest::sine (10000.0, sr, (int) (0.5 * sr), peakOf (-23.0));
        // Empties the windows and filters but keeps the prepared rate, so the 10 kHz reading owes
        // nothing to the first tone.
        m->reset();
        feed (*m, hf, hf);
        EXPECT_NEAR (m->momentary, -23.0f + 4.0f - 0.69f, 0.1f) << sr << " Hz rate, 10 kHz tone";
    }
}

TEST (LoudnessMeter, ReadingsAppearAfter400MsAnd3sAndTheRangeUpdatesOnceASecond)
{
    const int sr = 44100;
    auto m = preparedMeter (sr);
    ASSERT_EQ (m->blockSize, 4410);

    // Rising pink noise, so that the range keeps growing.
    const auto noise = ztest::pinkNoise (8 * sr, 0.35f, 7);
    float lastRange = 0.0f;
    for (int i = 0; i < (int) noise.size(); ++i)
    {
        // The level climbs linearly in dB from -40 to -10; halfway through the gain is -25 dB.
        const float g = (float) std::pow (10.0, (-40.0 + 30.0 * i / (double) noise.size()) / 20.0);
        m->process (g * noise[(size_t) i], g * noise[(size_t) i]);
        if ((i + 1) % 4410 != 0)
            continue;

        const int block = (i + 1) / 4410;
        // Comparing two truth values checks both directions: exactly -70 before the fourth block,
        // and anything else from the fourth on.
        EXPECT_EQ (m->momentary == -70.0f, block < 4) << "block " << block;
        EXPECT_EQ (m->integrated == -70.0f, block < 4) << "block " << block;
        EXPECT_EQ (m->shortTerm == -70.0f, block < 30) << "block " << block;
        // The range may change only at blocks 30, 40, 50 and so on. At block 35 it must equal the
        // value after block 34, and through block 29 it must stay at the initial 0.
        if (block % 10 != 0 || block < 30)
        {
            EXPECT_EQ (m->range, lastRange) << "range moved at block " << block;
        }
        lastRange = m->range;
    }
    EXPECT_GT (m->range, 5.0f);
}

TEST (LoudnessMeter, SilenceAndSignalBelowTheAbsoluteGateNeverReachTheGatedMeasurements)
{
    const int sr = 48000;
    auto m = preparedMeter (sr);
    const std::vector<float> silence ((size_t) (4 * sr), 0.0f);
    feed (*m, silence, silence);
    EXPECT_EQ (m->momentary, -70.0f);
    EXPECT_EQ (m->shortTerm, -70.0f);
    EXPECT_EQ (m->integrated, -70.0f);
    EXPECT_EQ (m->range, 0.0f);

    // Just under -70 LUFS: measurable, shown as computed, but gated out.
    const auto quiet = ztest::sine (1000.0, sr, 4 * sr, peakOf (-70.5));
    // Four more seconds push all the silence out of the 3 s window, so both sliding readings show
    // the tone alone.
    feed (*m, quiet, quiet);
    EXPECT_NEAR (m->momentary, -70.5f, 0.1f);
    EXPECT_NEAR (m->shortTerm, -70.5f, 0.1f);
    EXPECT_EQ (m->integrated, -70.0f);
    EXPECT_EQ (m->gatedCount, 0);
    for (int i = 0; i < Meter::histBins; ++i)
        ASSERT_EQ (m->momentaryHist[i] + m->shortTermHist[i], 0) << "bin " << i;

    // A quiet passage more than 10 LU under the rest leaves the integrated
    // loudness where the loud passage alone puts it (only the few windows
    // across the step count); ungated, the two would average to about -22.9.
    auto gated = preparedMeter (sr);
    const auto loud = ztest::sine (1000.0, sr, 10 * sr, peakOf (-20.0));
    feed (*gated, loud, loud);
    const float loudOnly = gated->integrated;
    // With equal lengths the ungated mean of about -22.9 puts the relative gate near -32.9, and
    // the -35 passage falls below it.
    const auto soft = ztest::sine (1000.0, sr, 10 * sr, peakOf (-35.0));
    feed (*gated, soft, soft);
    EXPECT_NEAR (gated->integrated, loudOnly, 0.15f);
}

TEST (LoudnessMeter, ResetRestartsLikeAFreshMeterAndClearsNonFiniteState)
{
    const int sr = 48000;
    auto used = preparedMeter (sr);
    const auto noise = ztest::pinkNoise (5 * sr, 0.25f, 3);
    feed (*used, noise, noise);
    used->process (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    // A full second of finite input outlasts the momentary window. The reading stays non-finite
    // because the bad values are held in the recursive filter state, not just in old blocks.
    for (int i = 0; i < sr; ++i)
        used->process (0.1f, 0.1f);
    EXPECT_FALSE (std::isfinite (used->momentary));

    used->reset();
    EXPECT_EQ (used->momentary, -70.0f);
    EXPECT_EQ (used->shortTerm, -70.0f);
    EXPECT_EQ (used->integrated, -70.0f);
    EXPECT_EQ (used->range, 0.0f);

    auto fresh = preparedMeter (sr);
    const auto a = ztest::pinkNoise (4 * sr, 0.15f, 11);
    const auto b = ztest::pinkNoise (4 * sr, 0.15f, 12);
    feed (*used, a, b);
    feed (*fresh, a, b);
    // Exact equality is intended: any leftover state would shift a reading, and a leftover NaN
    // would not even equal itself.
    EXPECT_EQ (used->momentary, fresh->momentary);
    EXPECT_EQ (used->shortTerm, fresh->shortTerm);
    EXPECT_EQ (used->integrated, fresh->integrated);
    EXPECT_EQ (used->range, fresh->range);
}
