#pragma once
#include "tests/support/common/ScopedEnv.h"
#include "tests/ui/EventRig.h"
#include "tests/ui/PresetBarRig.h"
#include "core/presets/SafeXml.h"
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include <unistd.h>

// A preset bar over a real manager of a chosen product under a private home
// and data folder (the trash goes there), with the file question answered by
// the test instead of a dialog.
namespace presetactiontest
{
inline juce::String u8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

/** Points $XDG_DATA_HOME at a folder for its lifetime. */
struct ScopedDataHome
{
    explicit ScopedDataHome (const juce::File& folder) : env ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8()) {}
    ztest::ScopedEnv env;
};

struct ActionRig
{
    explicit ActionRig (const juce::String& product = "Z-BRASK")
        : pm (proc.apvts, { { &presetbartest::table(), "" } }, product,
              { { "000 - Init (Transparent)", "Init" }, { "001 - Berlin", "Club" } },
              [this] (int) { proc.setGain (0.0f); })
    {
        pm.onChange = [this] { ++notified; };
        bar = std::make_unique<zui::PresetBar> (pm, prompt, confirm, true);
        for (auto* o : std::initializer_list<zui::Overlay*> { &prompt, &confirm })
            o->setVisible (false);
        bar->askForFile = [this] (const zui::PresetBar::FileRequest& r, std::function<void (const juce::File&)> done)
        {
            requests.push_back (r);
            answer = std::move (done);
        };
        bar->revealFolder = [this] (const juce::File& f)
        {
            revealed.push_back (f);
            return true;
        };
    }

    /** A user preset written by the manager with the given gain; selected. */
    void savePreset (const juce::String& name, float gainDb)
    {
        proc.setGain (gainDb);
        ASSERT_TRUE (pm.saveAs (name)) << name;
    }

    juce::File folder() const { return pm.userFolder(); }
    juce::File fileOf (const juce::String& name) const { return folder().getChildFile (name + PresetManager::kExtension); }

    /** The gain stored in a preset file, or NaN when it has none. */
    static float storedGain (const juce::File& f)
    {
        if (auto xml = SafeXml::readFile (f))
            for (auto* p : xml->getChildWithTagNameIterator ("Param"))
                if (p->getStringAttribute ("id") == "gain")
                    return (float) p->getDoubleAttribute ("value");
        return std::numeric_limits<float>::quiet_NaN();
    }

    float gain() { return proc.apvts.getParameter ("gain")->convertFrom0to1 (proc.apvts.getParameter ("gain")->getValue()); }

    /** Submits text to the open prompt; the prompt's message afterwards. */
    juce::String submit (const juce::String& text)
    {
        prompt.editor.setText (text, false);
        prompt.submit();
        return prompt.errorText;
    }

    /** Hands the pending file question its answer. */
    void choose (const juce::File& f)
    {
        ASSERT_TRUE (answer != nullptr);
        auto done = std::move (answer);
        answer = nullptr;
        done (f);
    }

    ztest::ScopedHome home;
    ScopedDataHome dataHome { home.folder.getChildFile ("xdg-data") };
    presetbartest::Proc proc;
    PresetManager pm;
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    std::unique_ptr<zui::PresetBar> bar;
    int notified = 0;
    std::vector<zui::PresetBar::FileRequest> requests;
    std::function<void (const juce::File&)> answer;
    std::vector<juce::File> revealed;
};

/** True when a folder made read-only (0500) really refuses writes here (not
    so for root). */
inline bool readOnlyHolds (const juce::File& folder)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0500);
    const bool holds = ::access (folder.getFullPathName().toRawUTF8(), W_OK) != 0;
    if (! holds)
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    return holds;
}

inline void makeWritable (const juce::File& folder)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
}
} // namespace presetactiontest
