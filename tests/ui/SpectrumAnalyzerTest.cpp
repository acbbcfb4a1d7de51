// The spectrum analyser measured on known signals in a tap: levels of sines
// and DC, the fall of silent bins, which samples are read, non-finite input.
#include "ui/SpectrumAnalyzer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using zui::SpectrumAnalyzer;
using Tap = SampleTap<8192>;
constexpr double pi = 3.14159265358979323846;

// Fills the whole ring with x(n) for n = 0 .. 8191 and leaves the write
// position at 0, so the newest 4096 samples are n = 4096 .. 8191.
void fill (Tap& tap, const std::function<float (int)>& x)
{
    for (int n = 0; n < Tap::size; ++n)
        tap.push (x (n));
}

// A sine whose frequency is the centre of bin k.
std::function<float (int)> binSine (int k, float amplitude)
{
    return [=] (int n) { return amplitude * (float) std::sin (2.0 * pi * k * n / SpectrumAnalyzer::size); };
}

float maxOutside (const SpectrumAnalyzer& a, int from, int to)
{
    float m = -1000.0f;
    for (int i = 0; i < SpectrumAnalyzer::numBins; ++i)
        if (i < from || i > to)
            m = std::max (m, a.bins[(size_t) i]);
    return m;
}
} // namespace

TEST (SpectrumAnalyzer, ANewAnalyserShowsMinus120AndTheWindowIsFourTermBlackmanHarris)
{
    SpectrumAnalyzer a;
    ASSERT_EQ (a.bins.size(), 2048u);
    for (float b : a.bins)
        ASSERT_EQ (b, -120.0f);
    EXPECT_EQ (a.sampleRate, 48000.0f);
    // Mean of 0.35875 - 0.48829 cos(2 pi i / 4095) + 0.14128 cos(4 pi i / 4095)
    // - 0.01168 cos(6 pi i / 4095) over i = 0 .. 4095: each cosine sums to 1
    // (one whole period plus the last point), so the mean is
    // 0.35875 - (0.48829 - 0.14128 + 0.01168) / 4096.
    EXPECT_NEAR (a.windowGain, 0.35875 - 0.35869 / 4096.0, 1e-6);
}

TEST (SpectrumAnalyzer, AFullScaleSineAtABinCentreReadsZeroDbThere)
{
    for (int k : { 8, 100, 1000, 2000 })
    {
        SCOPED_TRACE (k);
        Tap tap;
        fill (tap, binSine (k, 1.0f));
        SpectrumAnalyzer a;
        a.update (tap, 44100.0, 0.0f);
        EXPECT_EQ (a.sampleRate, 44100.0f);
        EXPECT_NEAR (a.bins[(size_t) k], 0.0f, 0.05f);
        // Half the amplitude, 6 dB less; far from the sine the window's
        // sidelobes stay below -90 dB.
        EXPECT_LT (maxOutside (a, k - 4, k + 4), -90.0f);
        fill (tap, binSine (k, 0.5f));
        a.update (tap, 44100.0, 0.0f);
        EXPECT_NEAR (a.bins[(size_t) k], -6.02f, 0.05f);
    }
}

TEST (SpectrumAnalyzer, DcOfOneHalfReadsZeroDbInBinZero)
{
    // Bin 0 holds 0.5 * (sum of the window); the scale 2 / (sum of the window)
    // meant for sines doubles it: 20 log10 (0.5 * 2) = 0 dB.
    Tap tap;
    fill (tap, [] (int) { return 0.5f; });
    SpectrumAnalyzer a;
    a.update (tap, 48000.0, 0.0f);
    EXPECT_NEAR (a.bins[0], 0.0f, 0.01f);
    EXPECT_LT (maxOutside (a, 0, 4), -90.0f);
}

