#pragma once
#include "core/params/ParamDef.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace zui
{
/** A widget's view of one host parameter: the parameter registered under
    prefix + id, and the kind, range and default of the table row with the
    bare id. Without a matching row the handle reads as a percent over 0..1
    with default 0; without the parameter it is unbound (`param` null) and
    reads 0. A plain value; message thread only. */
struct ParamHandle
{
    ParamHandle() = default;

    /** Looks up prefix + id in the tree and the first row of defs whose id
        equals id exactly. */
    ParamHandle (juce::AudioProcessorValueTreeState& apvts,
                 const juce::String& prefix,
                 const ParamTable& defs,
                 const juce::String& id);

    juce::RangedAudioParameter* param = nullptr;
    PKind kind = PKind::percent;
    float min = 0.0f;
    float max = 1.0f;
    float def = 0.0f;

    bool isBound() const noexcept { return param != nullptr; }

    /** The current value in real units (0 when unbound). */
    float value() const;

    /** The current value as an item index, rounded and limited to the row's
        range and to 0 and up; a value that is not finite reads as the default. */
    int index() const;

    /** The current value formatted for its kind, unit included. Allocates. */
    juce::String text() const;

    /** Sets the parameter to a real value limited to [min, max] as one change
        gesture, notifying the host. Does nothing when unbound or when the
        value is not finite. */
    void setValue (float realValue) const;

    /** A drag's pieces: open a change gesture, set real values limited to
        [min, max] inside it (not finite: nothing), close it. Nothing happens
        when unbound. */
    void beginGesture() const;
    void setInGesture (float realValue) const;
    void endGesture() const;

    /** Real value limited to [min, max]; a value that is not finite gives def. */
    float limit (float realValue) const noexcept;
};
} // namespace zui
