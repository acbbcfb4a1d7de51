#pragma once
#include "engines/orbel/ZOrbelEngine.h"
#include "ui/ParamHandle.h"
#include "ui/ScaledComp.h"
#include "ui/ZPanel.h"
#include <array>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

class PresetManager;
class ZProcessorBase;

namespace zui
{
/** The face of the mastering effect: Smart Analyze, Tonal Sculpt, Harmonic
    Gloss, Transient Edge, Stereo Imager and Limiter as six modules around the
    spectrum waterfall, with the level, limiter, imager, transient and
    loudness displays. Every widget binds to prefix + id (empty prefix in the
    single plug-in, "o_" as a station); tooltips use the bare id. The tick
    hands a finished Smart Analyze result to the match parameters as host
    changes, also while the panel is hidden. Engine values are read without
    locks; a value that is not finite never reaches a drawing or a text.
    Message thread only. */
class OrbelPanel : public ZPanel
{
public:
    /** The Tonal Sculpt screen with its four draggable band nodes
        (editors/OrbelSculptDisplay.h). */
    class SculptDisplay;
    /** The centre screen: spectrum history, loudness bars, correlation,
        balance and goniometer (editors/OrbelWaterfall.h). */
    class Waterfall;

    /** The manager, engine and processor must outlive the panel. */
    OrbelPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix, ZOrbelEngine& engine,
                PresetManager& presetManager, ZProcessorBase& processor);
    ~OrbelPanel() override;

    juce::AudioProcessorValueTreeState& apvts;
    const juce::String prefix;
    ZOrbelEngine& engine;
    ZProcessorBase& processor;

    std::unique_ptr<SculptDisplay> sculpt;
    std::unique_ptr<Waterfall> waterfall;
    DrawComp lampsView { false };
    DrawComp rateView { false };
    DrawComp targetView { false };
    DrawComp loudnessView { true };
    DrawComp imagerView { false };
    DrawComp limiterView { false };
    DrawComp transientView { false };
    DrawComp analyzeButton { true };
    DrawComp meterModeButton { true };
    DrawComp inLevelView { false };
    DrawComp outLevelView { false };

    std::array<ParamHandle, 6> matchHandles;
    ParamHandle matchGainHandle;

    float inLevels[2] {};   // linear, shown input level L/R
    float outLevels[2] {};  // linear, shown output level L/R
    int viewMode = 0;       // waterfall: 0 output, 1 input, 2 output and input
    float grPeak = 0.0f;    // dB, decaying gain-reduction peak
    bool moduleOn[6] {};    // amon, tson, hgon, teon, imon, lmon as last seen

    /** Tooltip of a bare id, "" for an id without one. */
    static const char* orbelTip (const juce::String& id);

    /** Raw value of the parameter with the bare id through the engine's
        parameter cache, limited to its row (the default when not finite);
        0 for an id without a row. */
    float raw (const char* id) const noexcept;

    void paintBase (juce::Graphics& g) override;
    void tick() override;

private:
    /** Takes a finished Smart Analyze result once and writes amg1..amg6 and
        amgain, each clamped to its row inside its own change gesture. */
    void applyLearnResult();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbelPanel)
};

/** One caption of the ORBEL face: label font at `size` with kerning 0.07, no
    ellipsis. The waterfall draws its captions with it too. */
void orbelText (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, juce::Colour c, float size,
                juce::Justification j);
} // namespace zui
