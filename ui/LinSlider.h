#pragma once
#include "ui/GestureSlider.h"
#include "ui/ParamHandle.h"
#include <memory>

namespace zui
{
/** A horizontal or vertical linear slider bound to prefix + id. The look and
    feel draws it from the "lin" (track look 0..2) and "bipolar" properties;
    bipolar follows the bipolar percent kind only. Shift switches to
    velocity drag, double-click or Alt-click returns to the table default, a
    drag shows the value with its unit in a pop-up. An id the tree lacks
    leaves the slider unbound. Message thread only. */
class LinSlider : public GestureSlider
{
public:
    LinSlider (juce::AudioProcessorValueTreeState& apvts,
               const juce::String& prefix,
               const ParamTable& defs,
               const juce::String& id,
               int lin,
               bool vertical);
    ~LinSlider() override;

    /** The value formatted for the bound kind, unit included. */
    juce::String getTextFromValue (double value) override;

    ParamHandle handle;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinSlider)
};
} // namespace zui
