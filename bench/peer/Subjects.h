#pragma once
#include "bench/peer/PluginHost.h"
#include "core/dsp/LoudnessMeter.h"
#include "core/dsp/LoudnessMeterRun.h"
#include "core/dsp/TPDetector.h"
#include "core/dsp/TPDetectorRun.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamText.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if Z_HAVE_EBUR128
 #include <ebur128.h>
#endif

namespace peerbench
{
/** Parameter values of one of our engines by id, in real units (choice rows:
    item index); rows not named keep their defaults. */
using EngineValues = std::vector<std::pair<const char*, float>>;

/** A peer's setting: the parameter's name as the plug-in lists it and the
    text it is set from (a number in the port's unit or an item label). */
struct PeerSetting
{
    juce::String name;
    juce::String text;
};

/** The transport every subject sees: 120 BPM, playing from bar 1. */
struct Transport
{
    double sampleRate = 48000.0;
    std::int64_t samples = 0;

    double ppq() const noexcept { return (double) samples / sampleRate * 2.0; }
    void advance (int n) noexcept { samples += n; }
};

/** Something that processes a stereo block in place (or only reads it). */
class Subject
{
public:
    virtual ~Subject() = default;

    /** Audio thread of the benchmark; n <= the block size it was made for. */
    virtual void process (float* left, float* right, int n) noexcept = 0;

    /** "name = value" lines of its settings as read back after set-up. */
    juce::StringArray configuration;
};

//==============================================================================
/** One of our engines called directly, its cache bound to plain atomics the
    way the processor binds it to the host parameters. */
template <typename Engine>
class EngineSubject : public Subject
{
public:
    EngineSubject (const EngineValues& set, double rate, int block)
        : engine (std::make_unique<Engine>()),
          values (Engine::paramDefs().size())
    {
        const auto& defs = Engine::paramDefs();
        for (size_t i = 0; i < defs.size(); ++i)
        {
            values[i].store (defs[i].def);
            engine->cache.push_back (&values[i]);
        }
        for (const auto& [id, v] : set)
        {
            const int row = findParamRow (defs, id);
            if (row >= 0)
                values[(size_t) row].store (v);
            else
                configuration.add (juce::String ("unknown parameter ") + id);
        }
        engine->prepare (rate, block);
        transport.sampleRate = rate;
    }

    void process (float* left, float* right, int n) noexcept override
    {
        // What the processor hands over from the host's transport.
        engine->bpm = 120.0;
        engine->ppqPosition = transport.ppq();
        engine->isPlaying = true;
        engine->positionValid = true;
        engine->sidechainConnected.store (false);
        engine->process (left, right, nullptr, nullptr, n);
        transport.advance (n);
    }

private:
    std::unique_ptr<Engine> engine;
    std::vector<std::atomic<float>> values;
    Transport transport;
};

//==============================================================================
/** A plug-in hosted through the framework: the host's buffer is filled from
    the block, processed, and the main outputs copied back. */
class HostedSubject : public Subject, private juce::AudioPlayHead
{
public:
    HostedSubject (std::unique_ptr<juce::AudioPluginInstance> p, double rate, int block)
        : plugin (std::move (p))
    {
        transport.sampleRate = rate;
        // The framework's LV2 hosting leaves the ports of disabled buses
        // unconnected (null), which an LV2 plug-in may read (ours do, and
        // crash); LV2 hosts connect every port, unused inputs to silence, so
        // every bus is enabled here and the extra inputs carry silence.
        if (plugin->getPluginDescription().pluginFormatName == "LV2")
            plugin->enableAllBuses();
        plugin->setPlayHead (this);
        plugin->setNonRealtime (false);
        plugin->setRateAndBufferSizeDetails (rate, block);
        plugin->prepareToPlay (rate, block);
        const int channels = std::max ({ 2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels() });
        buffer.setSize (channels, block);
        buffer.clear();
        mainIns = std::min (2, plugin->getMainBusNumInputChannels());
        mainOuts = std::min (2, plugin->getMainBusNumOutputChannels());
    }

    ~HostedSubject() override
    {
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
    }

