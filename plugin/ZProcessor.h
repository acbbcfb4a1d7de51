/*
 * Wraps one engine as a complete JUCE processor. The engine's static tables shape the parameters,
 * buses and programs at construction; prepareToPlay then sizes the buffers and the bypass delay
 * before audio may flow. Each host block goes through processAudio, which cuts it into chunks, and
 * processChunk, which keeps a dry copy, runs the engine in place and blends the two. The parameter
 * tree is the shared centre: the engine reads it through its bound cache, while presets, the
 * editor and saved state change it.
 */
#pragma once
#include "core/dsp/SoftBypass.h"
#include "core/host/HostTransport.h"
#include "core/host/ParamUtil.h"
#include "ui/ZEditor.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include <algorithm>
#include <cstring>

/** The plug-in as the host sees it, over one engine: buses, the parameter tree
    built from the engine's table, the preset manager, the latency-aligned soft
    bypass, programs, state and the editor. Each single-effect deliverable
    instantiates it once; ProductTraits<Engine> supplies the product id and the
    editor panel. */
template <typename Engine>
class ZProcessor : public ZProcessorBase
{
public:
    using Traits = ProductTraits<Engine>;

    // The preset manager does not apply engine presets itself: its last argument is a callback
    // into loadEngineFactory, which writes the values into the tree.
    ZProcessor()
        : ZProcessorBase (makeBuses()),
          apvts (*this, nullptr, "STATE", makeLayout()),
          presetManager (apvts,
                         { PresetSection { &Engine::paramDefs(), {} } },
                         Traits::productId,
                         PresetManager::factoryItems (Engine::presets()),
                         [this] (int index) { loadEngineFactory (index); })
    {
        // Binding comes before the first preset load, so the engine's cache is already attached
        // when the values change.
        ParamUtil::bindCache (engine.cache, apvts, Engine::paramDefs(), {});
        bypassParam = apvts.getParameter ("bypass");
        const int n = (int) Engine::presets().size();
        // Starts on the second factory preset if there is one: 12 presets give min(12, 2) - 1 = 1,
        // a single preset gives 0, an empty list gives -1.
        presetManager.loadFactory (std::min (n, 2) - 1);
    }

    // The lock is taken in the destructor body because the members, tree and preset manager
    // included, are destroyed right after it.
    ~ZProcessor() override { lockMessageThreadForTeardown(); }

    //==============================================================================
    const juce::String getName() const override { return Traits::productId; }

