#include "ui/ZPanel.h"
#include "core/presets/PresetManager.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace zui
{
namespace
{
/** The live panels of each preset manager (message thread only). Two
    editors of one processor share its manager, whose single callback must
    reach both, and the one left after the other closes. */
std::vector<std::pair<const PresetManager*, juce::Component::SafePointer<ZPanel>>>& panelsOfManagers()
{
    static std::vector<std::pair<const PresetManager*, juce::Component::SafePointer<ZPanel>>> panels;
    return panels;
}

/** Repaints the name display of every live panel over the manager. The
    manager is only compared, never used: a copy of the callback that outlives
    it finds no panel, or repaints panels of a manager that took its place. */
std::function<void()> repaintNamesOf (const PresetManager& manager)
{
    return [m = &manager]
    {
        // A repaint never opens or closes a panel, so the list holds still.
        for (auto& [owner, panel] : panelsOfManagers())
            if (owner == m)
                if (auto* p = panel.getComponent())
                    p->presetBar.display.repaint();
    };
}
} // namespace

ZPanel::ZPanel (const Theme& t, PresetManager& m, const juce::String& product,
                const juce::String& subtitle, bool lcdPresetDisplay)
    : laf (t),
      theme (t),
      presetBar (m, prompt, confirm, lcdPresetDisplay), // keeps references only
      manager (m)
{
    about.productName = product;
    about.subtitle = subtitle;
    logo.setTooltip (juce::String::fromUTF8 ("kelvra audio productions \xc2\xb7 Info"));

    setLookAndFeel (&laf);
    setOpaque (true);

    logo.onClick = [this]
    {
        about.setVisible (true);
        about.toFront (false);
    };
    logo.colour = theme.textColour;

    addChildComponent (prompt);
    addChildComponent (confirm);
    addChildComponent (about);

    tooltipWindow = std::make_unique<PanelTooltip> (*this, kTooltipDelayMs);

    // The manager posts the call from host threads; it may be delivered after
    // the panel is gone, when it finds the panel no longer listed (the last
    // panel's destructor also empties it).
    panelsOfManagers().emplace_back (&manager, this);
    manager.onChange = repaintNamesOf (manager);
    startTimer (kTickMs);
}

ZPanel::~ZPanel()
{
    stopTimer();
    // A menu window is a desktop window of its own: without this, a menu of
    // this panel stayed on screen after its editor closed (until the mouse
    // moved over it), as the framework's own combo box and wrappers avoid.
    juce::PopupMenu::dismissAllActiveMenus();
    auto& panels = panelsOfManagers();
    panels.erase (std::remove_if (panels.begin(), panels.end(),
                                  [this] (const auto& entry) { return entry.second == this || entry.second == nullptr; }),
                  panels.end());
    const bool othersShowIt = std::any_of (panels.begin(), panels.end(),
                                           [this] (const auto& entry) { return entry.first == &manager; });
    manager.onChange = othersShowIt ? repaintNamesOf (manager) : nullptr;
    setLookAndFeel (nullptr);
    // Frames around this one may be drawing tips in our look.
    for (auto& borrower : lookBorrowers)
        if (auto* tips = borrower.getComponent())
            tips->release (*this);
    lookBorrowers.clear();
    tooltipWindow.reset();
    displays.clear();
    while (! owned.empty())
        owned.pop_back();
    placed.clear();
}

float ZPanel::scale() const noexcept
{
    return designWidth > 0.0f ? static_cast<float> (getWidth()) / designWidth : 1.0f;
}

void ZPanel::lendLookTo (PanelTooltip& borrower)
{
    lookBorrowers.erase (std::remove_if (lookBorrowers.begin(), lookBorrowers.end(),
                                         [] (const auto& b) { return b.getComponent() == nullptr; }),
                         lookBorrowers.end());
    for (const auto& b : lookBorrowers)
        if (b.getComponent() == &borrower)
            return;
    lookBorrowers.emplace_back (&borrower);
}

void ZPanel::place (juce::Component& c, juce::Rectangle<float> designRect, bool visible)
{
    placed.emplace_back (&c, designRect);
    if (visible)
        c.setVisible (true);
    addChildComponent (c);
}

void ZPanel::addDisplay (ScaledComp& d, juce::Rectangle<float> designRect)
{
    d.designWidth = designRect.getWidth();
    d.designHeight = designRect.getHeight();
    displays.push_back (&d);
    place (d, designRect, true);
}

void ZPanel::resized()
{
    const float s = scale();
    laf.fontScale = juce::jlimit (kMinFontScale, kMaxFontScale, s);
    // nearbyint rounds halves to the even neighbour (default rounding mode).
    const auto px = [s] (float v) { return static_cast<int> (std::nearbyint (v * s)); };
    for (auto& [c, r] : placed)
        c->setBounds (px (r.getX()), px (r.getY()), px (r.getWidth()), px (r.getHeight()));
    for (juce::Component* overlay : { static_cast<juce::Component*> (&prompt),
                                      static_cast<juce::Component*> (&confirm),
                                      static_cast<juce::Component*> (&about) })
        overlay->setBounds (getLocalBounds());
}

void ZPanel::paint (juce::Graphics& g)
{
    g.fillAll (theme.background);
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (scale()));
    paintBase (g);
}

void ZPanel::paintOverChildren (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (scale()));
    paintTop (g);
}

void ZPanel::timerCallback()
{
    tick();
    for (auto* d : displays)
    {
        if (d->isShowing())
        {
            d->tick();
            d->repaint();
        }
    }
}
} // namespace zui
