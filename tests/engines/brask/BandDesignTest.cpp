/*
 * Checks the coefficients that zbrask::design writes for a band against references worked out
 * separately. designOf wraps one design call in a Designed, whose magnitude multiplies the
 * sections in use; the tests compare that with analog prototypes, with the gain of a measured
 * sine, or with a second design call. Both parameterised tests draw on the designCases table, so a
 * row added there runs through each of them. The plain tests after them pin limits and exact
 * properties, such as held inputs, unity at 0 dB and an untouched second section.
 */
#include "engines/brask/BandDesign.h"
#include "tests/support/common/DirectFormBiquad.h"
#include "tests/support/common/RbjCookbook.h"
#include "tests/support/common/SineGain.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using zbrask::Band;
using zdsp::BiquadCoefs;
namespace rbj = ztest::rbj;

namespace
{
// Keeps the coefficients together with the stage count, because c2 is meaningful only when design
// reports two stages.
struct Designed
{
    BiquadCoefs c1, c2;
    int stages = 0;

    double magnitude (double f, double fs) const
    {
        // With one stage c2 was not written by design, so it is replaced by a factor of 1 rather
        // than evaluated.
        return c1.magnitude (f, fs) * (stages == 2 ? c2.magnitude (f, fs) : 1.0);
    }
    double db (double f, double fs) const { return 20.0 * std::log10 (magnitude (f, fs)); }
};

Designed designOf (int type, float freq, float gain, float q, double fs)
{
    Designed d;
    d.stages = zbrask::design (Band { true, type, freq, gain, q }, fs, d.c1, d.c2);
    return d;
}

/** What each band type should be, built from the cookbook's analog
    prototypes alone (no z-domain arithmetic). */
double expectedMagnitude (int type, double f, double f0, double gain, double q, double fs)
{
    // The same Q floor that OutOfRangeInputsAreHeld checks. Frequency gets no such limit here, so
    // table rows need a frequency that design does not move.
    const double qf = std::max (q, 0.1);
    switch (type)
    {
        case zbrask::lowShelf:  return rbj::prototypeMagnitude (rbj::Form::lowShelf, f, f0, std::min (qf, 2.0), gain, fs);
        case zbrask::highShelf: return rbj::prototypeMagnitude (rbj::Form::highShelf, f, f0, std::min (qf, 2.0), gain, fs);
        case zbrask::lowCut:
            // Two second-order sections in cascade; the band Q scales the first and the second
            // stays at 1.3066. At Q 0.9 the first is 0.5412, which makes the pair a fourth-order
            // Butterworth; at Q 3 it becomes 3 * 0.5412 / 0.9 = 1.804 and the corner rises.
            return rbj::prototypeMagnitude (rbj::Form::highPass, f, f0, qf * 0.5412 / 0.9, 0, fs)
                 * rbj::prototypeMagnitude (rbj::Form::highPass, f, f0, 1.3066, 0, fs);
        case zbrask::highCut:
            return rbj::prototypeMagnitude (rbj::Form::lowPass, f, f0, qf * 0.5412 / 0.9, 0, fs)
                 * rbj::prototypeMagnitude (rbj::Form::lowPass, f, f0, 1.3066, 0, fs);
        case zbrask::notch:     return rbj::prototypeMagnitude (rbj::Form::notch, f, f0, qf, 0, fs);
        case zbrask::tilt:
            // A high shelf lowered by half its gain in dB. With gain 6 the factor is 10^(-6/40),
            // or -3 dB, so the lows end at -3 dB and the highs at +3 dB. Q is fixed at 0.5
            // whatever the band says.
            return rbj::prototypeMagnitude (rbj::Form::highShelf, f, f0, 0.5, gain, fs) * std::pow (10.0, -gain / 40.0);
        default:                return rbj::prototypeMagnitude (rbj::Form::peaking, f, f0, qf, gain, fs);
    }
}

struct DesignCase
{
    int type;
    float freq, gain, q;
    double fs;
};

// GoogleTest finds this operator through the namespace of DesignCase and uses it to print the
// parameter of a failing case, so it has to stay beside the type.
std::ostream& operator<< (std::ostream& os, const DesignCase& c)
{
    return os << "type " << c.type << " " << c.freq << " Hz " << c.gain << " dB Q " << c.q << " @ " << c.fs;
}

const DesignCase designCases[] = {
    { zbrask::bell, 1000, 12, 0.9f, 48000 },     { zbrask::bell, 80, -18, 18, 44100 },
    { zbrask::bell, 15000, 6, 0.3f, 96000 },     { zbrask::bell, 19000, -9, 2, 44100 },
    { zbrask::lowShelf, 40, 6, 0.9f, 48000 },    { zbrask::lowShelf, 300, -12, 18, 192000 },  // Q held at 2
    { zbrask::lowShelf, 2000, 18, 0.1f, 44100 },
    { zbrask::highShelf, 12000, 3, 0.7f, 48000 }, { zbrask::highShelf, 900, -18, 5, 96000 },
    { zbrask::lowCut, 1000, 0, 0.9f, 48000 },    { zbrask::lowCut, 30, 0, 3, 44100 },
    { zbrask::lowCut, 5000, 0, 0.3f, 192000 },
    { zbrask::highCut, 8000, 0, 0.9f, 48000 },   { zbrask::highCut, 150, 0, 2.5f, 96000 },
    { zbrask::notch, 50, 0, 12, 48000 },         { zbrask::notch, 3000, 0, 0.5f, 44100 },
    { zbrask::tilt, 1000, 6, 0.9f, 48000 },      { zbrask::tilt, 300, -18, 7, 44100 },   // band Q ignored
};

class BandDesignCases : public ::testing::TestWithParam<DesignCase> {};
} // namespace

