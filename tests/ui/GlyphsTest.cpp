// The symbol glyphs drawn as paths, alone and inside a line of text.
#include "ui/Glyphs.h"
#include "ui/Fonts.h"
#include <gtest/gtest.h>

namespace
{
using juce::juce_wchar;

// The image is cleared to transparent, which inked() relies on: any alpha then comes from drawing.
juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

// Faint anti-aliased edge pixels count as ink too, so bounds measured with this can reach a pixel
// past the ideal shape.
bool inked (const juce::Image& im, int x, int y) { return im.getPixelAt (x, y).getAlpha() > 0; }

// Smallest rectangle holding every pixel with any ink; empty when none.
juce::Rectangle<int> inkBounds (const juce::Image& im)
{
    // The limits start inside out, so the first inked pixel sets all four, and x1 stays -1 when
    // there is none. They are inclusive, hence the + 1 in the size: ink in columns 3 to 5 gives a
    // width of 3.
    int x0 = im.getWidth(), y0 = im.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < im.getHeight(); ++y)
        for (int x = 0; x < im.getWidth(); ++x)
            if (inked (im, x, y))
            {
                x0 = juce::jmin (x0, x); x1 = juce::jmax (x1, x);
                y0 = juce::jmin (y0, y); y1 = juce::jmax (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

juce::Image symbol (juce_wchar c, juce::Rectangle<float> box)
{
    auto im = blank (60, 40);
    juce::Graphics g (im);
    g.setColour (juce::Colours::white);
    zui::drawSymbolGlyph (g, c, box);
    return im;
}

// Draws the text by drawTextWithSymbols or, with plainDrawText, by JUCE's own drawText. Image,
// colour and font are the same on both routes, so differing pixels come from the text routine
// alone.
juce::Image line (const juce::String& text, juce::Rectangle<float> r, juce::Justification just, bool ellipsis = true,
                  bool plainDrawText = false)
{
    auto im = blank (200, 40);
    juce::Graphics g (im);
    g.setColour (juce::Colours::white);
    const auto font = zui::Fonts::labelF (20.0f, 0.0f);
    if (plainDrawText)
    {
        g.setFont (font);
        g.drawText (text, r, just, ellipsis);
    }
    else
        zui::drawTextWithSymbols (g, text, r, font, just, ellipsis);
    return im;
}

juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }
} // namespace

TEST (Glyphs, RecognisesExactlyTheSevenSymbols)
{
    const juce_wchar symbols[] = { 0x25C0, 0x25B6, 0x25B2, 0x25BC, 0x2261, 0x25AC, 0x25BE };
    // Near misses on purpose: the hollow triangles beside the solid ones, a dash and a dot that
    // are not ASCII either, and the null character.
    const juce_wchar others[] = { 'A', ' ', 0x25C1, 0x25B7, 0x2014, 0x00B7, 0x25BD, 0 };
    for (auto c : symbols)
        EXPECT_TRUE (zui::isSymbolGlyph (c)) << std::hex << (int) c;
    for (auto c : others)
        EXPECT_FALSE (zui::isSymbolGlyph (c)) << std::hex << (int) c;
    EXPECT_TRUE (zui::hasSymbolGlyph (utf8 ("12 PRESETS \xe2\x96\xbe")));
    EXPECT_FALSE (zui::hasSymbolGlyph (utf8 ("\xe2\x80\x94 GEMESSEN")));
    EXPECT_FALSE (zui::hasSymbolGlyph ({}));
}

TEST (Glyphs, EachSymbolInksItsBoxInItsOwnShapeAndNothingOutside)
{
    // Points in box units: where the shape must have ink and where it must not.
    struct Row
    {
        juce_wchar c;
        std::vector<juce::Point<float>> ink, empty;
    };
    // The empty points tell mirrored shapes apart: ◀ and ▶ both have ink along the middle row, but
    // ◀ leaves its left corners free and ▶ its right ones. For ≡ they lie in the gaps between the
    // bars.
    const Row rows[] = {
        { 0x25C0, { { 0.8f, 0.5f }, { 0.2f, 0.5f }, { 0.85f, 0.15f } }, { { 0.2f, 0.15f }, { 0.2f, 0.85f } } }, // ◀
        { 0x25B6, { { 0.2f, 0.5f }, { 0.8f, 0.5f }, { 0.15f, 0.15f } }, { { 0.8f, 0.15f }, { 0.8f, 0.85f } } }, // ▶
        { 0x25B2, { { 0.5f, 0.2f }, { 0.5f, 0.8f }, { 0.15f, 0.85f } }, { { 0.15f, 0.2f }, { 0.85f, 0.2f } } }, // ▲
        { 0x25BC, { { 0.5f, 0.8f }, { 0.5f, 0.2f }, { 0.15f, 0.15f } }, { { 0.15f, 0.8f }, { 0.85f, 0.8f } } }, // ▼
        { 0x25BE, { { 0.5f, 0.5f } }, { { 0.5f, 0.2f }, { 0.1f, 0.5f }, { 0.9f, 0.5f } } },                    // ▾
        { 0x2261, { { 0.5f, 0.19f }, { 0.5f, 0.5f }, { 0.5f, 0.81f } }, { { 0.5f, 0.35f }, { 0.5f, 0.66f } } }, // ≡
        { 0x25AC, { { 0.1f, 0.5f }, { 0.9f, 0.5f } }, { { 0.5f, 0.2f }, { 0.5f, 0.8f } } },                    // ▬
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << std::hex << (int) row.c);
        // At least 10 pixels stay free on every side, so ink outside the box would show. The box
        // unit point (0.8, 0.5) lands on pixel (26, 20).
        const juce::Rectangle<float> box (10.0f, 10.0f, 20.0f, 20.0f);
        const auto im = symbol (row.c, box);
        const auto ink = inkBounds (im);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (box.toNearestInt().contains (ink)) << ink.toString();
        // ▾ and ▬ are low shapes and need only more than 5 pixels of height; the others must fill
        // more than 15 of the 20.
        EXPECT_GT (ink.getHeight(), row.c == 0x25BE || row.c == 0x25AC ? 5 : 15);
        for (auto p : row.ink)
            EXPECT_TRUE (inked (im, (int) (box.getX() + p.x * 20.0f), (int) (box.getY() + p.y * 20.0f))) << p.toString();
        for (auto p : row.empty)
            EXPECT_FALSE (inked (im, (int) (box.getX() + p.x * 20.0f), (int) (box.getY() + p.y * 20.0f))) << p.toString();
    }
}

