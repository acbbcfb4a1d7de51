// The X11 side of closing a hosted editor (see closeHostedEditor): every X
// event the server has generated so far is handed to the framework's own
// handler before the editor goes. This file sees the framework's X11 types,
// so it is the only one built with them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "tests/support/juce/X11EventDrain.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
// The framework's own message window (juce_linux_XWindowSystem.cpp): its
// events are read and dropped by the framework's handler.
extern ::Window juce_messageWindowHandle;
}

namespace ztest
{
void handOutPendingXEvents()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windows == nullptr || windows->getDisplay() == nullptr || juce::juce_messageWindowHandle == 0)
        return;
    auto* display = windows->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    // The framework reads events only when its connection turns readable; an
    // event already in the client's queue waits for the next one to arrive.
    // So: wait for the server (every event so far is then queued here), and
    // while any is queued, send the message window a message of our own so
    // the connection turns readable and the handler takes the whole queue.
    for (int round = 0; round < 200; ++round)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            x->xSync (display, False);
            if (x->xPending (display) == 0)
                return;
            XEvent nudge {};
            nudge.xclient.type = ClientMessage;
            nudge.xclient.window = juce::juce_messageWindowHandle;
            nudge.xclient.format = 32;
            nudge.xclient.message_type = x->xInternAtom (display, "Z_TEST_NUDGE", False);
            x->xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &nudge);
            x->xFlush (display);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
}
} // namespace ztest
#else
namespace ztest
{
void handOutPendingXEvents() {}
}
#endif
