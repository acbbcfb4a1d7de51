/*
 * Chooses the look for a tip just before the base class supplies its text. getTipFor finds the
 * frame around the component, and source remembers it so that the look is exchanged only when the
 * frame changes. release gives a frame's look back before that frame goes.
 */
#include "ui/PanelTooltip.h"
#include "ui/ZPanel.h"

namespace zui
{
PanelTooltip::PanelTooltip (ZPanel& panel, int delayMs)
    : juce::TooltipWindow (&panel, delayMs), owner (panel)
{
}

PanelTooltip::~PanelTooltip()
{
    setLookAndFeel (nullptr);
}

bool PanelTooltip::isOutermost() const
{
    return owner.findParentComponentOfClass<ZPanel>() == nullptr;
}

ZPanel& PanelTooltip::lookSource() const
{
    if (auto* s = source.getComponent())
        return *s;
    return owner;
}

ZPanel* PanelTooltip::frameOf (juce::Component& c)
{
    if (auto* panel = dynamic_cast<ZPanel*> (&c))
        return panel;
    return c.findParentComponentOfClass<ZPanel>();
}

juce::String PanelTooltip::getTipFor (juce::Component& c)
{
    if (! isOutermost())
        return {};

    // Only a frame inside this one lends its look; anything else under the
    // mouse (the editor's corner resizer) gets this panel's.
    auto* frame = frameOf (c);
    // From here on, null stands for the owner's own look, which covers both the owner itself and
    // any frame outside it.
    if (frame == &owner || (frame != nullptr && ! owner.isParentOf (frame)))
        frame = nullptr;
    if (frame != source.getComponent())
    {
        source = frame;
        setLookAndFeel (frame != nullptr ? &frame->laf : nullptr);
        if (frame != nullptr)
            frame->lendLookTo (*this);
    }
    return juce::TooltipWindow::getTipFor (c);
}

void PanelTooltip::release (ZPanel& goingPanel)
{
    if (source.getComponent() == &goingPanel)
    {
        source = nullptr;
        setLookAndFeel (nullptr);
    }
}
} // namespace zui
