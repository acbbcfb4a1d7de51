/*
 * Exercises the processor template through a tiny engine whose output can be predicted sample by
 * sample. Most tests take a processor from the fixture, change parameters by their plain values,
 * push audio through in blocks and then look at the output or at what the engine recorded. Others
 * save and restore state, or build a second instance to compare with the first. A new instance
 * starts on the preset with 6 dB of gain, which several audio checks depend on to tell processed
 * sound from dry.
 */
#include "plugin/ZProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/plugin/TestEngine.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
using Proc = ZProcessor<TestEngine>;

// Gives the plain value, such as 6 for 6 dB, not the normalised 0 to 1 position.
float raw (Proc& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

// Takes a plain value and sets it the way a host would, normalised and with listeners notified;
// this is also what marks a preset as edited.
void setParam (Proc& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

/** Runs stereo signals through the processor in blocks of `block`. */
void render (Proc& p, std::vector<float>& l, std::vector<float>& r, int block)
{
    // The vectors are overwritten with the output, so callers keep their own copy of the input.
    // Both must have the same length, and block must be above zero for the loop to advance.
    juce::MidiBuffer midi;
    const int n = (int) l.size();
    juce::AudioBuffer<float> buffer (2, block);
    for (int start = 0; start < n; start += block)
    {
        // The last block may be shorter: 48000 samples in blocks of 333 make 144 full blocks and
        // one of 48.
        const int len = std::min (block, n - start);
        // The final true keeps the existing allocation when the size shrinks. The old content is
        // not kept, as both channels are filled right after.
        buffer.setSize (2, len, false, false, true);
        buffer.copyFrom (0, 0, l.data() + start, len);
        buffer.copyFrom (1, 0, r.data() + start, len);
        p.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + len, l.begin() + start);
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + len, r.begin() + start);
    }
}

struct ProcessorFixture : ::testing::Test
{
    // Declared before proc so that HOME is already redirected when the processor is built, and is
    // put back only after it is gone.
    ztest::ScopedHome home;
    std::unique_ptr<Proc> proc = std::make_unique<Proc>();
};
} // namespace

