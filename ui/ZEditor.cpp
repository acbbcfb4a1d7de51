/*
 * Opens the plug-in window at the scale kept in the processor and writes the scale back on each
 * resize, so a reopened editor can restore it. The constructor settles the design size first,
 * because limits, aspect ratio, opening size and stored scale all derive from it.
 */
#include "ui/ZEditor.h"
#include <cmath>

ZEditor::ZEditor (ZProcessorBase& p, std::unique_ptr<zui::ZPanel> ownedPanel)
    : juce::AudioProcessorEditor (p),
      zprocessor (p),
      panel (std::move (ownedPanel))
{
    if (panel != nullptr)
    {
        addAndMakeVisible (*panel);
        // Before setResizable: the corner resizer inherits it.
        setLookAndFeel (&panel->laf);
        designW = panel->designWidth;
        designH = panel->designHeight;
    }
    // The negated comparisons also catch NaN; both sizes fall back together to keep the ratio
    // sensible.
    if (! (designW > 0.0f) || ! (designH > 0.0f) || ! std::isfinite (designW) || ! std::isfinite (designH))
    {
        designW = 1344.0f;
        designH = 756.0f;
    }

    // Taken before the limits and the first size resize the window (and store
    // intermediate scales).
    float s0 = zprocessor.uiScale.load (std::memory_order_relaxed);
    if (! std::isfinite (s0))
        s0 = ZProcessorBase::kDefaultUiScale;

    setResizable (true, true);
    setResizeLimits (static_cast<int> (kMinScale * designW), static_cast<int> (kMinScale * designH),
                     static_cast<int> (kMaxScale * designW), static_cast<int> (kMaxScale * designH));
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (static_cast<double> (designW) / static_cast<double> (designH));

    const double s = juce::jlimit (kMinScale, kMaxScale, s0);
    // At scale 0.85, 1344 x 756 gives 1142 x 643, and resized() then stores 1142 / 1344, about
    // 0.8497.
    setSize (static_cast<int> (std::lround (static_cast<double> (designW) * s)),
             static_cast<int> (std::lround (static_cast<double> (designH) * s)));
    setWantsKeyboardFocus (true);
}

ZEditor::~ZEditor()
{
    // The look and feel is a member of the panel, so it must be detached before the panel is
    // deleted.
    setLookAndFeel (nullptr);
    panel.reset();
}

void ZEditor::paint (juce::Graphics&)
{
}

void ZEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (0, 0, getWidth(), getHeight());
    zprocessor.uiScale.store (static_cast<float> (getWidth()) / designW, std::memory_order_relaxed);
}