TEST_P (BandDesignCases, MagnitudeFollowsTheCookbookPrototypes)
{
    const auto c = GetParam();
    const auto d = designOf (c.type, c.freq, c.gain, c.q, c.fs);
    EXPECT_EQ (d.stages, (c.type == zbrask::lowCut || c.type == zbrask::highCut) ? 2 : 1);

    for (int k = 0; k <= 60; ++k)
    {
        // Sixty-one points evenly spaced in log frequency, from 10 Hz at k = 0 to 0.45 of the rate
        // at k = 60, which is 21600 Hz at 48 kHz.
        const double f = 10.0 * std::pow (0.45 * c.fs / 10.0, k / 60.0);
        const double expected = expectedMagnitude (c.type, f, c.freq, c.gain, c.q, c.fs);
        const double got = d.magnitude (f, c.fs);
        // Near the zero of a notch or deep below a cut the decibel value runs towards minus
        // infinity and tiny rounding errors become large differences, so an absolute bound
        // replaces the 1e-6 dB comparison.
        if (expected < 1e-8)
            EXPECT_LT (got, 1e-7) << f;
        else
            EXPECT_NEAR (20.0 * std::log10 (got), 20.0 * std::log10 (expected), 1e-6) << f;
    }
}

TEST_P (BandDesignCases, MeasuredSineGainMatchesTheMagnitude)
{
    const auto c = GetParam();
    const auto d = designOf (c.type, c.freq, c.gain, c.q, c.fs);
    // Both sections must have died down before the gain is read, so the slower one sets the wait.
    const int settle = std::max (ztest::settleSamples (d.c1), d.stages == 2 ? ztest::settleSamples (d.c2) : 0);

    for (double f : { 0.5 * c.freq, (double) c.freq, 1.7 * c.freq })
    {
        // Leaves out probes that are very low or close to Nyquist. For the bell at 19000 Hz and
        // 44100 Hz the limit is 19845 Hz, so 9500 and 19000 are measured and 32300 is skipped.
        if (f < 20.0 || f > 0.45 * c.fs)
            continue;
        // New filters for each probe, so that no ringing from the previous frequency enters the
        // measurement.
        ztest::DirectFormBiquad s1 { d.c1 }, s2 { d.c2 };
        const double gain = ztest::sineGain ([&] (double x)
                                             {
                                                 const double y = s1.process (x);
                                                 return d.stages == 2 ? s2.process (y) : y;
                                             },
                                             f, c.fs, settle, 8192);
        const double expected = d.magnitude (f, c.fs);
        if (expected < 1e-4)
            EXPECT_LT (gain, 1e-3) << f;
        else
            EXPECT_NEAR (20.0 * std::log10 (gain), 20.0 * std::log10 (expected), 0.01) << f;
    }
}

