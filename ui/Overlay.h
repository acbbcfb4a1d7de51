#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace zui
{
/** An in-window modal layer over the whole panel: dims everything and shows a
    centred card of 560 x 330 design units (scale = width / 1344). A release
    outside the card (when allowed) or plain Escape hides it and runs
    onDismiss. While visible no click reaches the panel below. Message thread
    only. */
class Overlay : public juce::Component
{
public:
    Overlay() = default;
    ~Overlay() override = default;

    /** Run after the overlay has hidden itself by one of its dismissal paths. */
    std::function<void()> onDismiss;

    /** A mouse release outside the card hides the overlay. */
    bool dismissOnOutsideClick = true;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Pixels per design unit: width / 1344. */
    float scale() const noexcept;

    /** The card in pixels, centred. */
    juce::Rectangle<float> cardBounds() const noexcept;

    /** The card less 36 units left and right and 30 at top and bottom
        (never negative): the dialogs' content area. */
    juce::Rectangle<float> innerBounds() const noexcept;

    /** True for Escape with no Shift, Ctrl, Alt or Command held. */
    static bool isPlainEscape (const juce::KeyPress& key) noexcept;

protected:
    /** Hides the overlay, then runs onDismiss. */
    void dismiss();

    /** Each of x, y, width and height rounded to the nearest integer, halves
        to the even neighbour: how the dialogs place their children. */
    static juce::Rectangle<int> roundEven (juce::Rectangle<float> r) noexcept;
    static int roundEven (float v) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
} // namespace zui
