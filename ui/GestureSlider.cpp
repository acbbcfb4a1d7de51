/*
 * Sets the double-click return value within the change gesture already open, or leaves the event
 * to the framework when none is.
 */
#include "ui/GestureSlider.h"

namespace zui
{
void GestureSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! dragOpen)
    {
        juce::Slider::mouseDoubleClick (e);
        return;
    }
    const double v = getDoubleClickReturnValue();
    if (isEnabled() && isDoubleClickReturnEnabled() && getMinimum() <= v && v <= getMaximum())
        setValue (v, juce::sendNotificationSync);
}
} // namespace zui
