/*
 * Paints the panel's hardware look: plates, screws, modules, screens, lamps and meters. Each
 * function builds its picture from back to front, usually shadow, body, light and then text, so
 * the order of the fills matters. Nothing is kept between calls, but the graphics context is left
 * with the last colour or gradient set, so callers must set their own before drawing on. Geometry
 * comes from the caller, except in drawPanelFace(), which works in a fixed space of 1344 by 756
 * units.
 */
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"
#include <cmath>
#include <cstdint>

namespace zui
{
namespace
{
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
{
    return juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false);
}

// The distance from centre to edge sets the radius; the direction of edge does not matter.
juce::ColourGradient radial (juce::Colour inner, juce::Point<float> centre, juce::Colour outer,
                             juce::Point<float> edge)
{
    return juce::ColourGradient (inner, centre, outer, edge, true);
}

void textLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
               const juce::Font& font, juce::Colour colour, juce::Justification just, bool ellipsis)
{
    g.setColour (colour);
    drawTextWithSymbols (g, text, r, font, just, ellipsis);
}
} // namespace

// Angles are in radians, clockwise from twelve o'clock, and may come in either order. A sweep
// under 0.001 draws nothing, as the rounded caps would otherwise leave a dot at the zero position.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                float width, juce::Colour colour)
{
    if (std::abs (to - from) < 0.001f)
        return;
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::jmin (from, to),
                       juce::jmax (from, to), true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

void drawPanelFace (juce::Graphics& g, const Theme& theme, float headerHeight)
{
    // The chassis fills the whole area and must come first; the header shade, its hairline and the
    // screws lie on top.
    drawChassis (g, { 0, 0, 1344, 756 }, theme);
    g.setColour (black (0x59));
    g.fillRect (juce::Rectangle<float> (0, 0, 1344, headerHeight));
    g.setColour (white (0x0D));
    g.fillRect (juce::Rectangle<float> (0, headerHeight, 1344, 1));
    for (auto pt : { juce::Point<float> (14, 14), juce::Point<float> (1330, 14), juce::Point<float> (14, 742),
                     juce::Point<float> (1330, 742) })
        drawScrew (g, pt, 6.0f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> c, float r)
{
    const juce::Rectangle<float> head (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF5B626B), c.x - r, c.y - r,
                                             juce::Colour (0xFF17191C), c.x + r, c.y + r, false));
    g.fillEllipse (head);
    g.setColour (black (0x99));
    g.drawEllipse (head, 0.18f * r);

    // The slot is turned by atan(0.35): the long offset is 0.62 r, the short 0.217 r.
    const float a = 0.62f * r, b = 0.217f * r;
    g.setColour (black (0xBF));
    g.drawLine (c.x - a, c.y - b, c.x + a, c.y + b, 0.28f * r);
    g.drawLine (c.x - b, c.y + a, c.x + b, c.y - a, 0.28f * r);
}

void drawGrooves (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, int count)
{
    if (count <= 0)
        return;
    // Half the distance from one groove to the next. A width of 100 with 5 grooves gives 10: the
    // first groove runs from 8 to 18 at the top and from 0 to 10 at the bottom, and the next
    // starts 20 further right.
    const float s = r.getWidth() / (2.0f * (float) count);
    const float top = r.getY(), bottom = r.getBottom();
    g.setColour (colour);
    for (int i = 0; i < count; ++i)
    {
        const float x0 = r.getX() + 2.0f * (float) i * s;
        juce::Path p;
        p.startNewSubPath (x0 + 0.8f * s, top);
        p.lineTo (x0 + 1.8f * s, top);
        p.lineTo (x0 + s, bottom);
        p.lineTo (x0, bottom);
        p.closeSubPath();
        g.fillPath (p);
    }
}

