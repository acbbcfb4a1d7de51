/*
 * Fills a combo box from a parameter table row and ties it to the parameter tree.
 */
#include "ui/Choice.h"
#include "core/params/ParamText.h"

namespace zui
{
Choice::Choice (juce::AudioProcessorValueTreeState& apvts,
                const juce::String& prefix,
                const ParamTable& defs,
                const juce::String& id,
                bool lcd)
    : juce::ComboBox (juce::String())
{
    const int row = findParamRow (defs, id.toRawUTF8());
    if (row >= 0)
    {
        int itemId = 1;
        for (auto* text : ptypes::choices (defs[(size_t) row].kind))
            addItem (juce::String::fromUTF8 (text), itemId++);
    }
    getProperties().set ("lcd", lcd);
    // Bound only after the items are added, because the attachment selects the current value's
    // item as soon as it is made.
    if (apvts.getParameter (prefix + id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, prefix + id, *this);
}

Choice::~Choice()
{
    attachment.reset();
}
} // namespace zui
