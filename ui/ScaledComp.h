#pragma once
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace zui
{
/** A display drawn in the panel's design units: paint() scales the graphics
    uniformly by width / designWidth and hands over to paintScaled(). The
    panel frame sets the design size when it places the display and calls
    tick() before each repaint. Message thread only. */
class ScaledComp : public juce::Component
{
public:
    ScaledComp() = default;
    ~ScaledComp() override = default;

    float designWidth = 100.0f;  ///< design units; 100 until the panel places it
    float designHeight = 100.0f; ///< design units; 100 until the panel places it

    /** Pixels per design unit: width / designWidth, or 1 when designWidth is
        not above 0. */
    float scaleFactor() const noexcept;

    /** Draws in design units, (0, 0) at the top left. */
    virtual void paintScaled (juce::Graphics& g) = 0;

    /** Periodic update from the panel's 25 ms tick, just before a repaint. */
    virtual void tick() {}

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledComp)
};

/** A display whose drawing, tick and click come from the panel that creates
    it as function objects. */
class DrawComp : public ScaledComp,
                 public juce::SettableTooltipClient
{
public:
    /** clickable false lets every click and hover fall through to what lies
        beneath, which also hides this display's own tooltip; true shows the
        pointing hand. */
    explicit DrawComp (bool clickable);
    ~DrawComp() override = default;

    /** Draws into the design rectangle (0, 0, designWidth, designHeight). */
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> paintFn;
    std::function<void()> tickFn;
    /** Runs on a release that was not dragged, with any button or modifier. */
    std::function<void()> onClick;

    void paintScaled (juce::Graphics& g) override;
    void tick() override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawComp)
};
} // namespace zui
