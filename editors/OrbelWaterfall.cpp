#include "editors/OrbelWaterfall.h"
#include "ui/Draw.h"

namespace zui
{
OrbelPanel::Waterfall::Waterfall (OrbelPanel& owner) : panel (owner) {}
OrbelPanel::Waterfall::~Waterfall() = default;

void OrbelPanel::Waterfall::paintScaled (juce::Graphics& g)
{
    drawScreen (g, { 0.0f, 0.0f, designWidth, designHeight }, panel.theme, 10.0f);
}

void OrbelPanel::Waterfall::tick() {}
} // namespace zui
