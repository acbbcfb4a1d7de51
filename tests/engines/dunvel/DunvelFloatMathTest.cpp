// The single-precision chunk conversions against long-double references over
// the ranges the stages use, at their stated bounds, and four lanes against
// one.
#include "engines/dunvel/DunvelFloatMath.h"
#include "engines/dunvel/DunvelMath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

using zdunvel::FloatMath;

namespace
{
/** The array forms over a whole range, in chunks of 61 (four-lane groups
    and a tail). */
template <typename F>
void overRange (const std::vector<float>& x, std::vector<float>& y, F f)
{
    y.resize (x.size());
    for (size_t i = 0; i < x.size(); i += 61)
        f (x.data() + i, y.data() + i, (int) std::min<size_t> (61, x.size() - i));
}
} // namespace

// exp of every gain in dB from -120 dB to far above full scale, down to the
// pump shape's deep tail: relative error below 3e-7.
TEST (DunvelFloatMath, ExpRelativeError)
{
    std::vector<float> x, y;
    for (double v = -87.0; v <= 88.0; v += 0.000371)
        x.push_back ((float) v);
    overRange (x, y, [] (const float* a, float* b, int n) { FloatMath::exp (a, b, n); });
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const long double truth = std::exp ((long double) x[i]);
        const double rel = (double) (std::fabs ((long double) y[i] - truth) / truth);
        worst = std::max (worst, rel);
        ASSERT_LE (rel, 3.0e-7) << x[i];
    }
    std::printf ("exp: worst relative error %.3g\n", worst);

    const float edge[] = { 0.0f, -87.5f, -150.0f, -1000.0f, 88.0f, 1000.0f };
    float out[6];
    FloatMath::exp (edge, out, 6);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[1], 0.0f);   // subnormal results flush to 0
    EXPECT_EQ (out[2], 0.0f);
    EXPECT_EQ (out[3], 0.0f);
    EXPECT_TRUE (std::isfinite (out[4]) && out[4] > 1.0e38f);
    EXPECT_EQ (out[5], out[4]);
}

// log of levels from the -120 dB floor up to far above full scale: absolute
// error below 1e-7 plus 2 ulp of the result.
TEST (DunvelFloatMath, LogAbsoluteError)
{
    std::vector<float> x, y;
    for (float v = 1.0e-9f; v < 1.0e7f; v *= 1.0000713f)
        x.push_back (v);
    for (float v : { 1.0f, 2.0f, 0.5f, 1.4142135f, 1.4142137f, 0.70710677f, 0.99999994f, 1.0000001f })
        x.push_back (v);
    overRange (x, y, [] (const float* a, float* b, int n) { FloatMath::log (a, b, n); });
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const long double truth = std::log ((long double) x[i]);
        const float ulp = std::nextafter (std::fabs (y[i]), INFINITY) - std::fabs (y[i]);
        const double err = (double) std::fabs ((long double) y[i] - truth);
        worst = std::max (worst, err - 2.0 * ulp);
        ASSERT_LE (err, 1.0e-7 + 2.0 * ulp) << x[i];
    }
    std::printf ("log: worst error beyond 2 ulp of the result %.3g\n", worst);
    const float one = 1.0f, zero = 0.0f;
    float r1 = 1.0f, r0 = 1.0f;
    FloatMath::log (&one, &r1, 1);
    FloatMath::log (&zero, &r0, 1);  // not a level the callers pass on, but finite
    EXPECT_EQ (r1, 0.0f);
    EXPECT_TRUE (std::isfinite (r0));
}

// Four lanes and the one-lane tail give the same bits, so where a value falls
// in a chunk cannot change it.
TEST (DunvelFloatMath, LanesEqualTail)
{
    std::uint32_t seed = 777;
    auto uniform = [&seed] (double lo, double hi)
    {
        seed ^= seed << 13; seed ^= seed >> 17; seed ^= seed << 5;
        return lo + (hi - lo) * (double) seed / 4294967296.0;
    };
    constexpr int n = 64;
    float x[n], lv[n], y[n], ly[n];
    for (int i = 0; i < n; ++i)
    {
        x[i] = (float) uniform (-100.0, 40.0);
        lv[i] = (float) std::exp (uniform (-25.0, 12.0));
    }
    FloatMath::exp (x, y, n);
    FloatMath::log (lv, ly, n);
    for (int i = 0; i < n; ++i)
    {
        float one = 0.0f;
        FloatMath::exp (x + i, &one, 1);
        EXPECT_EQ (y[i], one) << x[i];
        FloatMath::log (lv + i, &one, 1);
        EXPECT_EQ (ly[i], one) << lv[i];
    }
}

// The single values the recursive loops use: exp within 1 ulp of the exact
// value (mostly the correctly rounded float), log within 1e-13 before its
// rounding, over the same ranges.
TEST (DunvelFloatMath, SingleValuesByTable)
{
    int inexact = 0, total = 0;
    for (double v = -110.0; v <= 88.0; v += 0.000713)
    {
        const float xf = (float) v;
        const long double truth = std::exp ((long double) xf);
        const float rounded = (float) truth;
        const float ulp = std::nextafter (rounded, INFINITY) - rounded;
        const float got = FloatMath::exp (xf);
        ASSERT_LE (std::fabs ((long double) got - truth), (long double) ulp) << xf;
        EXPECT_LE (std::fabs ((long double) zdunvel::floatmath::expTable (xf) - truth) / truth, 3.0e-15L) << xf;
        inexact += got != rounded ? 1 : 0;
        ++total;
    }
    EXPECT_LT (inexact, total / 1000) << "mostly the correctly rounded float";
    EXPECT_EQ (FloatMath::exp (0.0f), 1.0f);
    EXPECT_EQ (FloatMath::exp (-1000.0f), 0.0f);

    double worst = 0.0;
    for (float x = 1.0e-9f; x < 1.0e7f; x *= 1.0000713f)
    {
        const double err = (double) std::fabs ((long double) zdunvel::floatmath::logTable (x) - std::log ((long double) x));
        worst = std::max (worst, err);
        ASSERT_LE (err, 1.0e-13) << x;
    }
    std::printf ("log by table: worst absolute error %.3g\n", worst);
    for (float x : { 1.0f, 2.0f, 0.5f, 0.99999994f, 1.0000001f })
        EXPECT_NEAR (FloatMath::log (x), std::log ((double) x), 1.0e-7) << x;
    EXPECT_EQ (FloatMath::log (1.0f), 0.0f);
}

