#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace zui
{
/** A framework slider whose double-click return value is set inside the
    change gesture that the second press of the double-click already opened.
    The framework slider opens a second gesture there, which nests begin,
    begin, end, end at the host. Message thread only. */
class GestureSlider : public juce::Slider
{
public:
    GestureSlider() = default;
    ~GestureSlider() override = default;

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void startedDragging() override { dragOpen = true; }
    void stoppedDragging() override { dragOpen = false; }

private:
    bool dragOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureSlider)
};
} // namespace zui
