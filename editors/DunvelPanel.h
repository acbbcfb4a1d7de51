#pragma once
#include "engines/dunvel/ZDunvelEngine.h"
#include "ui/Knob.h"
#include "ui/ScaledComp.h"
#include "ui/Segmented.h"
#include "ui/Toggle.h"
#include "ui/ZPanel.h"
#include <juce_audio_processors/juce_audio_processors.h>

class PresetManager;
class ZProcessorBase;

namespace zui
{
/** The face of the bass-dynamics effect: Pumper 1, Pumper 2 and the Walker as
    three modules, with the VU meter, the Pumper 2 ladders, the walker scope
    and the lamps. Every widget binds to prefix + id (empty prefix in the
    single plug-in, "d_" as a station); tooltips use the bare id. Engine
    values are read on the frame's tick without locks; a value that is not
    finite is taken as 0 before it reaches any drawing. Message thread only. */
class DunvelPanel : public ZPanel
{
public:
    /** The momentary CHAOS trigger, drawn as a red cap that lights while held
        (the parameter is 1 while the mouse is down). */
    class ChaosButton : public Toggle
    {
    public:
        ChaosButton (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix);
        ~ChaosButton() override;

    protected:
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChaosButton)
    };

    /** The manager must outlive the panel; the engine and processor too. */
    DunvelPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix,
                 ZDunvelEngine& engine, PresetManager& presetManager, ZProcessorBase& processor);
    ~DunvelPanel() override;

    juce::AudioProcessorValueTreeState& apvts;
    const juce::String prefix;
    ZDunvelEngine& engine;
    ZProcessorBase& processor;

    DrawComp vuMeter { true };
    DrawComp pump2Meters { false };
    DrawComp walkerScope { false };
    DrawComp walkerModeDisplay { false };
    DrawComp driveClipLamp { false };
    DrawComp limiterLamp { false };
    DrawComp overloadLamp { false };

    float vuNeedle = 0.0f;      // 0 left end .. 1 right end
    float pump2GrHold = 0.0f;   // dB
    float walkerGrHold = 0.0f;  // dB
    bool vuShowsInput = false;  // false: Pumper 1 gain reduction
    float pump2OutLevel[2] {};  // linear, left and right

    juce::TextButton presetsButton;
    Knob* releaseKnob = nullptr;
    Segmented* rateSelector = nullptr;
    ChaosButton* chaosButton = nullptr;
    int lastPresetCount = -1;
    /** p1on, p2on, wkon, sidechain missing (p1sc on without a sidechain). */
    bool faceState[4] {};

    /** Tooltip of a bare id, "" for an id without one. */
    static const char* dunvelTip (const juce::String& id);

    /** The formats this build makes, as the face names them. */
    static juce::String formatsText();

    /** The raw value of a bare id as the engine's parameter cache holds it;
        0 when the cache has no entry, the row's default when not finite. */
    float raw (const char* id) const noexcept;

    // The display arithmetic, for the draw and tick functions.
    /** VU target position (0..1) for an input peak (linear). */
    static float vuInputTarget (float peak) noexcept;
    /** VU target position (0..1) for a gain reduction in dB. */
    static float vuReductionTarget (float dB) noexcept;
    /** Input-scale position of d dB relative to -18 dBFS. */
    static float vuInputPosition (float d) noexcept;
    /** Ladder fills (0..1): GR from dB of reduction, OUT from a linear level. */
    static float grLadderFill (float dB) noexcept;
    static float outLadderFill (float level) noexcept;
    /** Segment i (0..15) of a ladder with this fill is lit (stage on). */
    static bool segmentLit (float fill, int i) noexcept;
    /** One tick of an OUT ladder level: a higher peak jumps, otherwise it
        falls by 0.65 dB, resting at -80 dB. */
    static float outLevelStep (float level, float peak) noexcept;

    void paintBase (juce::Graphics& g) override;
    void paintTop (juce::Graphics& g) override;
    void tick() override;

private:
    void buildDisplays();
    void tickVu();
    void tickLadders();
    void drawVu (juce::Graphics& g, juce::Rectangle<float> r);
    void drawLadders (juce::Graphics& g, juce::Rectangle<float> r);
    void drawScope (juce::Graphics& g, juce::Rectangle<float> r);
    void drawModeLamps (juce::Graphics& g, juce::Rectangle<float> r);
    void drawOverload (juce::Graphics& g, juce::Rectangle<float> r);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DunvelPanel)
};
} // namespace zui
