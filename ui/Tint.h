#pragma once
#include <juce_graphics/juce_graphics.h>

namespace zui
{
/** Each colour channel v moved towards white: trunc(255 - (255 - v) * keep),
    alpha kept. keep 1 leaves the colour, 0 gives white. */
inline juce::Colour towardsWhite (juce::Colour c, float keep)
{
    auto ch = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}

/** Each colour channel v scaled: trunc(v * factor), alpha kept (factor 0..1). */
inline juce::Colour scaledChannels (juce::Colour c, float factor)
{
    auto ch = [factor] (juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace zui
