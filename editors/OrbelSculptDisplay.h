#pragma once
#include "editors/OrbelPanel.h"
#include "ui/ParamHandle.h"
#include "ui/ScaledComp.h"
#include "ui/Theme.h"
#include <array>

namespace zui
{
/** A logarithmic frequency axis: fLow..fHigh Hz drawn at xLow..xHigh. */
struct LogAxis
{
    float fLow = 20.0f, fHigh = 20000.0f, xLow = 0.0f, xHigh = 100.0f;
    float x (float f) const noexcept;
};

/** Frequency and level grid of an ORBEL screen inside r: lines at 30 Hz to
    10 kHz placed by the axis, level lines every 6 dB for +-12 dB over r's
    height, and the +12 / -12 labels. */
void dbGrid (juce::Graphics& g, juce::Rectangle<float> r, const LogAxis& axis, const Theme& theme);

/** The Tonal Sculpt screen: the set (dashed) and the live response of the
    four bands over 20 Hz..20 kHz and +-12 dB, and their nodes, dragged in
    frequency and gain (Shift: five times finer, no snap to 0 dB), double-
    clicked back to 0 dB. A drag holds one change gesture per parameter from
    press to release; a new press or the display's end closes it. Curves come
    from the engine's own band designs; the live gains are the engine's. A
    value that is not finite never reaches the drawing. Message thread only. */
class OrbelPanel::SculptDisplay : public ScaledComp,
                                  public juce::SettableTooltipClient
{
public:
    static constexpr int kNodes = 4;

    explicit SculptDisplay (OrbelPanel& owner);
    ~SculptDisplay() override;

    /** Summed response in dB of the four bands at hz, at least -60: with the
        engine's current gains (live) or the parameters' (set); frequencies
        from the parameters. 0 when the response is not finite. */
    float curveDb (float frequencyHz, bool live) const;

    /** Nearest node closer than 14 design units to p (design units), the
        lower index on a tie; -1 for none. */
    int hit (juce::Point<float> p) const;

    /** Where node n sits, design units, from its parameters (unclamped). */
    juce::Point<float> nodePos (int n) const;

    /** The hover caption of node n: name, frequency and gain. Allocates. */
    juce::String nodeLabel (int n) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paintScaled (juce::Graphics& g) override;

    OrbelPanel& panel;
    std::array<ParamHandle, kNodes> freqParam; // tsf1..tsf4
    std::array<ParamHandle, kNodes> gainParam; // tssub, tslow, tshigh, tsair
    int hoverNode = -1;
    int dragNode = -1;
    juce::Point<float> dragStart;  // design units, at the press
    float dragStartFreq = 0.0f;    // Hz at the press
    float dragStartGain = 0.0f;    // dB at the press

private:
    float innerW() const noexcept;
    float innerH() const noexcept;
    float zeroY() const noexcept;
    float xOf (float hz) const noexcept;
    float freqAt (float x) const noexcept;
    float curveY (float db) const noexcept;
    float liveGainDb (int band) const noexcept;
    juce::Point<float> toDesign (const juce::MouseEvent& e) const noexcept;
    /** Closes the open drag's gestures, if any. */
    void endDrag();
    void paintNode (juce::Graphics& g, int n);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SculptDisplay)
};
} // namespace zui
