/*
 * Sweeps -60 to 60 dB in steps of 0.0001 dB and bounds the relative error of decibelGain() against
 * both the exact power and the engine's own dbToGain().
 */
#include "engines/orbel/DecibelGain.h"
#include "engines/orbel/OrbelMath.h"
#include <cmath>
#include <gtest/gtest.h>

TEST (DecibelGain, StaysWithinItsBoundOfTheEnginesPowerRule)
{
    double worst = 0.0;
    for (int i = -600000; i <= 600000; ++i)
    {
        const float db = 1.0e-4f * (float) i;
        const double exact = std::pow (10.0, (double) db / 20.0);
        worst = std::max (worst, std::fabs ((double) zorbel::decibelGain (db) / exact - 1.0));
        if (db != 0.0f)
            worst = std::max (worst, std::fabs ((double) zorbel::decibelGain (db) / (double) zorbel::dbToGain (db) - 1.0));
    }
    EXPECT_LT (worst, 1.0e-6);
    // Unity must be exact, which the error bound above would not guarantee.
    EXPECT_EQ (zorbel::decibelGain (0.0f), 1.0f);
    EXPECT_NEAR (zorbel::decibelGain (-6.0206f), 0.5f, 1.0e-6f);
}
