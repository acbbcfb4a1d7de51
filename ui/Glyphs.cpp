/*
 * Sets one line of text in which seven symbol characters are filled as paths instead of being
 * taken from the font. The text is split into ordinary runs, which the font sets, and symbols,
 * whose advance is computed from the height of a capital. Measuring and drawing share symbolWidth
 * and capHeight, so a measured width matches the line as laid out before curtailing. Text without
 * a symbol goes to the framework's own routines.
 */
#include "ui/Glyphs.h"

namespace zui
{
namespace
{
// A further symbol has to be added to both switches below, and to symbolWidth if it is not square.
constexpr juce::juce_wchar leftTri = 0x25C0, rightTri = 0x25B6, upTri = 0x25B2, downTri = 0x25BC,
                           menuBars = 0x2261, wideBar = 0x25AC, smallDown = 0x25BE;

// Symbol side bearing and the extra width of the wide bar, in symbol heights.
constexpr float bearing = 0.12f;
constexpr float wideBarWidth = 1.5f;

// Advance of a symbol with its bearing on both sides: at size 10 it is 12.4, or 17.4 for the wide
// bar.
float symbolWidth (juce::juce_wchar c, float size) noexcept
{
    return size * ((c == wideBar ? wideBarWidth : 1.0f) + 2.0f * bearing);
}

// Height of a capital in the font, from the ink of "H".
float capHeight (const juce::Font& font)
{
    juce::GlyphArrangement h;
    h.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path outline;
    h.createPath (outline);
    // The text stands on baseline 0 with y running downwards, so the top of the ink is negative.
    // An empty outline gives 0 and falls back to a share of the ascent.
    const float ink = -outline.getBounds().getY();
    return ink > 0.0f ? ink : font.getAscent() * 0.7f;
}

// The corners are fractions of b from its top left: (0.5, 0.9) is the middle, near the bottom.
juce::Path triangle (juce::Rectangle<float> b, float x0, float y0, float x1, float y1, float x2, float y2)
{
    juce::Path p;
    p.addTriangle (b.getX() + x0 * b.getWidth(), b.getY() + y0 * b.getHeight(),
                   b.getX() + x1 * b.getWidth(), b.getY() + y1 * b.getHeight(),
                   b.getX() + x2 * b.getWidth(), b.getY() + y2 * b.getHeight());
    return p;
}
} // namespace

bool isSymbolGlyph (juce::juce_wchar c) noexcept
{
    switch (c)
    {
        case leftTri: case rightTri: case upTri: case downTri: case menuBars: case wideBar: case smallDown:
            return true;
        default:
            return false;
    }
}

bool hasSymbolGlyph (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (isSymbolGlyph (p.getAndAdvance()))
            return true;
    return false;
}

void drawSymbolGlyph (juce::Graphics& g, juce::juce_wchar c, juce::Rectangle<float> box)
{
    const float size = juce::jmin (box.getWidth(), box.getHeight());
    if (! isSymbolGlyph (c) || ! (size > 0.0f))
        return;

    const float width = c == wideBar ? juce::jmin (box.getWidth(), size * wideBarWidth) : size;
    const auto b = box.withSizeKeepingCentre (width, size);
    juce::Path p;
    switch (c)
    {
        case leftTri:   p = triangle (b, 0.9f, 0.05f, 0.9f, 0.95f, 0.1f, 0.5f); break;
        case rightTri:  p = triangle (b, 0.1f, 0.05f, 0.1f, 0.95f, 0.9f, 0.5f); break;
        case upTri:     p = triangle (b, 0.05f, 0.9f, 0.95f, 0.9f, 0.5f, 0.1f); break;
        case downTri:   p = triangle (b, 0.05f, 0.1f, 0.95f, 0.1f, 0.5f, 0.9f); break;
        case smallDown: p = triangle (b, 0.2f, 0.4f, 0.8f, 0.4f, 0.5f, 0.9f); break;
        case menuBars:
            // At size 10 the bars cover 1 to 2.8, 4.1 to 5.9 and 7.2 to 9, with equal gaps of 1.3.
            for (float top : { 0.1f, 0.41f, 0.72f })
                p.addRectangle (b.getX() + 0.05f * size, b.getY() + top * size, 0.9f * size, 0.18f * size);
            break;
        case wideBar:
            p.addRectangle (b.getX(), b.getY() + 0.35f * size, b.getWidth(), 0.3f * size);
            break;
        default: break;
    }
    g.fillPath (p);
}

float textWidthWithSymbols (const juce::Font& font, const juce::String& text)
{
    if (! hasSymbolGlyph (text))
        return font.getStringWidthFloat (text);
    const float size = capHeight (font);
    float width = 0.0f;
    juce::String run;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (! isSymbolGlyph (c))
        {
            run += c;
            continue;
        }
        // The run before the symbol is measured in one piece, as drawTextWithSymbols sets it.
        width += font.getStringWidthFloat (run) + symbolWidth (c, size);
        run.clear();
    }
    return width + font.getStringWidthFloat (run);
}

