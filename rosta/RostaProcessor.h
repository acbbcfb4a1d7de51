#pragma once
#include "core/host/HostTransport.h"
#include "core/dsp/SoftBypass.h"
#include "core/host/ZProcessorBase.h"
#include "core/params/FactoryPreset.h"
#include "core/params/ParamCache.h"
#include "core/params/ParamDef.h"
#include "core/presets/PresetManager.h"
#include "engines/brask/ZBraskEngine.h"
#include "engines/dunvel/ZDunvelEngine.h"
#include "engines/orbel/ZOrbelEngine.h"
#include <array>
#include <atomic>
#include <utility>
#include <vector>

/** Z-ROSTA: the BRASK, DUNVEL and ORBEL engines as three stations of one
    plug-in, run in series in any of six orders.

    Station indices are fixed everywhere: 0 BRASK, 1 DUNVEL, 2 ORBEL. One
    parameter tree holds every station's table under its prefix ("b_", "d_",
    "o_") plus "order", the station switches "bOn", "dOn", "oOn" and the master
    "bypass" (180 parameters). A station is active while its switch is on and
    its own bypass is off; switching crossfades it in 20 ms against its input
    delayed by its own latency, so the reported latency is always the sum of
    the three engines' latencies. Four preset managers: series presets
    ("Z-ROSTA") and one per station, sharing the single plug-ins' folders.

    Threads: processBlock on the audio thread (no lock, no allocation);
    programs and state on the host's calling thread; the editor on the message
    thread. */
class RostaProcessor : public ZProcessorBase
{
public:
    static constexpr int kNumStations = 3;
    static constexpr int kBrask = 0;
    static constexpr int kDunvel = 1;
    static constexpr int kOrbel = 2;

    /** Station sequence of one order, first to last in the signal path. */
    using Sequence = std::array<int, kNumStations>;

    /** Builds buses, parameters, engines and managers and loads the start
        series preset "Club Master Lock". */
    RostaProcessor();
    ~RostaProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    /** Prepares the engines, sizes every fade and buffer and reports the sum
        of the three latencies. Host thread, no block running. */
    void prepareToPlay (double sampleRate, int maxBlock) override;

    /** Keeps everything allocated. */
    void releaseResources() override;

    /** Runs the active stations in the chosen order, then the master bypass.
        Audio thread; blocks longer than prepared are processed in pieces. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Called only by a host that owns the bypass (our LV2 build, which
        publishes no bypass parameter): the block goes through the same
        master fade as the "bypass" parameter. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** "bypass", so the host's bypass switch becomes the master soft bypass;
        null under LV2, whose wrapper would overwrite it from its enable port
        before every block (the host's bypass then arrives through
        processBlockBypassed). */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    /** The series presets as host programs (12). */
    int getNumPrograms() override;

    /** Factory index of the selected series preset; 0 for a user preset or none. */
    int getCurrentProgram() override;

    /** Loads series preset index; outside 0..11 nothing happens. */
    void setCurrentProgram (int index) override;

    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    /** Parameters, the four managers' keys, "uiScale" and "uiTab". */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Restores a state written by getStateInformation; broken or foreign data
        changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    //==============================================================================
    /** The five rows of the series itself: "order", "bOn", "dOn", "oOn", "bypass". */
    static const ParamTable& rostaDefs();

    /** The station sequence of an order value (clamped to 0..5 first). */
    static const Sequence& orderOf (int order) noexcept;

    /** The parameter table of a station (0 BRASK, 1 DUNVEL, 2 ORBEL; others ORBEL). */
    static const ParamTable& stationParams (int station);

    /** The factory presets of a station's engine (others as ORBEL). */
    static const FactoryPresetList& stationPresets (int station);

    /** (name, category) of each factory preset, in list order. */
    static std::vector<std::pair<juce::String, juce::String>> namesOf (const FactoryPresetList& presets);

    /** The "order" value rounded, 0..5: out-of-range values are clamped and a
        value that is not finite reads as the default first. Any thread. */
    int orderIndex() const noexcept;

    /** A stored "uiTab" as an int: unchanged when it fits, clamped to the
        int range when it does not, 0 when it is not a finite number. */
    static int storedTab (const juce::var& stored) noexcept;

    /** Switch on and own bypass off, from the raw values. Any thread. */
    bool isStationActive (int station) const noexcept;

    /** The engine of a station (0 BRASK, 1 DUNVEL, 2 ORBEL; clamped). */
    EngineBase& stationEngine (int station) noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    ZBraskEngine braskEngine;
    ZDunvelEngine dunvelEngine;
    ZOrbelEngine orbelEngine;
    PresetManager rostaPm;
    PresetManager braskPm;
    PresetManager dunvelPm;
    PresetManager orbelPm;

    /** Station tab last shown in the editor; whole reads and writes from the
        message thread and the host's state calls. Clamped by the panel. */
    std::atomic<int> uiTab { 0 };

    juce::AudioProcessorParameter* bypassParam = nullptr;
    std::atomic<float>* orderValue = nullptr;
    std::array<std::atomic<float>*, kNumStations> stationOn {};
    std::array<std::atomic<float>*, kNumStations> stationBypass {};

private:
    void processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed);
    void processPiece (float* left, float* right, const float* scLeft, const float* scRight, int n,
                       const TransportState& transport, bool scConnected, const Sequence& sequence,
                       const std::array<bool, kNumStations>& active, bool masterBypassed) noexcept;

    void loadRostaPreset (int index);
    void loadStationFactory (int station, int index);
    void setPlain (const char* id, float value);

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout();

    ParamCache seriesCache; // the rostaDefs rows by raw value
    std::array<SoftBypass, kNumStations> stationFade;
    SoftBypass masterFade;
    juce::AudioBuffer<float> dryIn;
    juce::AudioBuffer<float> stationDry;
    juce::AudioBuffer<float> monoScratch;
    HostTransport hostTransport { wrapperType == wrapperType_LV2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RostaProcessor)
};
