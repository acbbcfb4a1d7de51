/*
 * Checks how typed text becomes a parameter value and how a parameter table becomes a JUCE
 * parameter tree, a cache of raw value pointers and a target for factory presets. The parsing
 * tests call ParamUtil::parse directly and use ptypes::format for the way back. The tree tests
 * share a fixture that builds a fresh processor and tree from testTable() for each test, so one
 * test's changes never reach another. Values are compared in plain units unless a call explicitly
 * converts to or from the normalised 0..1 range.
 */
#include "core/host/ParamUtil.h"
#include "core/params/ParamText.h"
#include "tests/support/juce/StubProcessor.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
// One typed text, the range handed to parse and the plain value it must give; for percent kinds
// that is the fraction, so "50 %" expects 0.5.
struct ParseCase
{
    PKind kind;
    const char* text;
    float min, max;
    float expected;
};

// Units are applied before the range: "25k" is 25000 and lands on 20000. Text without a number
// lands on the minimum, and a decimal comma ends the number while the unit still counts, so "1,5
// kHz" is 1000. A percent text is divided by 100 even without its sign, so "0.5" gives 0.005.
// Infinity goes to the end of the range. On/off accepts words only, which is why "1.0" reads as
// off.
const ParseCase parseCases[] = {
    { PKind::hertz, " 1.5 kHz ", 20, 20000, 1500 },
    { PKind::hertz, "15k", 20, 20000, 15000 },
    { PKind::hertz, "25k", 20, 20000, 20000 },
    { PKind::hertz, "abc", 20, 20000, 20 },
    { PKind::hertz, "1,5 kHz", 20, 20000, 1000 },
    { PKind::percent, "50 %", 0, 1, 0.5f },
    { PKind::percent, "50", 0, 1, 0.5f },
    { PKind::percent, "0.5", 0, 1, 0.005f },
    { PKind::bipolarPercent, "-40 %", -1, 1, -0.4f },
    { PKind::ratio, "INF : 1", 1, 20, 20 },
    { PKind::ratio, "infinite", 1, 20, 20 },
    { PKind::ratio, "4:1", 1, 20, 4 },
    { PKind::decibels, "inf", -18, 18, 18 },
    { PKind::decibels, "-inf", -18, 18, -18 },
    { PKind::decibels, "-3.5 dB", -18, 18, -3.5f },
    { PKind::onOff, "An", 0, 1, 1 },
    { PKind::onOff, "ON", 0, 1, 1 },
    { PKind::onOff, "true", 0, 1, 0 },
    { PKind::onOff, "1.0", 0, 1, 0 },
    { PKind::os, "4x", 0, 2, 2 },
    { PKind::os, "4", 0, 2, 4 }, // a number, not an index, and not clamped
    { PKind::bandType, "low cut", 0, 6, 3 },
    { PKind::bandType, "-2 bands", 0, 6, -2 },
    { PKind::bandType, "none", 0, 6, 0 },
    { PKind::qFactor, "Q 0.90", 0.1f, 18, 0.9f },
    { PKind::qFactor, "q2", 0.1f, 18, 2 },
    { PKind::milliseconds, "4.0 ms", 0.1f, 500, 4 },
    { PKind::lufs, "-11.0 LUFS", -24, -6, -11 },
};
} // namespace

TEST (ParamUtilParse, ReadsTypedTextPerKind)
{
    for (const auto& c : parseCases)
        EXPECT_FLOAT_EQ (ParamUtil::parse (c.kind, c.text, c.min, c.max), c.expected)
            << "kind " << (int) c.kind << " text '" << c.text << "'";
}

TEST (ParamUtilParse, NotANumberNeverBecomesAValue)
{
    // Every comparison with NaN is false, so the range check below also fails if NaN itself comes
    // back.
    for (auto kind : { PKind::decibels, PKind::hertz, PKind::percent, PKind::ratio, PKind::qFactor })
    {
        const float v = ParamUtil::parse (kind, "nan", 1.0f, 20.0f);
        EXPECT_TRUE (v >= 1.0f && v <= 20.0f) << (int) kind;
    }
}

// Compares texts rather than values, because formatting rounds and the parsed number may differ
// slightly from the one that was formatted.
TEST (ParamUtilParse, EveryFormattedTextReadsBack)
{
    struct Row { PKind kind; float min, max; };
    const Row rows[] = {
        { PKind::percent, 0, 1 }, { PKind::bipolarPercent, -1, 1 }, { PKind::widthPercent, 0, 2 },
        { PKind::hertz, 20, 20000 }, { PKind::milliseconds, 0.1f, 1000 }, { PKind::decibels, -24, 24 },
        { PKind::lufs, -30, -5 }, { PKind::qFactor, 0.1f, 18 }, { PKind::ratio, 1, 20 },
    };
    for (const auto& r : rows)
    {
        // 51 evenly spaced points with both ends included; for hertz the first two are 20 and
        // 419.6.
        for (int i = 0; i <= 50; ++i)
        {
            float v = r.min + (r.max - r.min) * (float) i / 50.0f;
            // Only the last ratio point is skipped, i = 50 giving exactly 20; the one before it is
            // 19.62.
            if (r.kind == PKind::ratio && v >= 19.95f)
                continue;
            const auto text = juce::String (ptypes::format (r.kind, v));
            const float back = ParamUtil::parse (r.kind, text, r.min, r.max);
            // Within the display's own rounding: re-formatting gives the same text.
            EXPECT_EQ (ptypes::format (r.kind, back), text.toStdString()) << (int) r.kind << " " << v;
        }
    }
}

