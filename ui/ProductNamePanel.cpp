#include "ui/ProductNamePanel.h"

namespace zui
{
ProductNamePanel::ProductNamePanel (PresetManager& m, const juce::String& name)
    : ZPanel (m), productName (name)
{
}

void ProductNamePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16181d));
    g.setColour (juce::Colour (0xffe8e6e1));
    g.setFont (juce::Font (72.0f * scale(), juce::Font::bold));
    g.drawText (productName, getLocalBounds(), juce::Justification::centred);
}
} // namespace zui
