#pragma once
#include "tests/ui/EventRig.h"
#include "tests/ui/PresetBarRig.h"
#include "ui/ZPanel.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Panel frames over a real preset manager, displays that log their ticks,
// and a probe that records the repaints a component asks for.
namespace paneltest
{
/** A frame that logs its ticks under its name and counts face paints. */
class TestPanel : public zui::ZPanel
{
public:
    TestPanel (PresetManager& m, juce::StringArray& tickLog, const juce::String& panelName,
               const zui::Theme& t = zui::Theme::orbel())
        : ZPanel (t, m, "Z-TEST", "Test", false), log (tickLog), name (panelName)
    {
    }

    void paintBase (juce::Graphics&) override { ++basePaints; }

    void tick() override { log.add (name); }

    juce::StringArray& log;
    juce::String name;
    int basePaints = 0;
};

/** A display that logs its ticks under its name. */
class LoggingDisplay : public zui::ScaledComp
{
public:
    LoggingDisplay (juce::StringArray& tickLog, const juce::String& displayName)
        : log (tickLog), name (displayName)
    {
    }

    void paintScaled (juce::Graphics&) override {}
    void tick() override { log.add (name); }

    juce::StringArray& log;
    juce::String name;
};

/** What a RepaintProbe saw. */
struct Repaints
{
    int whole = 0;                           // repaint() of the component itself
    std::vector<juce::Rectangle<int>> parts; // areas reaching it from children
};

/** Installed as a component's cached image (the component owns it), it
    records every repaint request that reaches the component and passes it
    on. The component cannot be rendered while it is installed. */
class RepaintProbe : public juce::CachedComponentImage
{
public:
    static void install (juce::Component& c, Repaints& into) { c.setCachedComponentImage (new RepaintProbe (into)); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++seen.whole;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        seen.parts.push_back (area);
        return true;
    }
    void releaseResources() override {}

private:
    explicit RepaintProbe (Repaints& into) : seen (into) {}
    Repaints& seen;
};

/** A preset manager over a three-row factory list under a private home. */
struct ManagerRig
{
    ztest::ScopedHome home;
    presetbartest::Proc proc;
    PresetManager pm { proc.apvts, { { &presetbartest::table(), "" } }, "Z-BRASK",
                       presetbartest::numbered (3, 1), [] (int) {} };
};
} // namespace paneltest
