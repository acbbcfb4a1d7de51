#pragma once
#include "engines/dunvel/ZDunvelEngine.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "plugin/ProductTraits.h"
#include "ui/ProductNamePanel.h"

/** Z-DUNVEL: the processor template over the DUNVEL engine. */
template <>
struct ProductTraits<ZDunvelEngine>
{
    static constexpr const char* productId = "Z-DUNVEL";

    static std::unique_ptr<zui::ZPanel> createPanel (juce::AudioProcessorValueTreeState&, ZDunvelEngine&,
                                                     PresetManager& presets, ZProcessorBase&)
    {
        return zui::ProductNamePanel::make (productId, presets);
    }
};
