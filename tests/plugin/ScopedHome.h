#pragma once
#include <juce_core/juce_core.h>
#include <cstdlib>

namespace ztest
{
/** Points HOME at a fresh temporary folder for its lifetime, so preset
    managers list and write no file of the machine's user. */
struct ScopedHome
{
    juce::TemporaryFile dir;
    juce::String oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    ScopedHome()
    {
        dir.getFile().createDirectory();
        setenv ("HOME", dir.getFile().getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        dir.getFile().deleteRecursively();
    }
};
} // namespace ztest