void drawChassis (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme)
{
    g.setGradientFill (vertical (theme.plateLight, theme.background, r));
    g.fillRect (r);

    // Brushed lines from a fixed seed, so every repaint shows the same grain.
    std::uint64_t state = 4711;
    for (float k = 0.0f; k < r.getHeight(); k += 2.0f)
    {
        // Unsigned arithmetic wraps, so the sequence is the same on every platform. The state
        // advances once per line, and a taller plate only adds lines below an unchanged grain.
        state = state * 25214903917ull + 11ull;
        const auto bits = (std::uint32_t) (state >> 16);
        // The largest 32-bit values would round up to 1.0 as a float; the limit keeps u below it.
        // The line's alpha then lies between 0.006 and 0.018.
        const float u = juce::jmin ((float) ((double) bits / 4294967296.0), 0.99999988f);
        g.setColour (withAlpha (juce::Colours::white, 0.006f + 0.012f * u));
        g.fillRect (juce::Rectangle<float> (r.getX(), r.getY() + k, r.getWidth(), 1.0f));
    }

    // Darkens towards the corners: clear in the centre, full shade at the distance of a corner.
    g.setGradientFill (radial (juce::Colours::transparentBlack, r.getCentre(), black (0x59),
                               r.getTopLeft()));
    g.fillRect (r);
}

void drawTitlePlate (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // The plate is a trapezoid, wide at the top; a height of 40 draws each lower corner in by 22.
    const float inset = 0.55f * h;
    juce::Path plate;
    plate.startNewSubPath (x, y);
    plate.lineTo (x + w, y);
    plate.lineTo (x + w - inset, y + h);
    plate.lineTo (x + inset, y + h);
    plate.closeSubPath();

    g.setColour (black (0x73));
    // The shadow is the same shape moved down by 4, so it has to be filled before the plate covers
    // most of it.
    g.fillPath (plate, juce::AffineTransform::translation (0.0f, 4.0f));

    g.setGradientFill (vertical (theme.plateLight.brighter (0.15f), theme.background.darker (0.2f), r));
    g.fillPath (plate);

    g.setColour (white (0x1A));
    g.strokePath (plate, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));

    juce::Path line;
    line.startNewSubPath (x + inset + 10.0f, y + h - 2.0f);
    line.lineTo (x + w - inset - 10.0f, y + h - 2.0f);
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x2E));
    // A wide faint stroke under a thin stronger one makes the accent line seem to glow.
    g.strokePath (line, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0xB2));
    g.strokePath (line, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt));
}

void drawModule (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme,
                 const juce::String& title, const juce::String& subtitle, juce::Colour colour,
                 bool lit, bool largeTitle)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    g.setColour (black (0x73));
    g.fillRoundedRectangle (x - 1.0f, y + 2.0f, w + 2.0f, h + 2.0f, 10.0f);
    g.setGradientFill (vertical (theme.buttonHigh, theme.buttonLow, r));
    g.fillRoundedRectangle (r, 10.0f);

    juce::Path header;
    header.addRoundedRectangle (x, y, w, 40.0f, 10.0f, 10.0f, true, true, false, false);
    g.setColour (black (0x29));
    g.fillPath (header);

    // At a width of 16 or less the line's inset ends would meet or cross.
    if (w - 16.0f > 0.0f)
    {
        g.setColour (white (0x0D));
        g.drawHorizontalLine ((int) (y + 40.0f), x + 8.0f, x + w - 8.0f);
    }
    g.setColour (white (0x12));
    g.drawRoundedRectangle ({ x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f }, 9.0f, 1.0f);

    // An unlit module keeps its coloured frame at a quarter of the strength, so the outer stroke
    // drops from 0.55 to about 0.14 alpha.
    const float k = lit ? 1.0f : 0.25f;
    g.setColour (withAlpha (colour, 0.1f * k));
    g.drawRoundedRectangle (r, 10.0f, 6.0f);
    g.setColour (withAlpha (colour, 0.55f * k));
    g.drawRoundedRectangle (r, 10.0f, 1.3f);

    // The large layout centres a glowing title with the subtitle right below and returns here; the
    // small one sets both to the left and leaves out an empty subtitle.
    if (largeTitle)
    {
        glowText (g, title, { x, y + 6.0f, w, 30.0f }, Fonts::make (Fonts::title(), 25.0f, 0.04f),
                  lit ? colour : theme.textDim, juce::Justification::centred, lit ? 0.9f : 0.0f);
        textLine (g, subtitle, { x, y + 36.0f, w, 16.0f }, Fonts::labelF (13.5f, 0.08f), theme.textDim,
                  juce::Justification::centred, true);
        return;
    }
    textLine (g, title, { x + 16.0f, y + 7.0f, w - 32.0f, 26.0f }, Fonts::boldF (21.0f, 0.06f),
              lit ? theme.textColour : theme.textDim, juce::Justification::centredLeft, true);
    if (subtitle.isNotEmpty())
        textLine (g, subtitle, { x + 16.0f, y + 44.0f, w - 32.0f, 16.0f }, Fonts::labelF (13.0f, 0.08f),
                  theme.textDim, juce::Justification::centredLeft, true);
}