    juce::AudioPluginInstance& instance() { return *plugin; }

    /** Sets a parameter from a text through the plug-in's own parsing and
        checks what it shows afterwards; false (with the reason recorded) when
        the name is unknown or the text does not stick. */
    bool setByText (const PeerSetting& s)
    {
        auto* p = findParameter (*plugin, s.name);
        if (p == nullptr)
        {
            problems.add ("no parameter named \"" + s.name + "\"");
            return false;
        }
        p->setValueNotifyingHost (p->getValueForText (s.text));
        settled.push_back ({ p, s.text });
        return true;
    }

    /** Sets a parameter to a normalised value (for our LV2 build, whose
        enumerations cannot be chosen by label). */
    bool setNormalised (const juce::String& name, float normalised, const juce::String& expected)
    {
        auto* p = findParameter (*plugin, name);
        if (p == nullptr)
        {
            problems.add ("no parameter named \"" + name + "\"");
            return false;
        }
        p->setValueNotifyingHost (normalised);
        exact.push_back ({ p, normalised, expected });
        return true;
    }

    /** After the first blocks: reads every setting back into `configuration`
        and records the ones that did not take. */
    void readBack()
    {
        for (const auto& [p, text] : settled)
        {
            const auto shown = p->getText (p->getValue(), 1024);
            configuration.add (p->getName (1024) + " = " + shown);
            if (! showsText (*p, text))
                problems.add ("\"" + p->getName (1024) + "\" shows \"" + shown + "\", wanted \"" + text + "\"");
        }
        for (const auto& e : exact)
        {
            configuration.add (e.param->getName (1024) + " = " + e.expected);
            if (std::abs (e.param->getValue() - e.normalised) > 1.0e-4f)
                problems.add ("\"" + e.param->getName (1024) + "\" did not take " + e.expected);
        }
    }

    void process (float* left, float* right, int n) noexcept override
    {
        if (n != buffer.getNumSamples())
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        std::memcpy (buffer.getWritePointer (0), left, sizeof (float) * (size_t) n);
        std::memcpy (buffer.getWritePointer (1), right, sizeof (float) * (size_t) n);
        for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, n);
        plugin->processBlock (buffer, midi);
        midi.clear();
        if (mainOuts >= 2)
        {
            std::memcpy (left, buffer.getReadPointer (0), sizeof (float) * (size_t) n);
            std::memcpy (right, buffer.getReadPointer (1), sizeof (float) * (size_t) n);
        }
        transport.advance (n);
    }

    juce::StringArray problems;

private:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (true);
        info.setTimeInSamples (transport.samples);
        info.setTimeInSeconds ((double) transport.samples / transport.sampleRate);
        info.setPpqPosition (transport.ppq());
        info.setPpqPositionOfLastBarStart (std::floor (transport.ppq() / 4.0) * 4.0);
        return info;
    }

    struct Exact
    {
        juce::AudioProcessorParameter* param;
        float normalised;
        juce::String expected;
    };

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    Transport transport;
    int mainIns = 2, mainOuts = 2;
    std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> settled;
    std::vector<Exact> exact;
};

/** Applies an engine's values to its plug-in build by parameter name: every
    row but "bypass" (defaults for rows not named, since the plug-in starts on
    a factory preset), and "bypass" off where the build publishes it. VST3
    takes our display texts; our LV2 build takes normalised values over the
    row's plain range (its enumerations' scale points do not match their
    range, so a label would choose the wrong item). */
inline void applyEngineValues (HostedSubject& s, const ParamTable& defs, const EngineValues& set, bool lv2)
{
    for (const auto& d : defs)
    {
        float v = d.def;
        if (std::strcmp (d.id, "bypass") == 0)
            v = 0.0f;
        for (const auto& [id, value] : set)
            if (std::strcmp (id, d.id) == 0)
                v = value;
        const auto name = juce::String::fromUTF8 (d.name);
        const auto text = juce::String::fromUTF8 (ptypes::format (d.kind, v).c_str());
        if (lv2)
        {
            if (std::strcmp (d.id, "bypass") != 0)
                s.setNormalised (name, d.max > d.min ? (v - d.min) / (d.max - d.min) : 0.0f, text);
        }
        else
        {
            s.setByText ({ name, text });
        }
    }
}

