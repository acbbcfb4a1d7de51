#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

/** Loading and running built plug-in bundles through JUCE's own plug-in
    hosting, shared by the bundle tests and the reference renderer of the
    Ardour host test. Everything here runs on the message thread. */
namespace ztest
{
/** Where a plug-in is found. */
struct BundleRef
{
    /** "VST3" or "LV2". */
    juce::String format;

    /** VST3: full path of the .vst3 bundle. LV2: the plug-in's URI. */
    juce::String location;

    /** LV2 only: the folder that holds the .lv2 bundle; it is searched
        before the system folders so that a build's bundle is the one found. */
    juce::String lv2Folder;
};

/** Owns the format manager (VST3 and LV2) and creates instances from it. */
class BundleHost
{
public:
    BundleHost();

    /** A new instance of the plug-in prepared for nothing yet, or nullptr with
        the reason in error. LV2 instances come with every bus enabled (see
        the .cpp for why). */
    std::unique_ptr<juce::AudioPluginInstance> load (const BundleRef& ref, double sampleRate,
                                                     int blockSize, juce::String& error);

private:
    juce::AudioPluginFormatManager formats;
};

/** A play head that rolls from sample 0 at a fixed tempo in 4/4; render()
    moves it on by each block. */
class RollingPlayHead : public juce::AudioPlayHead
{
public:
    RollingPlayHead (double bpmIn, double sampleRateIn) : bpm (bpmIn), sampleRate (sampleRateIn) {}

    juce::Optional<PositionInfo> getPosition() const override;

    double bpm;
    double sampleRate;
    juce::int64 samplePosition = 0;
};

/** Index of the program named exactly name, or -1. */
int findProgram (juce::AudioPluginInstance& plugin, const juce::String& name);

/** Enables the plug-in's second input bus (the sidechain) with a stereo
    layout, or disables it. False when the plug-in has no such bus or refuses. */
bool setSidechainEnabled (juce::AudioPluginInstance& plugin, bool enabled);

/** Runs input (and, when given, sidechain) through a prepared plug-in in
    blocks of blockSize samples and returns the first two output channels,
    as long as the input. The input's two channels go to the first two input
    channels, the sidechain's (cycled) to all further ones; without a
    sidechain those get silence. The play head, when given, is moved on by
    every block, and the blocks are cut where its position is a multiple of
    blockSize (the first one may be shorter). */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                 const juce::AudioBuffer<float>* sidechain, int blockSize,
                                 RollingPlayHead* playHead = nullptr);

/** Deletes a hosted plug-in's editor in a way JUCE 7.0.5's hosting survives.
    On Linux the LV2 host embeds the plug-in's window through an
    XEmbedComponent that, on every ConfigureNotify of its client, posts a
    callback holding a raw pointer to itself; an editor deleted while one is
    queued (closed right after opening, or right after a resize) left it to
    run on freed memory. So every embedding in the editor first lets go of
    its client (no further callbacks can be posted), every X event sent so
    far is read and the embeddings let go again (the event of the client's
    reparenting, read late, made an embedding take it back), the message
    queue is run up to a marker posted after them (the queue is first in,
    first out), and only then is the editor deleted. Harmless for editors of
    this program's own processors. Message thread. */
void closeHostedEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor);

/** Processes a few silent blocks and lets the message loop run, so that a
    latency the plug-in announces after prepareToPlay has reached the host
    side, then returns getLatencySamples(). */
int settledLatency (juce::AudioPluginInstance& plugin, int blockSize);
} // namespace ztest
