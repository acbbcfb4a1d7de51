#pragma once
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace zui
{
/** The parameter-bound switch of every panel: module on-switches, bypass,
    options and push buttons. Latching (each click flips the parameter, one
    complete change gesture per click) or momentary (the parameter is 1 while
    the mouse is held, one gesture from press to release). An id the tree
    lacks leaves the toggle unbound: a latching one then flips only its own
    state, a momentary one only shows the press. Colours come from the theme
    of the toolkit look and feel (BRASK otherwise). Message thread only. */
class Toggle : public juce::Button
{
public:
    enum class Look
    {
        pill = 0,     // sliding pill switch, LED moves left (off) to right (on)
        ledSquare = 1, // LED with rounded-square corners
        ledRound = 2, // round LED
        lever = 3,    // lever switch on a plate, pointing down when on
        text = 4      // text button drawn by the look and feel's button background
    };

    Toggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix,
            const juce::String& id, Look look, const juce::String& label, bool momentary = false);

    /** A momentary toggle still held ends its gesture with the parameter back
        at 0, so nothing stays pressed when a panel closes mid-press. */
    ~Toggle() override;

    /** Replaces the theme accent for this toggle; repaints. */
    void setOwnAccent (juce::Colour c);

    bool isBound() const noexcept { return param != nullptr; }
    bool isMomentary() const noexcept { return momentary; }
    Look getLook() const noexcept { return look; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void release();
    juce::Colour accent();
    void paintPill (juce::Graphics& g, bool highlighted);
    void paintLever (juce::Graphics& g);
    void paintText (juce::Graphics& g, bool highlighted, bool down);

    Look look;
    bool momentary;
    juce::RangedAudioParameter* param = nullptr;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    std::unique_ptr<juce::ParameterAttachment> momentaryAttachment;
    juce::Colour ownAccent;
    bool hasAccent = false;
    bool held = false; // a momentary gesture is open

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace zui
