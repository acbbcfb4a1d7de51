// The built Standalone applications under the test's (virtual) display: each
// is started, its editor window found, resized by the window system as a
// user or window manager would, closed with the window's close request and
// started again, and two copies of one application run at once. The program
// must keep running while its window is resized, and end by itself, without
// a crash, when the window is closed. Audio runs meanwhile: the private home
// folder gives ALSA a default device that discards what it is given (the
// machine needs no sound card), and the application opens it on start.
// Applications this build did not make are skipped.
#include "tests/bundles/BundleTable.h"
#include "tests/support/common/TempFolder.h"
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstring>
#include <functional>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
/** The few Xlib calls needed to find, resize and close another program's
    window, taken from libX11 at run time (the test links no X library). */
class X11
{
public:
    X11()
    {
        lib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr)
            return;
        open = sym<Display* (*) (const char*)> ("XOpenDisplay");
        close = sym<int (*) (Display*)> ("XCloseDisplay");
        defaultRoot = sym<Window (*) (Display*)> ("XDefaultRootWindow");
        queryTree = sym<int (*) (Display*, Window, Window*, Window*, Window**, unsigned*)> ("XQueryTree");
        getWMName = sym<int (*) (Display*, Window, TextProperty*)> ("XGetWMName");
        freeMem = sym<int (*) (void*)> ("XFree");
        resize = sym<int (*) (Display*, Window, unsigned, unsigned)> ("XResizeWindow");
        internAtom = sym<Atom (*) (Display*, const char*, int)> ("XInternAtom");
        sendEvent = sym<int (*) (Display*, Window, int, long, void*)> ("XSendEvent");
        sync = sym<int (*) (Display*, int)> ("XSync");
        getGeometry = sym<int (*) (Display*, Window, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*)> (
            "XGetGeometry");
        getProperty = sym<int (*) (Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                                   unsigned long*, unsigned char**)> ("XGetWindowProperty");
        if (open != nullptr)
            display = open (nullptr);
    }

    ~X11()
    {
        if (display != nullptr && close != nullptr)
            close (display);
        if (lib != nullptr)
            dlclose (lib);
    }

    bool ready() const
    {
        return display != nullptr && defaultRoot && queryTree && getWMName && freeMem && resize && internAtom
               && sendEvent && sync && getGeometry && getProperty;
    }

    /** The process that owns window w by its _NET_WM_PID, or -1. */
    long ownerOf (unsigned long w)
    {
        const auto pidAtom = internAtom (display, "_NET_WM_PID", 0);
        unsigned long type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long owner = -1;
        if (getProperty (display, w, pidAtom, 0, 1, 0, 0 /* AnyPropertyType */, &type, &format, &count, &after, &data)
                == 0
            && data != nullptr)
        {
            if (format == 32 && count == 1)
                owner = (long) *reinterpret_cast<unsigned long*> (data);
            freeMem (data);
        }
        return owner;
    }

    /** Every window named exactly name that the process pid owns, in tree
        order. Other programs on the shared display (a parallel test's copy
        of the same application, or a hosted editor of the same product) may
        show windows of that name too. */
    std::vector<unsigned long> windowsNamed (const juce::String& name, long pid)
    {
        std::vector<unsigned long> found;
        std::function<void (Window)> walk = [&] (Window w) {
            // The framework names its windows in UTF-8, which XFetchName
            // does not hand out; the raw property does.
            TextProperty text {};
            if (getWMName (display, w, &text) != 0 && text.value != nullptr)
            {
                if (name == juce::String::fromUTF8 ((const char*) text.value, (int) text.nitems) && ownerOf (w) == pid)
                    found.push_back (w);
                freeMem (text.value);
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (queryTree (display, w, &root, &parent, &children, &count) != 0)
            {
                for (unsigned i = 0; i < count; ++i)
                    walk (children[i]);
                if (children != nullptr)
                    freeMem (children);
            }
        };
        walk (defaultRoot (display));
        return found;
    }

    void resizeTo (unsigned long w, int width, int height)
    {
        resize (display, w, (unsigned) width, (unsigned) height);
        sync (display, 0);
    }

    juce::Point<int> sizeOf (unsigned long w)
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (getGeometry (display, w, &root, &x, &y, &width, &height, &border, &depth) == 0)
            return {};
        return { (int) width, (int) height };
    }

    /** What a window manager sends when the user clicks the close button. */
    void requestClose (unsigned long w)
    {
        // XClientMessageEvent, laid out as Xlib declares it.
        struct
        {
            int type;
            unsigned long serial;
            int sendEvent;
            Display* display;
            Window window;
            Atom messageType;
            int format;
            long data[5];
        } e {};
        static_assert (sizeof (e) <= 192, "an XEvent is 24 longs");
        long event[24] {};
        e.type = 33; // ClientMessage
        e.display = display;
        e.window = w;
        e.messageType = internAtom (display, "WM_PROTOCOLS", 0);
        e.format = 32;
        e.data[0] = (long) internAtom (display, "WM_DELETE_WINDOW", 0);
        e.data[1] = 0; // CurrentTime
        std::memcpy (event, &e, sizeof (e));
        sendEvent (display, w, 0, 0, event);
        sync (display, 0);
    }

