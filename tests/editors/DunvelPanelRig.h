#pragma once
#include "editors/DunvelPanel.h"
#include "plugin/DunvelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// The DUNVEL panel over a real processor: the single plug-in (bare ids) or
// the rack (the station's "d_" ids), at scale 1 (1344 x 756 pixels).
namespace dunveltest
{
struct Rig
{
    explicit Rig (bool station = false)
    {
        if (station)
        {
            rack = std::make_unique<RostaProcessor>();
            prefix = "d_";
            panel = std::make_unique<zui::DunvelPanel> (rack->apvts, prefix, rack->dunvelEngine, rack->dunvelPm, *rack);
        }
        else
        {
            single = std::make_unique<ZProcessor<ZDunvelEngine>>();
            panel = std::make_unique<zui::DunvelPanel> (single->apvts, prefix, single->engine, single->presetManager,
                                                        *single);
        }
        panel->setSize (1344, 756);
    }

    ~Rig() { panel.reset(); }

    juce::AudioProcessorValueTreeState& tree() { return single ? single->apvts : rack->apvts; }
    ZDunvelEngine& engine() { return single ? single->engine : rack->dunvelEngine; }
    PresetManager& presets() { return single ? single->presetManager : rack->dunvelPm; }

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
    std::unique_ptr<ZProcessor<ZDunvelEngine>> single;
    std::unique_ptr<RostaProcessor> rack;
    std::unique_ptr<zui::DunvelPanel> panel;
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
} // namespace dunveltest
