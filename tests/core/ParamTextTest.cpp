/*
 * Pins the exact text shown for parameter values and the choice lists behind the selectable kinds.
 * A table drives the ordinary cases, covering rounding, unit switches and clamping, while separate
 * tests push non-finite and huge values through the same formatter. The last test checks list
 * sizes, identity and a few entries.
 */
#include "core/params/ParamText.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// One row of the table; the text is compared in full, so sign, spacing and decimals all count.
struct FormatCase
{
    PKind kind;
    float value;
    const char* expected;
};

const FormatCase formatCases[] = {
    { PKind::percent, 0.45f, "45 %" },
    { PKind::widthPercent, 1.12f, "112 %" },
    { PKind::percent, 0.005f, "1 %" }, // half away from zero
    { PKind::bipolarPercent, -0.4f, "-40 %" },
    { PKind::bipolarPercent, 0.0f, "+0 %" },
    { PKind::bipolarPercent, -0.005f, "-1 %" },
    { PKind::hertz, 40.0f, "40.0 Hz" },
    { PKind::hertz, 320.0f, "320 Hz" },
    { PKind::hertz, 2500.0f, "2.50 kHz" },
    { PKind::hertz, 15000.0f, "15.0 kHz" },
    { PKind::hertz, 999.6f, "1000 Hz" },    // decided on the unrounded value
    { PKind::hertz, 9999.99f, "10.00 kHz" },
    { PKind::hertz, 99.99f, "100.0 Hz" },
    { PKind::milliseconds, 4.0f, "4.0 ms" },
    { PKind::milliseconds, 160.0f, "160 ms" },
    { PKind::decibels, 0.0f, "+0.0 dB" },
    { PKind::decibels, -18.0f, "-18.0 dB" },
    { PKind::lufs, -11.0f, "-11.0 LUFS" },
    { PKind::qFactor, 0.9f, "Q 0.90" },
    { PKind::ratio, 4.0f, "4.0 : 1" },
    { PKind::ratio, 20.0f, "INF : 1" },
    { PKind::ratio, 19.95f, "INF : 1" },
    { PKind::ratio, 19.9f, "19.9 : 1" },
    { PKind::integer, 6.0f, "6" },
    { PKind::integer, 2.5f, "3" },
    { PKind::integer, -2.5f, "-3" },
    { PKind::onOff, 0.5f, "OFF" },
    { PKind::onOff, 0.51f, "ON" },
    { PKind::bandType, 1.0f, "Low Shelf" },
    { PKind::scTarget, 15.4f, "BAND 12" },
    { PKind::scTarget, 99.0f, "BAND 12" },
    { PKind::scTarget, -3.0f, "LOWS" },
    { PKind::os, 2.0f, "4X" },
    { PKind::rostaOrder, 5.0f, "ORBEL > DUNVEL > BRASK" },
};
} // namespace

TEST (ParamText, FormatsEveryKindAsShown)
{
    // Kind and value are streamed into the message because one loop covers the whole table, and a
    // bare text mismatch would not identify the row.
    for (const auto& c : formatCases)
        EXPECT_EQ (ptypes::format (c.kind, c.value), c.expected)
            << "kind " << (int) c.kind << " value " << c.value;
}

TEST (ParamText, NonFiniteAndHugeValuesFormatWithoutOverflow)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // A choice kind must still name a real entry when the value cannot be turned into an index.
    EXPECT_EQ (ptypes::format (PKind::bandType, nan), "Bell");
    EXPECT_EQ (ptypes::format (PKind::bandType, inf), "Tilt");
    EXPECT_EQ (ptypes::format (PKind::onOff, nan), "OFF");
    // Whole numbers saturate at one billion either way: 1.0e30 as a percentage would be 1.0e32,
    // far outside an int. NaN lands on the lower bound, just like negative infinity.
    EXPECT_EQ (ptypes::format (PKind::percent, 1.0e30f), "1000000000 %");
    EXPECT_EQ (ptypes::format (PKind::integer, -inf), "-1000000000");
    EXPECT_EQ (ptypes::format (PKind::integer, nan), "-1000000000");

    // Every kind stays within the 47-byte limit, whatever the value.
    for (int k = 0; k < kNumPKinds; ++k)
        for (float v : { nan, inf, -inf, 3.0e38f, -3.0e38f })
            EXPECT_LE (ptypes::format ((PKind) k, v).size(), 47u);
}

TEST (ParamText, ChoiceListsAreSharedAndComplete)
{
    const std::pair<PKind, size_t> counts[] = {
        { PKind::bandType, 7 }, { PKind::scSource, 4 }, { PKind::scDetect, 4 }, { PKind::scTarget, 16 },
        { PKind::division, 3 }, { PKind::walkRate, 3 }, { PKind::glossType, 4 }, { PKind::style, 4 },
        { PKind::os, 3 }, { PKind::rostaOrder, 6 },
    };
    for (auto [kind, n] : counts)
    {
        EXPECT_EQ (ptypes::choices (kind).size(), n);
        // Equal addresses show that repeated calls return the same list object, not one built per
        // call.
        EXPECT_EQ (&ptypes::choices (kind), &ptypes::choices (kind));
    }
    // Relies on the enum order: the kinds up to and including onOff have no list, even though
    // onOff is shown as words.
    for (int k = 0; k <= (int) PKind::onOff; ++k)
        EXPECT_TRUE (ptypes::choices ((PKind) k).empty());
    // A value outside the named kinds gets the same shared empty list as a numeric kind.
    EXPECT_EQ (&ptypes::choices (PKind::percent), &ptypes::choices ((PKind) 99));
    EXPECT_STREQ (ptypes::choices (PKind::scSource)[1], "EXT SC");
    EXPECT_STREQ (ptypes::choices (PKind::glossType)[2], "TRANSFORMER");
}
