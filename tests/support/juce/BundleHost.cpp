#include "tests/support/juce/BundleHost.h"
#include "tests/support/juce/X11EventDrain.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <atomic>

namespace ztest
{
BundleHost::BundleHost()
{
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::LV2PluginFormat());
}

std::unique_ptr<juce::AudioPluginInstance> BundleHost::load (const BundleRef& ref, double sampleRate,
                                                             int blockSize, juce::String& error)
{
    juce::AudioPluginFormat* format = nullptr;
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (formats.getFormat (i)->getName() == ref.format)
            format = formats.getFormat (i);

    if (format == nullptr)
    {
        error = "no plug-in format " + ref.format;
        return nullptr;
    }

    // LV2 plug-ins are found by URI among the bundles of the searched folders.
    if (ref.format == "LV2" && ref.lv2Folder.isNotEmpty())
        format->searchPathsForPlugins (juce::FileSearchPath (ref.lv2Folder), true, false);

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, ref.location);
    if (found.isEmpty())
    {
        error = "no plug-in at " + ref.location;
        return nullptr;
    }

    auto instance = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);

    // JUCE's LV2 host leaves the ports of a disabled bus unconnected, while
    // JUCE's LV2 wrapper (7.0.5) reads every input port it declares, optional
    // or not, and crashes on a null one. LV2 hosts such as Ardour connect
    // every port, so the bundle is run that way here too.
    if (instance != nullptr && ref.format == "LV2")
        instance->enableAllBuses();

    return instance;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RollingPlayHead::getPosition() const
{
    PositionInfo info;
    const double seconds = (double) samplePosition / sampleRate;
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds (seconds);
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    const double ppq = seconds * bpm / 60.0;
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setBarCount ((juce::int64) std::floor (ppq / 4.0));
    info.setIsPlaying (true);
    return info;
}

int findProgram (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == name)
            return i;
    return -1;
}

bool setSidechainEnabled (juce::AudioPluginInstance& plugin, bool enabled)
{
    if (plugin.getBusCount (true) < 2)
        return false;

    auto layout = plugin.getBusesLayout();
    layout.inputBuses.getReference (1) = enabled ? juce::AudioChannelSet::stereo()
                                                 : juce::AudioChannelSet::disabled();
    return plugin.setBusesLayout (layout);
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                 const juce::AudioBuffer<float>* sidechain, int blockSize,
                                 RollingPlayHead* playHead)
{
    const int n = input.getNumSamples();
    const int inChannels = plugin.getTotalNumInputChannels();
    const int outChannels = plugin.getTotalNumOutputChannels();
    const int channels = juce::jmax (inChannels, outChannels, 2);
    // The first two input channels carry the main signal, the rest the
    // sidechain: our bundles have a stereo main bus, and an LV2 plug-in
    // without port groups (Ardour's ACE ones) has all its inputs in one bus.
    const int mainIn = juce::jmin (2, plugin.getMainBusNumInputChannels());

    juce::AudioBuffer<float> output (2, n);
    output.clear();
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    plugin.setPlayHead (playHead);

    // With a play head, blocks start where its position is a whole multiple of
    // the block size, as a host's cycles do on a timeline that starts at 0.
    int firstBlock = blockSize;
    if (playHead != nullptr)
    {
        const auto phase = (int) (((playHead->samplePosition % blockSize) + blockSize) % blockSize);
        if (phase != 0)
            firstBlock = blockSize - phase;
    }

    for (int start = 0, len = 0; start < n; start += len)
    {
        len = juce::jmin (start == 0 ? firstBlock : blockSize, n - start);
        block.setSize (channels, len, false, false, true);
        block.clear();

        for (int c = 0; c < juce::jmin (mainIn, input.getNumChannels()); ++c)
            block.copyFrom (c, 0, input, c, start, len);

        if (sidechain != nullptr)
            for (int c = mainIn; c < inChannels; ++c)
                block.copyFrom (c, 0, *sidechain, (c - mainIn) % sidechain->getNumChannels(), start, len);

        midi.clear();
        plugin.processBlock (block, midi);

        for (int c = 0; c < juce::jmin (2, outChannels); ++c)
            output.copyFrom (c, start, block, c, 0, len);

        if (playHead != nullptr)
            playHead->samplePosition += len;
    }

    plugin.setPlayHead (nullptr);
    return output;
}

int settledLatency (juce::AudioPluginInstance& plugin, int blockSize)
{
    juce::AudioBuffer<float> silence (2, blockSize * 2);
    silence.clear();
    render (plugin, silence, nullptr, blockSize);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return plugin.getLatencySamples();
}
namespace
{
#if JUCE_LINUX || JUCE_BSD
void releaseEmbeddedClients (juce::Component& c)
{
    if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (&c))
        embed->removeClient();
    for (auto* child : c.getChildren())
        releaseEmbeddedClients (*child);
}
#endif

/** Runs the message loop until everything posted before this call has run. */
void runPostedMessages()
{
    auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { reached->store (true); });
    const auto end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    while (! reached->load() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
} // namespace

void closeHostedEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;
#if JUCE_LINUX || JUCE_BSD
    releaseEmbeddedClients (*editor);
    // An event from the embedding's start still queued (the reparenting of
    // its client into it) makes it take the client again when it is read:
    // read everything the server has sent so far, then let go once more.
    handOutPendingXEvents();
    releaseEmbeddedClients (*editor);
#endif
    runPostedMessages();
    editor.reset();
}

} // namespace ztest
