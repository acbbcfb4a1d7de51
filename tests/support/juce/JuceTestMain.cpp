// Test entry for programs that use JUCE: the message manager and the rest of
// the framework are initialised once for the whole run.
#include "tests/support/juce/WindowManagerAtoms.h"
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // Before the framework opens its display connection.
    ztest::createWindowManagerAtoms();
    ztest::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