//==============================================================================
/** Our loudness meter with a true-peak detector per channel, read after every
    block as an engine publishing them would. */
class OurLoudnessSubject : public Subject
{
public:
    explicit OurLoudnessSubject (double rate) : meter (std::make_unique<zdsp::LoudnessMeter>())
    {
        meter->prepare (rate);
        configuration.add ("BS.1770 K-weighting, 400 ms / 3 s windows, gated integrated, range (histograms)");
        configuration.add ("true peak: 4 phases x 12 taps per channel");
    }

    /** The run forms an engine uses (the same values as the per-sample
        calls), a chunk at a time through a fixed scratch. */
    void process (float* left, float* right, int n) noexcept override
    {
        zdsp::loudnessRun (*meter, left, right, n);
        for (int done = 0; done < n; done += chunk)
        {
            const int len = std::min (chunk, n - done);
            zdsp::truePeakRun (tpL, left + done, len, estimatesL, wide);
            zdsp::truePeakRun (tpR, right + done, len, estimatesR, wide);
            for (int i = 0; i < len; ++i)
                peak = std::max (peak, std::max (estimatesL[i], estimatesR[i]));
        }
        readings = readings + meter->momentary + meter->shortTerm + meter->integrated + meter->range + peak;
    }

    float integrated() const noexcept { return meter->integrated; }
    float truePeak() const noexcept { return peak; }

private:
    std::unique_ptr<zdsp::LoudnessMeter> meter;
    static constexpr int chunk = 256;
    zdsp::TPDetector tpL, tpR;
    const bool wide = zdsp::truePeakRunCanGoWide();
    float estimatesL[chunk] {}, estimatesR[chunk] {};
    float peak = 0.0f;
    volatile float readings = 0.0f;
};

#if Z_HAVE_EBUR128
/** libebur128 in the modes that match our meter (momentary, short-term,
    integrated, range, true peak, histogram), asked for every reading each
    100 ms and for the range each second: our meter's update rate. The
    planar block is interleaved first, as a host with planar buffers must. */
class Ebur128Subject : public Subject
{
public:
    Ebur128Subject (double rate, int block) : interleaved ((size_t) block * 2), tenth ((std::int64_t) (rate / 10.0))
    {
        state = ebur128_init (2, (unsigned long) rate,
                              EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA
                                  | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_HISTOGRAM);
        configuration.add ("mode M | S | I | LRA | TRUE_PEAK | HISTOGRAM");
        configuration.add ("readings every 100 ms, range every second");
        nextReading = tenth;
    }

    ~Ebur128Subject() override
    {
        if (state != nullptr)
            ebur128_destroy (&state);
    }

    bool valid() const noexcept { return state != nullptr; }

    void process (float* left, float* right, int n) noexcept override
    {
        for (int i = 0; i < n; ++i)
        {
            interleaved[(size_t) (2 * i)] = left[i];
            interleaved[(size_t) (2 * i + 1)] = right[i];
        }
        ebur128_add_frames_float (state, interleaved.data(), (size_t) n);
        done += n;
        if (done >= nextReading)
        {
            nextReading += tenth;
            double m = 0, s = 0, g = 0, p0 = 0, p1 = 0, lra = 0;
            ebur128_loudness_momentary (state, &m);
            ebur128_loudness_shortterm (state, &s);
            ebur128_loudness_global (state, &g);
            ebur128_true_peak (state, 0, &p0);
            ebur128_true_peak (state, 1, &p1);
            if (++count % 10 == 0)
                ebur128_loudness_range (state, &lra);
            readings = readings + m + s + g + p0 + p1 + lra;
        }
    }

private:
    ebur128_state* state = nullptr;
    std::vector<float> interleaved;
    std::int64_t tenth, nextReading = 0, done = 0, count = 0;
    volatile double readings = 0.0;
};
#endif
} // namespace peerbench
