#pragma once
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace editortest
{
/** A product panel over a real processor, at scale 1 (1344 x 756 pixels):
    the single plug-in (bare ids) or the rack, whose station the Station
    traits name (id prefix, engine and preset manager of RostaProcessor).
    HOME points at a fresh temporary folder for the rig's life. */
template <typename Engine, typename Panel, typename Station>
struct PanelRig
{
    explicit PanelRig (bool station = false)
    {
        if (station)
        {
            rack = std::make_unique<RostaProcessor>();
            prefix = Station::prefix;
            panel = std::make_unique<Panel> (rack->apvts, prefix, (*rack).*Station::engine,
                                             (*rack).*Station::presets, *rack);
        }
        else
        {
            single = std::make_unique<ZProcessor<Engine>>();
            panel = std::make_unique<Panel> (single->apvts, prefix, single->engine, single->presetManager, *single);
        }
        panel->setSize (1344, 756);
    }

    ~PanelRig() { panel.reset(); }

    juce::AudioProcessorValueTreeState& tree() { return single ? single->apvts : rack->apvts; }
    Engine& engine() { return single ? single->engine : (*rack).*Station::engine; }
    PresetManager& presets() { return single ? single->presetManager : (*rack).*Station::presets; }
    ZProcessorBase& processor() { return single ? (ZProcessorBase&) *single : (ZProcessorBase&) *rack; }

    juce::RangedAudioParameter& param (const juce::String& bareId)
    {
        auto* p = tree().getParameter (prefix + bareId);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + prefix + bareId).toStdString());
        return *p;
    }

    /** Sets a parameter (bare id) in real units, notifying like a host. */
    void set (const juce::String& bareId, float real)
    {
        auto& p = param (bareId);
        p.setValueNotifyingHost (p.convertTo0to1 (real));
    }

    /** Renders a component (display, button or the whole panel) at its size. */
    static juce::Image render (juce::Component& c)
    {
        juce::Image img (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (img);
        c.paintEntireComponent (g, false);
        return img;
    }

    ztest::ScopedHome home;
    juce::String prefix;
    std::unique_ptr<ZProcessor<Engine>> single;
    std::unique_ptr<RostaProcessor> rack;
    std::unique_ptr<Panel> panel;
};

/** Red, green and blue each within tol of the colour's. */
inline bool near (juce::Colour a, juce::Colour b, int tol)
{
    return std::abs (a.getRed() - b.getRed()) <= tol && std::abs (a.getGreen() - b.getGreen()) <= tol
           && std::abs (a.getBlue() - b.getBlue()) <= tol;
}

inline int brightness (juce::Colour c)
{
    return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
}
} // namespace editortest
