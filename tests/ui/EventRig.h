#pragma once
#include "tests/ui/WidgetRig.h" // the window-manager atoms a bare X server lacks
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// Mouse releases, key presses through a real window, and a message-loop pump
// for the overlay and preset bar tests.
namespace eventrig
{
/** A release at p (component coordinates) of a press that was or was not
    dragged. */
inline juce::MouseEvent release (juce::Component& c, juce::Point<float> p, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, p, now, 1, dragged);
}

/** Runs posted messages (the text field posts Return and Escape). */
inline void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** A desktop window around one child, so that keyboard focus and key
    presses take the framework's real route (key listeners, then keyPressed
    from the focused component up, then Tab moves the focus). */
class Window
{
public:
    Window (juce::Component& child, int w, int h)
    {
        // Using the flag makes the atoms exist before main (an unused inline
        // variable is never initialised).
        atomsMade = widgettest::windowManagerAtoms;
        top.setSize (w, h);
        top.addAndMakeVisible (child);
        child.setBounds (0, 0, w, h);
        top.addToDesktop (0);
        top.setVisible (true);
        pump();
    }

    ~Window() { top.removeFromDesktop(); }

    /** Delivers the key as the window would; true when something used it. */
    bool press (const juce::KeyPress& key)
    {
        auto* peer = top.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    juce::Component top;
    bool atomsMade = false;
};

inline juce::KeyPress escape (juce::ModifierKeys mods = {})
{
    return juce::KeyPress (juce::KeyPress::escapeKey, mods, 0);
}
} // namespace eventrig
