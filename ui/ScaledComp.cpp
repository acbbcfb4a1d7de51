/*
 * Scales drawing from design units to pixels by width alone, and forwards DrawComp's painting,
 * ticks and clicks to its function objects, skipping empty ones.
 */
#include "ui/ScaledComp.h"

namespace zui
{
float ScaledComp::scaleFactor() const noexcept
{
    return designWidth > 0.0f ? (float) getWidth() / designWidth : 1.0f;
}

void ScaledComp::paint (juce::Graphics& g)
{
    const float s = scaleFactor();
    // With 200 pixels over 100 design units, everything paintScaled draws comes out doubled in
    // both directions.
    g.addTransform (juce::AffineTransform::scale (s, s));
    paintScaled (g);
}

DrawComp::DrawComp (bool clickable)
{
    if (clickable)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else
        setInterceptsMouseClicks (false, false);
}

void DrawComp::paintScaled (juce::Graphics& g)
{
    if (paintFn)
        paintFn (g, { 0.0f, 0.0f, designWidth, designHeight });
}

void DrawComp::tick()
{
    if (tickFn)
        tickFn();
}

void DrawComp::mouseUp (const juce::MouseEvent& e)
{
    if (onClick && ! e.mouseWasDraggedSinceMouseDown())
        onClick();
}
} // namespace zui