TEST_F (ProcessorFixture, ConstructionBuildsBusesParametersAndStartPreset)
{
    EXPECT_EQ (proc->getName(), "Z-TEST");
    EXPECT_EQ (proc->getParameters().size(), (int) TestEngine::paramDefs().size());
    for (size_t i = 0; i < TestEngine::paramDefs().size(); ++i)
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (proc->getParameters()[(int) i])->paramID,
                   TestEngine::paramDefs()[i].id);

    ASSERT_EQ (proc->getBusCount (true), 2);
    ASSERT_EQ (proc->getBusCount (false), 1);
    EXPECT_EQ (proc->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (proc->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (proc->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_FALSE (proc->getBus (true, 1)->isEnabled());
    EXPECT_EQ (proc->getMainBusNumInputChannels(), 2);

    // Row 1 is the start preset; the rest keep their defaults.
    EXPECT_EQ (proc->getCurrentProgram(), 1);
    // The start preset lists only the gain, so 6 proves that it was applied, while mode must still
    // show its table default.
    EXPECT_FLOAT_EQ (raw (*proc, "gain"), 6.0f);
    EXPECT_FLOAT_EQ (raw (*proc, "mode"), 0.0f);
    // Loading a preset changes parameters too, but must not count as a user's edit.
    EXPECT_FALSE (proc->presetManager.dirty.load());
    EXPECT_EQ (proc->getBypassParameter(), proc->apvts.getParameter ("bypass"));
    EXPECT_DOUBLE_EQ (proc->getTailLengthSeconds(), 0.5);
    EXPECT_FALSE (proc->acceptsMidi());
    EXPECT_FALSE (proc->producesMidi());
}

TEST_F (ProcessorFixture, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    using Set = juce::AudioChannelSet;
    // The rule behind the rows: main input and output are equal and either mono or stereo, and the
    // sidechain is off, mono or stereo regardless of the main width.
    struct Case { Set in, out, sc; bool ok; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), Set::disabled(), true },
        { Set::mono(), Set::mono(), Set::disabled(), true },
        { Set::stereo(), Set::stereo(), Set::mono(), true },
        { Set::mono(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), Set::disabled(), false },
        { Set::mono(), Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), Set::disabled(), false },
        { Set::stereo(), Set::stereo(), Set::createLCR(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order of adding sets the bus index: the main input must come first and the sidechain
        // second.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sc);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (proc->checkBusesLayoutSupported (layout), c.ok)
            << c.in.getDescription() << " -> " << c.out.getDescription() << " sc " << c.sc.getDescription();
    }
}

TEST_F (ProcessorFixture, ReportsEngineLatencyAndBypassNullsAgainstDelayedDry)
{
    proc->prepareToPlay (48000.0, 512);
    EXPECT_EQ (proc->getLatencySamples(), TestEngine::kLatency);

    const int n = 48000;
    // The noise helper gets fixed arguments, and input stays untouched as the reference, while l
    // and r are separate copies that render overwrites.
    const auto input = ztest::whiteNoise (n, 0.5f, 7);
    auto l = input, r = input;
    // Switched on after prepareToPlay, so the fade happens inside the rendered audio. The start
    // preset's 6 dB keeps processed and delayed dry signal apart; at 0 dB without sidechain they
    // would be the same.
    setParam (*proc, "bypass", 1.0f);
    // 333 divides neither the fade nor the signal evenly, so the fade crosses block edges and a
    // lost position would show.
    render (*proc, l, r, 333);

    // The fade is complete after 961 samples at 48 kHz; from then on the output
    // is the input delayed by exactly the reported latency.
    for (int i = 961; i < n; ++i)
    {
        // Exact equality: the dry path may delay the samples but not alter them.
        ASSERT_EQ (l[(size_t) i], input[(size_t) (i - TestEngine::kLatency)]) << i;
        ASSERT_EQ (r[(size_t) i], input[(size_t) (i - TestEngine::kLatency)]) << i;
    }
    // ... and not before: the first samples still carry the processed signal.
    EXPECT_NE (l[100], input[100 - TestEngine::kLatency]);
}

TEST_F (ProcessorFixture, LongBlocksAndEmptyBlocksNeedNoAllocationAndChangeNothing)
{
    proc->prepareToPlay (44100.0, 512);
    // 24593 samples, an odd remainder on purpose of the sum: blocks of 16384 leave 8209 at the
    // end, and blocks of 64 leave 17.
    const int n = 3 * 8192 + 17;
    const auto input = ztest::whiteNoise (n, 0.5f, 3);

    auto l1 = input, r1 = input;
    render (*proc, l1, r1, 8192 * 2); // longer than prepared: processed in chunks
    // The dry buffer still has 4096 samples after a block of 16384, so it was not grown to fit.
    EXPECT_EQ (proc->dryIn.getNumSamples(), 4096);

    // The second instance gets the same input in short blocks. The results must match bit for bit,
    // which holds only if chunking neither drops, repeats nor reorders samples.
    auto other = std::make_unique<Proc>();
    other->prepareToPlay (44100.0, 512);
    auto l2 = input, r2 = input;
    render (*other, l2, r2, 64);
    EXPECT_EQ (l1, l2);
    EXPECT_EQ (r1, r2);

    // Taken before the empty block, as the checks below compare against them.
    const int calls = proc->engine.processCount;
    const float load = proc->cpuLoad.load();
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // No samples means no engine call and no new load figure; a load measured against a block of
    // zero duration would not be a finite number.
    proc->processBlock (empty, midi);
    EXPECT_EQ (proc->engine.processCount, calls);
    EXPECT_EQ (proc->cpuLoad.load(), load);
    EXPECT_TRUE (std::isfinite (proc->cpuLoad.load()));
}

TEST_F (ProcessorFixture, MonoBusFoldsEngineOutputAndSidechainReachesEngine)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    // The layout is set before prepareToPlay, so that preparation already sees the mono buses.
    ASSERT_TRUE (proc->setBusesLayout (layout));
    proc->prepareToPlay (48000.0, 256);
    // Overrides the start preset's 6 dB, so the main signal passes at unity and the expected
    // output is simply main plus sidechain.
    setParam (*proc, "gain", 0.0f);
    setParam (*proc, "scmix", 1.0f);

    // All input buses share one buffer, with channels in bus order: channel 0 carries the main
    // signal and channel 1 the sidechain.
    juce::AudioBuffer<float> buffer (2, 256); // main mono, then the mono sidechain
    const auto main = ztest::sine (440.0, 48000.0, 256, 0.25f);
    const auto sc = ztest::sine (1000.0, 48000.0, 256, 0.25f);
    buffer.copyFrom (0, 0, main.data(), 256);
    buffer.copyFrom (1, 0, sc.data(), 256);
    juce::MidiBuffer midi;
    proc->processBlock (buffer, midi);

    EXPECT_TRUE (proc->engine.sidechainConnected.load());
    ASSERT_NE (proc->engine.lastScLeft, nullptr);
    // A mono sidechain reaches the engine as the same pointer for both sides, not as a copy or a
    // null right channel.
    EXPECT_EQ (proc->engine.lastScLeft, proc->engine.lastScRight);
    // The first seven samples are the empty delay line, so comparing starts at the latency.
    // Folding must keep the level: both engine channels carry the same sum, and the output is that
    // sum, not twice it.
    for (int i = TestEngine::kLatency; i < 256; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), main[(size_t) (i - 7)] + sc[(size_t) (i - 7)], 1e-6f);

    // Without a play head the engine sees the default transport.
    EXPECT_DOUBLE_EQ (proc->engine.lastBpm, 120.0);
    EXPECT_FALSE (proc->engine.lastPositionValid);

    // Turning the bus off must clear the connection at the next block, without another
    // prepareToPlay. Null pointers, rather than silent buffers, tell the engine that nothing is
    // connected.
    layout.inputBuses.set (1, juce::AudioChannelSet::disabled());
    ASSERT_TRUE (proc->setBusesLayout (layout));
    proc->processBlock (buffer, midi);
    EXPECT_FALSE (proc->engine.sidechainConnected.load());
    EXPECT_EQ (proc->engine.lastScLeft, nullptr);
    EXPECT_EQ (proc->engine.lastScRight, nullptr);
}

