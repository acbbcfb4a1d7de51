#pragma once
#include "engines/brask/ZBraskEngine.h"
#include "ui/ParamHandle.h"
#include "ui/ScaledComp.h"
#include "ui/SpectrumAnalyzer.h"
#include "ui/Toggle.h"
#include "ui/ZPanel.h"
#include <array>
#include <functional>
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
    /** The EQ screen: a logarithmic 20 Hz..20 kHz axis against +-18 dB with
        the output spectrum as bars, the input spectrum as a line, each band's
        response as a filled curve, the summed response and one numbered node
        per band; nodes are dragged in frequency and gain, the wheel sets Q, a
        double-click adds a band or resets a gain, a right-click opens the band
        menu. Responses come from the engine's own band design. Every edit
        writes the parameters inside change gestures, one begin/end pair per
        parameter it touches. Drawing is in BraskEqDisplay.cpp, editing in
        BraskEqEditing.cpp. */
    class EqDisplay : public ScaledComp,
                      public juce::SettableTooltipClient
    {
    public:
        explicit EqDisplay (BraskPanel& owner);
        /** Ends a drag's gestures that are still open. */
        ~EqDisplay() override;

        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        void paintScaled (juce::Graphics& g) override;
        /** Takes the sample rate and updates both analysers. */
        void tick() override;

        /** Band i (0..11) from its parameters, or with live true from the
            engine's current frequency and gain where they are published
            (a frequency of 0 or below, or not finite, means not published;
            a gain that is not finite reads as the parameter's). */
        zbrask::Band bandAt (int i, bool live) const;
        /** Node of band i in design units: x at its frequency, y at its gain,
            or for the cuts and the notch at their own response there. */
        juce::Point<float> nodePos (int i) const;
        /** The "bands" value rounded, limited to 3..12. */
        int bandCount() const;
        /** The nearest node within 18 design units of p (design units) among
            the current bands, -1 when there is none. */
        int bandUnder (juce::Point<float> p) const;

        /** Response of a band in dB at freqHz at displayRate, floored at -60;
            0 for a band that is off. */
        float responseDb (const zbrask::Band& band, float freqHz) const;
        /** Sum of the current bands' responses at freqHz (live or set). */
        float summedDb (float freqHz, bool live) const;

        /** Design-unit axes of the plot. */
        float xOf (float freqHz) const noexcept;
        float freqAt (float x) const noexcept;
        float yOf (float gainDb) const noexcept;
        float gainAt (float y) const noexcept;

        /** The information line of band i, e.g. "BAND 2  BELL   1.00 kHz   +3.0 dB   Q 0.90". */
        juce::String infoText (int i) const;
        /** Where band i's information box goes: under a node above the 0 dB
            line, over one below it, centred on the node and kept inside the
            plot's width where it fits. */
        juce::Rectangle<float> infoBox (int i) const;

        /** Sets the band count (3..12); new bands go into the widest gaps. */
        void setCount (int n);
        /** Opens band b's menu at the mouse position. */
        void bandMenu (int band);
        /** The band menu's items for band b as it is now. */
        juce::PopupMenu makeBandMenu (int band) const;
        /** Acts on the band menu's result id for band b (wasOn: the band was
            on when the menu opened). Nothing for a band at or above the
            current count: the count may have shrunk while the menu was open. */
        void menuAction (int band, bool wasOn, int result);
        /** The menu's result callback: menuAction on the display while it
            exists, nothing once it is gone. */
        static std::function<void (int)> menuHandler (EqDisplay& display, int band, bool wasOn);

        BraskPanel& panel;
        /** on, type, freq, gain and q of bands b1..b12. */
        std::array<std::array<ParamHandle, 5>, 12> bandParams;
        ParamHandle countParam;
        SpectrumAnalyzer outAnalyzer;
        SpectrumAnalyzer inAnalyzer;
        float displayRate = 48000.0f;
        float pressFreq = 1000.0f;
        float pressGain = 0.0f;
        juce::Point<float> pressPos;
        int hoverBand = -1;
        int dragBand = -1;
        bool showHint = false;

    private:
        const ParamHandle& field (int band, ZBraskEngine::BandField f) const;
        /** Ends the gestures of the drag in progress, if any. */
        void endDrag();
        juce::Point<float> toDesign (juce::Point<float> pixels) const noexcept;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplay)
    };

    /** The band-count tabs under the EQ screen: 3, 6, 9 and 12 bands and
        steps of one down and up. */
    class BandTabs : public ScaledComp
    {
    public:
        static constexpr std::array<int, 4> counts { 3, 6, 9, 12 };

        BandTabs (BraskPanel& owner, EqDisplay& display);
        ~BandTabs() override;

        void mouseUp (const juce::MouseEvent& e) override;
        void paintScaled (juce::Graphics& g) override;

        /** Whether tab i is lit at band count d: the tab with the largest
            count not above d. */
        static bool isActive (int i, int d) noexcept;

        BraskPanel& panel;
        EqDisplay& eqDisplay;

    private:
        std::unique_ptr<juce::ParameterAttachment> countAttachment;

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

    /** Colour of band k (0..11) in the EQ screen's curves, nodes and box. */
    static juce::Colour bandColour (int k) noexcept;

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