INSTANTIATE_TEST_SUITE_P (AllTypes, BandDesignCases, ::testing::ValuesIn (designCases));

TEST (BandDesign, LowCutIsFourthOrderButterworthAtDefaultQ)
{
    const auto d = designOf (zbrask::lowCut, 1000, 0, 0.9f, 48000);
    EXPECT_EQ (d.stages, 2);
    EXPECT_NEAR (d.db (1000, 48000), -3.01, 0.01);
    // A fourth-order slope falls by 80 dB per decade, and 100 Hz lies one decade below the corner.
    EXPECT_NEAR (d.db (100, 48000), -80.0, 0.5);
    EXPECT_NEAR (d.db (20000, 48000), 0.0, 0.01);

    const auto h = designOf (zbrask::highCut, 1000, 0, 0.9f, 48000);
    EXPECT_NEAR (h.db (1000, 48000), -3.01, 0.01);
    EXPECT_NEAR (h.db (20, 48000), 0.0, 1e-4);
}

TEST (BandDesign, TiltTurnsAroundTheBandFrequency)
{
    const auto d = designOf (zbrask::tilt, 1000, 6, 0.9f, 48000);
    EXPECT_NEAR (d.db (20, 48000), -3.0, 0.05);
    // The halved offset cancels the shelf's midpoint gain, so the level at the band frequency
    // stays put for a tilt of either sign.
    EXPECT_NEAR (d.db (1000, 48000), 0.0, 1e-9);
    EXPECT_NEAR (d.db (20000, 48000), 3.0, 0.1);

    // The band Q has no effect on a Tilt.
    const auto other = designOf (zbrask::tilt, 1000, 6, 7.0f, 48000);
    EXPECT_EQ (other.c1.b0, d.c1.b0);
    EXPECT_EQ (other.c1.a2, d.c1.a2);
}

TEST (BandDesign, CutPairIsPowerComplementaryButNotAllPass)
{
    // A Low Cut and a High Cut at the same frequency split the spectrum like
    // a fourth-order Butterworth crossover: the band powers add to exactly
    // one everywhere, so a power sum is flat; the plain sum of the two
    // outputs is not an all-pass (it peaks by 3 dB at the corner), which
    // takes Linkwitz-Riley sections rather than these.
    const double fs = 48000;
    const auto lo = designOf (zbrask::highCut, 700, 0, 0.9f, fs);
    const auto hi = designOf (zbrask::lowCut, 700, 0, 0.9f, fs);
    for (double f : { 30.0, 200.0, 500.0, 700.0, 1000.0, 3000.0, 15000.0 })
    {
        const double pl = lo.magnitude (f, fs), ph = hi.magnitude (f, fs);
        EXPECT_NEAR (pl * pl + ph * ph, 1.0, 2e-3) << f;
    }

    // The plain sum, measured with a sine through both paths in parallel.
    ztest::DirectFormBiquad l1 { lo.c1 }, l2 { lo.c2 }, h1 { hi.c1 }, h2 { hi.c2 };
    // At the corner the two outputs are 360 degrees apart, hence in phase, and each has magnitude
    // 0.7071. They add to 1.414, which is 3.01 dB.
    const double sumGain = ztest::sineGain ([&] (double x) { return l2.process (l1.process (x)) + h2.process (h1.process (x)); },
                                            700, fs, 20000, 8192);
    EXPECT_NEAR (20.0 * std::log10 (sumGain), 3.01, 0.05);
}