TEST_F (ProcessorFixture, ProgramsAreTheFactoryPresets)
{
    EXPECT_EQ (proc->getNumPrograms(), 3);
    EXPECT_EQ (proc->getProgramName (2), "Quiet");
    // An index on either side of the range 0 to 2 gives an empty name.
    EXPECT_EQ (proc->getProgramName (-1), "");
    EXPECT_EQ (proc->getProgramName (3), "");

    proc->setCurrentProgram (2);
    EXPECT_EQ (proc->getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (raw (*proc, "gain"), -6.0f);
    EXPECT_FLOAT_EQ (raw (*proc, "mode"), 2.0f);

    // Out-of-range programs are ignored: neither the selection nor the values loaded by program 2
    // may change.
    proc->setCurrentProgram (3);
    proc->setCurrentProgram (-1);
    EXPECT_EQ (proc->getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (raw (*proc, "gain"), -6.0f);
}

TEST_F (ProcessorFixture, StateRoundTripsParametersSelectionAndScale)
{
    proc->setCurrentProgram (2);
    // Editing after the program was chosen leaves a named preset with unsaved changes, which is
    // why presetDirty is expected to be 1 below.
    setParam (*proc, "scmix", 0.25f);
    proc->uiScale.store (1.2f);
    juce::MemoryBlock chunk;
    proc->getStateInformation (chunk);

    // Unpacks the chunk with JUCE's own reader, so the names and texts stored in it are checked
    // and not just the round trip.
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "STATE");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Quiet");
    EXPECT_EQ (xml->getStringAttribute ("presetUser"), "0");
    EXPECT_EQ (xml->getStringAttribute ("presetFactory"), "2");
    EXPECT_EQ (xml->getStringAttribute ("presetDirty"), "1");
    EXPECT_NEAR (xml->getDoubleAttribute ("uiScale"), 1.2, 1e-6);
    // One child per table row: parameters still at their default are stored as well.
    EXPECT_EQ (xml->getNumChildElements(), (int) TestEngine::paramDefs().size());

    // A new instance stands on program 1 with scmix at 0, so the values below can only come from
    // the chunk.
    auto fresh = std::make_unique<Proc>();
    fresh->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (raw (*fresh, "gain"), -6.0f);
    EXPECT_FLOAT_EQ (raw (*fresh, "scmix"), 0.25f);
    EXPECT_EQ (fresh->getCurrentProgram(), 2);
    EXPECT_TRUE (fresh->presetManager.dirty.load());
    EXPECT_FLOAT_EQ (fresh->uiScale.load(), 1.2f);

    juce::MemoryBlock again;
    fresh->getStateInformation (again);
    // Saving what was just restored must give the same bytes, so nothing is lost, reordered or
    // rounded on the way.
    EXPECT_EQ (again, chunk);
}

TEST_F (ProcessorFixture, ForeignOrBrokenStatesAreIgnored)
{
    setParam (*proc, "scmix", 0.5f);
    juce::MemoryBlock good;
    proc->getStateInformation (good);

    // Wraps XML text in JUCE's binary form, so that the content is judged and not the packing. The
    // text must be well-formed, as the parsed root is dereferenced.
    auto chunkOf = [] (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::XmlDocument doc (text);
        auto xml = doc.getDocumentElement();
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    };

    auto target = std::make_unique<Proc>();
    const float before = raw (*target, "scmix");

    juce::Random rng (42);
    std::vector<juce::MemoryBlock> bad;
    // Packed correctly but under a foreign root; its 0.9 would show up in scmix if it were
    // applied.
    bad.push_back (chunkOf ("<ZPreset product=\"Z-TEST\"><PARAM id=\"scmix\" value=\"0.9\"/></ZPreset>"));
    // Eight bytes are only the header of JUCE's format, a four-byte marker and a four-byte length,
    // with no text behind it.
    bad.emplace_back (good.getData(), 8);
    auto zeroMagic = good;
    // Changing one byte of the marker is enough to make the chunk unrecognisable.
    static_cast<char*> (zeroMagic.getData())[0] = 0;
    bad.push_back (zeroMagic);
    auto zeroLength = good;
    // The length field starts at byte 4; zero claims an empty text although the text is still
    // there.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    bad.push_back (zeroLength);
    // Sizes run from 1 to 399 bytes, as the range excludes its end. The fixed seed makes the same
    // noise on each run.
    for (int k = 0; k < 20; ++k)
    {
        juce::MemoryBlock noise ((size_t) rng.nextInt ({ 1, 400 }));
        rng.fillBitsRandomly (noise.getData(), noise.getSize());
        bad.push_back (noise);
    }
    // All bad chunks go into the same instance one after another, so the single check after the
    // loop covers the final result of them all.
    for (const auto& b : bad)
        target->setStateInformation (b.getData(), (int) b.getSize());
    EXPECT_FLOAT_EQ (raw (*target, "scmix"), before);

    // A lower-case root is accepted; a non-finite value restores the default.
    target->setStateInformation (nullptr, 0);
    // The target still has the start preset's gain of 6, so the 0 expected below shows that "nan"
    // falls back to the table default and does not keep the current value.
    auto lower = chunkOf ("<state presetName=\"Init\" presetUser=\"0\" presetFactory=\"0\" uiScale=\"nan\">"
                          "<PARAM id=\"scmix\" value=\"0.75\"/><PARAM id=\"gain\" value=\"nan\"/></state>");
    target->setStateInformation (lower.getData(), (int) lower.getSize());
    EXPECT_FLOAT_EQ (raw (*target, "scmix"), 0.75f);
    EXPECT_FLOAT_EQ (raw (*target, "gain"), 0.0f);
    EXPECT_FLOAT_EQ (target->uiScale.load(), 0.85f);

    // A good state still restores afterwards.
    target->setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_FLOAT_EQ (raw (*target, "scmix"), 0.5f);
}

TEST_F (ProcessorFixture, EditorOpensAtStoredScale)
{
    proc->uiScale.store (1.2f);
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc->createEditor());
    ASSERT_NE (editor, nullptr);
    // A panel of 1344 by 756 scaled by 1.2 measures 1612.8 by 907.2, which rounds to this size.
    EXPECT_EQ (editor->getWidth(), 1613);
    EXPECT_EQ (editor->getHeight(), 907);
}

