#include "editors/OrbelSculptDisplay.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>

namespace zui
{
float LogAxis::x (float f) const noexcept
{
    return xLow + (xHigh - xLow) * std::log (f / fLow) / std::log (fHigh / fLow);
}

void dbGrid (juce::Graphics& g, juce::Rectangle<float> r, const LogAxis& axis, const Theme& theme)
{
    static constexpr float lines[] = { 30.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f };
    if (r.getHeight() > 0.0f)
        for (float f : lines)
        {
            const float x = axis.x (f);
            if (! std::isfinite (x))
                continue;
            const bool decade = f == 100.0f || f == 1000.0f || f == 10000.0f;
            g.setColour (theme.accentDark.withAlpha ((juce::uint8) (decade ? 0xE6 : 0x73)));
            g.fillRect (std::trunc (x), r.getY(), 1.0f, r.getHeight());
        }

    if (r.getWidth() > 0.0f)
        for (int d = -12; d <= 12; d += 6)
        {
            const float y = std::trunc (r.getCentreY() - (float) d * r.getHeight() / 24.0f);
            g.setColour (d == 0 ? theme.accentColour.withAlpha ((juce::uint8) 0x38)
                                : theme.accentDark.withAlpha ((juce::uint8) 0x8C));
            g.fillRect (r.getX(), y, r.getWidth(), 1.0f);
        }

    g.setFont (Fonts::monoF (10.5f));
    g.setColour (theme.textDim.withAlpha ((juce::uint8) 0xCC));
    g.drawText ("+12", juce::Rectangle<float> (r.getX() + 2.0f, r.getY() + 1.0f, 30.0f, 11.0f),
                juce::Justification::centredLeft, false);
    g.drawText ("-12", juce::Rectangle<float> (r.getX() + 2.0f, r.getBottom() - 12.0f, 30.0f, 11.0f),
                juce::Justification::centredLeft, false);
}

OrbelPanel::SculptDisplay::SculptDisplay (OrbelPanel& owner) : panel (owner) {}
OrbelPanel::SculptDisplay::~SculptDisplay() = default;

void OrbelPanel::SculptDisplay::paintScaled (juce::Graphics& g)
{
    drawScreen (g, { 0.0f, 0.0f, designWidth, designHeight }, panel.theme, 6.0f);
}
} // namespace zui