TEST (BandDesign, FlatGainIsExactlyUnity)
{
    for (int type : { (int) zbrask::bell, (int) zbrask::lowShelf, (int) zbrask::highShelf, (int) zbrask::tilt })
    {
        for (float f : { 20.0f, 1000.0f, 18000.0f })
        {
            const auto d = designOf (type, f, 0.0f, 0.9f, 48000);
            // With b0 exactly 1 and the other numerator terms equal to the a terms, numerator and
            // denominator cancel. A tolerance would hide the rounding that stops a flat band from
            // being an exact identity.
            EXPECT_EQ (d.c1.b0, 1.0) << type;
            EXPECT_EQ (d.c1.b1, d.c1.a1) << type;
            EXPECT_EQ (d.c1.b2, d.c1.a2) << type;
        }
    }
}

TEST (BandDesign, OutOfRangeInputsAreHeld)
{
    const auto same = [] (const BiquadCoefs& a, const BiquadCoefs& b)
    {
        // Exact comparison on purpose: a held input must lead to the very same arithmetic as the
        // limit itself, not merely to a similar curve.
        return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
    };

    // Unknown types design a Bell.
    const auto bellRef = designOf (zbrask::bell, 1000, 6, 2, 48000);
    for (int type : { 7, -1, 99 })
    {
        const auto d = designOf (type, 1000, 6, 2, 48000);
        EXPECT_EQ (d.stages, 1);
        EXPECT_TRUE (same (d.c1, bellRef.c1)) << type;
    }

    // Q floor 0.1; shelves cap Q at 2, Bell and Notch do not.
    EXPECT_TRUE (same (designOf (zbrask::bell, 1000, 6, 0.01f, 48000).c1, designOf (zbrask::bell, 1000, 6, 0.1f, 48000).c1));
    EXPECT_TRUE (same (designOf (zbrask::lowShelf, 300, 6, 18, 48000).c1, designOf (zbrask::lowShelf, 300, 6, 2, 48000).c1));
    EXPECT_TRUE (same (designOf (zbrask::highShelf, 300, 6, 18, 48000).c1, designOf (zbrask::highShelf, 300, 6, 2, 48000).c1));
    // The negative check: if the shelf cap were applied to every type, the two notches would come
    // out identical.
    EXPECT_FALSE (same (designOf (zbrask::notch, 300, 0, 18, 48000).c1, designOf (zbrask::notch, 300, 0, 2, 48000).c1));

    // Frequencies held to 5 Hz .. 0.49 x rate.
    EXPECT_TRUE (same (designOf (zbrask::bell, 30000, 6, 1, 48000).c1, designOf (zbrask::bell, 23520, 6, 1, 48000).c1));
    EXPECT_TRUE (same (designOf (zbrask::bell, 1, 6, 1, 48000).c1, designOf (zbrask::bell, 5, 6, 1, 48000).c1));
    const auto held = designOf (zbrask::notch, 30000, 0, 4, 48000);
    // The zero of the notch shows where the held frequency really lands, which an equality between
    // two designs cannot do.
    EXPECT_LT (held.magnitude (23520, 48000), 1e-6);
}

TEST (BandDesign, SecondSectionOnlyForCuts)
{
    BiquadCoefs c1, c2;
    // Marker values: a one-stage design must leave the second output as it found it, so callers
    // may not read c2 without looking at the returned count.
    c2 = { 0.1, 0.2, 0.3, 0.4, 0.5 };
    // Types 3 and 4 are missing because those are the two cuts, which do write a second section.
    for (int type : { 0, 1, 2, 5, 6 })
    {
        EXPECT_EQ (zbrask::design (Band { true, type, 1000, 3, 1 }, 48000, c1, c2), 1);
        EXPECT_EQ (c2.b0, 0.1);
        EXPECT_EQ (c2.a2, 0.5);
    }
    EXPECT_EQ (zbrask::design (Band { true, zbrask::highCut, 1000, 0, 1 }, 48000, c1, c2), 2);
    EXPECT_NE (c2.b0, 0.1);
}
