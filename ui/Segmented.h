#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <vector>

namespace zui
{
/** A row or column of labelled segments bound to one parameter, for modes and
    small choice lists. Segment i stands for values[i] (real units); a press
    on a segment sets the parameter to its value as one complete change
    gesture. The segment shown as selected is the one whose value is nearest
    the parameter's. An id the tree lacks leaves the selector unbound: a
    press then only moves its own selection. Colours come from the theme of
    the toolkit look and feel (BRASK otherwise). Message thread only. */
class Segmented : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    enum class Look
    {
        screen = 0, // screen strip with glowing labels, in columns
        bar = 1,    // bar of gradient buttons, in columns
        list = 2    // vertical list with dots, in rows
    };

    /** values: one per label; empty means 0, 1, ..., n - 1. */
    Segmented (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix,
               const juce::String& id, const juce::StringArray& labels, Look look,
               std::vector<float> values = {});
    ~Segmented() override;

    /** Replaces the theme accent for this selector; repaints. */
    void setOwnAccent (juce::Colour c);

    /** Index of the value nearest `value`, the lower index on a tie; 0 when
        there are no values or the value is not finite. */
    static int nearestIndex (const std::vector<float>& values, float value) noexcept;

    /** The segment shown as selected. */
    int selectedIndex() const noexcept { return nearestIndex (values, value); }

    /** The segment containing a point (pixels), -1 for none: columns for the
        screen and bar looks, rows for the list; left and top edges belong to
        the segment, right and bottom edges to the next. */
    int segmentAt (juce::Point<float> p) const noexcept;

    /** Segment i's rectangle (pixels). */
    juce::Rectangle<float> segmentBounds (int i) const noexcept;

    bool isBound() const noexcept { return attachment != nullptr; }
    int numSegments() const noexcept { return labels.size(); }
    float currentValue() const noexcept { return value; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Colour accent();
    void paintScreen (juce::Graphics& g);
    void paintBar (juce::Graphics& g);
    void paintList (juce::Graphics& g);

    juce::StringArray labels;
    std::vector<float> values;
    Look look;
    float value = 0.0f;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    juce::Colour ownAccent;
    bool hasAccent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Segmented)
};
} // namespace zui
