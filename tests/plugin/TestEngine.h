#pragma once
#include "core/engine/EngineBase.h"
#include "core/params/FactoryPreset.h"
#include "plugin/ProductTraits.h"
#include "ui/ProductNamePanel.h"
#include <array>

/** A small engine for exercising the processor template: gain, then a fixed
    delay of kLatency samples, adding the sidechain when enabled. It records
    what the processor hands over. */
class TestEngine : public EngineBase
{
public:
    static constexpr bool hasSidechain = true;
    static constexpr int kLatency = 7;

    /* Row order matters: process reads gain and scmix by their positions 0 and 1. The mode and
       bypass rows are not read by this engine and exist for the processor to handle. */
    static const ParamTable& paramDefs()
    {
        static const ParamTable defs {
            { "gain", "Gain", -24.0f, 24.0f, 0.0f, PKind::decibels },
            { "scmix", "Sidechain Mix", 0.0f, 1.0f, 0.0f, PKind::percent },
            { "mode", "Mode", 0.0f, 3.0f, 0.0f, PKind::glossType },
            { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
        };
        return defs;
    }

    /* The tests count on these positions: row 1 is the one a new processor starts with, and it
       lists only the gain. */
    static const FactoryPresetList& presets()
    {
        static const FactoryPresetList list {
            { "Init", "Basis", {} },
            { "Loud", "Basis", { { "gain", 6.0f } } },
            { "Quiet", "Other", { { "gain", -6.0f }, { "mode", 2.0f } } },
        };
        return list;
    }

    void prepare (double rate, int) override
    {
        sampleRate = (float) rate;
        ++prepareCount;
        reset();
    }

    void reset() override
    {
        ringL.fill (0.0f);
        ringR.fill (0.0f);
        pos = 0;
    }

    void process (float* l, float* r, const float* scL, const float* scR, int n) override
    {
        ++processCount;
        lastScLeft = scL;
        lastScRight = scR;
        lastBpm = bpm;
        lastPositionValid = positionValid;
        /* Decibels to linear factor: 6 dB gives about 1.995, 0 dB gives exactly 1. */
        const float g = std::pow (10.0f, readParam (cache, paramDefs()[0], 0) / 20.0f);
        const float scMix = readParam (cache, paramDefs()[1], 1);
        for (int i = 0; i < n; ++i)
        {
            /* Works in place, so the input must be taken before l[i] is overwritten. A null
               sidechain channel adds nothing. */
            float inL = l[i] * g + (scL != nullptr ? scMix * scL[i] : 0.0f);
            float inR = r[i] * g + (scR != nullptr ? scMix * scR[i] : 0.0f);
            /* Reading the slot before refilling it makes the delay: a sample stored at slot 0 when
               i is 0 comes out when pos returns to 0, at i = 7. */
            l[i] = ringL[(size_t) pos];
            r[i] = ringR[(size_t) pos];
            ringL[(size_t) pos] = inL;
            ringR[(size_t) pos] = inR;
            pos = (pos + 1) % kLatency;
        }
    }

    int latency() const override { return kLatency; }

    int prepareCount = 0;
    int processCount = 0;
    /* Only the addresses are kept, for comparing after the call; the samples belong to the caller. */
    const float* lastScLeft = nullptr;
    const float* lastScRight = nullptr;
    double lastBpm = 0.0;
    /* Starts true so that a later false can only come from a process call. */
    bool lastPositionValid = true;

private:
    std::array<float, kLatency> ringL {}, ringR {};
    int pos = 0;
};

/* Must be visible before ZProcessor<TestEngine> is instantiated, so test files include this header
   ahead of any use. */
template <>
struct ProductTraits<TestEngine>
{
    static constexpr const char* productId = "Z-TEST";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState&, TestEngine&,
                                                     PresetManager& presets, ZProcessorBase&)
    {
        return zui::ProductNamePanel::make (productId, presets);
    }
};
