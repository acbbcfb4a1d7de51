// A program sets exactly the values it holds: in the engines' raw values, in
// what a plain-valued host (LV2) is told and after its state is restored into
// another instance, not the nearest value its normalised position maps back
// to.
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include <gtest/gtest.h>

namespace
{
// Holds two processors of the same engine, one that switches programs and one that only receives
// the saved states. Members are built in order and destroyed in reverse, so home must stay first
// to cover the lifetime of both.
template <typename Engine>
struct ProgramValues : ::testing::Test
{
    ztest::ScopedHome home;
    std::unique_ptr<ZProcessor<Engine>> proc = std::make_unique<ZProcessor<Engine>>();
    std::unique_ptr<ZProcessor<Engine>> other = std::make_unique<ZProcessor<Engine>>();
};

using Engines = ::testing::Types<ZOrbelEngine, ZBraskEngine, ZDunvelEngine>;
TYPED_TEST_SUITE (ProgramValues, Engines);
} // namespace

TYPED_TEST (ProgramValues, EveryProgramSetsItsValuesExactly)
{
    auto& p = *this->proc;
    const auto& presets = TypeParam::presets();
    int checked = 0;
    // Mismatches are collected instead of asserted one by one, so a single run reports each wrong
    // value of each program.
    juce::StringArray wrong;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        p.setCurrentProgram ((int) i);
        // Saved after the program change, so the state carries the new values. The second instance
        // is reused for all programs and starts each restore from the previous program's values.
        juce::MemoryBlock state;
        p.getStateInformation (state);
        this->other->setStateInformation (state.getData(), (int) state.getSize());
        for (const auto& [id, value] : presets[i].values)
        {
            auto* param = p.apvts.getParameter (id);
            // A preset may list an id that has no parameter; such values are skipped and not
            // counted.
            if (param == nullptr)
                continue;
            // The target is the listed value after the parameter's own range has clamped and
            // stepped it, since a parameter cannot hold anything else.
            const float expected = param->getNormalisableRange().snapToLegalValue (value);
            const float raw = p.apvts.getRawParameterValue (id)->load();
            // Goes through the normalised position and back, the path on which a float can come
            // out slightly off.
            const float told = param->convertFrom0to1 (param->getValue());
            const float restored = this->other->apvts.getRawParameterValue (id)->load();
            ++checked;
            // Compared without tolerance, because a value that is merely close is the failure this
            // test looks for.
            if (raw != expected || told != expected || restored != expected)
                wrong.add (juce::String (presets[i].name) + " " + id + " " + juce::String (expected, 9) + ": raw "
                           + juce::String (raw, 9) + ", told " + juce::String (told, 9) + ", restored "
                           + juce::String (restored, 9));
        }
    }
    // Without this, the test would pass with nothing compared if no id matched a parameter.
    EXPECT_GT (checked, 0);
    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " of " << checked << " values:\n"
                                  << wrong.joinIntoString ("\n");
}
