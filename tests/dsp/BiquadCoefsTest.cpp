/*
 * Checks the magnitude computed from biquad coefficients against two independent references: the
 * analog prototype's formula and the level of a sine actually filtered. Each table row is designed
 * at several sample rates, then swept or probed, with the tilt derived from a high shelf along the
 * way. Separate tests cover corner gains, hand-written coefficient records, periodicity and inputs
 * with no finite answer.
 */
#include "core/dsp/BiquadCoefs.h"
#include "tests/support/common/DirectFormBiquad.h"
#include "tests/support/common/RbjCookbook.h"
#include "tests/support/common/SineGain.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
using ztest::rbj::Form;

/** One filter form as the engines use it. Tilt is the high shelf at Q 0.5
    with its feed-forward part scaled by 1 / A, which centres the shelf on
    0 dB. */
struct FilterCase
{
    const char* name;
    Form form;
    bool tilt;
    double f0, q, gainDb;
};

std::ostream& operator<< (std::ostream& os, const FilterCase& c)
{
    return os << c.name << " " << c.f0 << " Hz Q " << c.q << " " << c.gainDb << " dB";
}

// Tilt rows ignore c.q and use a fixed Q of 0.5; expectedMagnitude must make the same choices or
// the comparison is meaningless.
zdsp::BiquadCoefs designCase (const FilterCase& c, double sampleRate)
{
    if (! c.tilt)
        return ztest::rbj::design (c.form, c.f0, c.q, c.gainDb, sampleRate);
    auto k = ztest::rbj::design (Form::highShelf, c.f0, 0.5, c.gainDb, sampleRate);
    // Half the gain, negated, as a linear factor. For +6 dB this is 10^(-0.15), about 0.708 or -3
    // dB, which moves the shelf's 0 and +6 dB plateaus to -3 and +3 dB.
    const double invA = std::pow (10.0, -c.gainDb / 40.0);
    // Scaling only the b terms shifts the whole response by a constant and leaves the poles alone.
    k.b0 *= invA; k.b1 *= invA; k.b2 *= invA;
    return k;
}

// Applies the tilt's scale to the prototype's result, not to coefficients, so it does not repeat
// the path under test.
double expectedMagnitude (const FilterCase& c, double f, double sampleRate)
{
    if (! c.tilt)
        return ztest::rbj::prototypeMagnitude (c.form, f, c.f0, c.q, c.gainDb, sampleRate);
    return ztest::rbj::prototypeMagnitude (Form::highShelf, f, c.f0, 0.5, c.gainDb, sampleRate)
           * std::pow (10.0, -c.gainDb / 40.0);
}

// Takes a linear gain above zero; a gain of 0 gives minus infinity, so the notch's centre is
// compared in linear terms.
double db (double g) { return 20.0 * std::log10 (g); }

// Corners run from 38 Hz to 15 kHz, and the highest still lies below half of the lowest rate,
// 22050 Hz. The gain column is 0 for the forms that have no gain setting.
const FilterCase kCases[] = {
    { "lowpass",   Form::lowPass,   false,    90.0, 0.7,     0.0 },
    { "lowpass",   Form::lowPass,   false,  1000.0, 0.7071,  0.0 },
    { "lowpass",   Form::lowPass,   false, 10000.0, 2.0,     0.0 },
    { "highpass",  Form::highPass,  false,    38.0, 0.5,     0.0 },
    { "highpass",  Form::highPass,  false,  4000.0, 0.7071,  0.0 },
    { "highpass",  Form::highPass,  false, 15000.0, 1.3066,  0.0 },
    { "bandpass",  Form::bandPass,  false,   180.0, 1.1,     0.0 },
    { "bandpass",  Form::bandPass,  false, 12000.0, 0.9,     0.0 },
    { "notch",     Form::notch,     false,    60.0, 5.0,     0.0 },
    { "notch",     Form::notch,     false,  1000.0, 18.0,    0.0 },
    { "notch",     Form::notch,     false,  8000.0, 0.1,     0.0 },
    { "peak",      Form::peaking,   false,   320.0, 0.8,     6.0 },
    { "peak",      Form::peaking,   false,  2000.0, 4.0,   -12.0 },
    { "peak",      Form::peaking,   false,  8000.0, 0.3,    18.0 },
    { "lowshelf",  Form::lowShelf,  false,    55.0, 0.7,     5.0 },
    { "lowshelf",  Form::lowShelf,  false,   250.0, 0.75,   -6.0 },
    { "lowshelf",  Form::lowShelf,  false,   800.0, 2.0,    12.0 },
    { "highshelf", Form::highShelf, false, 11000.0, 0.7,     2.5 },
    { "highshelf", Form::highShelf, false,  4000.0, 2.0,   -10.0 },
    { "highshelf", Form::highShelf, false, 14000.0, 0.1,    12.0 },
    { "tilt",      Form::highShelf, true,    900.0, 0.5,     6.0 },
    { "tilt",      Form::highShelf, true,   1000.0, 0.5,   -12.0 },
    { "tilt",      Form::highShelf, true,    200.0, 0.5,    18.0 },
};

