#pragma once
#include "ui/Theme.h"
#include <juce_graphics/juce_graphics.h>

namespace zui
{
// Stateless painters of the hardware look. Each draws into g in the caller's
// coordinates (design units in the panels and displays) and returns; none
// keeps anything between calls. Message thread (paint routines) only.

/** Black or white at an alpha byte (0..255). */
inline juce::Colour black (int alpha) { return juce::Colours::black.withAlpha ((juce::uint8) alpha); }
inline juce::Colour white (int alpha) { return juce::Colours::white.withAlpha ((juce::uint8) alpha); }

/** The 1344 x 756 face a product panel starts from: the chassis, a darker
    header band headerHeight units high with a faint line under it, and a
    screw in each corner. */
void drawPanelFace (juce::Graphics& g, const Theme& theme, float headerHeight);

/** Open arc from min(from, to) to max(from, to), radians clockwise from twelve
    o'clock, round caps; nothing when the two are within 0.001. */
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                float from, float to, float width, juce::Colour colour);

/** Cross-head screw of the given radius (the face plates use 6): shaded
    head, dark rim and a slot turned slightly off the axes. */
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius);

/** count slanted grooves across r, each w / (2 count) wide with equal gaps;
    nothing when count < 1. */
void drawGrooves (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, int count);

/** Brushed metal: plateLight to background from top to bottom, a faint line
    on every second row from the top edge (the same pattern on every call) and
    a vignette towards the corners. */
void drawChassis (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme);

/** Bevelled trapezoid (lower edge inset by 0.55 h on each side) with a drop
    shadow and an accent line above its lower edge; no text. */
void drawTitlePlate (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme);

/** Framed module with a 40-unit header band and a frame in colour (faint
    unless lit). largeTitle: the title centred in the title typeface, glowing
    when lit, with the subtitle centred below; otherwise a bold title and, when
    not empty, the subtitle, both left-aligned and curtailed with an ellipsis. */
void drawModule (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme,
                 const juce::String& title, const juce::String& subtitle,
                 juce::Colour colour, bool lit, bool largeTitle);

/** One line of text justified in r without ellipsis; glow > 0 adds a halo of
    the colour at alpha 0.07 glow, shifted by up to 0.105 of the font height.
    Symbols that the fonts lack are drawn as shapes. */
void glowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
               const juce::Font& font, juce::Colour colour, juce::Justification just, float glow);

/** Recessed glass: dark bezel 3 units around r, theme.screen inside with a
    sheen on the upper part, inner shade and an accent rim. */
void drawScreen (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme, float cornerSize);

/** LED body filling r (corners of half the width when round, else 0.18 of
    it); when on, a glow reaching 0.45 of the width beyond every side. */
void led (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on, bool round);

/** Round lamp in the square of the smaller side centred in r; when on, a glow
    reaching 0.6 of that side beyond it. */
void drawLamp (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on);

/** Segmented meter from minDb to maxDb (bottom to top, or left to right when
    not vertical): segments 3 units long with 1.2 gaps, lit up to the level,
    in accentColour up to -9 dB, accent2 up to -0.5 dB and alarm above; a
    peak marker when peak > 0.0001, in alarm from 0.999. level and peak are
    linear amplitudes. */
void drawMeter (juce::Graphics& g, juce::Rectangle<float> r, float level, float peak,
                const Theme& theme, float minDb = -60.0f, float maxDb = 12.0f, bool vertical = true);

/** colour with its alpha byte replaced by round(a * 255), clamped. */
inline juce::Colour withAlpha (juce::Colour c, float a)
{
    return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (a * 255.0f)));
}
} // namespace zui
