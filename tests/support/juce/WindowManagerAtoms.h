#pragma once
#include <dlfcn.h>
#include <initializer_list>

namespace ztest
{
/** A bare X server (xvfb without a window manager) lacks the WM_* atoms, and
    the framework asks for them without creating them, then passes the
    missing atom to the server when it opens a desktop window (an editor
    window, a slider's value pop-up, a call-out box), which ends the program
    with BadAtom. Creating them before the framework connects avoids that;
    the connection stays open, as the server forgets its atoms when its last
    client leaves. False without a display or libX11. Call once, before the
    framework starts. */
inline bool createWindowManagerAtoms()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;
    using Open = void* (*) (const char*);
    using Intern = unsigned long (*) (void*, const char*, int);
    auto open = reinterpret_cast<Open> (dlsym (x11, "XOpenDisplay"));
    auto intern = reinterpret_cast<Intern> (dlsym (x11, "XInternAtom"));
    if (open == nullptr || intern == nullptr)
        return false;
    void* display = open (nullptr);
    if (display == nullptr)
        return false;
    static void* const kept = display; // reachable for the leak checker
    (void) kept;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE" })
        intern (display, name, 0);
    return true;
}

/** The framework installs its forgiving X error handler only in a standalone
    application; in a test program Xlib's default handler ends the process on
    any error. Test programs run side by side on one X server, and a window of
    another program may vanish while the framework walks the window tree
    (BadWindow from XQueryTree): such errors are harmless, so they are
    ignored as the framework does in an application. Call once, before the
    framework starts. */
inline bool ignoreXErrors()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler"));
    if (setHandler == nullptr)
        return false;
    setHandler ([] (void*, void*) { return 0; });
    return true;
}
} // namespace ztest
