#pragma once
#include "editors/OrbelPanel.h"
#include "ui/ScaledComp.h"

namespace zui
{
/** The ORBEL centre screen, 584 x 328 design units: the spectrum history of
    the output, the input or both, the input and output loudness bars, and
    the output's correlation, balance and goniometer. The panel's loudness
    read-out writes the two loudness values every tick. Message thread only. */
class OrbelPanel::Waterfall : public ScaledComp
{
public:
    explicit Waterfall (OrbelPanel& owner);
    ~Waterfall() override;

    void paintScaled (juce::Graphics& g) override;
    void tick() override;

    OrbelPanel& panel;
    float inLoudness = -70.0f;   // LUFS, input momentary
    float outLoudness = -70.0f;  // LUFS, output short-term

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Waterfall)
};
} // namespace zui
