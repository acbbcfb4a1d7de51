/*
 * Lays out and paints a dimmed layer with a centred card, and closes it on a click outside or on
 * Escape. Every measure derives from the component's current width through scale(), so nothing
 * needs updating after a resize. Painting and the hit test both use cardBounds(), which keeps the
 * visible card and the clickable one the same. Both ways of closing end in dismiss().
 */
#include "ui/Overlay.h"
#include "ui/LookAndFeel.h"
#include <cmath>

namespace zui
{
namespace
{
constexpr float kDesignWidth = 1344.0f;
constexpr float kCardW = 560.0f;
constexpr float kCardH = 330.0f;
} // namespace

float Overlay::scale() const noexcept
{
    return static_cast<float> (getWidth()) / kDesignWidth;
}

juce::Rectangle<float> Overlay::cardBounds() const noexcept
{
    const float s = scale();
    // At 1344 x 800 the scale is 1 and the card sits at (392, 235).
    return { (static_cast<float> (getWidth()) - kCardW * s) * 0.5f,
             (static_cast<float> (getHeight()) - kCardH * s) * 0.5f,
             kCardW * s, kCardH * s };
}

juce::Rectangle<float> Overlay::innerBounds() const noexcept
{
    const float s = scale();
    const auto card = cardBounds();
    return { card.getX() + 36.0f * s, card.getY() + 30.0f * s,
             juce::jmax (0.0f, card.getWidth() - 72.0f * s),
             juce::jmax (0.0f, card.getHeight() - 60.0f * s) };
}

bool Overlay::isPlainEscape (const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();
    return key.isKeyCode (juce::KeyPress::escapeKey)
           && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}

int Overlay::roundEven (float v) noexcept
{
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int> (std::nearbyint (v)); // default rounding mode: halves to even
}

juce::Rectangle<int> Overlay::roundEven (juce::Rectangle<float> r) noexcept
{
    // The size is rounded by itself, not taken from rounded edges: x = 0.5 with width 1.5 gives 0
    // and 2.
    return { roundEven (r.getX()), roundEven (r.getY()), roundEven (r.getWidth()), roundEven (r.getHeight()) };
}

void Overlay::dismiss()
{
    // Hiding comes first, so the callback already finds the overlay invisible.
    setVisible (false);
    if (onDismiss)
        onDismiss();
}

void Overlay::mouseUp (const juce::MouseEvent& e)
{
    if (! dismissOnOutsideClick)
        return;
    // Half-open card: a release on its right or bottom edge is outside.
    const auto card = cardBounds();
    const auto p = e.position;
    const bool inside = p.x >= card.getX() && p.y >= card.getY()
                        && p.x < card.getRight() && p.y < card.getBottom();
    if (! inside)
        dismiss();
}

bool Overlay::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves other keys to the framework's further key handling.
    if (! isPlainEscape (key))
        return false;
    dismiss();
    return true;
}

void Overlay::paint (juce::Graphics& g)
{
    const float s = scale();
    const auto& theme = themeOf (*this);
    const auto card = cardBounds();
    const float corner = 14.0f * s;

    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0xB8));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (card.translated (0.0f, 6.0f * s), corner);

    // background darkened by 0.3: each channel times 1 / 1.3, truncated.
    const auto bg = theme.background;
    // A channel of 200 becomes 153; the alpha is kept.
    const auto darkBg = juce::Colour ((juce::uint8) (bg.getRed() / 1.3f), (juce::uint8) (bg.getGreen() / 1.3f),
                                      (juce::uint8) (bg.getBlue() / 1.3f), bg.getAlpha());
    g.setGradientFill (juce::ColourGradient (theme.plateLight, 0.0f, card.getY(),
                                             darkBg, 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, corner);

    // The wide faint stroke goes under the thin strong one and reads as a glow around the border.
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x26));
    g.drawRoundedRectangle (card, corner, 6.0f * s);
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0xCC));
    g.drawRoundedRectangle (card, corner, 1.5f * s);
}
} // namespace zui
