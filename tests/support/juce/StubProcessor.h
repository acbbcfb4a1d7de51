#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <utility>

namespace ztest
{
/** A processor base (juce::AudioProcessor or one of ours) with the framework's
    pure operations filled with nothing, for tests that need a parameter tree
    and no audio. */
template <typename Base>
class StubProcessor : public Base
{
public:
    template <typename... Args>
    explicit StubProcessor (Args&&... args) : Base (std::forward<Args> (args)...) {}

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace ztest
