#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

/** A float parameter that keeps the plain value it was last given exactly.

    Normalised positions are 32-bit floats, and on every range several plain
    values share one position (log, skewed and plain linear ones alike), so a
    value set through its position came back a few units in the last place
    off: a program's 120 ms read 119.99998 in the tree, the saved state and
    what a plain-valued host (LV2) is told. This parameter's range snaps to
    the kept value (or else the default) every plain value that has its
    position or that its position maps to (where two positions map to one
    value, they need not be the same); values elsewhere behave as before. */
class ExactFloatParameter : public juce::AudioParameterFloat
{
public:
    ExactFloatParameter (const juce::ParameterID& id, const juce::String& name,
                         juce::NormalisableRange<float> range, float defaultValue,
                         const juce::AudioParameterFloatAttributes& attributes);

    /** Keeps plain (limited to the range) and moves the parameter to its
        position, telling the host and listeners. Not on the audio thread. */
    void setPlainNotifyingHost (float plain);

    /** The default in plain units, exactly as given. */
    float defaultPlain() const noexcept { return plainDefault; }

private:
    juce::NormalisableRange<float> exactRange();

    const juce::NormalisableRange<float> base;
    const float plainDefault;
    const float defaultPosition;
    const float defaultImage;
    std::atomic<float> kept, keptPosition, keptImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExactFloatParameter)
};
