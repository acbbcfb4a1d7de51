#pragma once
#include "ui/LogoCache.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace zui
{
/** The maker's logo as a small button: tinted, at `alpha` opacity until the
    mouse rests on it (then 0.85); a click that was not dragged runs onClick.
    Message thread only. */
class LogoButton : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    /** cache: where the logo comes from (the program's embedded logo unless a
        test gives another); it must outlive the button. */
    explicit LogoButton (LogoCache& cache = logoCache());
    ~LogoButton() override = default;

    std::function<void()> onClick;
    juce::Colour colour { juce::Colours::white }; // tint of the logo
    float alpha = 0.38f;                          // opacity without hover
    bool hover = false;

    /** The opacity the logo is drawn with now. */
    float opacity() const noexcept { return hover ? 0.85f : alpha; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    LogoCache& cache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoButton)
};
} // namespace zui