private:
    using Display = void;
    using Window = unsigned long;
    using Atom = unsigned long;
    /** XTextProperty as Xlib declares it. */
    struct TextProperty
    {
        unsigned char* value;
        Atom encoding;
        int format;
        unsigned long nitems;
    };

    template <typename F>
    F sym (const char* name)
    {
        return reinterpret_cast<F> (dlsym (lib, name));
    }

    void* lib = nullptr;
    Display* display = nullptr;
    Display* (*open) (const char*) = nullptr;
    int (*close) (Display*) = nullptr;
    Window (*defaultRoot) (Display*) = nullptr;
    int (*queryTree) (Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*getWMName) (Display*, Window, TextProperty*) = nullptr;
    int (*freeMem) (void*) = nullptr;
    int (*resize) (Display*, Window, unsigned, unsigned) = nullptr;
    Atom (*internAtom) (Display*, const char*, int) = nullptr;
    int (*sendEvent) (Display*, Window, int, long, void*) = nullptr;
    int (*sync) (Display*, int) = nullptr;
    int (*getGeometry) (Display*, Window, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) = nullptr;
    int (*getProperty) (Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                        unsigned char**) = nullptr;
};

/** A started application; killed if still running when it goes. */
class App
{
public:
    App (const juce::File& exe, const std::string& home)
    {
        const std::string path = exe.getFullPathName().toStdString();
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "HOME=", 5) != 0)
                env.emplace_back (*e);
        env.push_back ("HOME=" + home);
        std::vector<char*> envp;
        for (auto& s : env)
            envp.push_back (s.data());
        envp.push_back (nullptr);
        char* argv[] { const_cast<char*> (path.c_str()), nullptr };
        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~App()
    {
        if (pid > 0 && ! exited)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    long id() const { return (long) pid; }

    /** True while the process runs (it has not ended or crashed). */
    bool running()
    {
        if (exited)
            return false;
        int st = 0;
        if (waitpid (pid, &st, WNOHANG) == pid)
        {
            exited = true;
            status = st;
        }
        return ! exited;
    }

    /** Waits up to ms for the end; true when it ended normally with 0. */
    bool endsCleanly (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (running() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);
        return exited && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    /** Whether a thread of the process has this name (the framework's audio
        thread is "JUCE ALSA"). */
    bool hasThread (const juce::String& name, int waitMs = 10000) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
        while (! threadNamed (name) && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (50);
        return threadNamed (name);
    }

    int status = 0;

private:
    bool threadNamed (const juce::String& name) const
    {
        for (const auto& task : juce::File ("/proc/" + juce::String ((int) pid) + "/task")
                                    .findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                return true;
        return false;
    }

    pid_t pid = -1;
    bool exited = false;
};

/** Waits up to ms for count windows of that name owned by the processes
    pids (together). */
std::vector<unsigned long> waitForWindows (X11& x, const juce::String& name, std::vector<long> pids, size_t count,
                                           int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    for (;;)
    {
        std::vector<unsigned long> w;
        for (auto pid : pids)
            for (auto found : x.windowsNamed (name, pid))
                w.push_back (found);
        if (w.size() >= count || juce::Time::getMillisecondCounter() > end)
            return w;
        juce::Thread::sleep (50);
    }
}

constexpr int kAppWaitMs = 30000;

class StandaloneEditor : public ::testing::TestWithParam<ztest::BundleCase>
{
protected:
    void SetUp() override
    {
        const auto artefacts = juce::File (GetParam().ref.location).getParentDirectory().getParentDirectory();
        exe = artefacts.getChildFile ("Standalone").getChildFile (GetParam().product);
        if (! exe.existsAsFile())
            GTEST_SKIP() << "no Standalone application at " << exe.getFullPathName();
        if (! x.ready())
            GTEST_SKIP() << "no X display";
    }

    juce::File exe;
    X11 x;
    ztest::TempFolder home;
    const bool soundless = juce::File (home.path())
                               .getChildFile (".asoundrc")
                               .replaceWithText ("pcm.!default {\n    type null\n}\n");
};

std::vector<ztest::BundleCase> applications()
{
    std::vector<ztest::BundleCase> apps;
    for (auto& c : ztest::loadBundleCases())
        if (c.format == "VST3")
            apps.push_back (c);
    return apps;
}

TEST_P (StandaloneEditor, OpenResizeCloseReopenWhileAudioRuns)
{
    const auto name = GetParam().product;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        App app (exe, home.path());
        ASSERT_TRUE (app.started());
        const auto windows = waitForWindows (x, name, { app.id() }, 1, kAppWaitMs);
        ASSERT_FALSE (windows.empty()) << name << " showed no window";
        const auto w = windows.front();
        EXPECT_TRUE (app.hasThread ("JUCE ALSA")) << "no audio thread";
        for (const auto& [width, height] : { std::pair { 900, 560 }, { 1600, 1000 }, { 300, 200 }, { 1200, 700 } })
        {
            x.resizeTo (w, width, height);
            juce::Thread::sleep (150);
            ASSERT_TRUE (app.running()) << "ended while resized to " << width << " x " << height;
        }
        EXPECT_GT (x.sizeOf (w).x, 0);
        x.requestClose (w);
        EXPECT_TRUE (app.endsCleanly (kAppWaitMs)) << "status " << app.status;
    }
}

TEST_P (StandaloneEditor, TwoCopiesAtOnceWhileAudioRuns)
{
    const auto name = GetParam().product;
    App first (exe, home.path());
    App second (exe, home.path());
    ASSERT_TRUE (first.started() && second.started());
    const auto windows = waitForWindows (x, name, { first.id(), second.id() }, 2, kAppWaitMs);
    ASSERT_GE (windows.size(), 2u);
    for (auto w : windows)
        x.resizeTo (w, 1000, 620);
    juce::Thread::sleep (200);
    EXPECT_TRUE (first.hasThread ("JUCE ALSA") && second.hasThread ("JUCE ALSA")) << "no audio thread";
    EXPECT_TRUE (first.running());
    EXPECT_TRUE (second.running());
    for (auto w : windows)
        x.requestClose (w);
    EXPECT_TRUE (first.endsCleanly (kAppWaitMs)) << "status " << first.status;
    EXPECT_TRUE (second.endsCleanly (kAppWaitMs)) << "status " << second.status;
}

std::string caseName (const ::testing::TestParamInfo<ztest::BundleCase>& info)
{
    return info.param.target.toStdString();
}

INSTANTIATE_TEST_SUITE_P (Applications, StandaloneEditor, ::testing::ValuesIn (applications()), caseName);
} // namespace
