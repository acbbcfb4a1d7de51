#pragma once
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include <gtest/gtest.h>

// A small parameter tree and a gesture counter for the widget tests.
namespace widgettest
{
/** One row of each kind the widgets treat differently, ending with "bypass". */
inline const ParamTable& table()
{
    static const ParamTable t {
        { "gain", "Gain", -24.0f, 24.0f, 0.0f, PKind::decibels },
        { "ceil", "Ceiling", -60.0f, 0.0f, -1.0f, PKind::decibels },
        { "pan", "Pan", -1.0f, 1.0f, 0.0f, PKind::bipolarPercent },
        { "mix", "Mix", 0.0f, 1.0f, 1.0f, PKind::percent },
        { "freq", "Freq", 20.0f, 20000.0f, 1000.0f, PKind::hertz },
        { "type", "Type", 0.0f, 6.0f, 0.0f, PKind::bandType },
        { "target", "Target", 0.0f, 15.0f, 0.0f, PKind::scTarget },
        { "bands", "Bands", 3.0f, 12.0f, 6.0f, PKind::integer },
        { "on", "On", 0.0f, 1.0f, 1.0f, PKind::onOff },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return t;
}

/** A processor whose tree holds table() under the prefix "x_", plus
    "x_extra" that has no row in the table. */
class Rig : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    Rig() : apvts (*this, nullptr, "STATE", layout()) {}

    juce::AudioProcessorValueTreeState apvts;

    juce::RangedAudioParameter& param (const juce::String& fullId)
    {
        auto* p = apvts.getParameter (fullId);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + fullId).toStdString());
        return *p;
    }

    /** Sets a parameter by its real value, notifying like the host would. */
    void set (const juce::String& fullId, float real)
    {
        auto& p = param (fullId);
        p.setValueNotifyingHost (p.convertTo0to1 (real));
    }

    float get (const juce::String& fullId) { return apvts.getRawParameterValue (fullId)->load(); }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        ParamUtil::addParams (l, table(), "x_", "");
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "x_extra", 1 }, "Extra",
                                                            juce::NormalisableRange<float> (-5.0f, 5.0f), 2.0f));
        return l;
    }
};

/** Counts the change gestures and value changes of one parameter. Checks
    that gestures never nest and that every value change falls inside one. */
class GestureCount : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCount (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureCount() override { param.removeListener (this); }

    int begins = 0, ends = 0, changes = 0, changesOutside = 0;
    bool nested = false;

    /** Exactly n complete, non-nested gestures and no change outside them. */
    bool pairs (int n) const
    {
        return begins == n && ends == n && ! nested && changesOutside == 0;
    }

private:
    void parameterValueChanged (int, float) override
    {
        ++changes;
        if (begins == ends)
            ++changesOutside;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
        {
            nested = nested || begins != ends;
            ++begins;
        }
        else
        {
            nested = nested || ends + 1 != begins;
            ++ends;
        }
    }

    juce::AudioProcessorParameter& param;
};
} // namespace widgettest
