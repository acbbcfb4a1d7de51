#pragma once
#include "engines/brask/ZBraskEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "ui/ProductNamePanel.h"

/** Z-BRASK: the processor template over the BRASK engine. */
template <>
struct ProductTraits<ZBraskEngine>
{
    static constexpr const char* productId = "Z-BRASK";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState&, ZBraskEngine&,
                                                     PresetManager& presets, ZProcessorBase&)
    {
        return zui::ProductNamePanel::make (productId, presets);
    }
};
