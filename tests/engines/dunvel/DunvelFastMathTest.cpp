// The inline transcendentals against long-double references over the ranges
// the stages use, at their stated bounds.
#include "engines/dunvel/DunvelFastMath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>

using zdunvel::FastMath;

// exp of every float step across dB gains (+-120 dB and the pump shape's
// deep tail): within 1 ulp of the exact value.
TEST (DunvelFastMath, ExpWithinOneUlp)
{
    int inexact = 0, total = 0;
    for (double x = -110.0; x <= 88.0; x += 0.000713)
    {
        const float xf = (float) x;
        const float got = FastMath::exp (xf);
        const long double truth = std::exp ((long double) xf);
        const float rounded = (float) truth;
        const float ulp = std::nextafter (rounded, INFINITY) - rounded;
        ASSERT_LE (std::fabs ((long double) got - truth), (long double) ulp) << xf;
        inexact += got != rounded ? 1 : 0;
        ++total;
    }
    EXPECT_LT (inexact, total / 1000) << "mostly the correctly rounded float";
    EXPECT_EQ (FastMath::exp (0.0f), 1.0f);
    EXPECT_EQ (FastMath::exp (-1000.0f), 0.0f);
    EXPECT_EQ (FastMath::exp (-150.0f), 0.0f);
}

// log of levels from the -120 dB floor up to far above full scale: absolute
// error below 1e-7 after rounding to float (plus half an ulp of the result).
TEST (DunvelFastMath, LogAbsoluteError)
{
    for (float x = 1.0e-9f; x < 1.0e7f; x *= 1.0001373f)
    {
        const long double truth = std::log ((long double) x);
        const float got = FastMath::log (x);
        const float half = 0.5f * (std::nextafter (std::fabs (got), INFINITY) - std::fabs (got));
        ASSERT_LE (std::fabs ((long double) got - truth), 1.0e-8L + half) << x;
    }
    for (float x : { 1.0f, 2.0f, 0.5f, 1.4142135f, 1.4142137f, 0.70710677f })
        EXPECT_NEAR (FastMath::log (x), std::log ((double) x), 1.0e-7) << x;
    EXPECT_EQ (FastMath::log (1.0f), 0.0f);
}

// ln cosh around 0 (where the ADAA quotient divides small differences), at
// the branch to |u| - ln 2 and far out: absolute error below 4e-16 plus one ulp
// of the result, the same class as log (cosh (u)) in double.
TEST (DunvelFastMath, LogCoshAbsoluteError)
{
    double worst = 0.0;
    auto check = [&] (double u)
    {
        const long double truth = std::fabs (u) <= 18.0 ? std::log (std::cosh ((long double) u))
                                                        : (long double) std::fabs (u) - 0.6931471805599453094L;
        const double got = FastMath::logCosh (u);
        const double err = (double) std::fabs ((long double) got - truth);
        const double ulp = std::nextafter (std::fabs (got), INFINITY) - std::fabs (got);
        worst = std::max (worst, err - ulp);
        ASSERT_LE (err, 4.0e-16 + ulp) << u;
    };
    for (double u = -40.0; u <= 40.0; u += 0.000917)
        check (u);
    for (double u = 1.0e-12; u < 2.0; u *= 1.01)
        check (u), check (-u);
    for (double u : { 0.0, 0.44068679350977147, 0.4406867935097716, 17.999999999, 18.0, 18.000000001 })
        check (u);
    std::printf ("logCosh: worst error beyond the result's rounding %.3g\n", worst);
    EXPECT_EQ (FastMath::logCosh (0.0), 0.0);
    // Both forms of the difference quotient for a tiny step agree to float accuracy.
    for (double u : { 0.001, 0.3, 1.7, 6.0, 15.0 })
    {
        const double d = 2.0e-5;
        const double q = (FastMath::logCosh (u + d) - FastMath::logCosh (u)) / d;
        const double ql = (zdunvel::LibmMath::logCosh (u + d) - zdunvel::LibmMath::logCosh (u)) / d;
        EXPECT_NEAR (q, ql, 1.0e-10) << u;
    }
}

// The array forms (two lanes at a time where SSE2 is there, odd lengths
// ending one by one) give exactly the single-value results, so a chunk pass
// and a single step cannot drift apart.
TEST (DunvelFastMath, ArrayFormsEqualSingleValues)
{
    std::uint32_t seed = 12345;
    auto uniform = [&seed] (double lo, double hi)
    {
        seed ^= seed << 13; seed ^= seed >> 17; seed ^= seed << 5;
        return lo + (hi - lo) * (double) seed / 4294967296.0;
    };
    constexpr int n = 63;
    float x[n], y[n], lv[n], ly[n];
    double u[n], f[n];
    for (int i = 0; i < n; ++i)
    {
        x[i] = (float) uniform (-120.0, 30.0);
        lv[i] = (float) std::exp (uniform (-25.0, 12.0));
        u[i] = uniform (-25.0, 25.0) * (i % 3 == 0 ? 1.0e-3 : 1.0);
    }
    lv[5] = 0.0f;  // not a level the callers pass on, but must stay finite
    FastMath::exp (x, y, n);
    FastMath::log (lv, ly, n);
    FastMath::logCosh (u, f, n);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ (y[i], FastMath::exp (x[i])) << x[i];
        EXPECT_EQ (ly[i], FastMath::log (lv[i])) << lv[i];
        EXPECT_EQ (f[i], FastMath::logCosh (u[i])) << u[i];
    }
    EXPECT_TRUE (std::isfinite (ly[5]));
}
