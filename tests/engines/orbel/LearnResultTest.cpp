#include "engines/orbel/LearnResult.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr float kRate = 48000.0f;
constexpr std::int64_t kCount = 480000;  // ten seconds counted

/** Band energies of `count` samples whose band levels are the given dB values. */
void energiesFor (const float level[6], double energy[6], std::int64_t count = kCount)
{
    for (int i = 0; i < 6; ++i)
        energy[i] = (double) count * std::pow (10.0, level[i] / 10.0);
}
} // namespace

// Levels shaped exactly like the style's curve (at any absolute level) need no
// correction; a band's deviation is corrected three quarters of the way and
// limited to +-6 dB.
TEST (LearnResult, BandCorrectionsMoveTowardsTheStyleShape)
{
    const float* neutral = zorbel::targetCurve (0);
    float level[6];
    double energy[6];
    for (int i = 0; i < 6; ++i)
        level[i] = neutral[i] - 23.0f;
    energiesFor (level, energy);
    auto r = zorbel::computeLearnResult (energy, kCount, kRate, 0, -14.0f, -20.0f, -20.0f);
    ASSERT_TRUE (r.valid);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (r.bandGains[i], 0.0f, 1e-4f) << i;
        EXPECT_NEAR (r.bandLevels[i], neutral[i] - (-16.0f / 6.0f), 1e-4f) << i;  // mean of NEUTRAL is -16/6
    }

    // Deviations of mean 0 from the curve: (t - meanT) - rel = {10, -2, -4, -4, 0, 0}.
    const float deviation[6] = { -10.0f, 2.0f, 4.0f, 4.0f, 0.0f, 0.0f };
    for (int i = 0; i < 6; ++i)
        level[i] = neutral[i] - 30.0f + deviation[i];
    energiesFor (level, energy);
    r = zorbel::computeLearnResult (energy, kCount, kRate, 0, -14.0f, -20.0f, -20.0f);
    ASSERT_TRUE (r.valid);
    const float expected[6] = { 6.0f /* 7.5 limited */, -1.5f, -3.0f, -3.0f, 0.0f, 0.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (r.bandGains[i], expected[i], 1e-4f) << i;

    // A band without energy reads -90 dB; the limit keeps its correction at +6.
    energy[5] = 0.0;
    r = zorbel::computeLearnResult (energy, kCount, kRate, 0, -14.0f, -20.0f, -20.0f);
    ASSERT_TRUE (r.valid);
    EXPECT_EQ (r.bandGains[5], 6.0f);
    EXPECT_TRUE (std::isfinite (r.bandLevels[5]));
}

TEST (LearnResult, LoudnessGainPerStyleAndItsLimits)
{
    struct Case { int style; float target, integrated, shortTerm, gain; };
    const Case cases[] = {
        { 1, -11.0f, -20.0f, -25.0f, 9.5f },   // PUNCHY: +0.5 dB offset
        { 3, -6.0f, -30.0f, -30.0f, 18.0f },   // CRUSH: +1.5, 25.5 limited to 18
        { 2, -14.0f, -8.0f, -8.0f, -6.0f },    // WIDE: no offset
        { 0, -14.0f, -69.0f, -25.0f, 11.0f },  // integrated at -69 or below: short-term counts
        { 0, -20.0f, 2.0f, 2.0f, -12.0f },     // lower limit
    };
    double energy[6] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    for (const auto& c : cases)
    {
        const auto r = zorbel::computeLearnResult (energy, kCount, kRate, c.style, c.target, c.integrated, c.shortTerm);
        ASSERT_TRUE (r.valid);
        EXPECT_NEAR (r.gain, c.gain, 1e-5f) << "style " << c.style;
    }
}

// Less than one second counted, or anything not finite, publishes nothing.
TEST (LearnResult, TooShortOrNonFiniteGivesNoResult)
{
    double energy[6] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    EXPECT_FALSE (zorbel::computeLearnResult (energy, 47999, kRate, 0, -14.0f, -20.0f, -20.0f).valid);
    EXPECT_TRUE (zorbel::computeLearnResult (energy, 48000, kRate, 0, -14.0f, -20.0f, -20.0f).valid);
    EXPECT_FALSE (zorbel::computeLearnResult (energy, 0, kRate, 0, -14.0f, -20.0f, -20.0f).valid);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (zorbel::computeLearnResult (energy, kCount, kRate, 0, -14.0f, nan, nan).valid);
    energy[2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE (zorbel::computeLearnResult (energy, kCount, kRate, 0, -14.0f, -20.0f, -20.0f).valid);
}
