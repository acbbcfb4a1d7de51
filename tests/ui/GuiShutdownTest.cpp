// The program-wide faces and logo cache go when the GUI shuts down (while the
// framework's leak counters still stand) and are made anew on the next use.
#include "ui/Fonts.h"
#include "ui/LogoCache.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Runs in a child process of its own: the test program's main holds the
// initialiser whose end would shut the GUI down, so this stands in for it.
int shutDownAndComeBack()
{
    const auto face = zui::Fonts::label();
    zui::logoCache().tinted (juce::Colours::red);
    const auto before = face->getReferenceCount();

    juce::shutdownJuce_GUI();
    const bool released = before > 1 && face->getReferenceCount() == 1;

    bool remade = false;
    {
        // A host loading the plug-in again.
        juce::ScopedJuceInitialiser_GUI again;
        remade = zui::Fonts::label() != nullptr && zui::Fonts::label() != face
                 && zui::logoCache().logo() != nullptr && zui::logoCache().numTints() == 0;
    }
    return (released ? 0 : 1) | (remade ? 0 : 2);
}
} // namespace

TEST (GuiShutdown, ReleasesTheEmbeddedFacesAndLogoAndMakesThemAgain)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe"); // a fresh process, not a fork of this one's display connection
    // Exit code 1: still held after the shutdown; 2: not made again afterwards.
    EXPECT_EXIT (std::_Exit (shutDownAndComeBack()), ::testing::ExitedWithCode (0), "");
}
