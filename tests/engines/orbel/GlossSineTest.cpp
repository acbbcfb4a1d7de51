/*
 * Checks glossSine() against the double-precision sine, first on an even grid over two turns each
 * way from -2 pi to 2 pi, then around each multiple of pi/2.
 */
#include "engines/orbel/GlossSine.h"
#include <cmath>
#include <gtest/gtest.h>

TEST (GlossSine, StaysWithinItsBoundOfTheExactSineOverTwoTurns)
{
    // Dense over -2 pi..2 pi, the ends and the reduction's turning points
    // (multiples of pi/2) included.
    double worst = 0.0;
    const int steps = 2000000;
    for (int i = 0; i <= steps; ++i)
    {
        const float x = (float) (-2.0 * M_PI + 4.0 * M_PI * i / steps);
        // The reference takes the rounded float x, so rounding the argument does not count as
        // error.
        worst = std::max (worst, std::fabs ((double) zorbel::glossSine (x) - std::sin ((double) x)));
    }
    for (int q = -4; q <= 4; ++q)
    {
        // The neighbouring floats on either side catch a jump that the grid could step over.
        const float x = (float) (q * M_PI / 2.0);
        for (float y : { std::nextafter (x, -10.0f), x, std::nextafter (x, 10.0f) })
            worst = std::max (worst, std::fabs ((double) zorbel::glossSine (y) - std::sin ((double) y)));
    }
    EXPECT_LT (worst, 3.0e-7);
    EXPECT_EQ (zorbel::glossSine (0.0f), 0.0f);
}
