// What a strict host checks after it restores a state or selects a program:
// every parameter reads the value the state or program holds, also when the
// host had left it at an in-between normalised value that lands on the same
// switch position or choice item. A host shows and automates what it reads.
#include "tests/bundles/BundleTable.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace
{
constexpr int kBlock = 256;
constexpr float kTolerance = 1.0e-6f;

/** One silent block: carries the host's parameter changes to the plug-in
    (VST3 parameter queues, LV2 patch messages) and the plug-in's changes back
    to the host (LV2 answers only from its run call). */
void deliver (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> silence (2, kBlock);
    silence.clear();
    ztest::render (p, silence, nullptr, kBlock);
}

bool isSwitch (const juce::AudioProcessorParameter& param)
{
    return param.isBoolean() || (param.isDiscrete() && param.getNumSteps() == 2);
}

/** A value next to saved that a host may leave behind: a switch half way to
    its own side (0.6 for on, 0.3 for off), a stepped parameter a third of a
    step off its item, anything else a hundredth of the travel away. */
float inBetween (const juce::AudioProcessorParameter& param, float saved)
{
    if (isSwitch (param))
        return saved >= 0.5f ? 0.6f : 0.3f;
    float offset = 0.01f;
    if (param.isDiscrete() && param.getNumSteps() > 2)
        offset = 0.3f / (float) (param.getNumSteps() - 1);
    return saved + offset <= 1.0f ? saved + offset : saved - offset;
}

class HostHabits : public ::testing::TestWithParam<ztest::BundleCase>
{
protected:
    static constexpr double kRate = 48000.0;

    void SetUp() override
    {
        if (! GetParam().built)
            GTEST_SKIP() << GetParam().name() << " is not built in this tree";
        juce::String error;
        plugin = host.load (GetParam().ref, kRate, kBlock, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (kRate, kBlock);
        deliver (*plugin);
    }

    /** For every parameter in turn: the value the host reads now, then leave,
        the in-between value set, then reload (which must bring back what the
        host read first); the parameters that read something else. */
    juce::StringArray parametersNotBackAfter (const std::function<void()>& leave,
                                              const std::function<void()>& reload,
                                              const std::function<bool (juce::AudioProcessorParameter&)>& skip)
    {
        juce::StringArray wrong;
        for (auto* param : plugin->getParameters())
        {
            if (skip (*param))
                continue;
            const float saved = param->getValue();
            leave();
            deliver (*plugin);
            const float moved = inBetween (*param, saved);
            param->setValueNotifyingHost (moved);
            deliver (*plugin);

            reload();
            deliver (*plugin);

            const float after = param->getValue();
            if (! (std::abs (after - saved) <= kTolerance))
                wrong.add (param->getName (64) + " " + juce::String (saved) + " -> " + juce::String (moved)
                           + " -> " + juce::String (after));
        }
        return wrong;
    }

    ztest::BundleHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_P (HostHabits, EveryParameterReadsTheStoredValueAfterARestore)
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    const auto wrong = parametersNotBackAfter ([] {},
                                               [&] { plugin->setStateInformation (state.getData(), (int) state.getSize()); },
                                               [] (auto&) { return false; });
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " of " << plugin->getParameters().size()
                                  << " parameters (saved -> set -> after the restore):\n"
                                  << wrong.joinIntoString ("\n");
}

// From another program, with the parameter left in between, back to the
// program. The master bypass is no part of a program; under LV2 JUCE's host
// adds one of its own for the bundle's enable port.
TEST_P (HostHabits, EveryParameterReadsTheProgramsValueAfterSelectingIt)
{
    // A VST3 plug-in reports a program's values as output parameter changes
    // of its next process call, which JUCE's VST3 host hands to the edit
    // controller but never to the values it reports itself.
    if (GetParam().format == "VST3")
        GTEST_SKIP() << "JUCE's VST3 host does not take up a plug-in's own parameter changes";
    ASSERT_GT (plugin->getNumPrograms(), 2);
    const int program = plugin->getNumPrograms() / 2;
    const int other = program + 1;
    plugin->setCurrentProgram (program);
    deliver (*plugin);

    const auto wrong = parametersNotBackAfter ([&] { plugin->setCurrentProgram (other); },
                                               [&] { plugin->setCurrentProgram (program); },
                                               [&] (juce::AudioProcessorParameter& param)
                                               {
                                                   return &param == plugin->getBypassParameter()
                                                       || param.getName (64) == "Bypass";
                                               });
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " of " << plugin->getParameters().size()
                                  << " parameters (program -> set from another program -> after selecting it again):\n"
                                  << wrong.joinIntoString ("\n");
}

std::string caseName (const ::testing::TestParamInfo<ztest::BundleCase>& info)
{
    return info.param.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P (Table, HostHabits, ::testing::ValuesIn (ztest::loadBundleCases()), caseName);
} // namespace