TEST (ParamUtilRanges, LogAndRatioTravel)
{
    // A logarithmic range has the geometric mean at its middle: sqrt (20 * 20000) = 632.456. 2000
    // lies two of the three decades above 20, hence 2/3.
    auto log = ParamUtil::logRange (20.0f, 20000.0f);
    EXPECT_NEAR (log.convertFrom0to1 (0.5f), 632.456f, 0.01f);
    EXPECT_NEAR (log.convertTo0to1 (2000.0f), 2.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ (log.snapToLegalValue (5.0f), 20.0f);
    EXPECT_FLOAT_EQ (log.snapToLegalValue (30000.0f), 20000.0f);

    // The skew puts 4 at the middle of the travel: ln (0.5) / ln ((4 - 1) / (20 - 1)) = 0.37552.
    auto ratio = ParamUtil::ratioRange (1.0f, 20.0f);
    EXPECT_NEAR (ratio.skew, 0.37552f, 1e-5f);
    EXPECT_NEAR (ratio.convertFrom0to1 (0.5f), 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ (ratio.convertFrom0to1 (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (ratio.convertFrom0to1 (1.0f), 20.0f);
}

namespace
{
// The tests rely on the row positions ("ratio" is row 2) and on the fractional defaults of "type"
// and "sw", which a stepped parameter cannot hold as they stand.
const ParamTable& testTable()
{
    static const ParamTable defs {
        { "freq", "Band 1 Freq", 20.0f, 20000.0f, 1000.0f, PKind::hertz },
        { "gain", "Gain", -18.0f, 18.0f, 0.0f, PKind::decibels },
        { "ratio", "Ratio", 1.0f, 20.0f, 4.0f, PKind::ratio },
        { "bands", "Bands", 3.0f, 12.0f, 6.0f, PKind::integer },
        { "type", "Type", 0.0f, 6.0f, 1.9f, PKind::bandType },
        { "sw", "Switch", 0.0f, 1.0f, 0.5f, PKind::onOff },
        { "mix", "Mix", 0.0f, 1.0f, 1.0f, PKind::percent },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return defs;
}

using Proc = ztest::StubProcessor<juce::AudioProcessor>;

// The prefixes are joined on without a separator, so namePrefix must bring its own trailing space.
juce::AudioProcessorValueTreeState::ParameterLayout layoutFor (const juce::String& idPrefix,
                                                               const juce::String& namePrefix)
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    ParamUtil::addParams (l, testTable(), idPrefix, namePrefix);
    return l;
}

struct TreeFixture : ::testing::Test
{
    Proc proc;
    // Must stay declared after proc: the tree refers to the processor and adds its parameters to
    // it, and members are destroyed in reverse order.
    juce::AudioProcessorValueTreeState tree { proc, nullptr, "STATE", layoutFor ("b_", "Brask ") };

    // Takes the id without its prefix and returns the plain value. The id must be in the table,
    // because the tree returns null for an unknown one.
    float raw (const char* id) { return tree.getRawParameterValue (juce::String ("b_") + id)->load(); }
};
} // namespace

TEST_F (TreeFixture, ParametersGetPrefixedIdsNamesClassesAndDefaults)
{
    auto* freq = tree.getParameter ("b_freq");
    ASSERT_NE (freq, nullptr);
    EXPECT_EQ (freq->getName (100), "Brask Band 1 Freq");
    EXPECT_EQ (freq->getVersionHint(), 1);
    EXPECT_TRUE (freq->isAutomatable());
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (freq), nullptr);
    // A missing id fails these checks too, since dynamic_cast of a null pointer is null.
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (tree.getParameter ("b_bands")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("b_type")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (tree.getParameter ("b_sw")), nullptr);

    EXPECT_FLOAT_EQ (raw ("freq"), 1000.0f);
    EXPECT_FLOAT_EQ (raw ("bands"), 6.0f);
    EXPECT_FLOAT_EQ (raw ("type"), 1.0f); // 1.9 drops its fraction
    EXPECT_FLOAT_EQ (raw ("sw"), 0.0f);   // 0.5 is off
    EXPECT_EQ (proc.getParameters().size(), (int) testTable().size());
    EXPECT_EQ (proc.getParameters()[0], freq); // row order is host order
}

TEST_F (TreeFixture, HostTextUsesFormatAndParse)
{
    auto* freq = tree.getParameter ("b_freq");
    // The length limit of 4 does not shorten the text; all eight characters come back.
    EXPECT_EQ (freq->getText (freq->convertTo0to1 (2500.0f), 4), "2.50 kHz");
    // getValueForText returns a normalised value, so it has to go back through the range before it
    // can be compared in hertz.
    EXPECT_NEAR (freq->convertFrom0to1 (freq->getValueForText ("15k")), 15000.0f, 0.5f);
    EXPECT_NEAR (freq->convertFrom0to1 (freq->getValueForText ("30k")), 20000.0f, 0.5f);
    auto* ratio = tree.getParameter ("b_ratio");
    EXPECT_EQ (ratio->getText (0.5f, 10), "4.0 : 1");
}

// Code that reads the cache by row number depends on entry i belonging to table row i, even when
// the tree lacks some parameter.
TEST_F (TreeFixture, BindCacheKeepsRowPositionsAndLeavesMissingEntriesEmpty)
{
    ParamCache cache;
    ParamUtil::bindCache (cache, tree, testTable(), "b_");
    ASSERT_EQ (cache.size(), testTable().size());
    for (size_t i = 0; i < cache.size(); ++i)
        EXPECT_EQ (cache[i], tree.getRawParameterValue (juce::String ("b_") + testTable()[i].id));

    ParamTable withMissing = testTable();
    // The extra row pushes "ratio" from 2 to 3. Dropping the absent row instead of storing null
    // would shift every later entry by one.
    withMissing.insert (withMissing.begin() + 2, ParamDef { "absent", "Absent", 0, 1, 0, PKind::percent });
    // Binding into a cache that is already filled replaces its contents: the size becomes 9, not 8
    // + 9.
    ParamUtil::bindCache (cache, tree, withMissing, "b_");
    ASSERT_EQ (cache.size(), withMissing.size());
    EXPECT_EQ (cache[2], nullptr);
    EXPECT_EQ (cache[3], tree.getRawParameterValue ("b_ratio"));
}

TEST_F (TreeFixture, ApplyPresetResetsAllButBypassThenSetsSnappedValues)
{
    // These are normalised values: 0.9 of -18..18 dB is 14.4 dB, well away from the default.
    tree.getParameter ("b_gain")->setValueNotifyingHost (0.9f);
    tree.getParameter ("b_mix")->setValueNotifyingHost (0.1f);
    tree.getParameter ("b_bypass")->setValueNotifyingHost (1.0f);

    const FactoryPreset empty { "Empty", "Test", {} };
    ParamUtil::applyPreset (tree, testTable(), "b_", empty);
    EXPECT_FLOAT_EQ (raw ("gain"), 0.0f);
    EXPECT_FLOAT_EQ (raw ("mix"), 1.0f);
    EXPECT_FLOAT_EQ (raw ("bypass"), 1.0f);

    const FactoryPreset preset { "P", "Test", {
        { "gain", 40.0f },   // above the maximum: lands on it
        { "bands", 7.6f },   // whole steps
        { "type", 5.0f },
        { "nosuch", 1.0f },  // not in the tree: nothing happens
        { "freq", std::numeric_limits<float>::quiet_NaN() }, // unreadable: stays default
        { "sw", 1.0f },
    } };
    // The reset to defaults comes first and the listed values follow, so "freq" with its NaN shows
    // the default of 1000, and 7.6 bands round to 8.
    ParamUtil::applyPreset (tree, testTable(), "b_", preset);
    EXPECT_FLOAT_EQ (raw ("gain"), 18.0f);
    EXPECT_FLOAT_EQ (raw ("bands"), 8.0f);
    EXPECT_FLOAT_EQ (raw ("type"), 5.0f);
    EXPECT_FLOAT_EQ (raw ("freq"), 1000.0f);
    EXPECT_FLOAT_EQ (raw ("sw"), 1.0f);
    EXPECT_FLOAT_EQ (raw ("bypass"), 1.0f);
}

TEST (ParamUtilRanges, OrderParameterKeepsItsBareIdUnderEmptyPrefix)
{
    static const ParamTable rosta {
        { "order", "Order", 0.0f, 5.0f, 0.0f, PKind::rostaOrder },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    Proc proc;
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    ParamUtil::addParams (l, rosta, {}, {});
    // The layout owns its parameters and cannot be copied, so it has to be moved into the tree.
    juce::AudioProcessorValueTreeState tree (proc, nullptr, "STATE", std::move (l));
    auto* order = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("order"));
    ASSERT_NE (order, nullptr);
    // The range 0..5 is inclusive and gives one choice per whole step.
    EXPECT_EQ (order->choices.size(), 6);
    EXPECT_EQ (order->choices[3], "DUNVEL > ORBEL > BRASK");
}
