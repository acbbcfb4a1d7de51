/*
 * Paints the tinted logo at an opacity that follows the mouse, and turns an undragged press into
 * onClick.
 */
#include "ui/LogoButton.h"

namespace zui
{
LogoButton::LogoButton (LogoCache& c)
    : cache (c)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LogoButton::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void LogoButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void LogoButton::mouseUp (const juce::MouseEvent& e)
{
    if (onClick && ! e.mouseWasDraggedSinceMouseDown())
        onClick();
}

void LogoButton::paint (juce::Graphics& g)
{
    // Null when the SVG did not parse; the button then paints nothing but still takes clicks.
    if (auto* logo = cache.tinted (colour))
        cache.drawFitted (g, *logo, getLocalBounds().toFloat(), opacity());
}
} // namespace zui
