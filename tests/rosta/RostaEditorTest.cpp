// The editor hook: window size from the stored scale, the stored scale from
// the window, and host-thread program changes and restores beside an editor.
#include "ui/ZEditor.h"
#include "tests/rosta/RostaRig.h"
#include <thread>

using namespace rostatest;

namespace
{
using RostaEditorTest = RostaTest;
}

TEST_F (RostaEditorTest, OpensAtTheStoredScaleOfTheTallPanel)
{
    // The panel is 1344 by 816 at scale 1. A scale of 0.85 gives 1142.4 by 693.6, rounded to 1142
    // by 694. Stored scales outside the range are limited: 3.0 opens at 1.5 times and 0.2 at 0.5
    // times the size.
    const struct { float scale; int w, h; } cases[] {
        { 0.85f, 1142, 694 }, { 3.0f, 2016, 1224 }, { 0.2f, 672, 408 }, { 1.0f, 1344, 816 },
    };
    for (const auto& c : cases)
    {
        RostaProcessor p;
        p.uiScale.store (c.scale);
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_NE (dynamic_cast<ZEditor*> (editor.get()), nullptr);
        EXPECT_EQ (editor->getWidth(), c.w) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.h) << c.scale;
        // The processor is told before its editor is destroyed, and p is declared first so that it
        // outlives the editor.
        p.editorBeingDeleted (editor.get());
    }

    RostaProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    // The other direction: resizing to the base size must store scale 1 right away, without
    // running the message loop.
    editor->setSize (1344, 816);
    EXPECT_FLOAT_EQ (p.uiScale.load(), 1.0f);
    p.editorBeingDeleted (editor.get());
}

TEST_F (RostaEditorTest, HostThreadProgramChangesAndRestoresBesideAnOpenEditor)
{
    RostaProcessor p;
    juce::MemoryBlock state;
    // Taken before any program change, so each restore in the thread goes back to the initial
    // state.
    p.getStateInformation (state);

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        // Shared by both threads, hence atomic; it ends the message loop below.
        std::atomic<bool> done { false };
        std::thread host ([&]
        {
            for (int i = 0; i < 24; ++i)
            {
                // Restores happen at i = 0, 5, 10, 15 and 20. The last step, i = 23, selects
                // program 11 with no restore after it, which fixes the final check.
                p.setCurrentProgram (i % 12);
                if (i % 5 == 0)
                    p.setStateInformation (state.getData(), (int) state.getSize());
                (void) p.getCurrentProgram();
            }
            done = true;
        });
        // Meanwhile the message thread delivers notifications and builds lists.
        while (! done.load())
        {
            // Runs the loop in slices of 2 ms, so notifications posted from the host thread are
            // delivered while it is still changing programs.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
            (void) p.braskPm.getEntries();
            (void) p.rostaPm.currentName();
        }
        // The thread uses p and locals of this round, so it must end before they go.
        host.join();
        // The editor goes while notifications may still be queued.
        p.editorBeingDeleted (editor.get());
        editor.reset();
        // Gives leftover notifications 20 ms to arrive with the editor gone; none of them may
        // still reach it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    EXPECT_EQ (p.getCurrentProgram(), 11);
}
