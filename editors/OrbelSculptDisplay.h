#pragma once
#include "editors/OrbelPanel.h"
#include "ui/ScaledComp.h"
#include "ui/Theme.h"

namespace zui
{
/** A logarithmic frequency axis: fLow..fHigh Hz drawn at xLow..xHigh. */
struct LogAxis
{
    float fLow = 20.0f, fHigh = 20000.0f, xLow = 0.0f, xHigh = 100.0f;
    float x (float f) const noexcept;
};

/** Frequency and level grid of an ORBEL screen inside r. */
void dbGrid (juce::Graphics& g, juce::Rectangle<float> r, const LogAxis& axis, const Theme& theme);

/** The Tonal Sculpt screen: the set and the live response of the four bands
    and their nodes, dragged in frequency and gain. Message thread only. */
class OrbelPanel::SculptDisplay : public ScaledComp,
                                  public juce::SettableTooltipClient
{
public:
    explicit SculptDisplay (OrbelPanel& owner);
    ~SculptDisplay() override;

    void paintScaled (juce::Graphics& g) override;

    OrbelPanel& panel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SculptDisplay)
};
} // namespace zui
