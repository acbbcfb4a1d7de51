/*
 * Fills in ProductTraits for the DUNVEL engine, so ZProcessor can name the plug-in and build its
 * panel. An entry file includes it ahead of instantiating the template, which has no general
 * definition to fall back on.
 */
#pragma once
#include "engines/dunvel/ZDunvelEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "editors/DunvelPanel.h"

/** Z-DUNVEL: the processor template over the DUNVEL engine. */
template <>
struct ProductTraits<ZDunvelEngine>
{
    static constexpr const char* productId = "Z-DUNVEL";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState& apvts, ZDunvelEngine& engine,
                                                     PresetManager& presets, ZProcessorBase& processor)
    {
        return std::make_unique<zui::DunvelPanel> (apvts, juce::String(), engine, presets, processor);
    }
};
