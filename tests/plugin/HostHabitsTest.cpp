// The four processors as a host that keeps its own copy of every parameter
// drives them (the Standalone, and any wrapper that passes the processor's
// notifications on): after a state restore, a program change or a preset load
// both the processor's values and the host's copy are those the state,
// program or preset holds, also where the host had left a parameter at an
// in-between value on the same switch position or choice item.
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace
{
constexpr float kTolerance = 1.0e-6f;

/** What a host knows of the parameters: the last value each notification
    carried. */
struct HostCopy : juce::AudioProcessorListener
{
    explicit HostCopy (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
        p.addListener (this);
    }

    ~HostCopy() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        values[(size_t) index] = value;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<float> values;
};

/** A switch half way to its own side, a choice a third of an item off, any
    other parameter a hundredth of its travel away. */
float inBetween (const juce::AudioProcessorParameter& param, float saved)
{
    if (param.isBoolean())
        return saved >= 0.5f ? 0.6f : 0.3f;
    float offset = 0.01f;
    if (param.isDiscrete() && param.getNumSteps() > 2)
        offset = 0.3f / (float) (param.getNumSteps() - 1);
    return saved + offset <= 1.0f ? saved + offset : saved - offset;
}

template <typename Engine>
struct Single
{
    using Proc = ZProcessor<Engine>;
    static PresetManager& presets (Proc& p) { return p.presetManager; }
};

struct Series
{
    using Proc = RostaProcessor;
    static PresetManager& presets (Proc& p) { return p.rostaPm; }
};

template <typename Product>
struct HostHabits : ::testing::Test
{
    using Proc = typename Product::Proc;

    /** For every parameter but those skip names: the value read now, then
        leave, the in-between value set as a host sets it, then reload, which
        must bring the value back in the processor and in the host's copy. */
    juce::StringArray notBackAfter (const std::function<void()>& leave, const std::function<void()>& reload,
                                    const juce::StringArray& skip = {})
    {
        juce::StringArray wrong;
        const auto params = proc->getParameters();
        for (int i = 0; i < params.size(); ++i)
        {
            auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
            if (param == nullptr || skip.contains (param->paramID))
                continue;
            const float saved = param->getValue();
            leave();
            param->setValueNotifyingHost (inBetween (*param, saved));
            reload();
            const float own = param->getValue();
            const float host = hostCopy.values[(size_t) i];
            if (! (std::abs (own - saved) <= kTolerance && std::abs (host - saved) <= kTolerance))
                wrong.add (param->paramID + " " + juce::String (saved) + ": reads " + juce::String (own)
                           + ", host holds " + juce::String (host));
        }
        return wrong;
    }

    ztest::ScopedHome home;
    std::unique_ptr<Proc> proc = std::make_unique<Proc>();
    HostCopy hostCopy { *proc };
};

using Products = ::testing::Types<Single<ZOrbelEngine>, Single<ZBraskEngine>, Single<ZDunvelEngine>, Series>;
TYPED_TEST_SUITE (HostHabits, Products);
} // namespace

TYPED_TEST (HostHabits, AStateRestoreBringsBackEveryStoredValue)
{
    juce::MemoryBlock state;
    this->proc->getStateInformation (state);
    const auto wrong = this->notBackAfter ([] {}, [&] { this->proc->setStateInformation (state.getData(), (int) state.getSize()); });
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " parameters:\n" << wrong.joinIntoString ("\n");
}

// The master bypass is no part of a program, nor any bypass of a preset file.
TYPED_TEST (HostHabits, AProgramChangeSetsEveryValueOfTheProgram)
{
    auto& p = *this->proc;
    const int program = p.getNumPrograms() / 2;
    p.setCurrentProgram (program);
    const auto wrong = this->notBackAfter ([&] { p.setCurrentProgram (program + 1); },
                                           [&] { p.setCurrentProgram (program); }, { "bypass" });
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " parameters:\n" << wrong.joinIntoString ("\n");
}

TYPED_TEST (HostHabits, AUserPresetLoadSetsEveryValueOfThePreset)
{
    auto& p = *this->proc;
    auto& presets = TypeParam::presets (p);
    p.setCurrentProgram (p.getNumPrograms() / 2);
    ASSERT_TRUE (presets.saveAs ("Habits"));
    const int index = presets.indexOfUser ("Habits");
    ASSERT_GE (index, 0);
    const auto wrong = this->notBackAfter ([&] { p.setCurrentProgram (0); },
                                           [&] { presets.load (index); },
                                           { "bypass", "b_bypass", "d_bypass", "o_bypass" });
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " parameters:\n" << wrong.joinIntoString ("\n");
}
