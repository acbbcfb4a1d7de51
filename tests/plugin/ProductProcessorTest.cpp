// The three single-effect products over the processor template: what a host
// sees of each one right after creation, and the latency-aligned bypass.
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>

namespace
{
// Each Expect struct is the type parameter of the fixture: the tests read the engine type and the
// expected answers from it at compile time, so another product needs only one more struct and an
// entry in Products.
struct DunvelExpect
{
    using Engine = ZDunvelEngine;
    static constexpr const char* name = "Z-DUNVEL";
    static constexpr int params = 32, programs = 51, buses = 2;
    // The index is shared with the rates array of the latency test, so both must keep the same
    // order.
    static constexpr int latency[3] = { 43, 47, 95 }; // 44.1, 48, 96 kHz
};

/** The raw value a host parameter made from a row starts at. */
float expectedDefault (const ParamDef& def)
{
    // A switch can only start at 0 or 1, so its default is thresholded: 0.5 itself counts as off.
    if (def.kind == PKind::onOff)
        return def.def > 0.5f ? 1.0f : 0.0f;
    // Stepped kinds start on a whole number; the cast cuts the fraction toward zero, so 2.7 would
    // become 2.
    if (def.kind == PKind::integer || isChoiceKind (def.kind))
        return (float) (int) def.def;
    return def.def;
}

struct OrbelExpect
{
    using Engine = ZOrbelEngine;
    static constexpr const char* name = "Z-ORBEL";
    static constexpr int params = 47, programs = 101, buses = 1;
    static constexpr int latency[3] = { 110, 116, 188 };
};

struct BraskExpect
{
    using Engine = ZBraskEngine;
    static constexpr const char* name = "Z-BRASK";
    static constexpr int params = 96, programs = 41, buses = 2;
    // With zero latency, the bypass test compares each output sample with the input sample of the
    // same index.
    static constexpr int latency[3] = { 0, 0, 0 };
};

template <typename Expect>
struct ProductProcessor : ::testing::Test
{
    using Proc = ZProcessor<typename Expect::Engine>;
    // Constructed before the test body runs and destroyed after it, so the processor a test
    // creates lives wholly under the temporary HOME.
    ztest::ScopedHome home;
};

using Products = ::testing::Types<OrbelExpect, BraskExpect, DunvelExpect>;
TYPED_TEST_SUITE (ProductProcessor, Products);
} // namespace

TYPED_TEST (ProductProcessor, FreshInstanceShowsNameParametersBusesAndStartPreset)
{
    using Expect = TypeParam;
    auto proc = std::make_unique<typename TestFixture::Proc>();
    EXPECT_EQ (proc->getName(), Expect::name);
    EXPECT_EQ (proc->getParameters().size(), Expect::params);
    EXPECT_EQ (proc->getBusCount (true), Expect::buses);
    // A product with one input bus has no bus 1 to ask, so the check is made only where a second
    // one is expected.
    if (Expect::buses > 1)
    {
        EXPECT_FALSE (proc->getBus (true, 1)->isEnabled());
    }
    EXPECT_EQ (proc->getNumPrograms(), Expect::programs);
    // Programs count from 0, so a new instance stands on the second row of the preset list, not
    // the first.
    EXPECT_EQ (proc->getCurrentProgram(), 1);
    EXPECT_EQ (proc->presetManager.currentName(), proc->getProgramName (1));
    EXPECT_FALSE (proc->presetManager.dirty.load());

    // Every parameter the start preset does not list holds its default.
    const auto& start = Expect::Engine::presets()[1];
    for (const auto& def : Expect::Engine::paramDefs())
    {
        // The ids are C strings, so they are compared by content; the same text at two addresses
        // must still match.
        const bool listed = std::any_of (start.values.begin(), start.values.end(),
                                         [&] (auto& v) { return std::strcmp (v.first, def.id) == 0; });
        if (! listed)
        {
            EXPECT_FLOAT_EQ (proc->apvts.getRawParameterValue (def.id)->load(), expectedDefault (def)) << def.id;
        }
    }
}

TYPED_TEST (ProductProcessor, ReportsLatencyPerRateAndBypassNullsAgainstDelayedInput)
{
    using Expect = TypeParam;
    const double rates[3] = { 44100.0, 48000.0, 96000.0 };
    for (int k = 0; k < 3; ++k)
    {
        auto proc = std::make_unique<typename TestFixture::Proc>();
        proc->prepareToPlay (rates[k], 512);
        EXPECT_EQ (proc->getLatencySamples(), Expect::latency[k]) << rates[k];

        auto* bypass = proc->apvts.getParameter ("bypass");
        bypass->setValueNotifyingHost (1.0f);
        // A quarter of a second: 11025, 12000 or 24000 samples. All of it goes through one
        // processBlock call, far more than the 512 samples announced in prepareToPlay.
        const int n = (int) rates[k] / 4;
        const auto input = ztest::whiteNoise (n, 0.3f, 11);
        juce::AudioBuffer<float> buffer (2, n);
        buffer.copyFrom (0, 0, input.data(), n);
        buffer.copyFrom (1, 0, input.data(), n);
        juce::MidiBuffer midi;
        proc->processBlock (buffer, midi);

        // The 20 ms fade into bypass, rounded up, plus one sample: 883, 961 and 1921 samples at
        // the three rates. Every one of these exceeds the matching latency, so i - lat stays
        // non-negative below.
        const int fade = (int) std::ceil (rates[k] * 0.02) + 1;
        const int lat = Expect::latency[k];
        // Equality is exact: once the fade is over, no trace of the processed signal may remain in
        // the output.
        for (int i = fade; i < n; ++i)
            ASSERT_EQ (buffer.getSample (0, i), input[(size_t) (i - lat)]) << rates[k] << " @" << i;
    }
}
