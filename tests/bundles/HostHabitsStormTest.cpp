// A strict host's parameter storm over the built bundles: open, process at
// several rates and block sizes, save and restore the state, change the bus
// layout (every bus on, all but the main buses off, the default back), then
// for every parameter five times set a random normalised value and read its
// value, its text, the text of that value and the value of that text. The
// whole sequence runs several times per plug-in and format, each time on a
// fresh instance; it must neither crash nor leave a value outside 0..1.
#include "tests/bundles/BundleTable.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
constexpr int kRounds = 12;
constexpr int kSetsPerParameter = 5;

void processAt (juce::AudioPluginInstance& p, double rate, int block)
{
    p.releaseResources();
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
    juce::AudioBuffer<float> in (2, block * 6);
    juce::Random random (block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < in.getNumSamples(); ++i)
            in.setSample (c, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
    const auto out = ztest::render (p, in, nullptr, block);
    for (int c = 0; c < out.getNumChannels(); ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (c, i))) << "rate " << rate << ", block " << block;
}

/** Every bus on, all but the main buses off, the default layout back; each
    step is asked for, whether the plug-in takes it or not. */
void changeBuses (juce::AudioPluginInstance& p)
{
    const auto original = p.getBusesLayout();
    p.releaseResources();
    p.enableAllBuses();
    p.disableNonMainBuses();
    p.setBusesLayout (original);
}

class HostHabitsStorm : public ::testing::TestWithParam<ztest::BundleCase>
{
protected:
    void SetUp() override
    {
        if (! GetParam().built)
            GTEST_SKIP() << GetParam().name() << " is not built in this tree";
    }

    ztest::BundleHost host;
};

TEST_P (HostHabitsStorm, SurvivesTheSequenceAfterBusChangesRepeatedly)
{
    juce::Random random (20261231);
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        juce::String error;
        auto p = host.load (GetParam().ref, 48000.0, 512, error);
        ASSERT_NE (p, nullptr) << error;

        for (const auto& [rate, block] : { std::pair { 44100.0, 64 }, { 48000.0, 512 }, { 96000.0, 4096 },
                                           { 48000.0, 33 } })
            processAt (*p, rate, block);

        juce::MemoryBlock state;
        p->getStateInformation (state);
        ASSERT_GT (state.getSize(), 0u);
        p->setStateInformation (state.getData(), (int) state.getSize());

        changeBuses (*p);
        processAt (*p, 48000.0, 256);

        for (auto* param : p->getParameters())
        {
            for (int k = 0; k < kSetsPerParameter; ++k)
            {
                param->setValueNotifyingHost (random.nextFloat());
                const float v = param->getValue();
                ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << param->getName (64) << " reads " << v;
                const auto text = param->getCurrentValueAsText();
                const auto textOfValue = param->getText (v, 64);
                const float back = param->getValueForText (textOfValue);
                ASSERT_TRUE (back >= 0.0f && back <= 1.0f)
                    << param->getName (64) << ": '" << textOfValue << "' reads back as " << back;
                juce::ignoreUnused (text);
            }
        }
        processAt (*p, 48000.0, 256);
    }
}

std::string caseName (const ::testing::TestParamInfo<ztest::BundleCase>& info)
{
    return info.param.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P (Table, HostHabitsStorm, ::testing::ValuesIn (ztest::loadBundleCases()), caseName);
} // namespace
