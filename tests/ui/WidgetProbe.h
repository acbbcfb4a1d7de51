#pragma once
#include "tests/ui/WidgetRig.h"
#include <cmath>

// Press and release halves of a click, and colour measures for pixel probes.
namespace widgetprobe
{
inline void press (juce::Component& c, juce::Point<float> p = {})
{
    c.mouseDown (widgettest::mouseEvent (c, p, juce::ModifierKeys::leftButtonModifier, p));
}

inline void release (juce::Component& c, juce::Point<float> p = {})
{
    c.mouseUp (widgettest::mouseEvent (c, p, {}, p));
}

/** Euclidean distance of two colours' red, green and blue bytes. */
inline float distance (juce::Colour a, juce::Colour b)
{
    const float dr = (float) a.getRed() - (float) b.getRed();
    const float dg = (float) a.getGreen() - (float) b.getGreen();
    const float db = (float) a.getBlue() - (float) b.getBlue();
    return std::sqrt (dr * dr + dg * dg + db * db);
}

/** The largest of red, green and blue. */
inline int brightness (juce::Colour c)
{
    return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
}
} // namespace widgetprobe
