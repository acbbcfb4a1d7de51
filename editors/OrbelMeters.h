#pragma once
#include "editors/OrbelPanel.h"
#include "ui/Theme.h"

namespace zui
{
/** The ORBEL panel's meters, module displays and hand-drawn buttons: drawing,
    tick and click functions for its DrawComps, and the small rules they draw
    by (segment tables, scales and texts). Every value read from the engine
    passes through finite() before it reaches a drawing or a text. Message
    thread only. */
namespace orbelmeters
{
/** v, or fallback when v is not finite. */
float finite (float v, float fallback = 0.0f) noexcept;

/** max(20 log10 x, floor) for x > 0, else floor. */
float toDb (float x, float floor) noexcept;

/** One 25 ms tick of a shown level (linear) for the peak p taken since the
    last tick: rises at once, else falls 0.65 dB, never below -80 dB. */
void stepLevel (float& level, float p) noexcept;

/** Level bars: 28 segments over -60..+6 dB. */
constexpr int kSegments = 28;
/** Centre level of segment i in dB. */
float segmentCentre (int i) noexcept;
/** alarm above -0.5 dB, accent2 above -9 dB, else the accent. */
juce::Colour segmentColour (const Theme& theme, int i) noexcept;
/** Whether segment i is lit at a linear level (its centre at or below the level). */
bool segmentLit (float level, int i) noexcept;

/** "+3.5 dB", "0.0 dB", "-2.0 dB". */
juce::String gainText (float db);
/** "CEILING -1.0 dB", or "... dBTP" with true peak on. */
juce::String ceilingText (float ceilingDb, bool truePeak);
/** "GR 2.5 dB"; a negative reduction reads 0.0. */
juce::String grText (float grDb);
/** A loudness read-out: the value with one decimal and the unit, or the en
    dash and the unit at or below -69 (no measurement). */
juce::String loudnessText (float value, const char* unit);
/** "LRA" value: one decimal and " LU". */
juce::String rangeText (float lu);
/** "SMART ANALYZE / LEARN" idle, "ANALYZING  42 %" while learning. */
juce::String analyzeText (bool learning, float progress);
/** "OUT", "IN", "IN+OUT" for the view modes 0, 1, 2. */
juce::String viewText (int viewMode);
/** OUT -> IN -> IN+OUT -> OUT. */
int nextView (int viewMode) noexcept;

/** Limiter scale: y of a gain reduction (dB) with the scale top yT and height sh. */
float grY (float grDb, float yT, float sh) noexcept;
/** Imager: the drawn width value at f Hz (before clamping). */
float imagerValue (float f, float sub, float low, float high, float glow) noexcept;

// Drawing functions of the DrawComps (r is the display's design rectangle).
void paintLevel (OrbelPanel& panel, bool input, juce::Graphics& g, juce::Rectangle<float> r);
void paintLimiter (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
void paintImager (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
void paintTransient (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
void paintLoudness (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
void paintAnalyzeButton (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);
void paintMeterModeButton (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r);

// Tick functions.
void tickLevels (OrbelPanel& panel, bool input) noexcept;
void tickLimiter (OrbelPanel& panel) noexcept;
/** Hands the input momentary and output short-term loudness to the waterfall. */
void tickLoudness (OrbelPanel& panel) noexcept;

// Click functions.
/** Not learning: start request, result flag cleared, learning set; learning:
    stop request. */
void clickAnalyze (ZOrbelEngine& engine) noexcept;
void clickLoudness (ZOrbelEngine& engine) noexcept;
} // namespace orbelmeters
} // namespace zui
