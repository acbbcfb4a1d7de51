#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/RbjCookbook.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace orbeltest;

namespace
{
/** Init preset: every other stage transparent for a dual-mono sine. */
void init (OrbelRig& rig, double rate = 48000.0)
{
    rig.applyInit();
    rig.prepare (rate);
}

bool isPureDelay (OrbelRig& rig)
{
    const Stereo in = program (24000, 48000.0, 0.5f, 9, true);
    const Stereo out = rig.processed (in);
    const int d = rig->latency();
    for (int i = d; i < in.size(); ++i)
        if (out.l[(size_t) i] != in.l[(size_t) (i - d)] || out.r[(size_t) i] != in.r[(size_t) (i - d)])
            return false;
    return true;
}
} // namespace

TEST (SmartEq, BandsAndMatchGainScaledByMatch)
{
    OrbelRig rig;
    init (rig);
    rig.set ("ammatch", 1.0f);
    rig.set ("amg3", 6.0f);
    EXPECT_NEAR (sineGainDb (rig, 600.0, 48000.0), 6.0, 0.05);
    EXPECT_NEAR (sineGainDb (rig, 14000.0, 48000.0), 0.0, 0.1);

    rig.set ("ammatch", 0.5f);
    EXPECT_NEAR (sineGainDb (rig, 600.0, 48000.0), 3.0, 0.05);

    // The shelves against their analog prototypes (corner pre-warped).
    rig.set ("amg3", 0.0f);
    rig.set ("amg1", -8.0f);
    rig.set ("amg6", 8.0f);
    using ztest::rbj::Form;
    for (double f : { 20.0, 60.0, 250.0, 1000.0, 8000.0, 14000.0, 20000.0 })
    {
        const double expected = 20.0 * std::log10 (ztest::rbj::prototypeMagnitude (Form::lowShelf, f, 60.0, 0.7, -4.0, 48000.0)
                                                   * ztest::rbj::prototypeMagnitude (Form::highShelf, f, 14000.0, 0.7, 4.0, 48000.0));
        EXPECT_NEAR (sineGainDb (rig, f, 48000.0), expected, 0.02) << f << " Hz";
    }

    rig.set ("amg1", 0.0f);
    rig.set ("amg6", 0.0f);
    rig.set ("amgain", 6.0f);
    EXPECT_NEAR (sineGainDb (rig, 1000.0, 48000.0), 3.0, 0.01);
}

// "amon" off, or "ammatch" 0, leaves the stage bit-transparent whatever the
// corrections say; the activity threshold sits between 0.004 and 0.02 dB.
TEST (SmartEq, TransparentWhenOffOrUnmatchedAndBelowThreshold)
{
    OrbelRig rig;
    init (rig);
    rig.set ("amg3", 9.0f);
    rig.set ("amg6", -9.0f);
    rig.set ("amgain", 18.0f);
    rig.set ("ammatch", 0.0f);
    EXPECT_TRUE (isPureDelay (rig));

    rig.set ("ammatch", 1.0f);
    rig.set ("amglow", 1.0f);
    rig.set ("amon", 0.0f);
    EXPECT_TRUE (isPureDelay (rig));

    OrbelRig small;
    init (small);
    small.set ("ammatch", 1.0f);
    small.set ("amg3", 0.004f);
    EXPECT_TRUE (isPureDelay (small));
    small.set ("amg3", 0.02f);
    EXPECT_FALSE (isPureDelay (small));
}

// The Smart glow macro lifts the air above 11 kHz by up to 2.5 dB, and only
// while Smart EQ is on.
TEST (SmartEq, GlowMacroDrivesTheAirShelf)
{
    OrbelRig rig;
    init (rig);
    rig.set ("imon", 0.0f);  // the macro also lights the imager's glow
    rig.set ("amglow", 1.0f);
    using ztest::rbj::Form;
    for (double f : { 1000.0, 11000.0, 21000.0 })
        EXPECT_NEAR (sineGainDb (rig, f, 48000.0),
                     20.0 * std::log10 (ztest::rbj::prototypeMagnitude (Form::highShelf, f, 11000.0, 0.7, 2.5, 48000.0)), 0.02)
            << f << " Hz";

    rig.set ("amon", 0.0f);
    EXPECT_NEAR (sineGainDb (rig, 21000.0, 48000.0), 0.0, 1e-4);
}

// After a re-prepare at another rate, the bands are the ones for the new rate
// although no parameter moved.
TEST (SmartEq, RedesignedForANewRate)
{
    OrbelRig rig;
    init (rig);
    rig.set ("ammatch", 1.0f);
    rig.set ("amg4", -6.0f);
    ASSERT_NEAR (sineGainDb (rig, 2000.0, 48000.0), -6.0, 0.05);
    rig.prepare (96000.0);
    EXPECT_NEAR (sineGainDb (rig, 2000.0, 96000.0), -6.0, 0.05);
    rig.prepare (44100.0);
    EXPECT_NEAR (sineGainDb (rig, 2000.0, 44100.0), -6.0, 0.05);
}