// The glow is the text itself drawn twelve times at low alpha, in four directions at three
// distances, with the sharp text last. The copies overlap most near the letters, so the light
// fades outwards. A glow of 0 leaves just the plain text.
void glowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
               const juce::Font& font, juce::Colour colour, juce::Justification just, float glow)
{
    // Symbols the fonts lack are drawn as paths, never as empty boxes.
    const auto draw = [&] (juce::Rectangle<float> box) { drawTextWithSymbols (g, text, box, font, just, false); };
    if (glow > 0.0f)
    {
        g.setColour (withAlpha (colour, 0.07f * glow));
        for (int n = 3; n >= 1; --n)
        {
            // Distances follow the font: at a height of 36 they are 3.78, 2.52 and 1.26.
            const float d = (float) n * 0.035f * font.getHeight();
            draw (r.translated (-d, 0.0f));
            draw (r.translated (d, 0.0f));
            draw (r.translated (0.0f, -d));
            draw (r.translated (0.0f, d));
        }
    }
    g.setColour (colour);
    draw (r);
}

void drawScreen (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme, float cs)
{
    g.setColour (black (0x8C));
    g.fillRoundedRectangle (r.expanded (3.0f), cs + 2.0f);
    g.setColour (theme.screen);
    g.fillRoundedRectangle (r, cs);

    // The sheen covers the upper 45 percent and fades to clear white, not to clear black, so that
    // it does not turn grey on the way.
    g.setGradientFill (juce::ColourGradient (white (0x0B), r.getX(), r.getY(),
                                             juce::Colours::white.withAlpha ((juce::uint8) 0),
                                             r.getX(), r.getY() + 0.45f * r.getHeight(), false));
    g.fillRoundedRectangle (r, cs);

    // Four nested outlines, each one unit further in and fainter than the last, give the screen a
    // sunken edge.
    const juce::uint8 shade[] = { 0x29, 0x20, 0x17, 0x0E };
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (black (shade[i]));
        g.drawRoundedRectangle (r.reduced ((float) i), cs, 1.0f);
    }

    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x38));
    g.drawRoundedRectangle (r.expanded (1.5f), cs + 1.5f, 1.0f);
}

void led (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on, bool round)
{
    const float w = r.getWidth(), h = r.getHeight();
    // The corner radius: half the width turns a square into a circle, while 0.18 of it only
    // softens the corners.
    const float k = round ? 0.5f * w : 0.18f * w;
    if (on)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x38));
        // The halo reaches 0.45 of the width beyond r on each side, so a lit lamp needs free room
        // around its rectangle.
        g.fillRoundedRectangle (r.expanded (0.45f * w), 1.6f * k);
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (r.expanded (0.18f * w), 1.2f * k);
    }
    g.setColour (black (0xB2));
    g.fillRoundedRectangle (r.expanded (1.2f), k + 1.0f);

    const juce::Point<float> centre (r.getX() + 0.5f * w, r.getY() + 0.3f * h);
    const juce::Point<float> edge (r.getX() + 0.5f * w, r.getBottom());
    if (on)
        g.setGradientFill (radial (colour.brighter (0.7f), centre, colour.darker (0.2f), edge));
    else
        g.setGradientFill (radial (colour.darker (2.2f).withAlpha ((juce::uint8) 0xE6), centre,
                                   colour.darker (3.0f), edge));
    g.fillRoundedRectangle (r, k);

    g.setColour (white (on ? 0x80 : 0x14));
    g.fillEllipse (r.getX() + 0.25f * w, r.getY() + 0.12f * h, 0.4f * w, 0.25f * h);
}

