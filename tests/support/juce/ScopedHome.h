#pragma once
#include "tests/support/common/ScopedEnv.h"
#include "tests/support/common/TempFolder.h"
#include <juce_core/juce_core.h>
#include <cstdlib>
#include <string>

namespace ztest
{
/** Points $HOME at a fresh private folder (mkdtemp, so parallel test programs
    never share one) for its lifetime, so preset managers list and write no
    file of the machine's user; the folder goes with the object. */
class ScopedHome
{
public:
    /** The user folder of one product under this home. */
    juce::File presetFolder (const char* product) const
    {
        return folder.getChildFile ("Library/Audio/Presets/Kelvra Audio Productions").getChildFile (product);
    }

    TempFolder temp;
    const juce::File folder { juce::String (temp.path()) };

private:
    ScopedEnv env { "HOME", temp.path().c_str() };
};
} // namespace ztest
