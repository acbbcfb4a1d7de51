// The built VST3 and LV2 bundles, loaded through JUCE's plug-in hosting the
// way a host loads them: instantiation, latency per rate, programs, audio and
// the state round trip into a fresh instance. What each plug-in must show
// stands in tests/bundles/plugins.json; rows of targets this build does not
// have are skipped.
#include "tests/bundles/BundleTable.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

namespace
{
// Preset managers and the LV2 world look below HOME: point it at a private
// folder for the whole run, so no installed bundle or user preset is seen.
class PrivateHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* old = std::getenv ("HOME");
        oldHome = old != nullptr ? old : "";
        folder = std::make_unique<ztest::TempFolder>();
        setenv ("HOME", folder->path().c_str(), 1);
    }

    void TearDown() override
    {
        setenv ("HOME", oldHome.c_str(), 1);
        folder.reset();
    }

private:
    std::string oldHome;
    std::unique_ptr<ztest::TempFolder> folder;
};

[[maybe_unused]] auto* const privateHome = ::testing::AddGlobalTestEnvironment (new PrivateHome);

constexpr int kBlock = 512;

juce::AudioBuffer<float> programme (double rate, int n)
{
    const auto l = ztest::sine (220.0, rate, n, 0.25f);
    const auto r = ztest::sine (331.0, rate, n, 0.2f);
    const auto noise = ztest::whiteNoise (n, 0.05f, 11);
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        // A slow swell so that level-dependent stages move.
        const float env = 0.3f + 0.7f * (float) (0.5 - 0.5 * std::cos (2.0 * M_PI * 2.0 * i / rate));
        b.setSample (0, i, env * l[(size_t) i] + noise[(size_t) i]);
        b.setSample (1, i, env * r[(size_t) i] - noise[(size_t) i]);
    }
    return b;
}

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float d = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            d = std::max (d, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return d;
}

class BundleHosting : public ::testing::TestWithParam<ztest::BundleCase>
{
protected:
    void SetUp() override
    {
        if (! GetParam().built)
            GTEST_SKIP() << GetParam().name() << " is not built in this tree";
    }

    std::unique_ptr<juce::AudioPluginInstance> load (double rate)
    {
        juce::String error;
        auto p = host.load (GetParam().ref, rate, kBlock, error);
        EXPECT_NE (p, nullptr) << GetParam().ref.location << ": " << error;
        return p;
    }

    /** The first parameter a user would turn: automatable, continuous and
        neither bypass nor program. */
    static juce::AudioProcessorParameter* someContinuousParameter (juce::AudioPluginInstance& p)
    {
        for (auto* param : p.getParameters())
        {
            const auto name = param->getName (64);
            if (param != p.getBypassParameter() && param->isAutomatable() && ! param->isDiscrete()
                && ! name.equalsIgnoreCase ("bypass") && ! name.equalsIgnoreCase ("program"))
                return param;
        }
        return nullptr;
    }

    /** Delivers pending changes: one silent block, then the message loop. */
    static void settle (juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> silence (2, kBlock);
        silence.clear();
        ztest::render (p, silence, nullptr, kBlock);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    ztest::BundleHost host;
};

TEST_P (BundleHosting, InstantiatesWithStereoMainBuses)
{
    const auto& c = GetParam();
    auto p = load (48000.0);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), c.product);
    EXPECT_EQ (p->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p->getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (p->getBusCount (true), c.sidechain ? 2 : 1) << "input buses (main, sidechain)";
}

TEST_P (BundleHosting, ReportsTheLatencyOfEachRate)
{
    const auto& c = GetParam();
    ASSERT_FALSE (c.latency.empty());
    // VST3 hosts re-prepare one instance when the session rate changes (back
    // to the first rate at the end, so a latency stuck at its last value
    // shows); an LV2 instance has its rate fixed when it is created.
    std::vector<int> rates;
    for (const auto& [rate, samples] : c.latency)
        rates.push_back (rate);
    rates.push_back (rates.front());

    std::unique_ptr<juce::AudioPluginInstance> p;
    for (const int rate : rates)
    {
        if (p == nullptr || c.format == "LV2")
            p = load (rate);
        ASSERT_NE (p, nullptr);
        p->releaseResources();
        p->setRateAndBufferSizeDetails (rate, kBlock);
        p->prepareToPlay (rate, kBlock);
        EXPECT_EQ (ztest::settledLatency (*p, kBlock), c.latency.at (rate)) << "at " << rate << " Hz";
    }
}

TEST_P (BundleHosting, ListsTheProgramsByName)
{
    const auto& c = GetParam();
    auto p = load (48000.0);
    ASSERT_NE (p, nullptr);
    ASSERT_EQ (p->getNumPrograms(), c.programs);
    juce::StringArray names;
    for (int i = 0; i < p->getNumPrograms(); ++i)
    {
        names.add (p->getProgramName (i));
        EXPECT_TRUE (names[i].isNotEmpty()) << "program " << i;
    }

    // LV2 presets have no order of their own (JUCE's host lists them in an
    // order that changes from run to run), so there the names only have to be
    // among them.
    for (int i = 0; i < c.firstPrograms.size(); ++i)
    {
        if (c.format == "VST3")
            EXPECT_EQ (names[i], c.firstPrograms[i]) << "program " << i;
        else
            EXPECT_TRUE (names.contains (c.firstPrograms[i])) << c.firstPrograms[i];
    }
}

