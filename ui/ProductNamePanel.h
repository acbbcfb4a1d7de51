#pragma once
#include "ui/ZPanel.h"
#include <memory>

namespace zui
{
/** A panel frame that shows only the product's name plate: chassis, the
    name on a title plate with the subtitle below, the preset bar across the
    top and the logo at the bottom. The editor of a product whose own face
    plate is not there yet. Message thread only. */
class ProductNamePanel : public ZPanel
{
public:
    /** height: the design height (756, or the rack's 816). */
    ProductNamePanel (const Theme& theme, PresetManager& manager, const juce::String& product,
                      const juce::String& subtitle, bool lcdPresetDisplay, float height = 756.0f);

    /** The plate of one of the four products ("Z-ORBEL", "Z-BRASK",
        "Z-DUNVEL", "Z-ROSTA") in its theme, with its subtitle, preset display
        look and design height; any other id gets the BRASK theme and no
        subtitle. */
    static std::unique_ptr<ProductNamePanel> make (const juce::String& productId, PresetManager& manager);

    /** Where the plate puts the preset bar's controls and the logo, in
        design units of a face of the given height. */
    struct Layout
    {
        juce::Rectangle<float> prev, display, next, save, load, logo, plate, name, subtitle;
    };
    static Layout layout (float width, float height);

protected:
    void paintBase (juce::Graphics& g) override;
};
} // namespace zui
