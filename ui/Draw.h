#pragma once
#include "ui/Theme.h"
#include <juce_graphics/juce_graphics.h>

namespace zui
{
// Stateless painters of the hardware look. Each draws into g in the caller's
// coordinates (design units in the panels and displays).

/** Open arc from min(from, to) to max(from, to), radians clockwise from twelve
    o'clock, round caps; nothing when the two are within 0.001. */
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                float from, float to, float width, juce::Colour colour);

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius);
void drawGrooves (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, int count);
void drawChassis (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme);
void drawTitlePlate (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme);
void drawModule (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme,
                 const juce::String& title, const juce::String& subtitle,
                 juce::Colour colour, bool lit, bool largeTitle);
void glowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
               const juce::Font& font, juce::Colour colour, juce::Justification just, float glow);
void drawScreen (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme, float cornerSize);
void led (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on, bool round);
void drawLamp (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on);
/** Vertical segmented meter; level and peak are linear amplitudes. */
void drawMeter (juce::Graphics& g, juce::Rectangle<float> r, float level, float peak,
                const Theme& theme, float minDb = -60.0f, float maxDb = 12.0f, bool vertical = true);

/** colour with its alpha byte replaced by round(a * 255), clamped. */
inline juce::Colour withAlpha (juce::Colour c, float a)
{
    return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (a * 255.0f)));
}
} // namespace zui
