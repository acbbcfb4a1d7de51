/*
 * Draws a face that carries only a product's name, and places the preset bar's controls and the
 * logo on it. layout() is the single source of positions: the constructor places the components by
 * it and paintBase draws the plate and texts by it, so both stay aligned. make() picks theme,
 * subtitle, display look and height by product id.
 */
#include "ui/ProductNamePanel.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"

namespace zui
{
ProductNamePanel::ProductNamePanel (const Theme& t, PresetManager& m, const juce::String& product,
                                    const juce::String& subtitle, bool lcd, float height)
    : ZPanel (t, m, product, subtitle, lcd)
{
    // Set before layout() runs, since the logo's position depends on it: y 692 at height 756, y
    // 752 at 816.
    designHeight = height;
    const auto l = layout (designWidth, designHeight);
    // The bar now leaves its controls alone, so it can shrink to a one-unit square while each
    // control is placed separately.
    presetBar.selfLayout = false;
    place (presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    place (presetBar.prevButton, l.prev);
    place (presetBar.display, l.display);
    place (presetBar.nextButton, l.next);
    place (presetBar.saveButton, l.save);
    place (presetBar.loadButton, l.load);
    place (logo, l.logo);
}

std::unique_ptr<ProductNamePanel> ProductNamePanel::make (const juce::String& id, PresetManager& m)
{
    struct Plate
    {
        const char* id;
        // A function rather than a Theme, so that only the matching row's theme is built.
        Theme (*theme)();
        const char* subtitle; // UTF-8
        bool lcd;
        float height;
    };
    static const Plate plates[] {
        { "Z-ORBEL", &Theme::orbel, "HALVORIX \xc2\xb7 Auto Mastering Suite", false, 756.0f },
        { "Z-BRASK", &Theme::brask, "Multiband EQ & Sidechain Shifter", false, 756.0f },
        { "Z-DUNVEL", &Theme::dunvel, "Triple Compressor Unit // Bass & Sub Dynamics", true, 756.0f },
        { "Z-ROSTA", &Theme::rosta, "Z-BRASK \xc2\xb7 Z-DUNVEL \xc2\xb7 Z-ORBEL in einer Kette", false, 816.0f },
    };
    for (const auto& p : plates)
        if (id == p.id)
            return std::make_unique<ProductNamePanel> (p.theme(), m, id, juce::String::fromUTF8 (p.subtitle), p.lcd, p.height);
    return std::make_unique<ProductNamePanel> (Theme::brask(), m, id, juce::String(), false, 756.0f);
}

ProductNamePanel::Layout ProductNamePanel::layout (float w, float h)
{
    // The steps of x include the gaps: 32 + 344 + 38 + 66 + 60 = 540. On a face 1200 wide, prev
    // starts at 330 and load ends at 870.
    Layout l;
    // The bar, 540 units, centred near the top.
    float x = (w - 540.0f) * 0.5f;
    const float y = 56.0f, bh = 32.0f;
    l.prev = { x, y, 28.0f, bh };
    x += 32.0f;
    l.display = { x, y, 340.0f, bh };
    x += 344.0f;
    l.next = { x, y, 28.0f, bh };
    x += 38.0f;
    l.save = { x, y, 60.0f, bh };
    x += 66.0f;
    l.load = { x, y, 60.0f, bh };
    // At height 756 the plate spans y 298 to 418 and the subtitle 436 to 466, so the pair sits
    // around the middle.
    l.plate = { (w - 640.0f) * 0.5f, h * 0.5f - 80.0f, 640.0f, 120.0f };
    l.name = { l.plate.getX(), l.plate.getY() + 8.0f, l.plate.getWidth(), 84.0f };
    l.subtitle = { (w - 900.0f) * 0.5f, l.plate.getBottom() + 18.0f, 900.0f, 30.0f };
    l.logo = { (w - 124.0f) * 0.5f, h - 64.0f, 124.0f, 32.0f };
    return l;
}

void ProductNamePanel::paintBase (juce::Graphics& g)
{
    const auto l = layout (designWidth, designHeight);
    drawChassis (g, { 0.0f, 0.0f, designWidth, designHeight }, theme);
    for (auto p : { juce::Point<float> (18.0f, 18.0f), juce::Point<float> (designWidth - 18.0f, 18.0f),
                    juce::Point<float> (18.0f, designHeight - 18.0f),
                    juce::Point<float> (designWidth - 18.0f, designHeight - 18.0f) })
        drawScrew (g, p, 6.0f);
    drawTitlePlate (g, l.plate, theme);
    glowText (g, about.productName, l.name, Fonts::make (Fonts::title(), 60.0f, 0.04f), theme.accentColour,
              juce::Justification::centred, 1.0f);
    g.setColour (theme.textDim);
    g.setFont (Fonts::labelF (20.0f, 0.1f));
    g.drawText (about.subtitle.toUpperCase(), l.subtitle, juce::Justification::centred, true);
}
} // namespace zui
