#include "editors/OrbelStatusViews.h"
#include "ui/Draw.h"

namespace zui::orbelviews
{
void paintTarget (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    drawScreen (g, r, panel.theme, 6.0f);
}

void paintRate (const OrbelPanel&, juce::Graphics&, juce::Rectangle<float>) {}
void paintLamps (const OrbelPanel&, juce::Graphics&, juce::Rectangle<float>) {}
} // namespace zui::orbelviews
