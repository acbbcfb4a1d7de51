#pragma once
#include "editors/BraskPanel.h"
#include "plugin/BraskProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/editors/PanelRig.h"
#include "tests/ui/WidgetRig.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

// The BRASK panel's EQ screen over a real processor, with gesture counters on
// every band parameter and "bands", and a sine measurement of the engine.
namespace braskeq
{
struct BraskStation
{
    static constexpr const char* prefix = "b_";
    static constexpr auto engine = &RostaProcessor::braskEngine;
    static constexpr auto presets = &RostaProcessor::braskPm;
};
using Rig = editortest::PanelRig<ZBraskEngine, zui::BraskPanel, BraskStation>;
using EqDisplay = zui::BraskPanel::EqDisplay;

inline juce::String bandId (int band, const char* field) { return "b" + juce::String (band + 1) + field; }

/** Sets band b (0-based) in full. */
inline void setBand (Rig& rig, int b, int type, float freq, float gain, float q, bool on = true)
{
    rig.set (bandId (b, "on"), on ? 1.0f : 0.0f);
    rig.set (bandId (b, "type"), (float) type);
    rig.set (bandId (b, "freq"), freq);
    rig.set (bandId (b, "gain"), gain);
    rig.set (bandId (b, "q"), q);
}

inline float value (Rig& rig, const juce::String& bareId)
{
    auto& p = rig.param (bareId);
    return p.convertFrom0to1 (p.getValue());
}

/** Gesture counters on "bands" and the 60 band parameters (bare ids). */
struct Gestures
{
    explicit Gestures (Rig& rig)
    {
        std::vector<juce::String> ids { "bands" };
        for (int b = 0; b < 12; ++b)
            for (const char* f : { "on", "type", "freq", "gain", "q" })
                ids.push_back (bandId (b, f));
        for (const auto& id : ids)
            counts.emplace (id, std::make_unique<widgettest::GestureCount> (rig.param (id)));
    }

    /** Exactly one complete gesture on each id in touched and none on any
        other; a failure names the first parameter that differs. */
    ::testing::AssertionResult onePairEach (const std::vector<juce::String>& touched) const
    {
        for (const auto& [id, c] : counts)
        {
            const bool expected = std::find (touched.begin(), touched.end(), id) != touched.end();
            if (expected ? ! c->pairs (1) : c->begins != 0 || c->ends != 0 || c->changes != 0)
                return ::testing::AssertionFailure() << id << ": " << c->begins << " begins, " << c->ends
                                                     << " ends, " << c->changes << " changes";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult none() const { return onePairEach ({}); }

    std::map<juce::String, std::unique_ptr<widgettest::GestureCount>> counts;
};

/** A mouse event on the display at p in design units. */
inline juce::MouseEvent at (EqDisplay& eq, juce::Point<float> p,
                            juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                            juce::Point<float> down = {}, int clicks = 1)
{
    const float s = eq.scaleFactor();
    return widgettest::mouseEvent (eq, p * s, mods, down * s, clicks, down != p);
}

/** The engine's gain in dB at freqHz, measured with a sine through the
    processor (both channels) once the bands have settled. The processor is
    prepared at the given rate here. */
inline float measuredGainDb (ZProcessor<ZBraskEngine>& proc, double freqHz, double rate = 48000.0)
{
    constexpr int block = 480;
    proc.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (juce::jmax (proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels()),
                                     block);
    juce::MidiBuffer midi;
    double sumIn = 0.0, sumOut = 0.0;
    const int settle = (int) rate, measure = (int) rate;
    for (int start = 0; start < settle + measure; start += block)
    {
        buffer.clear();
        for (int i = 0; i < block; ++i)
        {
            const float x = (float) (0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * freqHz
                                                     * (double) (start + i) / rate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            if (start >= settle)
                sumIn += (double) x * x;
        }
        proc.processBlock (buffer, midi);
        if (start >= settle)
            for (int i = 0; i < block; ++i)
                sumOut += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
    }
    return (float) (10.0 * std::log10 (sumOut / sumIn));
}
} // namespace braskeq