    void prepareToPlay (double newSampleRate, int maxBlock) override
    {
        prepareLoadAndRate (newSampleRate, maxBlock);
        // JUCE's LV2 wrapper prepares right after it starts listening.
        if (wrapperType == wrapperType_LV2)
            ParamUtil::announceValues (*this);
        // The engine is prepared before its latency is read. The same figure goes to the host and
        // to the bypass fade, so the dry signal lines up with what the host compensates.
        engine.prepare (newSampleRate, maxBlock);
        const int latencySamples = engine.latency();
        setLatencySamples (latencySamples);
        bypassFade.prepare (latencySamples);
        transport.reset();
        // Sized once here: a longer host block is processed in chunks of this
        // length, so the audio thread never allocates.
        const int capacity = std::max (maxBlock, kMinScratch);
        // Old contents are not kept. A non-zero length here also tells processAudio that the
        // processor has been prepared.
        dryIn.setSize (2, capacity, false, false, false);
        monoScratch.setSize (1, capacity, false, false, false);
    }

    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        processAudio (buffer, false);
    }

    /** Only a host that owns the bypass (our LV2 build, which publishes no
        bypass parameter) calls this: its bypass goes through the same fade. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        processAudio (buffer, true);
    }

    // Main input and output must match, both mono or both stereo, because the engine works in
    // place on the same channels. Stereo in with mono out is refused. The sidechain is judged on
    // its own and may be off, mono or stereo, whatever the main width.
    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        const auto out = layout.getMainOutputChannelSet();
        if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
            return false;
        if (layout.getMainInputChannelSet() != out)
            return false;
        if constexpr (Engine::hasSidechain)
        {
            if (layout.inputBuses.size() > 1)
            {
                const auto sc = layout.getChannelSet (true, 1);
                if (! sc.isDisabled() && sc != juce::AudioChannelSet::mono() && sc != juce::AudioChannelSet::stereo())
                    return false;
            }
        }
        return true;
    }

    double getTailLengthSeconds() const override { return 0.5; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    /** JUCE's LV2 wrapper overwrites the returned parameter from the host's
        enable port before every block, which would undo the editor's bypass
        and its automation; under LV2 the host's bypass arrives through
        processBlockBypassed instead. */
    juce::AudioProcessorParameter* getBypassParameter() const override
    {
        return wrapperType == wrapperType_LV2 ? nullptr : bypassParam;
    }

    //==============================================================================
    bool hasEditor() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override
    {
        // The caller owns the returned editor, and the editor takes over the panel.
        return new ZEditor (*this, Traits::createPanel (apvts, engine, presetManager, *this));
    }

    //==============================================================================
    int getNumPrograms() override { return (int) Engine::presets().size(); }

    // A negative index from the manager is reported as program 0, as hosts expect a valid program
    // number.
    int getCurrentProgram() override { return std::max (0, presetManager.currentFactoryIndex()); }

    void setCurrentProgram (int index) override { presetManager.loadFactory (index); }

    const juce::String getProgramName (int index) override
    {
        const auto& presets = Engine::presets();
        if (index < 0 || index >= (int) presets.size())
            return {};
        return juce::String::fromUTF8 (presets[(size_t) index].name);
    }

    void changeProgramName (int, const juce::String&) override {}

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& block) override
    {
        // The extras are written to a copy, so saving leaves the live tree as it is.
        auto state = apvts.copyState();
        presetManager.writeState (state);
        writeUiScale (state);
        block.reset();
        if (auto xml = state.createXml())
            copyXmlToBinary (*xml, block);
    }

    void setStateInformation (const void* data, int size) override
    {
        // Data that does not parse, or whose root tag is not the tree's type, is ignored and the
        // current state stays.
        auto xml = stateFromBinary (data, size);
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
            return;
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
        ParamUtil::resyncAfterRestore (apvts, *xml);
        // Read after the parameters are replaced, since those changes would otherwise disturb the
        // preset status just restored.
        presetManager.readState (apvts.state);
        readUiScale (apvts.state);
    }

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    Engine engine;
    // Keep this declared after apvts: members are built in declaration order and destroyed in
    // reverse, and the constructor passes the tree to this one.
    PresetManager presetManager;
    // Null if the engine's table has no "bypass" id, so users of it check first.
    juce::RangedAudioParameter* bypassParam = nullptr;
    SoftBypass bypassFade;
    // Holds the input of the current chunk for the bypass fade; its length is also the chunk size.
    juce::AudioBuffer<float> dryIn;
    // Stands in for the right channel when the main bus is mono.
    juce::AudioBuffer<float> monoScratch;
    HostTransport transport { wrapperType == wrapperType_LV2 };

