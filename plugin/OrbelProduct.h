/*
 * Supplies the ORBEL id and panel that ZProcessor looks up through its Traits alias. The panel
 * keeps working on the processor's own tree, engine and preset manager, so it must not outlive the
 * processor.
 */
#pragma once
#include "engines/orbel/ZOrbelEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "editors/OrbelPanel.h"

/** Z-ORBEL: the processor template over the ORBEL engine. */
template <>
struct ProductTraits<ZOrbelEngine>
{
    static constexpr const char* productId = "Z-ORBEL";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState& apvts, ZOrbelEngine& engine,
                                                     PresetManager& presets, ZProcessorBase& processor)
    {
        return std::make_unique<zui::OrbelPanel> (apvts, juce::String(), engine, presets, processor);
    }
};