TEST_P (BundleHosting, ProcessesAudioInBlocksOfAnySize)
{
    constexpr double rate = 48000.0;
    auto p = load (rate);
    ASSERT_NE (p, nullptr);
    p->prepareToPlay (rate, kBlock);

    const int n = (int) rate;
    const auto in = programme (rate, n);
    juce::AudioBuffer<float> out (2, n);
    juce::AudioBuffer<float> block (std::max (2, std::max (p->getTotalNumInputChannels(), p->getTotalNumOutputChannels())), kBlock);
    juce::MidiBuffer midi;
    const int sizes[] = { kBlock, 1, 37, 500, 256, 511, 2 };
    for (int start = 0, k = 0; start < n; ++k)
    {
        const int len = std::min (sizes[k % 7], n - start);
        block.setSize (block.getNumChannels(), len, false, false, true);
        block.clear();
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, in, ch, start, len);
        p->processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, len);
        start += len;
    }

    const int latency = p->getLatencySamples();
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const float v = out.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (v)) << "channel " << ch << " sample " << i;
            peak = std::max (peak, std::abs (v));
        }
    EXPECT_LT (peak, 4.0f);
    EXPECT_GT (ztest::rmsDb (out.getReadPointer (0, latency), n - latency), -60.0) << "output is silent";
}

TEST_P (BundleHosting, RestoresSavedStateIntoAFreshInstance)
{
    constexpr double rate = 48000.0;
    auto a = load (rate);
    auto b = load (rate);
    auto fresh = load (rate);
    ASSERT_TRUE (a != nullptr && b != nullptr && fresh != nullptr);
    for (auto* p : { a.get(), b.get(), fresh.get() })
        p->prepareToPlay (rate, kBlock);

    // A state a user could have left: another program, then one control
    // moved. Each change reaches the plug-in with the next block (VST3
    // parameter queues, LV2 patch messages), as it would while a host plays.
    // The program is one whose output does not depend on free-running random
    // modulation (the table's "stateProgram"), found by its name: JUCE's LV2
    // host lists presets in an order that changes from run to run (by where
    // their nodes happen to lie in memory), so an index there could name any
    // preset, one that sounds like a fresh instance among them.
    const int program = ztest::findProgram (*a, GetParam().stateProgram);
    ASSERT_GE (program, 0) << "no program named " << GetParam().stateProgram;
    a->setCurrentProgram (program);
    settle (*a);
    auto* moved = someContinuousParameter (*a);
    ASSERT_NE (moved, nullptr);
    moved->setValueNotifyingHost (std::fmod (moved->getValue() + 0.37f, 1.0f));
    settle (*a);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    b->setStateInformation (state.getData(), (int) state.getSize());
    settle (*b);

    // What the restored instance would save is what it was given.
    juce::MemoryBlock again;
    b->getStateInformation (again);
    EXPECT_TRUE (again == state) << "the restored instance saves another state";
    juce::MemoryBlock freshState;
    fresh->getStateInformation (freshState);
    EXPECT_FALSE (freshState == state) << "the saved state is that of a fresh instance";
    // JUCE's LV2 host only remembers the program it set itself.
    if (GetParam().format == "VST3")
    {
        EXPECT_EQ (b->getCurrentProgram(), program);
    }

    // Same history for the comparison: fades, smoothers and meters started by
    // the changes above outlive a re-prepare (the engines keep some state
    // through it), so each instance first runs a second of silence and one
    // pass of the programme, then the compared pass, each pass re-prepared and
    // with a play head rolling from 0.
    const auto in = programme (rate, (int) rate);
    auto renderFromStart = [&] (juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> silence (2, (int) rate);
        silence.clear();
        ztest::render (p, silence, nullptr, kBlock);
        juce::AudioBuffer<float> out;
        for (int pass = 0; pass < 2; ++pass)
        {
            p.releaseResources();
            p.prepareToPlay (rate, kBlock);
            ztest::RollingPlayHead playHead (120.0, rate);
            out = ztest::render (p, in, nullptr, kBlock, &playHead);
        }
        return out;
    };
    const auto outA = renderFromStart (*a);
    const auto outB = renderFromStart (*b);
    const auto outFresh = renderFromStart (*fresh);

    EXPECT_EQ (maxAbsDifference (outA, outB), 0.0f) << "restored instance renders differently";
    EXPECT_GT (maxAbsDifference (outA, outFresh), 0.0f) << "the state changes nothing audible";
}

std::string caseName (const ::testing::TestParamInfo<ztest::BundleCase>& info)
{
    return info.param.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P (Table, BundleHosting, ::testing::ValuesIn (ztest::loadBundleCases()), caseName);
} // namespace
