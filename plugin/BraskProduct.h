/*
 * Gives the processor template its BRASK half: the product id and the editor panel. The
 * specialisation has to be visible before ZProcessor<ZBraskEngine> is first instantiated, since a
 * later one is ill-formed.
 */
#pragma once
#include "engines/brask/ZBraskEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "editors/BraskPanel.h"

/** Z-BRASK: the processor template over the BRASK engine. */
template <>
struct ProductTraits<ZBraskEngine>
{
    static constexpr const char* productId = "Z-BRASK";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState& apvts, ZBraskEngine& engine,
                                                     PresetManager& presets, ZProcessorBase& processor)
    {
        return std::make_unique<zui::BraskPanel> (apvts, juce::String(), engine, presets, processor);
    }
};
