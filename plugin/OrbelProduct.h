#pragma once
#include "engines/orbel/ZOrbelEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "ui/ProductNamePanel.h"

/** Z-ORBEL: the processor template over the ORBEL engine. */
template <>
struct ProductTraits<ZOrbelEngine>
{
    static constexpr const char* productId = "Z-ORBEL";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState&, ZOrbelEngine&,
                                                     PresetManager& presets, ZProcessorBase&)
    {
        return zui::ProductNamePanel::make (productId, presets);
    }
};