private:
    // Lower limit for the scratch length, so a small announced block size does not lead to many
    // tiny chunks.
    static constexpr int kMinScratch = 4096;

    // Static because it runs as an argument to the base constructor, before any member of this
    // object exists.
    static BusesProperties makeBuses()
    {
        auto buses = BusesProperties()
                         .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                         .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
        if constexpr (Engine::hasSidechain)
            buses = buses.withInput ("Sidechain", juce::AudioChannelSet::stereo(), sidechainEnabledByDefault());
        return buses;
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The table and prefix have to agree with those given to bindCache, applyPreset and the
        // preset manager, or the ids would not be found.
        ParamUtil::addParams (layout, Engine::paramDefs(), {}, {});
        return layout;
    }

    void loadEngineFactory (int index)
    {
        ParamUtil::applyPreset (apvts, Engine::paramDefs(), {}, Engine::presets()[(size_t) index]);
    }

    void processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed)
    {
        const int n = buffer.getNumSamples();
        if (n <= 0 || dryIn.getNumSamples() == 0)
            return; // empty block (before the load timer, which cannot time it) or never prepared

        juce::AudioProcessLoadMeasurer::ScopedTimer timer (loadMeasurer, n);
        juce::ScopedNoDenormals noDenormals;

        const int mainChannels = getMainBusNumInputChannels();
        // Output channels with no matching input may hold leftover data. With stereo in, stereo
        // sidechain and stereo out there are 4 inputs and 2 outputs, so nothing is cleared.
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            buffer.clear (ch, 0, n);

        const double rate = sampleRate.load();
        const auto blockTransport = transport.read (getPlayHead(), n, rate);
        blockTransport.writeTo (engine);

        const float* scLeft = nullptr;
        const float* scRight = nullptr;
        if constexpr (Engine::hasSidechain)
            findSidechain (buffer, scLeft, scRight);
        // An engine without a sidechain gets false here, as its pointers stay null.
        engine.sidechainConnected.store (scLeft != nullptr);

        if (mainChannels > 0)
        {
            float* left = buffer.getWritePointer (0);
            float* right = mainChannels > 1 ? buffer.getWritePointer (1) : nullptr;
            // getValue is normalised to 0..1, so 0.5 is the line between off and on.
            const bool bypassed = hostBypassed || (bypassParam != nullptr && bypassParam->getValue() > 0.5f);
            const int chunk = std::max (1, dryIn.getNumSamples());

            // With a scratch length of 4096, a host block of 10000 samples runs as 4096, 4096 and
            // 1808.
            for (int start = 0; start < n; start += chunk)
            {
                const int len = std::min (chunk, n - start);
                // Every chunk is a block to the engine, so it gets the host
                // position of its own first sample, not that of the host block.
                blockTransport.advancedBy (start, rate).writeTo (engine);
                // Null pointers are passed on unshifted: adding start to one would make a missing
                // channel look present.
                processChunk (left + start, right != nullptr ? right + start : nullptr,
                              scLeft != nullptr ? scLeft + start : nullptr,
                              scRight != nullptr ? scRight + start : nullptr,
                              len, bypassed);
            }
        }

        publishCpuLoad();
    }

    void processChunk (float* left, float* right, const float* scLeft, const float* scRight, int n, bool bypassed)
    {
        float* dryL = dryIn.getWritePointer (0);
        float* dryR = dryIn.getWritePointer (1);
        // The copy has to precede engine.process, which overwrites left and right. A mono input
        // fills both dry channels.
        std::memcpy (dryL, left, sizeof (float) * (size_t) n);
        std::memcpy (dryR, right != nullptr ? right : left, sizeof (float) * (size_t) n);

        const bool mono = right == nullptr;
        if (mono)
        {
            // The engine is given two channels even in mono. The scratch is long enough because n
            // never exceeds the chunk length.
            right = monoScratch.getWritePointer (0);
            std::memcpy (right, left, sizeof (float) * (size_t) n);
        }

        engine.process (left, right, scLeft, scRight, n);
        // Called for bypassed and active chunks alike, so the fade sees an unbroken dry signal and
        // can move smoothly when the flag changes.
        bypassFade.process (dryL, dryR, left, right, n, bypassed, (float) sampleRate.load());

        // Averaging folds the pair back without a level jump: two equal samples of 0.4 give 0.4,
        // while 0.4 and 0.2 give 0.3.
        if (mono)
            for (int i = 0; i < n; ++i)
                left[i] = (left[i] + right[i]) * 0.5f;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZProcessor)
};
