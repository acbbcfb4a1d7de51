#include "ui/ZPanel.h"
#include "core/presets/PresetManager.h"
#include <cmath>

namespace zui
{
ZPanel::ZPanel (PresetManager& m)
    : manager (m)
{
    // The callback may be posted from a host thread and delivered after the
    // panel is gone; the safe pointer turns it into a no-op then (the
    // destructor also empties it).
    manager.onChange = [safe = juce::Component::SafePointer<ZPanel> (this)]
    {
        if (auto* panel = safe.getComponent())
            panel->presetChanged();
    };
    startTimer (kTickMs);
}

ZPanel::~ZPanel()
{
    stopTimer();
    manager.onChange = nullptr;
    while (! owned.empty())
        owned.pop_back();
    placed.clear();
}

float ZPanel::scale() const noexcept
{
    return designWidth > 0.0f ? static_cast<float> (getWidth()) / designWidth : 1.0f;
}

void ZPanel::place (juce::Component& c, juce::Rectangle<float> designRect, bool visible)
{
    placed.emplace_back (&c, designRect);
    if (visible)
        c.setVisible (true);
    addChildComponent (c);
}

void ZPanel::resized()
{
    const float s = scale();
    // nearbyint rounds halves to the even neighbour (default rounding mode).
    const auto px = [s] (float v) { return static_cast<int> (std::nearbyint (v * s)); };
    for (auto& [c, r] : placed)
        c->setBounds (px (r.getX()), px (r.getY()), px (r.getWidth()), px (r.getHeight()));
}

void ZPanel::timerCallback()
{
    tick();
}

void ZPanel::presetChanged()
{
    // The preset name display is the only view of the manager's selection.
    repaint();
}
} // namespace zui
