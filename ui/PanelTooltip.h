#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace zui
{
class ZPanel;

/** The tooltip window of one panel frame, a child of its panel. Frames nest
    (a rack shows whole station panels inside its own), and every frame has a
    window, so only the window of the outermost frame shows tips: it draws
    each one in the look and feel of the innermost frame that holds the
    component under the mouse. The windows of inner frames stay silent.
    Message thread only. */
class PanelTooltip : public juce::TooltipWindow
{
public:
    /** Adds itself to the panel as a hidden child; the panel must outlive it. */
    PanelTooltip (ZPanel& panel, int delayMs);
    ~PanelTooltip() override;

    /** Empty while the panel sits inside another frame; otherwise the
        framework's lookup, after taking on the look of the frame around c. */
    juce::String getTipFor (juce::Component& c) override;

    /** True when no other frame encloses this window's panel. */
    bool isOutermost() const;

    /** The frame whose look the tips are drawn in now (this window's own
        panel until a tip inside an inner frame was looked up). */
    ZPanel& lookSource() const;

    /** Lets go of the look of a frame that is going (see ZPanel::lendLookTo). */
    void release (ZPanel& goingPanel);

    /** The innermost frame that holds c (c itself when it is one), or null. */
    static ZPanel* frameOf (juce::Component& c);

private:
    ZPanel& owner;
    juce::Component::SafePointer<ZPanel> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelTooltip)
};
} // namespace zui