void drawLamp (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool on)
{
    // The lamp stays circular in a rectangle of any shape: it takes the shorter side and sits in
    // the middle.
    const float d = juce::jmin (r.getWidth(), r.getHeight());
    const auto q = juce::Rectangle<float> (d, d).withCentre (r.getCentre());
    const float qx = q.getX(), qy = q.getY();
    if (on)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        // 0.6 d on either side of the lamp makes the outer halo 2.2 d across.
        g.fillEllipse (qx - 0.6f * d, qy - 0.6f * d, 2.2f * d, 2.2f * d);
        g.setColour (colour.withAlpha ((juce::uint8) 0x66));
        g.fillEllipse (qx - 0.25f * d, qy - 0.25f * d, 1.5f * d, 1.5f * d);
    }
    g.setColour (black (0xB2));
    g.fillEllipse (q.expanded (1.2f));

    const juce::Point<float> centre (qx + 0.5f * d, qy + 0.3f * d);
    const juce::Point<float> edge (qx + 0.5f * d, qy + d);
    if (on)
        g.setGradientFill (radial (colour.brighter (0.8f), centre, colour.darker (0.2f), edge));
    else
        g.setGradientFill (radial (colour.darker (2.4f), centre, colour.darker (3.2f), edge));
    g.fillEllipse (q);

    g.setColour (white (on ? 0x80 : 0x14));
    g.fillEllipse (qx + 0.25f * d, qy + 0.12f * d, 0.4f * d, 0.25f * d);
}

// level and peak are linear amplitudes, while minDb and maxDb are decibels. In here, vertical is
// the direction flag and hides the gradient helper of the same name.
void drawMeter (juce::Graphics& g, juce::Rectangle<float> r, float level, float peak,
                const Theme& theme, float minDb, float maxDb, bool vertical)
{
    g.setColour (black (0xA6));
    g.fillRoundedRectangle (r.expanded (1.5f), 2.5f);

    // Keeps the divisions below away from zero when both limits are equal.
    const float range = juce::jmax (maxDb - minDb, 1.0e-3f);
    const float length = vertical ? r.getHeight() : r.getWidth();
    const float floorDb = minDb - 1.0f;
    // Distance of a level from the meter's zero end (the bottom, or the left edge).
    const auto along = [&] (float db)
    {
        // Levels above the top are held at full length and those below the bottom at 0, so the bar
        // stays inside the meter.
        return db < minDb ? 0.0f : length * (juce::jmin (db, maxDb) - minDb) / range;
    };
    const auto toDb = [floorDb] (float amplitude)
    {
        // Zero has no logarithm, so silence maps to one decibel below the scale, which along()
        // turns into 0.
        return amplitude > 0.0f ? juce::jmax (20.0f * std::log10 (amplitude), floorDb) : floorDb;
    };
    // A strip across the meter from distance a to distance b along it.
    const auto strip = [&] (float a, float b)
    {
        return vertical ? juce::Rectangle<float> (r.getX(), r.getBottom() - b, r.getWidth(), b - a)
                        : juce::Rectangle<float> (r.getX() + a, r.getY(), b - a, r.getHeight());
    };

    // With a scale from -60 to 0 and a length of 120, an amplitude of 0.5 is about -6.02 dB and
    // reaches 107.96. The segment ending at 103.8 is the last one lit; the next ends at 108.
    const float lit = along (toDb (level));
    // Each 3-unit segment is judged at its far end; gaps are 1.2.
    for (int i = 0;; ++i)
    {
        const float end = 3.0f + 4.2f * (float) i;
        // A segment that would not fit completely is left out, so a short rest of the meter can
        // stay empty.
        if (end > length)
            break;
        const float segDb = end / length * range + minDb;
        // The colour follows the segment's own place on the scale, not the current level, so a
        // loud signal shows all zones at once. On the scale above, the segment ending at 103.8
        // stands for -8.1 dB and takes the middle colour.
        const juce::Colour zone = segDb > -0.5f ? theme.alarm
                                : segDb > -9.0f ? theme.accent2
                                                : theme.accentColour;
        g.setColour (end <= lit ? zone : zone.withAlpha ((juce::uint8) 0x14));
        g.fillRect (strip (end - 3.0f, end));
    }

    // Peaks at or below -80 dB draw no mark, so a silent meter shows none at its zero end.
    if (peak > 0.0001f)
    {
        g.setColour (peak >= 0.999f ? theme.alarm : theme.textColour);
        const float p = along (toDb (peak));
        // The mark is 1.8 units thick around the peak, and at either end of the scale it reaches
        // slightly past the meter.
        g.fillRect (strip (p - 0.8f, p + 1.0f));
    }
}
} // namespace zui
