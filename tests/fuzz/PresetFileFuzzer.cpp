// libFuzzer target over everything that reads outside bytes into a plug-in:
// each input becomes a user preset file that the preset managers load (a
// single plug-in's, the series manager and a station manager of Z-ROSTA), and
// is handed to both processors as a saved session state. After every step all
// parameters must still be finite and within range; crashes, sanitizer
// findings and that check are what the fuzzer reports.
#include "plugin/DunvelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include <juce_events/juce_events.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
struct Rig
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZProcessor<ZDunvelEngine> dunvel;
    RostaProcessor rosta;
};

Rig* rig = nullptr;
std::string home;

void removeHome()
{
    if (! home.empty())
        juce::File (home).deleteRecursively();
}

void check (juce::AudioProcessor& proc, const char* step)
{
    for (auto* p : proc.getParameters())
    {
        const float v = p->getValue();
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
        {
            std::fprintf (stderr, "%s: parameter %s out of range after %s: %g\n", proc.getName().toRawUTF8(),
                          p->getName (64).toRawUTF8(), step, (double) v);
            std::abort();
        }
    }
    if (auto* base = dynamic_cast<ZProcessorBase*> (&proc); base != nullptr && ! std::isfinite (base->uiScale.load()))
    {
        std::fprintf (stderr, "%s: uiScale not finite after %s\n", proc.getName().toRawUTF8(), step);
        std::abort();
    }
}

/** Writes the bytes as "fuzz.zpreset" into the manager's folder and loads it. */
void loadAsPreset (PresetManager& manager, const std::uint8_t* data, size_t size)
{
    // Written with stdio: the framework deletes a file given no bytes.
    const auto file = manager.userFolder().getChildFile ("fuzz.zpreset");
    std::FILE* f = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    if (f == nullptr || std::fwrite (data, 1, size, f) != size || std::fclose (f) != 0)
        std::abort();
    manager.refresh();
    const int index = manager.indexOfUser ("fuzz");
    if (index < 0)
        std::abort();
    manager.load (index);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // A private home folder: the managers list and read nothing of the user's.
    const char* tmp = std::getenv ("TMPDIR");
    std::string pattern = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/zfuzz-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();
    home = pattern;
    ::setenv ("HOME", home.c_str(), 1);
    std::atexit (removeHome);

    rig = new Rig();
    for (auto* m : { &rig->dunvel.presetManager, &rig->rosta.rostaPm, &rig->rosta.dunvelPm })
        if (m->userFolder().createDirectory().failed())
            std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    loadAsPreset (rig->dunvel.presetManager, data, size);
    check (rig->dunvel, "preset load");
    loadAsPreset (rig->rosta.rostaPm, data, size);
    check (rig->rosta, "series preset load");
    rig->rosta.dunvelPm.load (rig->rosta.dunvelPm.indexOfUser ("fuzz"));
    check (rig->rosta, "station preset load");

    rig->dunvel.setStateInformation (data, (int) size);
    check (rig->dunvel, "state restore");
    rig->rosta.setStateInformation (data, (int) size);
    check (rig->rosta, "state restore");
    return 0;
}
