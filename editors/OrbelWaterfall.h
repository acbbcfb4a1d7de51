#pragma once
#include "editors/OrbelPanel.h"
#include "ui/ScaledComp.h"
#include "ui/SpectrumAnalyzer.h"
#include <array>
#include <deque>

namespace zui
{
/** The ORBEL centre screen, 584 x 328 design units: the spectrum history of
    the output, the input or both (the panel's viewMode), the input and output
    loudness bars with the target marker, and the output's correlation,
    balance and goniometer. The panel's loudness read-out writes the two
    loudness values every tick. Engine values are read without locks; a
    sample or value that is not finite never reaches the drawing. Message
    thread only. */
class OrbelPanel::Waterfall : public ScaledComp
{
public:
    static constexpr int kBands = 110;      ///< logarithmic bands, 25 Hz .. 20 kHz
    static constexpr int kMaxRows = 26;     ///< rows of history kept (1.3 s at 20 rows per second)
    static constexpr int kScopePoints = 1024;
    static constexpr int kGridBands[11] { 0, 10, 21, 32, 43, 54, 65, 76, 87, 98, 109 };

    using Row = std::array<float, kBands>;  ///< band levels in dB, tilted +4.5 dB per octave about 1 kHz

    explicit Waterfall (OrbelPanel& owner);
    ~Waterfall() override;

    /** Draws everything in design units. */
    void paintScaled (juce::Graphics& g) override;

    /** Updates both analysers; every second call also adds a row to each
        history and refreshes the goniometer, correlation and balance. */
    void tick() override;

    /** Centre frequency of band k: 25 * 800^(k / 109) Hz. */
    static float bandHz (int k) noexcept;
    /** Front-row x of band k, design units. */
    static float bandX (int k) noexcept;
    /** Height above a row's baseline of a band level in dB: 0 at -96 dB or
        less, 96 units at +4 dB or more. */
    static float levelHeight (float db) noexcept;
    /** y of a loudness on the bar scale: 32 at 0 LUFS, 200 at -36 LUFS and
        below; a value that is not finite reads as the bottom. */
    static float loudnessY (float lufs) noexcept;

    OrbelPanel& panel;
    SpectrumAnalyzer outAnalyzer;            // over the engine's output tap
    SpectrumAnalyzer inAnalyzer;             // over the engine's input tap
    std::deque<Row> outRows;                 // newest at the front, at most kMaxRows
    std::deque<Row> inRows;
    std::array<juce::Point<float>, kScopePoints> scopePoints {}; // oldest first, unclamped
    float scopeGain = 1.0f;                  // automatic goniometer gain
    float corrSmoothed = 1.0f;               // -1..1
    float balanceSmoothed = 0.0f;            // -1 left .. +1 right
    float inLoudness = -70.0f;               // LUFS, input momentary
    float outLoudness = -70.0f;              // LUFS, output short-term
    int tickCount = 0;

private:
    /** One history row from an analyser's current bins. */
    static Row bandRow (const SpectrumAnalyzer& a) noexcept;
    void updateScope() noexcept;

    void paintHistory (juce::Graphics& g, juce::Colour c);
    void paintLoudness (juce::Graphics& g);
    void paintStereo (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Waterfall)
};
} // namespace zui
