#pragma once
#include "tests/support/juce/ScopedHome.h"
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include "core/presets/PresetManager.h"
#include "ui/Confirm.h"
#include "ui/PresetBar.h"
#include "ui/TextPrompt.h"
#include <gtest/gtest.h>
#include <memory>

// A preset manager over a small tree with a factory list of our choosing,
// under a private home folder, and a preset bar on it.
namespace presetbartest
{
inline const ParamTable& table()
{
    static const ParamTable t {
        { "gain", "Gain", -24.0f, 24.0f, 0.0f, PKind::decibels },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return t;
}

class Proc : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    Proc() : apvts (*this, nullptr, "STATE", layout()) {}
    juce::AudioProcessorValueTreeState apvts;

    void setGain (float db)
    {
        auto* p = apvts.getParameter ("gain");
        p->setValueNotifyingHost (p->convertTo0to1 (db));
    }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        ParamUtil::addParams (l, table(), "", "");
        return l;
    }
};

/** (name, category) rows "NNN - Preset N" spread over the given number of
    categories "Cat 0" .. in turn. */
inline std::vector<PresetManager::FactoryItem> numbered (int count, int categories)
{
    std::vector<PresetManager::FactoryItem> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back (juce::String (i).paddedLeft ('0', 3) + " - Preset " + juce::String (i),
                            "Cat " + juce::String (i % juce::jmax (1, categories)));
    return items;
}

/** One manager for product "Z-BRASK" (its folder under a private home) and
    a bar on it; counts the manager's notifications. */
struct BarRig
{
    explicit BarRig (std::vector<PresetManager::FactoryItem> items, bool lcd = true)
        : pm (proc.apvts, { { &table(), "" } }, "Z-BRASK", std::move (items), [] (int) {})
    {
        pm.onChange = [this] { ++notified; };
        bar = std::make_unique<zui::PresetBar> (pm, prompt, confirm, lcd);
    }

    ztest::ScopedHome home;
    Proc proc;
    PresetManager pm;
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    std::unique_ptr<zui::PresetBar> bar;
    int notified = 0;
};
} // namespace presetbartest