TEST_F (ProcessorFixture, UnderLv2TheHostBypassArrivesThroughTheSameFade)
{
    // JUCE's LV2 wrapper would overwrite a published bypass parameter from the
    // host's enable port every block; under LV2 none is published and the
    // host's bypass comes in through processBlockBypassed.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    auto lv2 = std::make_unique<Proc>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_EQ (lv2->getBypassParameter(), nullptr);
    EXPECT_NE (proc->getBypassParameter(), nullptr);

    lv2->prepareToPlay (48000.0, 512);
    const int n = 4800;
    const auto input = ztest::whiteNoise (n, 0.5f, 5);
    juce::AudioBuffer<float> buffer (2, n);
    buffer.copyFrom (0, 0, input.data(), n);
    buffer.copyFrom (1, 0, input.data(), n);
    juce::MidiBuffer midi;
    // One call carries all 4800 samples, so the 961-sample fade ends within it and the rest must
    // be pure delayed input.
    lv2->processBlockBypassed (buffer, midi);
    for (int i = 961; i < n; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input[(size_t) (i - TestEngine::kLatency)]) << i;
    EXPECT_GT (lv2->engine.processCount, 0); // the engine keeps running while bypassed

    // The editor's own bypass parameter still works under LV2.
    setParam (*lv2, "bypass", 0.0f);
    buffer.copyFrom (0, 0, input.data(), n);
    lv2->processBlock (buffer, midi);
    EXPECT_NE (buffer.getSample (0, n - 1), input[(size_t) (n - 1 - TestEngine::kLatency)]);
}

TEST_F (ProcessorFixture, UnderLv2TheSidechainPortsAreMandatory)
{
    // Off by default everywhere else; under LV2 a bus that is off by default
    // gets optional ports that JUCE's wrapper reads without a check.
    EXPECT_FALSE (proc->getBus (true, 1)->isEnabledByDefault());

    // This wrapper type is a static shared by the whole process. It is saved and put back before
    // the assertion, so it cannot leak into other tests.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
    auto lv2 = std::make_unique<Proc>();
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    EXPECT_TRUE (lv2->getBus (true, 1)->isEnabledByDefault());
}
