#pragma once
#include "editors/OrbelPanel.h"

namespace zui
{
/** Paint functions of the three small read-only ORBEL displays; each draws
    into the display's design rectangle r. */
namespace orbelviews
{
/** Smart Analyze screen: target, measured and correction curves, progress. */
void paintTarget (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
/** Header read-out of the sample rate. */
void paintRate (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
/** Header lamps SIGNAL, LEARN and LIMIT. */
void paintLamps (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
} // namespace orbelviews
} // namespace zui
