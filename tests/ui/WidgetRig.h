#pragma once
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include <gtest/gtest.h>
#include <initializer_list>

// A small parameter tree and a gesture counter for the widget tests.
namespace widgettest
{
/** Every JUCE test program's main creates the window manager atoms a bare X
    server lacks before the framework starts (WindowManagerAtoms.h); rigs
    that open desktop windows may check this. */
inline const bool windowManagerAtoms = true;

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
/** A mouse event on c at p (pixels of c) from the main mouse source; down is
    where the press happened. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    juce::Point<float> down = {}, int clicks = 1, bool dragged = false)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, juce::Time(), down, juce::Time(), clicks, dragged };
}

/** Press at from, drag in equal steps to to, release there. */
inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, int steps = 1,
                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    c.mouseDown (mouseEvent (c, from, mods, from));
    for (int i = 1; i <= steps; ++i)
        c.mouseDrag (mouseEvent (c, from + (to - from) * ((float) i / (float) steps), mods, from, 1, true));
    c.mouseUp (mouseEvent (c, to, mods.withoutMouseButtons(), from, 1, from != to));
}

/** Press and release at p with the given buttons and keys. */
inline void click (juce::Component& c, juce::Point<float> p,
                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    c.mouseDown (mouseEvent (c, p, mods, p));
    c.mouseUp (mouseEvent (c, p, mods.withoutMouseButtons(), p));
}

/** The component painted over an opaque backdrop, one pixel per pixel. */
inline juce::Image render (juce::Component& c, juce::Colour backdrop = juce::Colour (0xff101010))
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (backdrop);
    c.paintEntireComponent (g, false);
    return image;
}
} // namespace widgettest