TEST (Glyphs, SymbolsKeepTheirShapeInOddBoxes)
{
    // A wide box: a square symbol centred at the box's height; the bar up to 1.5 heights wide.
    const juce::Rectangle<float> wide (0.0f, 10.0f, 60.0f, 20.0f);
    // A 20 pixel square centred in the 60 pixel box spans columns 20 to 40, so its centre is 30.
    // The bar may take 1.5 x 20 = 30 pixels.
    EXPECT_EQ (inkBounds (symbol (0x25B6, wide)).getCentreX(), 30);
    EXPECT_LE (inkBounds (symbol (0x25B6, wide)).getWidth(), 20);
    EXPECT_NEAR (inkBounds (symbol (0x25AC, wide)).getWidth(), 30, 1);
    // Not a symbol, or no room: nothing at all.
    EXPECT_TRUE (inkBounds (symbol ('A', wide)).isEmpty());
    EXPECT_TRUE (inkBounds (symbol (0x25B6, { 5.0f, 5.0f, 0.0f, 20.0f })).isEmpty());
}

TEST (Glyphs, TextWithoutSymbolsDrawsExactlyAsDrawText)
{
    const juce::Rectangle<float> r (4.0f, 5.0f, 150.0f, 30.0f);
    for (juce::Justification just : { juce::Justification::centred, juce::Justification::centredLeft, juce::Justification::centredRight,
                       juce::Justification::topLeft })
        for (const auto& text : { utf8 ("GAIN 12 dB"), utf8 ("\xc3\x84NDERN \xe2\x80\x94 \xc3\x9f"), utf8 ("A much longer caption that will not fit") })
        {
            SCOPED_TRACE (text + " " + juce::String (just.getFlags()));
            const auto a = line (text, r, just), b = line (text, r, just, true, true);
            // Differing pixels are counted, so a mismatch gives one failure per text and
            // justification, not one per pixel. The long caption takes both routes through the
            // ellipsis as well.
            int differing = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    differing += a.getPixelAt (x, y) != b.getPixelAt (x, y);
            EXPECT_EQ (differing, 0);
        }
}

