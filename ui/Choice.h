#pragma once
#include "core/params/ParamDef.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace zui
{
/** A combo box of the choice texts of the table row with the bare id (item
    id = choice index + 1), bound to prefix + id: the value selects the item
    of the same index and picking an item sets it as one complete gesture.
    Without a row, or for a kind without choices, the box is empty; an id
    the tree lacks leaves it unbound. "lcd" asks the look and feel for the
    liquid-crystal look. Message thread only. */
class Choice : public juce::ComboBox
{
public:
    Choice (juce::AudioProcessorValueTreeState& apvts,
            const juce::String& prefix,
            const ParamTable& defs,
            const juce::String& id,
            bool lcd);
    ~Choice() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Choice)
};
} // namespace zui
