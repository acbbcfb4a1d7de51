#pragma once
#include "ui/GestureSlider.h"
#include "ui/ParamHandle.h"
#include <functional>
#include <memory>

namespace zui
{
/** The four knob faces; the look and feel draws them from the slider's
    "zstyle" property. The style also sets the caption band and the drag
    distance. */
enum class KnobStyle : int
{
    compact = 0,  ///< no ticks
    standard = 1, ///< 11 ticks
    large = 2,    ///< 31 ticks and a halo; 320 px for the full range
    bare = 3      ///< no ticks, no grip, no caption
};

/** The rotary control of every panel: a framework rotary slider bound to
    prefix + id, a caption under it and, optionally, a permanent value box.
    Drag up or right to raise (240 px for the whole range, 320 for the large
    style), Shift for velocity drag, double-click or Alt-click for the table
    default, right-click or Ctrl-click to type a value into a call-out box.
    An id the tree lacks leaves the knob unbound. Message thread only. */
class Knob : public juce::Component,
             public juce::SettableTooltipClient
{
public:
    /** The rotary slider. A press with Ctrl or the right button asks for the
        typed entry instead of starting a drag. */
    class RSlider : public GestureSlider
    {
    public:
        RSlider() = default;
        ~RSlider() override = default;

        std::function<void()> onEditRequest;

        void mouseDown (const juce::MouseEvent& e) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RSlider)
    };

    Knob (juce::AudioProcessorValueTreeState& apvts,
          const juce::String& prefix,
          const ParamTable& defs,
          const juce::String& id,
          const juce::String& label,
          KnobStyle style,
          bool valueBox);

    /** Closes an open typed entry first: the call-out box must not outlive
        the knob or its look and feel. */
    ~Knob() override;

    /** Value texts and the "accent" of the face in this colour instead of
        the theme accent. */
    void setAccent (juce::Colour colour);

    /** The same tooltip over the knob and its slider. */
    void setTooltip (const juce::String& text) override;

    /** Opens the typed value entry: a text field with the current value in a
        call-out box on the desktop pointing at the knob; Return applies the
        typed value (limited to the range) as one gesture and closes it, a
        click outside closes it without applying. */
    void editValue();

    /** The text field of the typed entry, holding the current value text,
        all selected, sized and set in the mono font after the knob. */
    std::unique_ptr<juce::TextEditor> makeEntryEditor() const;

    /** Height of the caption band in pixels for a knob h pixels high. */
    static int captionHeight (KnobStyle style, int h) noexcept;

    /** What the caption band shows now: the value text while dragged or
        hovered (only without a value box), else the caption. */
    juce::String captionText() const;

    /** The open typed entry, or null. */
    juce::CallOutBox* entryBox() const noexcept { return box.get(); }
    juce::TextEditor* entryEditor() const noexcept { return entry.get(); }

    bool isDragging() const noexcept { return dragging; }
    bool isHovered() const noexcept { return hovered; }
    KnobStyle style() const noexcept { return knobStyle; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    ParamHandle handle;
    RSlider slider;

private:
    void applyEntry();
    void closeEntry();

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::String labelText;
    KnobStyle knobStyle;
    bool valueBox;
    bool dragging = false;
    bool hovered = false;
    bool hasAccent = false;
    juce::Colour ownAccent;
    std::unique_ptr<juce::TextEditor> entry; // shown by box, which goes first
    std::unique_ptr<juce::CallOutBox> box;
    int entryOpenings = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace zui
