// Style pages, one per theme: the embedded typefaces at a few sizes, the
// symbol glyphs alone and in captions, the logo and the theme's colours.
#include "tests/gallery/Gallery.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"
#include "ui/Theme.h"
#include <BinaryData.h>

namespace
{
using zui::Fonts;

// Plain char literals are not taken as UTF-8 by juce::String's own constructor, so text with
// umlauts or symbols has to come through here.
juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }

// Draws one dim line, 16 px high with its top at y. It leaves colour and font changed, so callers
// set their own afterwards.
void caption (juce::Graphics& g, const zui::Theme& t, const juce::String& text, int x, int y)
{
    g.setColour (t.textDim);
    g.setFont (Fonts::labelF (13.0f, 0.08f));
    g.drawText (text, x, y, 600, 16, juce::Justification::centredLeft);
}

// Lays the page out from top to bottom with one running y; each section adds its own height, so
// changing a step moves everything below it except the product name, which hangs from the bottom
// edge.
juce::Image stylePage (const zui::Theme& t, const juce::String& product)
{
    juce::Image im (juce::Image::ARGB, 1200, 980, true);
    juce::Graphics g (im);
    g.fillAll (t.background);

    // Typefaces: each at three heights, with German letters and digits.
    struct Face
    {
        const char* name;
        juce::Typeface::Ptr face;
        float kerning;
    };
    const Face faces[] = {
        { "label: Rajdhani SemiBold", Fonts::label(), 0.0f },
        { "bold: Rajdhani Bold", Fonts::bold(), 0.05f },
        { "mono: Share Tech Mono", Fonts::mono(), 0.0f },
        { "title: Audiowide", Fonts::title(), 0.02f },
    };
    // Split wherever a hex escape is followed by b or e, which would otherwise be read as further
    // hex digits: "\xbc" "ber" must not become \xbcbe.
    const auto sample = utf8 ("\xc3\x84rger \xc3\xbc" "ber Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\x94 KL\xc3\x84NGE \xc2\xb7 -12.5 dB 440 Hz");
    int y = 16;
    for (const auto& f : faces)
    {
        // Prints the name and style the loaded face reports beside the expected ones, so a wrong
        // or substituted typeface can be seen.
        caption (g, t, utf8 (f.name) + "  (" + f.face->getName() + " / " + f.face->getStyle() + ")", 20, y);
        y += 18;
        // Each size takes its height plus 6 px. With the caption's 18 and the closing 8, a face
        // needs 18 + 18 + 24 + 34 + 8 = 102 px, so the four end at y = 424.
        for (float h : { 12.0f, 18.0f, 28.0f })
        {
            const auto font = Fonts::make (f.face, h, f.kerning);
            g.setColour (t.textColour);
            g.setFont (font);
            g.drawText (sample, 20, y, 1160, (int) h + 4, juce::Justification::centredLeft, true);
            y += (int) h + 6;
        }
        y += 8;
    }

    // Upper case for display.
    caption (g, t, "upper(): " + utf8 ("stra\xc3\x9f" "e, \xc3\xa4\xc3\xb6\xc3\xbc \xc3\xa9\xc3\xa0"), 20, y);
    g.setColour (t.accentColour);
    g.setFont (Fonts::boldF (20.0f, 0.05f));
    // The box is 24 px high and starts 4 px higher than the 16 px caption, so both are centred on
    // y + 8.
    g.drawText (zui::upper (utf8 ("stra\xc3\x9f" "e, \xc3\xa4\xc3\xb6\xc3\xbc \xc3\xa9\xc3\xa0")), 420, y - 4, 500, 24, juce::Justification::centredLeft);
    y += 30;

    // Symbol glyphs alone, each in its outlined box.
    caption (g, t, "symbol glyphs (box outlined)", 20, y);
    y += 20;
    const juce::juce_wchar symbols[] = { 0x25C0, 0x25B6, 0x25B2, 0x25BC, 0x2261, 0x25AC, 0x25BE };
    int x = 20;
    for (auto c : symbols)
    {
        // 0x25AC, the wide bar, gets a 48 px box and the others 32 px; the outline shows how each
        // glyph sits in its box.
        const juce::Rectangle<float> box ((float) x, (float) y, c == 0x25AC ? 48.0f : 32.0f, 32.0f);
        g.setColour (t.textDim.withAlpha (0.5f));
        g.drawRect (box, 1.0f);
        g.setColour (t.textColour);
        zui::drawSymbolGlyph (g, c, box);
        x += (int) box.getWidth() + 14;
    }
    y += 44;

    // Symbols inside captions, in buttons of the preset bars and a legend.
    caption (g, t, "symbols in text (boxes outlined): centred, left, right, too long", 20, y);
    y += 20;
    struct Cap
    {
        const char* text;
        int w;
        juce::Justification just;
        juce::Font font;
    };
    // Each width is chosen for its case: the last box, 120 px, is too narrow for its text on
    // purpose, to show how an overlong caption with symbols at both ends is fitted.
    const Cap caps[] = {
        { "\xe2\x97\x80", 26, juce::Justification::centred, Fonts::boldF (16.0f, 0.05f) },
        { "\xe2\x96\xb6", 26, juce::Justification::centred, Fonts::boldF (16.0f, 0.05f) },
        { "\xe2\x96\xb2", 22, juce::Justification::centred, Fonts::boldF (14.0f, 0.05f) },
        { "\xe2\x96\xbc", 22, juce::Justification::centred, Fonts::boldF (14.0f, 0.05f) },
        { "\xe2\x89\xa1", 34, juce::Justification::centred, Fonts::boldF (18.0f, 0.05f) },
        { "128 PRESETS \xe2\x96\xbe", 140, juce::Justification::centred, Fonts::boldF (14.0f, 0.05f) },
        { "\xe2\x80\x94 GEMESSEN   - - ZIEL   \xe2\x96\xac KORREKTUR", 300, juce::Justification::centredRight, Fonts::labelF (11.0f, 0.08f) },
        { "\xe2\x97\x80 PREV", 90, juce::Justification::centredLeft, Fonts::labelF (16.0f, 0.0f) },
        { "\xe2\x97\x80 A VERY LONG PRESET NAME \xe2\x96\xb6", 120, juce::Justification::centred, Fonts::labelF (16.0f, 0.0f) },
    };
    x = 20;
    for (const auto& c : caps)
    {
        const juce::Rectangle<float> r ((float) x, (float) y, (float) c.w, 30.0f);
        g.setColour (t.buttonHigh);
        g.fillRect (r);
        g.setColour (t.textDim.withAlpha (0.5f));
        g.drawRect (r, 1.0f);
        g.setColour (t.textColour);
        zui::drawTextWithSymbols (g, utf8 (c.text), r, c.font, c.just);
        x += c.w + 10;
        // Checked after the box is drawn, so a box may start anywhere up to 900. The nine widths
        // with their gaps bring x from 20 to 890, so they stay on one row; a wider entry could
        // start a second one.
        if (x > 900)
        {
            x = 20;
            y += 40;
        }
    }
    y += 48;

    // The logo as embedded, and its three fills on the theme's tones.
    caption (g, t, "logo: as embedded; recoloured main/accent/sub = text/accent/textDim", 20, y);
    y += 20;
    auto svg = juce::String::fromUTF8 (BinaryData::kelvra_logo_svg, BinaryData::kelvra_logo_svgSize);
    // Yields null if the data cannot be read as a drawable; the logo is then left out and the
    // layout below stays the same.
    if (auto logo = juce::Drawable::createFromImageData (BinaryData::kelvra_logo_svg, BinaryData::kelvra_logo_svgSize))
        logo->drawWithin (g, { 20.0f, (float) y, 532.0f, 139.0f }, juce::RectanglePlacement::centred, 1.0f);
    // Passing false leaves out the alpha, which gives the six-digit form that SVG colours use.
    auto hex = [] (juce::Colour c) { return "#" + c.toDisplayString (false); };
    // The replacements run one after the other on the text and are case-sensitive. A theme colour
    // equal to a tone searched for later would be replaced again, so text, accent and dim must not
    // take each other's original values.
    svg = svg.replace ("#F4F4EE", hex (t.textColour)).replace ("#F47B20", hex (t.accentColour)).replace ("#A6A6AE", hex (t.textDim));
    if (auto xml = juce::parseXML (svg))
        if (auto logo = juce::Drawable::createFromSVG (*xml))
            logo->drawWithin (g, { 600.0f, (float) y, 532.0f, 139.0f }, juce::RectanglePlacement::centred, 1.0f);
    y += 150;

    // The theme's colours.
    const std::pair<const char*, juce::Colour> swatches[] = {
        { "background", t.background }, { "plateLight", t.plateLight }, { "buttonLow", t.buttonLow },
        { "buttonHigh", t.buttonHigh }, { "accent", t.accentColour }, { "accent2", t.accent2 },
        { "text", t.textColour }, { "textDim", t.textDim }, { "screen", t.screen },
        { "accentDark", t.accentDark }, { "alarm", t.alarm }, { "good", t.good },
    };
    // Twelve swatches at a step of 96 px, 80 wide with a 16 px gap, run from 20 to 1156 and so fit
    // the 1200 px page.
    x = 20;
    for (const auto& [name, colour] : swatches)
    {
        g.setColour (colour);
        g.fillRect (x, y, 80, 30);
        g.setColour (t.textDim);
        g.drawRect (x, y, 80, 30);
        g.setFont (Fonts::labelF (12.0f, 0.0f));
        g.drawText (name, x, y + 32, 80, 14, juce::Justification::centred);
        x += 96;
    }
    g.setColour (t.accentColour);
    g.setFont (Fonts::make (Fonts::title(), 22.0f, 0.02f));
    // Placed from the image's height, not from y: at 980 px it starts at 944, below the swatch
    // names that end near 802.
    g.drawText (product, 900, im.getHeight() - 36, 280, 28, juce::Justification::centredRight);
    return im;
}

// The theme is fetched when the page is rendered, not while statics are being set up, so these
// objects do not depend on the initialisation order of other sources.
gallery::GalleryPage brask ("style_brask", [] { return stylePage (zui::Theme::brask(), "Z-BRASK"); });
gallery::GalleryPage orbel ("style_orbel", [] { return stylePage (zui::Theme::orbel(), "Z-ORBEL"); });
gallery::GalleryPage dunvel ("style_dunvel", [] { return stylePage (zui::Theme::dunvel(), "Z-DUNVEL"); });
gallery::GalleryPage rosta ("style_rosta", [] { return stylePage (zui::Theme::rosta(), "Z-ROSTA"); });
} // namespace
