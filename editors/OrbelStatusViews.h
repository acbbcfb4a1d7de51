#pragma once
#include "editors/OrbelPanel.h"
#include <array>

namespace zui
{
/** Paint functions of the three small read-only ORBEL displays; each draws
    into the display's design rectangle r. They keep no state: every value is
    read anew from the engine, the processor and the panel, and a published
    value that is not finite is drawn as its resting value (0 dB, no progress,
    lamp off). Message thread only. */
namespace orbelviews
{
/** Smart Analyze screen: target, measured and correction curves, progress. */
void paintTarget (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
/** Header read-out of the sample rate. */
void paintRate (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
/** Header lamps SIGNAL, LEARN and LIMIT. */
void paintLamps (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);

/** Axes of the Smart Analyze screen drawn into r: 30 Hz to 18 kHz across the
    inner rectangle (r less 6 units on every side), +-12 dB over its height. */
struct TargetAxes
{
    explicit TargetAxes (juce::Rectangle<float> r) noexcept;

    juce::Rectangle<float> inner;
    float centreY;

    /** x of a frequency in Hz (below 1 Hz counts as 1 Hz). */
    float x (double freqHz) const noexcept;
    /** y of a level in dB, limited to +-12.5 dB. */
    float y (double levelDb) const noexcept;
};

/** Level in dB of the match EQ at freqHz as the engine applies it now:
    "amg1".."amg6" times "ammatch" while "amon" is on, at the processor's
    sample rate; at least -60 dB, 0 dB when the rate is not usable. */
double correctionDb (const OrbelPanel& panel, double freqHz);

/** The Smart style the engine uses now: "amstyle" rounded, limited to 0..3. */
int targetStyle (const OrbelPanel& panel);

/** Target row of a style (limited to 0..3) less its mean, in dB. */
std::array<float, 6> targetPoints (int style);

/** The engine's measured band levels of the last analysis in dB; an entry
    that is not finite reads 0. */
std::array<float, 6> measuredLevels (const OrbelPanel& panel);

/** True when a level has a magnitude above 0.01 dB (an analysis has
    finished since the engine started). */
bool hasMeasured (const std::array<float, 6>& levels) noexcept;

/** Progress of the running analysis, 0..1 (0 when not finite). */
float learnProgress (const OrbelPanel& panel);

/** Number of the rate read-out in kHz, "44.1", "48", "88.2", "96", "192"
    (a rate that is not finite reads 0). */
juce::String rateNumber (double sampleRate);

/** Lamp 0 SIGNAL, 1 LEARN, 2 LIMIT: lit now? */
bool lampLit (const OrbelPanel& panel, int lamp);
} // namespace orbelviews
} // namespace zui
