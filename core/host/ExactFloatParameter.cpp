/*
 * Lets a float parameter return the exact plain value it was given, although that value travels to
 * the framework as a 0..1 position. setPlainNotifyingHost records the value, its position and the
 * value that position maps back to; the snap function built in exactRange compares incoming values
 * with these three atomics and with the same three figures of the default. The record must
 * therefore be written before the parameter moves.
 */
#include "core/host/ExactFloatParameter.h"

ExactFloatParameter::ExactFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                          juce::NormalisableRange<float> r, float defaultValue,
                                          const juce::AudioParameterFloatAttributes& attributes)
    : juce::AudioParameterFloat (id, name, r, defaultValue, attributes),
      base (r),
      plainDefault (r.snapToLegalValue (defaultValue)),
      defaultPosition (r.convertTo0to1 (plainDefault)),
      defaultImage (r.convertFrom0to1 (defaultPosition)),
      kept (plainDefault),
      keptPosition (defaultPosition),
      keptImage (defaultImage)
{
    // Before anything reads the range: the framework's tree and wrappers see
    // only this one.
    range = exactRange();
}

juce::NormalisableRange<float> ExactFloatParameter::exactRange()
{
    const auto b = base;
    return juce::NormalisableRange<float> (
        b.start, b.end,
        [b] (float, float, float p) { return b.convertFrom0to1 (p); },
        [b] (float, float, float v) { return b.convertTo0to1 (v); },
        [this, b] (float, float, float v)
        {
            // Exact values pass first. After that the kept value is tried before the default, by
            // image and then by position, so it wins where both match.
            v = b.snapToLegalValue (v);
            const float k = kept.load (std::memory_order_relaxed);
            if (v == k || v == plainDefault)
                return v;
            if (v == keptImage.load (std::memory_order_relaxed))
                return k;
            if (v == defaultImage)
                return plainDefault;
            const float position = b.convertTo0to1 (v);
            if (position == keptPosition.load (std::memory_order_relaxed))
                return k;
            return position == defaultPosition ? plainDefault : v;
        });
}

void ExactFloatParameter::setPlainNotifyingHost (float plain)
{
    const float v = base.snapToLegalValue (plain);
    const float position = base.convertTo0to1 (v);
    kept.store (v, std::memory_order_relaxed);
    keptPosition.store (position, std::memory_order_relaxed);
    keptImage.store (base.convertFrom0to1 (position), std::memory_order_relaxed);
    // This call converts the position back through the snapping range, which finds the exact value
    // only because the stores above have already happened.
    setValueNotifyingHost (position);
}
