// An LV2 host labels and sets a stepped parameter through the scale points of
// the bundle's TTL, in plain values. Read through JUCE's LV2 host (lilv), each
// step must carry the label the plug-in itself gives that step (as its VST3
// build reports it), and each label must set that step.
#include "tests/bundles/BundleTable.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

class Lv2ScalePoints : public ::testing::TestWithParam<ztest::BundleCase>
{
protected:
    void SetUp() override
    {
        if (! GetParam().built)
            GTEST_SKIP() << GetParam().name() << " is not built in this tree";
        // Picks the VST3 case with the same target as this LV2 case, to serve as the reference for
        // labels. If several matched, the last one would win.
        for (const auto& c : ztest::loadBundleCases())
            if (c.target == GetParam().target && c.format == "VST3")
                vst3Case = c;
        if (! vst3Case.built)
            GTEST_SKIP() << "no VST3 build of " << GetParam().target << " to compare with";
    }

    // A failed load is recorded with EXPECT because gtest's ASSERT macros return without a value
    // and so can't be used in a function that returns one. The test goes on after a failure, so
    // callers must check the result for null.
    std::unique_ptr<juce::AudioPluginInstance> load (const ztest::BundleRef& ref)
    {
        juce::String error;
        auto p = host.load (ref, kRate, kBlock, error);
        EXPECT_NE (p, nullptr) << ref.location << ": " << error;
        return p;
    }

    ztest::BundleHost host;
    ztest::BundleCase vst3Case;
};

TEST_P (Lv2ScalePoints, EachStepCarriesThePluginsOwnLabel)
{
    auto lv2 = load (GetParam().ref);
    auto vst3 = load (vst3Case.ref);
    ASSERT_TRUE (lv2 != nullptr && vst3 != nullptr);

    // The two formats are matched by parameter name, not by index. The pointers belong to vst3,
    // which is declared earlier and so outlives the map.
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    for (auto* param : vst3->getParameters())
        byName[param->getName (1024)] = param;

    int checked = 0;
    juce::StringArray wrong;
    for (auto* param : lv2->getParameters())
    {
        const int steps = param->getNumSteps();
        // More than two steps also keeps the divisor steps - 1 below above zero.
        if (! param->isDiscrete() || param->isBoolean() || steps <= 2 || steps >= 1000)
            continue;
        const auto it = byName.find (param->getName (1024));
        if (it == byName.end())
        {
            wrong.add (param->getName (1024) + ": not in the VST3 build");
            continue;
        }

        ++checked;
        for (int i = 0; i < steps; ++i)
        {
            // Steps are spread evenly over 0..1: with 5 steps, i = 0..4 gives 0, 0.25, 0.5, 0.75
            // and 1.
            const float value = (float) i / (float) (steps - 1);
            const auto expected = it->second->getText (value, 1024);
            const auto shown = param->getText (value, 1024);
            // The LV2 parameter is given the VST3 label, so this tests the way from text to value
            // even where the shown label differs.
            const float set = param->getValueForText (expected);
            // With at most 999 steps, neighbours lie at least 1/998 (about 0.001) apart, so a
            // label that sets the wrong step can't pass within the tolerance.
            if (shown != expected || std::abs (set - value) > 1.0e-6f)
                wrong.add (param->getName (1024) + " step " + juce::String (i) + ": shows \"" + shown
                           + "\" for \"" + expected + "\", which sets " + juce::String (set));
        }
    }

    // Without this, a plug-in whose parameters were all skipped would pass with nothing compared.
    EXPECT_GT (checked, 0) << "no stepped parameter with more than two steps";
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " wrong steps:\n" << wrong.joinIntoString ("\n");
}

std::vector<ztest::BundleCase> lv2Cases()
{
    std::vector<ztest::BundleCase> cases;
    for (const auto& c : ztest::loadBundleCases())
        if (c.format == "LV2")
            cases.push_back (c);
    return cases;
}

std::string caseName (const ::testing::TestParamInfo<ztest::BundleCase>& info)
{
    return info.param.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P (Table, Lv2ScalePoints, ::testing::ValuesIn (lv2Cases()), caseName);
} // namespace
