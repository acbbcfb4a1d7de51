// Editors of real processors opened, resized and closed many times while
// the audio thread runs and a host thread changes programs.
#include "tests/support/juce/ScopedHome.h"
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "ui/ZEditor.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace
{
/** Runs the processor's audio blocks on a thread of its own until stopped. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p) : proc (p)
    {
        proc.prepareToPlay (48000.0, 256);
        worker = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (proc.getTotalNumInputChannels(), 256);
            juce::MidiBuffer midi;
            juce::Random noise (7);
            while (! stop.load())
            {
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (c, i, 0.25f * (noise.nextFloat() - 0.5f));
                proc.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }
        });
    }

    ~AudioThread()
    {
        stop = true;
        worker.join();
        proc.releaseResources();
    }

    std::atomic<int> blocks { 0 };

private:
    juce::AudioProcessor& proc;
    std::atomic<bool> stop { false };
    std::thread worker;
};

/** Opens, resizes, ticks and closes editors of p while its audio runs and a
    host thread walks its programs; every panel must be gone with its editor. */
void openAndCloseManyTimes (juce::AudioProcessor& p)
{
    AudioThread audio (p);
    std::atomic<bool> hostDone { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 60; ++i)
            p.setCurrentProgram (i % juce::jmax (1, p.getNumPrograms()));
        hostDone = true;
    });

    const int widths[] = { 672, 1344, 2016, 900, 1142 };
    for (int round = 0; round < 12; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        auto* zeditor = dynamic_cast<ZEditor*> (editor.get());
        ASSERT_NE (zeditor, nullptr);
        juce::Component::SafePointer<zui::ZPanel> panel (zeditor->getPanel());
        ASSERT_NE (panel.getComponent(), nullptr);
        for (int w : widths)
        {
            editor->setBoundsConstrained ({ 0, 0, w, w });
            panel->timerCallback();
            panel->presetBar.timerCallback();
        }
        panel->presetBar.stepForward();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        p.editorBeingDeleted (editor.get());
        editor.reset();
        EXPECT_EQ (panel.getComponent(), nullptr) << round;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    host.join();
    EXPECT_TRUE (hostDone.load());
    // Notifications still queued from the host thread find no panel.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_GT (audio.blocks.load(), 0);
}
} // namespace

TEST (ZEditorLife, SingleEffectEditorsComeAndGoWhileAudioRuns)
{
    ztest::ScopedHome home;
    {
        ZProcessor<ZBraskEngine> brask;
        openAndCloseManyTimes (brask);
    }
    {
        ZProcessor<ZDunvelEngine> dunvel;
        openAndCloseManyTimes (dunvel);
    }
    {
        ZProcessor<ZOrbelEngine> orbel;
        openAndCloseManyTimes (orbel);
    }
}

TEST (ZEditorLife, RackEditorComesAndGoesWhileAudioRuns)
{
    ztest::ScopedHome home;
    RostaProcessor rosta;
    openAndCloseManyTimes (rosta);
}
