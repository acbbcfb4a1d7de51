#pragma once
#include "ui/AboutOverlay.h"
#include "ui/Confirm.h"
#include "ui/LogoButton.h"
#include "ui/LookAndFeel.h"
#include "ui/PanelTooltip.h"
#include "ui/PresetBar.h"
#include "ui/ScaledComp.h"
#include "ui/TextPrompt.h"
#include "ui/Theme.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <utility>
#include <vector>

class PresetManager;

namespace zui
{
/** The frame every editor panel derives from. The face is drawn in design
    units (designWidth x designHeight) by paintBase under the children and
    paintTop over them; on every resize the frame scales each placed child's
    design rectangle by width / designWidth. It owns the panel's look and
    feel (installed on the panel, so every child, menu and tooltip inherits
    it), the preset bar, the three overlays, the logo button and the tooltip
    window, and runs the 25 ms tick: the panel's tick(), then tick and
    repaint of every registered display that is showing. The frame adds
    neither the preset bar nor the logo: the panel places them. Message
    thread only. */
class ZPanel : public juce::Component,
               public juce::Timer
{
public:
    /** Tick period, ms. */
    static constexpr int kTickMs = 25;
    /** How long the mouse rests before a tooltip appears, ms. */
    static constexpr int kTooltipDelayMs = 650;
    /** Limits of the look and feel's font scale. */
    static constexpr float kMinFontScale = 0.7f;
    static constexpr float kMaxFontScale = 1.6f;

    /** Builds the frame in the product's theme over the manager (which must
        outlive the panel); product and subtitle go to the about card,
        lcdPresetDisplay picks the preset name display's look. Connects the
        manager's onChange to the name display (of every panel over that
        manager: two editors of one processor) and starts the tick. */
    ZPanel (const Theme& theme, PresetManager& manager, const juce::String& product,
            const juce::String& subtitle, bool lcdPresetDisplay);

    /** Stops the tick, closes open menus, empties the manager's onChange when
        no other panel shows that manager (a notification still queued then
        reaches nothing of this panel), removes the look and feel, deletes the
        tooltip window and the owned children (last first), then the members
        in reverse order; the look and feel goes last of all. */
    ~ZPanel() override;

    /** Design width in units; the editor window keeps designWidth : designHeight. */
    float designWidth = 1344.0f;
    /** Design height in units; a panel may set another value in its
        constructor. Neither changes after construction. */
    float designHeight = 756.0f;

    LookAndFeel laf;
    Theme theme;
    PresetBar presetBar;
    TextPrompt prompt;
    Confirm confirm;
    AboutOverlay about;
    LogoButton logo;

    /** Pixels per design unit: current width / designWidth. */
    float scale() const noexcept;

    /** Adds c as a child (moving it from any other parent) that keeps the
        given design rectangle; it gets its bounds at the next resize. visible
        true makes it visible, false leaves its visibility as it is. */
    void place (juce::Component& c, juce::Rectangle<float> designRect, bool visible = true);

    /** Gives the display the rectangle's size as its design size, registers
        it for the tick and place()s it, visible. */
    void addDisplay (ScaledComp& d, juce::Rectangle<float> designRect);

    /** place()s a component the panel creates and keeps it until the panel
        goes; returns it. */
    template <typename T>
    T& own (std::unique_ptr<T> c, juce::Rectangle<float> designRect)
    {
        T& ref = *c;
        place (ref, designRect, true);
        owned.push_back (std::move (c));
        return ref;
    }

    /** The panel's tooltip window (see PanelTooltip). */
    PanelTooltip& tooltips() noexcept { return *tooltipWindow; }

    /** Notes a tooltip window of another frame that draws in this panel's
        look and feel; it lets go of it when the panel goes, wherever the
        panel sits by then. */
    void lendLookTo (PanelTooltip& borrower);

    /** Font scale = scale() limited to 0.7 .. 1.6; every placed child gets
        its design rectangle times scale(), each of the four values rounded on
        its own (halves to even); the overlays cover the whole panel. */
    void resized() override;

    /** Background colour everywhere, then paintBase in design units. */
    void paint (juce::Graphics& g) override;

    /** paintTop in design units. */
    void paintOverChildren (juce::Graphics& g) override;

    /** tick(), then tick() and a whole repaint of each registered display
        that is showing, in registration order. The panel itself is not
        repainted. */
    void timerCallback() override;

protected:
    /** Draws the face in design units under the children. */
    virtual void paintBase (juce::Graphics& g) = 0;

    /** Draws in design units over the children; nothing by default. */
    virtual void paintTop (juce::Graphics&) {}

    /** The panel's periodic work, every 25 ms while the panel exists (also
        while it is hidden). */
    virtual void tick() {}

    PresetManager& manager;

private:
    std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> placed;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<ScaledComp*> displays;
    std::unique_ptr<PanelTooltip> tooltipWindow;
    std::vector<juce::Component::SafePointer<PanelTooltip>> lookBorrowers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZPanel)
};
} // namespace zui
