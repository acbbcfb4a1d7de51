#include "core/dsp/AdaaTanh.h"
#include "engines/orbel/AdaaPair.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using zorbel::DoublePair;

TEST (AdaaPair, LogCoshStaysWithinItsBoundOfTheAntiderivative)
{
    // Dense over -60..60, finer near 0 where the terms cancel, and the far
    // range where the exponential is held.
    double worst = 0.0;
    auto check = [&worst] (double u) {
        const DoublePair f = zorbel::logCosh (DoublePair { u, -u });
        const double ref = zdsp::AdaaTanh::antiderivative (u);
        const double scale = std::max (1.0, std::fabs (u));
        worst = std::max ({ worst, std::fabs (f[0] - ref) / scale, std::fabs (f[1] - ref) / scale });
    };
    for (int i = 0; i <= 1200000; ++i)
        check (-60.0 + 1.0e-4 * i);
    for (int i = 0; i <= 100000; ++i)
        check (1.0e-9 * i);
    for (double u : { 0.0, 1.0e-300, 17.999, 18.0, 18.001, 39.9, 40.0, 41.0, 1.0e3, 1.0e6, 1.0e30 })
        check (u);
    EXPECT_LT (worst, 1.0e-15);
    EXPECT_EQ (zorbel::logCosh (DoublePair { 0.0, 0.0 })[0], 0.0);
}

TEST (AdaaPair, FollowsThePlainAntiAliasedTanhOnBothLanes)
{
    // Driven noise with repeated and nearly repeated arguments (the midpoint
    // branch) on the left, a slow sine on the right.
    auto noise = ztest::whiteNoise (20000, 4.0f, 9);
    for (size_t i = 100; i < noise.size(); i += 97)
        noise[i] = noise[i - 1] + 1.0e-7f * (float) (i % 3);
    zorbel::AdaaPair pair;
    zdsp::AdaaTanh left, right;
    double worst = 0.0;
    for (size_t i = 0; i < noise.size(); ++i)
    {
        const double ul = (double) noise[i];
        const double ur = 3.0 * std::sin (0.001 * (double) i);
        const DoublePair t = pair.process (DoublePair { ul, ur });
        worst = std::max ({ worst, std::fabs (t[0] - left.process (ul)), std::fabs (t[1] - right.process (ur)) });
    }
    EXPECT_LT (worst, 1.0e-9);
}

TEST (AdaaPair, RunOfLogCoshGivesTheSameValuesOnBothPaths)
{
    // Odd and even run lengths; the wide path where the processor has it.
    const auto noise = ztest::whiteNoise (31, 20.0f, 4);
    DoublePair u[31], wide[31], narrow[31];
    for (int i = 0; i < 31; ++i)
        u[i] = DoublePair { (double) noise[(size_t) i], 0.01 * i };
    for (int n : { 31, 30, 1 })
    {
        zorbel::logCoshRun (u, wide, n, zorbel::logCoshRunCanGoWide());
        zorbel::logCoshRun (u, narrow, n, false);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (wide[i][0], narrow[i][0]);
            EXPECT_EQ (wide[i][1], narrow[i][1]);
            EXPECT_EQ (narrow[i][0], zorbel::logCosh (u[i])[0]);
        }
    }
}
