/*
 * Sets up a linear slider's look through properties, binds it to a parameter when the handle found
 * one, and formats its values by kind.
 */
#include "ui/LinSlider.h"
#include "core/params/ParamText.h"

namespace zui
{
LinSlider::LinSlider (juce::AudioProcessorValueTreeState& apvts,
                      const juce::String& prefix,
                      const ParamTable& defs,
                      const juce::String& id,
                      int lin,
                      bool vertical)
    : handle (apvts, prefix, defs, id)
{
    setSliderStyle (vertical ? LinearVertical : LinearHorizontal);
    setTextBoxStyle (NoTextBox, false, 0, 0);
    getProperties().set ("lin", lin);
    getProperties().set ("bipolar", handle.kind == PKind::bipolarPercent);
    setVelocityModeParameters (0.45, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    setPopupDisplayEnabled (true, false, nullptr, 2000);
    if (handle.isBound())
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, prefix + id, *this);
    // Comes after the attachment, whose constructor sets a double-click value of its own; set
    // earlier, the table default would be overwritten on a bound slider.
    setDoubleClickReturnValue (true, handle.def, juce::ModifierKeys::altModifier);
}

LinSlider::~LinSlider()
{
    // Unhooks the parameter before any member goes.
    attachment.reset();
}

juce::String LinSlider::getTextFromValue (double value)
{
    return juce::String::fromUTF8 (ptypes::format (handle.kind, (float) value).c_str());
}
} // namespace zui