void drawTextWithSymbols (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                          const juce::Font& font, juce::Justification just, bool ellipsis)
{
    g.setFont (font);
    if (! hasSymbolGlyph (text))
    {
        g.drawText (text, r, just, ellipsis);
        return;
    }

    // One line laid out at x = 0 on baseline 0: ordinary runs as the font sets
    // them, each symbol as a stand-in glyph of its own advance, drawn later.
    const float size = capHeight (font);
    juce::GlyphArrangement line;
    float x = 0.0f;
    juce::String run;
    auto flushRun = [&]
    {
        if (run.isEmpty())
            return;
        line.addLineOfText (font, run, x, 0.0f);
        x += font.getStringWidthFloat (run);
        run.clear();
    };
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (! isSymbolGlyph (c))
        {
            run += c;
            continue;
        }
        flushRun();
        const float w = symbolWidth (c, size);
        // Glyph number 0 is only a placeholder: it holds the advance for curtailing and
        // justification and is removed before the line is drawn.
        line.addGlyph (juce::PositionedGlyph (font, c, 0, x, 0.0f, w, false));
        x += w;
    }
    flushRun();

    // Curtail as drawText does: nothing may end beyond the box (plus a pixel),
    // and with ellipsis three dots replace the last glyphs that fit.
    const float maxX = r.getWidth();
    int n = line.getNumGlyphs();
    int fit = 0;
    while (fit < n && line.getGlyph (fit).getRight() <= maxX + 1.0f)
        ++fit;
    if (fit < n)
    {
        line.removeRangeOfGlyphs (fit, -1);
        // A line of three glyphs or fewer, or one where fewer than three fit, is cut without dots.
        if (ellipsis && n > 3 && fit >= 3)
        {
            juce::Array<int> dotGlyphs;
            juce::Array<float> dotXs;
            font.getGlyphPositions ("..", dotGlyphs, dotXs);
            // The start of the second dot is the advance of one.
            const float dot = dotXs[1];
            float dotsX = 0.0f;
            while (line.getNumGlyphs() > 0)
            {
                // With a width of 100 and dots 4 wide, dropping a glyph at 90 is not enough (102),
                // dropping the next at 80 is (92), so the dots start at 80.
                dotsX = line.getGlyph (line.getNumGlyphs() - 1).getLeft();
                line.removeRangeOfGlyphs (line.getNumGlyphs() - 1, 1);
                if (dotsX + 3.0f * dot <= maxX)
                    break;
            }
            line.addLineOfText (font, "...", dotsX, 0.0f);
        }
    }

    // Comes after curtailing, so that only the glyphs that remain are placed in r.
    line.justifyGlyphs (0, line.getNumGlyphs(), r.getX(), r.getY(), r.getWidth(), r.getHeight(), just);

    // The symbols sit on the baseline at cap height, centred in their advance.
    for (int i = line.getNumGlyphs(); --i >= 0;)
    {
        // The loop runs backwards so that a removal leaves the indices still to come valid. The
        // glyph is read before its removal because the reference points into the line.
        const auto& glyph = line.getGlyph (i);
        const auto c = glyph.getCharacter();
        if (! isSymbolGlyph (c))
            continue;
        const float w = symbolWidth (c, size) - 2.0f * bearing * size;
        drawSymbolGlyph (g, c, { glyph.getLeft() + bearing * size, glyph.getBaselineY() - size, w, size });
        line.removeRangeOfGlyphs (i, 1);
    }
    line.draw (g);
}
} // namespace zui
