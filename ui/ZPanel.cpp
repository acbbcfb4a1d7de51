#include "ui/ZPanel.h"
#include "core/presets/PresetManager.h"
#include <algorithm>
#include <cmath>

namespace zui
{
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
    // the panel is gone, when the safe pointer turns it into a no-op (the
    // destructor also empties it).
    manager.onChange = [safe = juce::Component::SafePointer<ZPanel> (this)]
    {
        if (auto* panel = safe.getComponent())
            panel->presetBar.display.repaint();
    };
    startTimer (kTickMs);
}

ZPanel::~ZPanel()
{
    stopTimer();
    // A menu window is a desktop window of its own: without this, a menu of
    // this panel stayed on screen after its editor closed (until the mouse
    // moved over it), as the framework's own combo box and wrappers avoid.
    juce::PopupMenu::dismissAllActiveMenus();
    manager.onChange = nullptr;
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
