#pragma once
#include "ui/ZPanel.h"

namespace zui
{
/** A panel frame that shows only the product's name: the editor of a product
    whose own face plate is not there yet. Message thread only. */
class ProductNamePanel : public ZPanel
{
public:
    ProductNamePanel (PresetManager& manager, const juce::String& productName);

    void paint (juce::Graphics& g) override;

private:
    juce::String productName;
};
} // namespace zui
