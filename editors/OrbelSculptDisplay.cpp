#include "editors/OrbelSculptDisplay.h"
#include "ui/Draw.h"
#include <cmath>

namespace zui
{
float LogAxis::x (float f) const noexcept
{
    return xLow + (xHigh - xLow) * std::log (f / fLow) / std::log (fHigh / fLow);
}

void dbGrid (juce::Graphics&, juce::Rectangle<float>, const LogAxis&, const Theme&) {}

OrbelPanel::SculptDisplay::SculptDisplay (OrbelPanel& owner) : panel (owner) {}
OrbelPanel::SculptDisplay::~SculptDisplay() = default;

void OrbelPanel::SculptDisplay::paintScaled (juce::Graphics& g)
{
    drawScreen (g, { 0.0f, 0.0f, designWidth, designHeight }, panel.theme, 6.0f);
}
} // namespace zui
