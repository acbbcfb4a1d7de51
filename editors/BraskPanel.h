#pragma once
#include "engines/brask/ZBraskEngine.h"
#include "ui/ScaledComp.h"
#include "ui/Toggle.h"
#include "ui/ZPanel.h"
#include <array>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

class PresetManager;
class ZProcessorBase;

namespace zui
{
/** The face of the multiband EQ with its three sidechain shifters: the EQ
    screen and band tabs, the input and output meters, the header read-outs,
    the global knobs and one module per shifter with its envelope display.
    Every widget binds to prefix + id (empty prefix in the single plug-in,
    "b_" as a station); tooltips use the bare id. Engine values are read on
    the frame's tick without locks; a value that is not finite is taken as 0
    before it reaches any drawing. Message thread only. */
class BraskPanel : public ZPanel
{
public:
    /** The EQ screen; its drawing and editing live in their own files. */
    class EqDisplay : public ScaledComp
    {
    public:
        explicit EqDisplay (BraskPanel& owner) : panel (owner) {}
        ~EqDisplay() override = default;
        void paintScaled (juce::Graphics&) override {}

        BraskPanel& panel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplay)
    };

    /** The band-count tabs under the EQ screen. */
    class BandTabs : public ScaledComp
    {
    public:
        explicit BandTabs (BraskPanel& owner) : panel (owner) {}
        ~BandTabs() override = default;
        void paintScaled (juce::Graphics&) override {}

        BraskPanel& panel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandTabs)
    };

    /** Input and output peak meters, left and right, -60..+12 dB. The only
        display that takes the engine's peak holds. */
    class Meters : public ScaledComp
    {
    public:
        struct Channel
        {
            float level = 0.0f; // linear, shown level
            float hold = 0.0f;  // linear, held peak
            int holdTicks = 0;  // ticks the hold still stays
        };

        explicit Meters (BraskPanel& owner);
        ~Meters() override;
        void paintScaled (juce::Graphics& g) override;
        void tick() override;

        /** One tick of a channel for the peak p taken since the last tick. */
        static void step (Channel& c, float p) noexcept;

        BraskPanel& panel;
        /** Input left, input right, output left, output right. */
        std::array<Channel, 4> channels {};

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meters)
    };

    /** Header strip: two output level bars, the sample rate and the CPU load. */
    class HeaderInfo : public ScaledComp
    {
    public:
        explicit HeaderInfo (BraskPanel& owner);
        ~HeaderInfo() override;
        void paintScaled (juce::Graphics& g) override;
        void tick() override;

        /** "44.1 kHz", "48 kHz": one decimal unless a whole multiple of 1000. */
        static juce::String rateText (double sampleRate);
        /** "37%": the load (0..1) in whole percent. */
        static juce::String loadText (float load);
        /** Bar length in units (0..110) of a linear level, -60..+6 dB. */
        static float barLength (float level) noexcept;

        BraskPanel& panel;
        float outLevelL = 0.0f, outLevelR = 0.0f; // linear, from the meters
        float cpuSmoothed = 0.0f;                 // 0..1

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderInfo)
    };

    /** The last 160 history values of one shifter as a filled trace. */
    class EnvDisplay : public ScaledComp
    {
    public:
        EnvDisplay (BraskPanel& owner, int shifterIndex);
        ~EnvDisplay() override;
        void paintScaled (juce::Graphics& g) override;

        /** Value i (0 oldest .. 159 newest) of the shown history, 0 when not finite. */
        float value (int i) const noexcept;

        BraskPanel& panel;
        const int shifter;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDisplay)
    };

    /** The manager, engine and processor must outlive the panel. */
    BraskPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix, ZBraskEngine& engine,
                PresetManager& presetManager, ZProcessorBase& processor);
    ~BraskPanel() override;

    juce::AudioProcessorValueTreeState& apvts;
    const juce::String prefix;
    ZBraskEngine& engine;
    ZProcessorBase& processor;

    std::unique_ptr<EqDisplay> eq;
    std::unique_ptr<BandTabs> bandTabs;
    std::unique_ptr<Meters> meters;
    std::unique_ptr<HeaderInfo> headerInfo;
    std::array<std::unique_ptr<EnvDisplay>, 3> envDisplays;
    std::unique_ptr<Toggle> bypass;
    std::array<Toggle*, 3> shifterOn {};

    /** Tooltip of a bare id (shifter ids without "s" and number), "" for
        an id without one. */
    static const char* braskTip (const juce::String& id);

    /** Alpha (0..1) of shifter module i's colour: 0.35 off, rising with
        1.5 x its value to 1. */
    float moduleAlpha (int i) const noexcept;

    /** Whether shifter i (0..2) asks for the missing sidechain: source EXT SC,
        amount above 0.001, no sidechain connected. */
    bool sidechainMissing (int i) const noexcept;

    /** The engine's published value of shifter i, 0 when not finite. */
    float shifterLevel (int i) const noexcept;

    void paintBase (juce::Graphics& g) override;
    void paintTop (juce::Graphics& g) override;
    void tick() override;

private:
    /** The raw value of table row `row` through the engine's parameter cache. */
    float raw (int row) const noexcept;

    /** Alpha bytes of the three module colours and the three warnings as last
        drawn: a change repaints the modules. */
    std::array<int, 3> drawnAlpha { -1, -1, -1 };
    std::array<int, 3> drawnWarning { -1, -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BraskPanel)
};
} // namespace zui
