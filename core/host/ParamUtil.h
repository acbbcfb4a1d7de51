#pragma once
#include "core/params/FactoryPreset.h"
#include "core/params/ParamCache.h"
#include "core/params/ParamDef.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** Connects the static parameter tables with the framework's parameter tree. */
namespace ParamUtil
{
/** Appends one host parameter per row, in row order, with ids idPrefix + id
    (version hint 1) and names namePrefix + name. Class, range, default and text
    functions follow the row's kind; continuous kinds are ExactFloatParameters. */
void addParams (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                const ParamTable& defs,
                const juce::String& idPrefix,
                const juce::String& namePrefix);

/** min * (max / min)^p over 0 < min < max; snapping clamps into the range. */
juce::NormalisableRange<float> logRange (float min, float max);

/** Linear min..max range skewed so that 4 sits at mid travel (needs min < 4 < max). */
juce::NormalisableRange<float> ratioRange (float min, float max);

/** Rebuilds cache: entry i points at the raw value of prefix + defs[i].id, or
    is empty when the tree has no such parameter. Set-up only. */
void bindCache (ParamCache& cache,
                juce::AudioProcessorValueTreeState& tree,
                const ParamTable& defs,
                const juce::String& prefix);

/** Every parameter of the table except "bypass" back to its default, then the
    preset's values (snapped into range; a non-finite value counts as
    unreadable and leaves the default). Notifies listeners, no gestures. Runs
    on the loading thread, never on the audio thread. */
void applyPreset (juce::AudioProcessorValueTreeState& tree,
                  const ParamTable& defs,
                  const juce::String& prefix,
                  const FactoryPreset& preset);

/** The value in real units that a typed text stands for; never fails and
    never returns NaN. Choice kinds may return an unclamped whole number. */
float parse (PKind kind, const juce::String& text, float min, float max);

/** Sets a parameter to a normalised value and tells the host and listeners. */
void setAndNotify (juce::RangedAudioParameter& param, float normalised);

/** Sets a parameter to a value in real units (snapped into range) and tells
    the host and listeners; a float parameter made by addParams keeps the
    value exactly. Not on the audio thread. */
void setPlainAndNotify (juce::RangedAudioParameter& param, float plain);

/** For right after the tree's state was replaced by restored: every parameter
    is set once more to the value restored holds for it (snapped; the tree's
    value where it has no finite number or no row), and the host and
    listeners are told, also where nothing changed. The tree itself skips a
    parameter whose snapped value is unchanged, a switch keeps the raw value
    a host gave it, and every value went through the parameter's normalised
    position, so a host that had left a switch at 0.6 or a choice between two
    items would go on reading that, and 120 ms would read 119.99998. Never on
    the audio thread. */
void resyncAfterRestore (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement& restored);

/** Tells the host every parameter's current value, changed or not: an LV2 host
    learns values only from changes and would otherwise show the TTL defaults
    instead of the start program. Never on the audio thread. */
void announceValues (juce::AudioProcessor& processor);
} // namespace ParamUtil
