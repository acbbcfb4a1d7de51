// One page per product theme with every drawing helper in its states.
#include "tests/gallery/Gallery.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"

namespace
{
// Leaves its colour and font set on g, so whatever is drawn next has to choose its own. The final
// true lets text wider than w end in an ellipsis instead of running into the neighbouring group.
void caption (juce::Graphics& g, const zui::Theme& t, const juce::String& text, float x, float y, float w)
{
    g.setColour (t.textDim);
    g.setFont (zui::Fonts::labelF (13.0f, 0.08f));
    g.drawText (text, juce::Rectangle<float> (x, y, w, 16.0f), juce::Justification::centredLeft, true);
}

// Goes first on the page: the chassis is given the whole w by h area, so everything else has to be
// drawn on top of it. The right-hand positions derive from w; the module, indicator and detail
// positions further down are fixed numbers laid out for the 1260 by 720 page.
void plates (juce::Graphics& g, const zui::Theme& t, const juce::String& name, float w, float h)
{
    zui::drawChassis (g, { 0.0f, 0.0f, w, h }, t);
    for (const auto p : { juce::Point<float> (14.0f, 14.0f), { w - 14.0f, 14.0f }, { 14.0f, h - 14.0f },
                          { w - 14.0f, h - 14.0f } })
        zui::drawScrew (g, p, 6.0f);

    // Centred on the page: with w = 1260 the plate runs from x = 330 to 930.
    const juce::Rectangle<float> plate (w * 0.5f - 300.0f, 0.0f, 600.0f, 64.0f);
    zui::drawTitlePlate (g, plate, t);
    // Trimming 8 units off the bottom centres the name at y = 28, a little above the plate's
    // middle at 32.
    zui::glowText (g, name, plate.withTrimmedBottom (8.0f), zui::Fonts::make (zui::Fonts::title(), 30.0f, 0.1f),
                   t.textColour, juce::Justification::centred, 0.6f);

    // The two groove strips mirror each other, 40 units in from each side: 40 to 200 and, at w =
    // 1260, 1060 to 1220.
    zui::drawGrooves (g, { 40.0f, 24.0f, 160.0f, 24.0f }, t.background.darker (0.4f), 8);
    zui::drawGrooves (g, { w - 200.0f, 24.0f, 160.0f, 24.0f }, t.background.darker (0.4f), 8);
}

// Five modules, 220 wide and 240 apart, fill x = 40 to 1220, which leaves the same 40 unit margin
// on both sides. A sixth would not fit in this row.
void modules (juce::Graphics& g, const zui::Theme& t)
{
    caption (g, t, "drawModule: lit, unlit, no subtitle, large lit, large unlit", 40.0f, 84.0f, 600.0f);
    zui::drawModule (g, { 40.0f, 104.0f, 220.0f, 120.0f }, t, "SATURATION", "Tube drive and tone",
                     t.accentColour, true, false);
    zui::drawModule (g, { 280.0f, 104.0f, 220.0f, 120.0f }, t, "SATURATION", "Tube drive and tone",
                     t.accentColour, false, false);
    zui::drawModule (g, { 520.0f, 104.0f, 220.0f, 120.0f }, t, "A VERY LONG MODULE TITLE INDEED", "",
                     t.accent2, true, false);
    zui::drawModule (g, { 760.0f, 104.0f, 220.0f, 120.0f }, t, "PUMP", "Sidechain ducking",
                     t.accentColour, true, true);
    zui::drawModule (g, { 1000.0f, 104.0f, 220.0f, 120.0f }, t, "PUMP", "Sidechain ducking",
                     t.accentColour, false, true);
}

void screens (juce::Graphics& g, const zui::Theme& t)
{
    caption (g, t, "drawScreen, glowText, strokeArc", 40.0f, 250.0f, 400.0f);
    const juce::Rectangle<float> screen (40.0f, 274.0f, 300.0f, 120.0f);
    zui::drawScreen (g, screen, t, 6.0f);
    g.setColour (t.accentDark);
    // Grid lines fall every 30 units from x = 70 to 310. The strict comparison drops the one at
    // 340, which would sit on the screen's right edge.
    for (float x = screen.getX() + 30.0f; x < screen.getRight(); x += 30.0f)
        g.drawVerticalLine ((int) x, screen.getY() + 4.0f, screen.getBottom() - 4.0f);
    // reduced() returns a temporary, so removeFromTop cuts that copy and screen keeps its size for
    // the next call. The two texts get y 284 to 334 and 344 to 384 and don't overlap.
    zui::glowText (g, "-14.2 LUFS", screen.reduced (10.0f).removeFromTop (50.0f), zui::Fonts::monoF (34.0f),
                   t.accentColour, juce::Justification::centred, 1.0f);
    zui::glowText (g, "no glow", screen.reduced (10.0f).removeFromBottom (40.0f), zui::Fonts::monoF (22.0f),
                   t.textColour, juce::Justification::centred, 0.0f);

    zui::drawScreen (g, { 370.0f, 274.0f, 120.0f, 120.0f }, t, 60.0f);
    // The centre of the 120 unit square screen above: 370 + 60 and 274 + 60. Its corner value of
    // 60 is half the side.
    const juce::Point<float> c (430.0f, 334.0f);
    const float start = -2.4f, end = 2.4f;
    // The full track is drawn before the value arc because both share radius 44 and width 5; the
    // other way round the track would hide the value.
    zui::strokeArc (g, c, 44.0f, start, end, 5.0f, t.buttonHigh);
    zui::strokeArc (g, c, 44.0f, 0.9f, start, 5.0f, t.accentColour); // ends given high to low
    zui::strokeArc (g, c, 30.0f, 0.0f, 1.2f, 2.0f, t.accent2);
    zui::strokeArc (g, c, 30.0f, 1.0f, 1.0f, 2.0f, t.alarm); // nothing
}

void indicators (juce::Graphics& g, const zui::Theme& t)
{
    caption (g, t, "led: on / off, round / square, 10 / 16 / 24 wide", 520.0f, 250.0f, 400.0f);
    float x = 530.0f;
    // x moves on by size + 30 after each shape, so the columns start at 530, 570, 610, 656, 702
    // and 756. The loop leaves x at 810, where the two wide leds follow.
    for (const float size : { 10.0f, 16.0f, 24.0f })
    {
        for (const bool round : { true, false })
        {
            zui::led (g, { x, 290.0f, size, size }, t.accentColour, true, round);
            zui::led (g, { x, 340.0f, size, size }, t.accentColour, false, round);
            x += size + 30.0f;
        }
    }
    zui::led (g, { x, 290.0f, 30.0f, 10.0f }, t.alarm, true, true);
    zui::led (g, { x, 340.0f, 30.0f, 10.0f }, t.alarm, false, false);

    caption (g, t, "drawLamp: on / off in accent, alarm, good; wide and tall rects", 520.0f, 380.0f, 500.0f);
    // Back to the left edge for the lamp row. The three on/off pairs start at 530, 620 and 710,
    // which leaves x at 800 for the wide lamp and 880 for the tall one.
    x = 530.0f;
    for (const auto colour : { t.accentColour, t.alarm, t.good })
    {
        zui::drawLamp (g, { x, 414.0f, 18.0f, 18.0f }, colour, true);
        zui::drawLamp (g, { x + 40.0f, 414.0f, 18.0f, 18.0f }, colour, false);
        x += 90.0f;
    }
    zui::drawLamp (g, { x, 414.0f, 60.0f, 18.0f }, t.accent2, true);
    zui::drawLamp (g, { x + 80.0f, 404.0f, 18.0f, 40.0f }, t.accent2, true);
}

void meters (juce::Graphics& g, const zui::Theme& t, float h)
{
    caption (g, t, "drawMeter: 0, -40, -12, -6, -3, 0, +6 dB; peaks dim, white, clipped", 40.0f, 420.0f, 460.0f);
    // Linear gains, not decibels: 20 * log10 (0.25) is about -12 and 0.708 gives about -3. The
    // leading 0.0 is silence, whose logarithm has no finite value.
    const float levels[] = { 0.0f, 0.01f, 0.25f, 0.5f, 0.708f, 1.0f, 2.0f };
    // Paired with levels by index, so both arrays need as many entries as the loop below has
    // steps.
    const float peaks[] = { 0.0f, 0.05f, 0.4f, 0.7f, 0.9f, 1.0f, 2.0f };
    float x = 50.0f;
    for (int i = 0; i < 7; ++i)
    {
        // With h = 720 the bars are 230 high and end at y = 680, 40 above the page's bottom edge.
        // The seventh starts at x = 206, clear of the horizontal meters at 250.
        zui::drawMeter (g, { x, 450.0f, 10.0f, h - 490.0f }, levels[i], peaks[i], t);
        x += 26.0f;
    }
    zui::drawMeter (g, { 250.0f, 460.0f, 240.0f, 8.0f }, 0.3f, 0.6f, t, -48.0f, 6.0f, false);
    zui::drawMeter (g, { 250.0f, 490.0f, 240.0f, 8.0f }, 1.0f, 1.0f, t, -48.0f, 6.0f, false);
    caption (g, t, "horizontal, -48..+6 dB", 250.0f, 506.0f, 240.0f);
}

void details (juce::Graphics& g, const zui::Theme& t)
{
    caption (g, t, "drawScrew: radius 6, 12, 24", 520.0f, 470.0f, 300.0f);
    zui::drawScrew (g, { 540.0f, 530.0f }, 6.0f);
    zui::drawScrew (g, { 580.0f, 530.0f }, 12.0f);
    zui::drawScrew (g, { 640.0f, 530.0f }, 24.0f);

    caption (g, t, "4x: screw, leds on / off, lamp, meter top at 0 dB", 720.0f, 470.0f, 400.0f);
    // Restores the clip and the transform when the function returns, so the enlargement can't leak
    // into later drawing on the same context.
    juce::Graphics::ScopedSaveState save (g);
    // Set before the transform, while coordinates still mean page units. After it, the same
    // numbers would be scaled and shifted too.
    g.reduceClipRegion (720, 490, 520, 210);
    // Scales first, then moves: the screw at (12, 14) lands at (12 * 4 + 720, 14 * 4 + 490) =
    // (768, 546). The 130 by 52 chassis becomes 520 by 208, just inside the clip.
    g.addTransform (juce::AffineTransform::scale (4.0f).translated (720.0f, 490.0f));
    zui::drawChassis (g, { 0.0f, 0.0f, 130.0f, 52.0f }, t);
    zui::drawScrew (g, { 12.0f, 14.0f }, 6.0f);
    zui::led (g, { 28.0f, 8.0f, 12.0f, 12.0f }, t.accentColour, true, true);
    zui::led (g, { 48.0f, 8.0f, 12.0f, 12.0f }, t.accentColour, true, false);
    zui::led (g, { 28.0f, 30.0f, 12.0f, 12.0f }, t.accentColour, false, true);
    zui::led (g, { 48.0f, 30.0f, 12.0f, 12.0f }, t.accentColour, false, false);
    zui::drawLamp (g, { 72.0f, 10.0f, 14.0f, 14.0f }, t.alarm, true);
    zui::drawLamp (g, { 72.0f, 32.0f, 14.0f, 14.0f }, t.alarm, false);
    // A 288-unit meter (4 units per dB) from +10.5 dB down to -2.5 dB, level and peak at 0 dB.
    zui::drawMeter (g, { 104.0f, -6.0f, 8.0f, 288.0f }, 1.0f, 1.0f, t);
}

juce::Image page (const zui::Theme& t, const juce::String& name)
{
    constexpr int w = 1260, h = 720;
    // The final true clears the pixels, so the page starts out transparent.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    plates (g, t, name, (float) w, (float) h);
    modules (g, t);
    screens (g, t);
    indicators (g, t);
    meters (g, t, (float) h);
    details (g, t);
    // An Image is a reference-counted handle, so returning it doesn't copy the pixels.
    return image;
}

// Constructing this object registers the page during static initialisation. The lambda puts off
// creating the theme and drawing until the gallery asks for the page, when JUCE is running. The
// name becomes the PNG's file name, so it must be unique among all pages.
const gallery::GalleryPage brask ("draw_helpers_brask", [] { return page (zui::Theme::brask(), "Z-BRASK"); });
const gallery::GalleryPage orbel ("draw_helpers_orbel", [] { return page (zui::Theme::orbel(), "Z-ORBEL"); });
const gallery::GalleryPage dunvel ("draw_helpers_dunvel", [] { return page (zui::Theme::dunvel(), "Z-DUNVEL"); });
const gallery::GalleryPage rosta ("draw_helpers_rosta", [] { return page (zui::Theme::rosta(), "Z-ROSTA"); });
} // namespace