// ln cosh by the tables: absolute error below 1e-15 plus one ulp of the
// result around 0 (where the ADAA
// quotient divides small differences), at the branch to |u| - ln 2 and far
// out; two lanes give the one-lane bits; quotients over a tiny step agree
// with the C library's to float accuracy.
TEST (DunvelFloatMath, LogCoshByTable)
{
    double worst = 0.0;
    auto check = [&] (double u)
    {
        const long double truth = std::fabs (u) <= 18.0 ? std::log (std::cosh ((long double) u))
                                                        : (long double) std::fabs (u) - 0.6931471805599453094L;
        const double got = FloatMath::logCosh (u);
        const double err = (double) std::fabs ((long double) got - truth);
        const double ulp = std::nextafter (std::fabs (got), INFINITY) - std::fabs (got);
        worst = std::max (worst, err - ulp);
        ASSERT_LE (err, 1.0e-15 + ulp) << u;
    };
    for (double u = -40.0; u <= 40.0; u += 0.000917)
        check (u);
    for (double u = 1.0e-12; u < 2.0; u *= 1.01)
        check (u), check (-u);
    for (double u : { 0.0, 0.44068679350977147, 0.4406867935097716, 17.999999999, 18.0, 18.000000001 })
        check (u);
    std::printf ("logCosh by table: worst error beyond the result's ulp %.3g\n", worst);
    EXPECT_EQ (FloatMath::logCosh (0.0), 0.0);

    double u[63], f[63];
    for (int i = 0; i < 63; ++i)
        u[i] = (i - 31) * 0.77 * (i % 3 == 0 ? 1.0e-3 : 1.0);
    FloatMath::logCosh (u, f, 63);
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ (f[i], FloatMath::logCosh (u[i])) << u[i];

    for (double v : { 0.001, 0.3, 1.7, 6.0, 15.0 })
    {
        const double d = 2.0e-5;
        const double q = (FloatMath::logCosh (v + d) - FloatMath::logCosh (v)) / d;
        const double ql = (zdunvel::LibmMath::logCosh (v + d) - zdunvel::LibmMath::logCosh (v)) / d;
        EXPECT_NEAR (q, ql, 1.0e-10) << v;
    }
}

// The inline floor gives std::floor's bits: signs of zero, whole and
// half-way values, both sides of zero, the edge of the conversion and beyond.
TEST (DunvelFloatMath, FloorExactAsTheLibrary)
{
    std::vector<double> xs { 0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.0 - 1e-16, -1.0 + 1e-16, 2.5, -2.5, 1e-300, -1e-300,
                             4.4999999e15, -4.4999999e15, 4.5e15, -4.5e15, 1e300, -1e300, INFINITY, -INFINITY };
    for (double x = -1000.0; x < 1000.0; x += 0.37)
        xs.push_back (x);
    for (double x : xs)
    {
        const double a = zdunvel::floorExact (x), b = std::floor (x);
        EXPECT_EQ (std::signbit (a), std::signbit (b)) << x;
        EXPECT_EQ (a, b) << x;
    }
    EXPECT_TRUE (std::isnan (zdunvel::floorExact (NAN)));
}

// The Walker loop's single-precision table forms: exp within 3e-7 relative
// wherever its result is a normal float (gains of -755..+755 dB), the
// double table's value beyond; log within 2e-7 plus 2 ulp of the result.
TEST (DunvelFloatMath, ChainFormsWithinTheirBounds)
{
    double worstExp = 0.0, worstLog = 0.0;
    for (double v = -87.0; v <= 87.0; v += 0.000291)
    {
        const float x = (float) v;
        const long double truth = std::exp ((long double) x);
        const double rel = (double) (std::fabs ((long double) FloatMath::chainExp (x) - truth) / truth);
        worstExp = std::max (worstExp, rel);
        ASSERT_LE (rel, 3.0e-7) << x;
    }
    EXPECT_EQ (FloatMath::chainExp (0.0f), 1.0f);
    EXPECT_EQ (FloatMath::chainExp (-1000.0f), 0.0f);
    for (float x : { -100.0f, -87.5f, 88.0f, 100.0f })
        EXPECT_EQ (FloatMath::chainExp (x), (float) zdunvel::floatmath::expTable (x)) << x;
    for (float x = 1.0e-9f; x < 1.0e7f; x *= 1.0000713f)
    {
        const float got = FloatMath::chainLog (x);
        const double err = (double) std::fabs ((long double) got - std::log ((long double) x));
        const float ulp = std::nextafter (std::fabs (got), INFINITY) - std::fabs (got);
        worstLog = std::max (worstLog, err - 2.0 * ulp);
        ASSERT_LE (err, 2.0e-7 + 2.0 * ulp) << x;
    }
    EXPECT_EQ (FloatMath::chainLog (1.0f), 0.0f);
    std::printf ("chain exp: worst relative %.3g; chain log: worst beyond 2 ulp %.3g\n", worstExp, worstLog);
}
