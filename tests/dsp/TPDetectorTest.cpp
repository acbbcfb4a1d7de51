/*
 * Feeds known signals sample by sample through a stateful detector and checks its steady reading,
 * its estimate of peaks lying between samples, and its reset.
 */
#include "core/dsp/TPDetector.h"
#include <gtest/gtest.h>
#include <cmath>

TEST (TPDetector, ConstantInputReadsItsMagnitudeOnceTheHistoryIsFull)
{
    for (const float c : { 0.5f, -0.25f, 1.0f })
    {
        zdsp::TPDetector tp;
        float y = 0.0f;
        // Only the twelfth reading counts; earlier ones may still include the empty starting
        // state.
        for (int i = 0; i < 12; ++i)
            y = tp.process (c);
        EXPECT_NEAR (y, std::fabs (c), 2e-6f * std::fabs (c)) << c;
    }
}

TEST (TPDetector, QuarterRateSineSampledBetweenItsPeaksReadsNearFullScale)
{
    // Samples +-0.7071: the sample peak is 3 dB under the waveform's peak.
    zdsp::TPDetector tp;
    float peak = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        const float y = tp.process ((float) std::sin (M_PI * 0.5 * i + M_PI * 0.25));
        // The first twelve readings are left out because the sine starts abruptly.
        if (i >= 12)
            peak = std::max (peak, y);
    }
    EXPECT_NEAR (peak, 0.980f, 0.003f);
}

TEST (TPDetector, ClearForgetsThePast)
{
    zdsp::TPDetector tp;
    for (int i = 0; i < 20; ++i)
        tp.process (0.9f);
    tp.clear();
    EXPECT_EQ (tp.process (0.0f), 0.0f);
    zdsp::TPDetector fresh;
    // Compared exactly, so leftover state shows up.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (tp.process ((float) i * 0.01f), fresh.process ((float) i * 0.01f));
}
