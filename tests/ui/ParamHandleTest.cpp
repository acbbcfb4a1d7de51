/*
 * Checks the handle that joins a parameter in the value tree with a row of a static table. The
 * prefix plus id finds the parameter and the bare id finds the row, so either can be missing
 * without the other. Reads, text and writes then go through the row's kind and range, and an
 * unbound handle reads as zero and ignores writes.
 */
#include "tests/ui/WidgetRig.h"
#include "ui/ParamHandle.h"
#include <cmath>
#include <limits>

using widgettest::GestureCount;
using widgettest::Rig;
using widgettest::table;
using zui::ParamHandle;

TEST (ParamHandle, TakesKindRangeAndDefaultFromTheBareIdsRowAndFallsBackWithoutOne)
{
    Rig rig;
    struct Case
    {
        const char* prefix;
        const char* id;
        bool bound;
        PKind kind;
        float min, max, def;
    };
    const Case cases[] {
        { "x_", "gain", true, PKind::decibels, -24.0f, 24.0f, 0.0f },
        { "x_", "type", true, PKind::bandType, 0.0f, 6.0f, 0.0f },
        { "x_", "extra", true, PKind::percent, 0.0f, 1.0f, 0.0f },   // in the tree, no row
        { "", "gain", false, PKind::decibels, -24.0f, 24.0f, 0.0f }, // row, but not in the tree
        { "x_", "x_gain", false, PKind::percent, 0.0f, 1.0f, 0.0f }, // the row is found by the bare id only
        { "y_", "nothing", false, PKind::percent, 0.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.prefix) + c.id);
        const ParamHandle h (rig.apvts, c.prefix, table(), c.id);
        EXPECT_EQ (h.isBound(), c.bound);
        EXPECT_EQ (h.kind, c.kind);
        EXPECT_EQ (h.min, c.min);
        EXPECT_EQ (h.max, c.max);
        EXPECT_EQ (h.def, c.def);
        if (c.bound)
        {
            // The pointer must be the tree's own parameter under the full name, such as "x_gain",
            // while kind and range came from the row "gain".
            EXPECT_EQ (h.param, rig.apvts.getParameter (juce::String (c.prefix) + c.id));
        }
    }
}

TEST (ParamHandle, TextShowsTheRealValueInTheKindsUnitAndZeroWhenUnbound)
{
    Rig rig;
    rig.set ("x_gain", 6.0f);
    rig.set ("x_freq", 2500.0f);
    rig.set ("x_type", 2.0f);
    rig.set ("x_pan", -0.25f);
    rig.set ("x_extra", 0.5f);
    struct Case
    {
        const char* id;
        const char* text;
    };
    const Case cases[] {
        { "gain", "+6.0 dB" }, { "freq", "2.50 kHz" }, { "type", "High Shelf" },
        { "pan", "-25 %" },    { "on", "ON" },         { "extra", "50 %" }, // no row: percent
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParamHandle (rig.apvts, "x_", table(), c.id).text(), c.text) << c.id;

    // Without a parameter the value is 0, but the row still supplies the unit, so the text is in
    // decibels.
    const ParamHandle unbound (rig.apvts, "", table(), "gain");
    EXPECT_EQ (unbound.value(), 0.0f);
    EXPECT_EQ (unbound.text(), "+0.0 dB");
}

TEST (ParamHandle, SetValueLimitsToTheRowsRangeInsideOneGesture)
{
    Rig rig;
    const ParamHandle h (rig.apvts, "x_", table(), "gain");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float in;
        float stored;
        int gestures;
    };
    // The rows build on each other: NaN is refused without a gesture, so the stored value is still
    // the -24 left by the row before.
    const Case cases[] { { 7.5f, 7.5f, 1 }, { 100.0f, 24.0f, 1 }, { -100.0f, -24.0f, 1 }, { nan, -24.0f, 0 } };
    for (const auto& c : cases)
    {
        GestureCount count (*h.param);
        h.setValue (c.in);
        // The value is stored normalised to 0..1 and converted back, hence the tolerance.
        EXPECT_NEAR (rig.get ("x_gain"), c.stored, 1e-4f) << c.in;
        EXPECT_TRUE (count.pairs (c.gestures)) << c.in;
    }

    const ParamHandle unbound (rig.apvts, "", table(), "gain");
    unbound.setValue (3.0f); // nothing to set, must not crash
}

TEST (ParamHandle, IndexIsRoundedAndLimitedAndNeverUndefinedForNonFiniteValues)
{
    Rig rig;
    const ParamHandle type (rig.apvts, "x_", table(), "type");
    rig.set ("x_type", 5.0f);
    EXPECT_EQ (type.index(), 5);

    EXPECT_EQ (type.limit (std::numeric_limits<float>::quiet_NaN()), type.def);
    // Infinity goes to the default, not to the nearest end: the upper limit would be 6, as the
    // finite 9 shows.
    EXPECT_EQ (type.limit (std::numeric_limits<float>::infinity()), type.def);
    EXPECT_EQ (type.limit (9.0f), 6.0f);
    EXPECT_EQ (type.limit (-3.0f), 0.0f);
    EXPECT_EQ (ParamHandle (rig.apvts, "", table(), "type").index(), 0);
}