TEST (SpectrumAnalyzer, SilenceFallsByTheSmoothingFactorPerUpdateTowardsTheFloor)
{
    Tap tap;
    fill (tap, binSine (300, 1.0f));
    SpectrumAnalyzer a;
    a.update (tap, 48000.0, 0.86f);
    fill (tap, [] (int) { return 0.0f; });
    std::vector<float> before = a.bins;
    for (int update = 0; update < 200; ++update)
    {
        a.update (tap, 48000.0, 0.86f);
        for (int i : { 0, 299, 300, 301, 1500, 2047 })
        {
            const float oldAbove = before[(size_t) i] + 140.0f, nowAbove = a.bins[(size_t) i] + 140.0f;
            ASSERT_GE (nowAbove, 0.0f);
            ASSERT_NEAR (nowAbove, 0.86f * oldAbove, 1e-3f + 1e-5f * oldAbove) << "bin " << i << " update " << update;
        }
        before = a.bins;
    }
    for (float b : a.bins)
        EXPECT_NEAR (b, -140.0f, 0.01f);
}

TEST (SpectrumAnalyzer, SmoothingZeroFollowsEachBlockAndEveryRiseIsInstant)
{
    Tap tap;
    SpectrumAnalyzer follow, slow;
    fill (tap, binSine (500, 1.0f));
    follow.update (tap, 48000.0, 0.0f);
    slow.update (tap, 48000.0, 0.999f);
    EXPECT_NEAR (slow.bins[500], 0.0f, 0.05f); // rose at once from -120

    fill (tap, binSine (500, 0.1f));
    follow.update (tap, 48000.0, 0.0f);
    slow.update (tap, 48000.0, 0.999f);
    EXPECT_NEAR (follow.bins[500], -20.0f, 0.05f);
    EXPECT_GT (slow.bins[500], -0.05f); // 0.1 % of the way down
    EXPECT_LT (slow.bins[500], 0.0f);

    fill (tap, [] (int) { return 0.0f; });
    follow.update (tap, 48000.0, 0.0f);
    for (float b : follow.bins)
        ASSERT_EQ (b, -140.0f);

    fill (tap, binSine (500, 1.0f));
    follow.update (tap, 48000.0, 0.0f);
    slow.update (tap, 48000.0, 0.999f);
    EXPECT_NEAR (follow.bins[500], 0.0f, 0.05f);
    EXPECT_NEAR (slow.bins[500], 0.0f, 0.05f);
}

TEST (SpectrumAnalyzer, AWritePositionAtTheRingsEndReadsSamples4095To8190)
{
    // A clean sine in 4095 .. 8190 and loud noise everywhere else: any
    // sample from outside that span would lift the far bins well above -90 dB.
    Tap tap;
    juce::Random random (7);
    for (int i = 0; i < Tap::size; ++i)
        tap.data[(size_t) i].store (i >= 4095 && i <= 8190 ? binSine (200, 1.0f) (i - 4095) : 1000.0f * (random.nextFloat() - 0.5f));
    tap.writePos.store (8191);
    SpectrumAnalyzer a;
    a.update (tap, 48000.0, 0.0f);
    EXPECT_NEAR (a.bins[200], 0.0f, 0.05f);
    EXPECT_LT (maxOutside (a, 196, 204), -90.0f);
}

TEST (SpectrumAnalyzer, NonFiniteSamplesNeverReachTheBins)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), inf, -inf })
        for (float smoothing : { 0.0f, 0.7f })
        {
            SCOPED_TRACE (testing::Message() << bad << " smoothing " << smoothing);
            Tap tap;
            fill (tap, binSine (100, 1.0f));
            SpectrumAnalyzer a;
            a.update (tap, 48000.0, smoothing);
            const float before = a.bins[100];
            tap.data[6000].store (bad);
            a.update (tap, 48000.0, smoothing);
            for (float b : a.bins)
                ASSERT_TRUE (std::isfinite (b) && b >= -140.0f && b <= before + 0.01f);
            // Once the sample has left the ring the analyser reads as before.
            fill (tap, binSine (100, 1.0f));
            a.update (tap, 48000.0, smoothing);
            EXPECT_NEAR (a.bins[100], 0.0f, 0.05f);
            for (float b : a.bins)
                ASSERT_TRUE (std::isfinite (b));
        }
}