const double kRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

class BiquadForms : public ::testing::TestWithParam<FilterCase> {};

// The response follows the analog prototype of each cookbook form across the
// whole band, at every rate.
TEST_P (BiquadForms, MagnitudeMatchesPrototype)
{
    const auto& fc = GetParam();
    for (double sr : kRates)
    {
        const auto k = designCase (fc, sr);
        for (int i = 0; i <= 300; ++i)
        {
            // 301 logarithmically spaced points, from 5 Hz at i = 0 to 0.499 of the rate at i =
            // 300. At 48 kHz that ends at 23952 Hz, just short of Nyquist.
            const double f = 5.0 * std::pow (0.499 * sr / 5.0, i / 300.0);
            const double expected = expectedMagnitude (fc, f, sr);
            const double got = k.magnitude (f, sr);
            // The tolerance is relative for gains above 1 and absolute below, so a notch's
            // near-zero gain does not demand an impossible relative match.
            ASSERT_NEAR (got, expected, 1e-9 * std::max (1.0, expected)) << fc << " at " << sr << " Hz, f " << f;
        }
    }
}

// What a meter reads for a sine run through a direct-form filter with the
// same coefficients agrees with magnitude().
TEST_P (BiquadForms, MagnitudeMatchesMeasuredSineGain)
{
    const auto& fc = GetParam();
    for (double sr : kRates)
    {
        const auto k = designCase (fc, sr);
        // The settling length comes from the coefficients, since a narrow or low filter rings
        // longer before its output is a steady sine.
        const int settle = ztest::settleSamples (k);
        for (double f : { 20.0, fc.f0 / 3.0, fc.f0 / 1.4, fc.f0, fc.f0 * 1.4, fc.f0 * 3.0, 0.45 * sr })
        {
            // Multiples of the corner can leave the usable band: 15 kHz * 3 = 45 kHz is skipped at
            // 96 kHz, where the limit is 43.2 kHz, but runs at 192 kHz.
            if (f < 5.0 || f > 0.45 * sr)
                continue;
            // A new filter for each frequency, so no ringing from the previous sine enters the
            // measurement.
            ztest::DirectFormBiquad filter { k };
            // Covers at least three periods of a low sine: 20 Hz at 192 kHz needs 28800 samples,
            // well above the 4096 minimum.
            const int measure = std::max (4096, (int) (3.0 * sr / f));
            const double measured = ztest::sineGain ([&] (double x) { return filter.process (x); },
                                                     f, sr, settle, measure);
            ASSERT_NEAR (k.magnitude (f, sr), measured, 1e-6 * std::max (1.0, measured))
                << fc << " at " << sr << " Hz, f " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EngineForms, BiquadForms, ::testing::ValuesIn (kCases));

// The textbook landmarks of each form at its corner, and the tilt's
// +-gain/2 plateaus.
TEST (BiquadCoefs, CornerValues)
{
    for (double sr : kRates)
    {
        const double f0 = 1000.0;
        // At the corner, the linear gain of a low-pass or high-pass equals its Q, whereas the
        // band-pass peaks at 1 whatever its Q.
        EXPECT_NEAR (ztest::rbj::design (Form::lowPass, f0, 0.7071, 0, sr).magnitude (f0, sr), 0.7071, 1e-9);
        EXPECT_NEAR (ztest::rbj::design (Form::highPass, f0, 2.0, 0, sr).magnitude (f0, sr), 2.0, 1e-9);
        EXPECT_NEAR (ztest::rbj::design (Form::bandPass, f0, 1.1, 0, sr).magnitude (f0, sr), 1.0, 1e-9);
        EXPECT_NEAR (ztest::rbj::design (Form::notch, f0, 3.0, 0, sr).magnitude (f0, sr), 0.0, 1e-9);
        EXPECT_NEAR (db (ztest::rbj::design (Form::peaking, f0, 0.8, -9.0, sr).magnitude (f0, sr)), -9.0, 1e-9);
        // A shelf has reached half its decibel gain at the corner, so 8 dB reads 4 dB there. The
        // full 8 dB appears at 0 Hz for the low shelf and at half the rate for the high shelf.
        EXPECT_NEAR (db (ztest::rbj::design (Form::lowShelf, f0, 0.7, 8.0, sr).magnitude (f0, sr)), 4.0, 1e-9);
        EXPECT_NEAR (db (ztest::rbj::design (Form::highShelf, f0, 0.7, 8.0, sr).magnitude (f0, sr)), 4.0, 1e-9);
        EXPECT_NEAR (db (ztest::rbj::design (Form::lowShelf, f0, 0.7, 8.0, sr).magnitude (0.0, sr)), 8.0, 1e-9);
        EXPECT_NEAR (db (ztest::rbj::design (Form::highShelf, f0, 0.7, 8.0, sr).magnitude (sr / 2, sr)), 8.0, 1e-9);
    }

    // Tilt at 1 kHz, +6 dB, 48 kHz: about -3 dB at 20 Hz, 0 dB at 1 kHz, +3 dB at 20 kHz.
    const auto tilt = designCase ({ "tilt", Form::highShelf, true, 1000.0, 0.5, 6.0 }, 48000.0);
    // The wider tolerance allows for 20 Hz and 20 kHz lying near the plateaus but not on them.
    EXPECT_NEAR (db (tilt.magnitude (20.0, 48000.0)), -3.0, 0.05);
    EXPECT_NEAR (db (tilt.magnitude (1000.0, 48000.0)), 0.0, 1e-9);
    EXPECT_NEAR (db (tilt.magnitude (20000.0, 48000.0)), 3.0, 0.05);
}

TEST (BiquadCoefs, PlainRecords)
{
    // A default-constructed record is a pass-through with gain 1 at any finite frequency,
    // including those above half the rate.
    const zdsp::BiquadCoefs identity;
    for (double f : { 0.0, 1.0, 440.0, 12345.6, 24000.0, 96000.0 })
        EXPECT_DOUBLE_EQ (identity.magnitude (f, 48000.0), 1.0);

    // Feed-forward only: the terms sum to 1 at 0 Hz, and at half the rate the middle one flips
    // sign, giving 0.25 - 0.5 + 0.25 = 0.
    const zdsp::BiquadCoefs binomial { 0.25, 0.5, 0.25, 0.0, 0.0 };
    EXPECT_NEAR (binomial.magnitude (0.0, 48000.0), 1.0, 1e-15);
    EXPECT_NEAR (binomial.magnitude (24000.0, 48000.0), 0.0, 1e-15);

    // A 1 kHz low-pass at 48 kHz with Q 0.7071.
    const auto lp = ztest::rbj::design (Form::lowPass, 1000.0, 0.7071, 0.0, 48000.0);
    EXPECT_NEAR (lp.magnitude (1000.0, 48000.0), 0.7071, 1e-6);
    EXPECT_NEAR (lp.magnitude (0.0, 48000.0), 1.0, 1e-12);

    // The response is periodic in the sample rate.
    for (double sr : kRates)
    {
        // The coefficients stay those designed for 48 kHz; the response depends only on f / sr, so
        // the identity holds at any rate.
        EXPECT_NEAR (lp.magnitude (sr, sr), lp.magnitude (0.0, sr), 1e-12);
        EXPECT_NEAR (lp.magnitude (sr + 3000.0, sr), lp.magnitude (3000.0, sr), 1e-9);
    }
}

TEST (BiquadCoefs, DegenerateInputs)
{
    // Double pole at z = 1: infinite at 0 Hz, finite elsewhere.
    const zdsp::BiquadCoefs integrator { 1.0, 0.0, 0.0, -2.0, 1.0 };
    // At 0 Hz the denominator is 1 - 2 + 1 = 0 while the numerator is 1, so the result is infinite
    // and not NaN.
    EXPECT_TRUE (std::isinf (integrator.magnitude (0.0, 48000.0)));
    EXPECT_TRUE (std::isfinite (integrator.magnitude (1000.0, 48000.0)));

    const zdsp::BiquadCoefs identity;
    EXPECT_TRUE (std::isnan (identity.magnitude (std::numeric_limits<double>::infinity(), 48000.0)));
    EXPECT_TRUE (std::isnan (identity.magnitude (std::numeric_limits<double>::quiet_NaN(), 48000.0)));
    // A rate of 0 leaves f / sampleRate without a finite value, and the result is NaN just as for
    // a non-finite frequency.
    EXPECT_TRUE (std::isnan (identity.magnitude (1000.0, 0.0)));
}
} // namespace