TEST (Glyphs, ASymbolInTextStandsOnTheBaselineAtCapHeight)
{
    const juce::Rectangle<float> r (20.0f, 4.0f, 100.0f, 32.0f);
    // H has a flat foot and no descender, so its ink gives the baseline (bottom) and the cap
    // height in one measurement.
    const auto caps = inkBounds (line ("H", r, juce::Justification::centred, true, true));
    // ▾ and ▬ are left out, since they are lower than the other symbols and would miss the height
    // check.
    for (const char* s : { "\xe2\x96\xb2", "\xe2\x96\xbc", "\xe2\x97\x80", "\xe2\x96\xb6", "\xe2\x89\xa1" })
    {
        SCOPED_TRACE (s);
        const auto ink = inkBounds (line (utf8 (s), r, juce::Justification::centred));
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_NEAR (ink.getBottom(), caps.getBottom(), 1.5);
        EXPECT_NEAR (ink.getHeight(), caps.getHeight(), 0.2 * caps.getHeight());
        EXPECT_NEAR (ink.getCentreX(), r.getCentreX(), 1.5);
    }
}

TEST (Glyphs, TextAroundSymbolsIsSetInTheFontWhereDrawTextSetsIt)
{
    // Left-justified, the run before the symbol lands exactly where drawText puts it.
    const juce::Rectangle<float> r (4.0f, 4.0f, 190.0f, 32.0f);
    const auto withSymbol = line (utf8 ("12 PRESETS \xe2\x96\xbe"), r, juce::Justification::centredLeft);
    const auto plain = line ("12 PRESETS", r, juce::Justification::centredLeft, true, true);
    const auto plainInk = inkBounds (plain);
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x <= plainInk.getRight() + 1; ++x)
            ASSERT_EQ (withSymbol.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << "," << y;
    // The small arrow follows after the space.
    const auto all = inkBounds (withSymbol);
    // The right edge must move by more than 5 pixels, which shows that the arrow was drawn after
    // the text and not on top of it.
    EXPECT_GT (all.getRight(), plainInk.getRight() + 5);
    const auto font = zui::Fonts::labelF (20.0f, 0.0f);
    EXPECT_GT (zui::textWidthWithSymbols (font, utf8 ("12 PRESETS \xe2\x96\xbe")), font.getStringWidthFloat ("12 PRESETS "));
    // Without a symbol the width must equal the font's own measure, so callers can use the one
    // function for either kind of text.
    EXPECT_FLOAT_EQ (zui::textWidthWithSymbols (font, "12 PRESETS"), font.getStringWidthFloat ("12 PRESETS"));
}

TEST (Glyphs, JustificationAndCurtailingHoldWithSymbols)
{
    // The symbol stands first and letters last, so the left-justified check below measures the
    // symbol's edge and the right-justified one the text's.
    const auto text = utf8 ("\xe2\x96\xac KORREKTUR");
    const juce::Rectangle<float> r (10.0f, 4.0f, 180.0f, 32.0f);
    const auto right = inkBounds (line (text, r, juce::Justification::centredRight));
    // The box ends at 190, so the ink may end between 187 and 191. The slack covers the last
    // letter's side bearing and anti-aliasing.
    EXPECT_LE (right.getRight(), (int) r.getRight() + 1);
    EXPECT_GE (right.getRight(), (int) r.getRight() - 3);
    const auto left = inkBounds (line (text, r, juce::Justification::centredLeft));
    EXPECT_LE (left.getX(), (int) r.getX() + 4);
    EXPECT_GE (left.getX(), (int) r.getX());

    // Too long for its box: nothing beyond the box, with or without ellipsis.
    const auto longText = utf8 ("\xe2\x97\x80 A VERY LONG PRESET NAME INDEED \xe2\x96\xb6");
    const juce::Rectangle<float> narrow (10.0f, 4.0f, 90.0f, 32.0f);
    for (bool ellipsis : { true, false })
    {
        const auto ink = inkBounds (line (longText, narrow, juce::Justification::centred, ellipsis));
        ASSERT_FALSE (ink.isEmpty());
        // The box covers columns 10 to 100. One pixel of spill on the left and two on the right
        // are allowed for soft edges.
        EXPECT_GE (ink.getX(), (int) narrow.getX() - 1);
        EXPECT_LE (ink.getRight(), (int) narrow.getRight() + 2);
    }
}
