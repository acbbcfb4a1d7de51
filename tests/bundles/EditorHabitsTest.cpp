// Editors under a host's habits, for all four plug-ins: in this process
// (where the sanitizer builds run them; those builds make no bundles) and as
// the built VST3 and LV2 bundles through the framework's plug-in hosting.
// While audio runs on its own thread and a host thread moves parameters, the
// message thread opens the editor as a window, resizes it, closes and reopens
// it, changes programs, opens two editors at once and closes editors with a
// dialog or a menu open. Nothing may crash or leave a window behind, and the
// audio thread must keep going while the editors churn (checked as progress
// within a generous bounded wait, never as a time). The longest block the
// audio thread took is printed as a figure only.
#include "tests/bundles/BundleTable.h"
#include "editors/RostaPanel.h"
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "ui/ZEditor.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// Every paint is many times slower there: one round, fewer sizes, and this
// program's editors open at the smallest scale.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kRounds = kSanitized ? 1 : 3;
/** Generous: the audio thread only has to show it is not stuck. */
constexpr double kProgressWaitMs = 20000.0;

/** One plug-in to drive: a processor of this program or a built bundle. */
struct HabitCase
{
    juce::String name;
    std::function<std::unique_ptr<juce::AudioProcessor>()> makeLocal; // empty for a bundle
    ztest::BundleCase bundle;
};

std::vector<HabitCase> habitCases()
{
    std::vector<HabitCase> cases {
        { "Local_ZOrbel", [] { return std::unique_ptr<juce::AudioProcessor> (new ZProcessor<ZOrbelEngine>()); }, {} },
        { "Local_ZBrask", [] { return std::unique_ptr<juce::AudioProcessor> (new ZProcessor<ZBraskEngine>()); }, {} },
        { "Local_ZDunvel", [] { return std::unique_ptr<juce::AudioProcessor> (new ZProcessor<ZDunvelEngine>()); }, {} },
        { "Local_ZRosta", [] { return std::unique_ptr<juce::AudioProcessor> (new RostaProcessor()); }, {} },
    };
    for (auto& b : ztest::loadBundleCases())
        cases.push_back ({ b.name(), {}, b });
    return cases;
}

/** Processes blocks of a quiet signal on its own thread, under the
    processor's callback lock as the framework's player does, paced at about
    twice real time so it leaves the machine to the editors. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p) : proc (p)
    {
        const int channels = juce::jmax (2, proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels());
        buffer.setSize (channels, kBlock);
        worker = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (worker.joinable())
            worker.join();
    }

    std::atomic<long long> blocks { 0 };
    std::atomic<long long> longestNs { 0 };

private:
    void run()
    {
        juce::MidiBuffer midi;
        double phase = 0.0;
        const auto pace = std::chrono::microseconds ((long long) (0.5e6 * kBlock / kRate));
        while (running.load())
        {
            for (int i = 0; i < kBlock; ++i)
            {
                phase += 2.0 * juce::MathConstants<double>::pi * 110.0 / kRate;
                const float v = 0.25f * (float) std::sin (phase);
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    buffer.setSample (c, i, v);
            }
            const auto t0 = std::chrono::steady_clock::now();
            {
                const juce::ScopedLock sl (proc.getCallbackLock());
                proc.processBlock (buffer, midi);
            }
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - t0)
                                .count();
            if (ns > longestNs.load())
                longestNs.store (ns);
            ++blocks;
            std::this_thread::sleep_for (pace);
        }
    }

    juce::AudioProcessor& proc;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> running { true };
    std::thread worker;
};

/** Moves random parameters inside change gestures, as automation and
    control surfaces do from a host thread. */
class ParameterThread
{
public:
    explicit ParameterThread (juce::AudioProcessor& p) : params (p.getParameters())
    {
        worker = std::thread ([this] { run(); });
    }

    ~ParameterThread() { stop(); }

    void stop()
    {
        running = false;
        if (worker.joinable())
            worker.join();
    }

private:
    void run()
    {
        juce::Random random (20261231);
        while (running.load() && ! params.isEmpty())
        {
            auto* p = params[random.nextInt (params.size())];
            // The master bypass would mute what the editors show; leave it.
            if (p->getName (64).equalsIgnoreCase ("Bypass"))
                continue;
            p->beginChangeGesture();
            p->setValueNotifyingHost (random.nextFloat());
            p->endChangeGesture();
            // Under a sanitizer a face repainted whole for a switch costs
            // seconds; fewer changes keep the run short.
            std::this_thread::sleep_for (std::chrono::milliseconds (kSanitized ? 40 : 2));
        }
    }

    juce::Array<juce::AudioProcessorParameter*> params;
    std::atomic<bool> running { true };
    std::thread worker;
};

void pump (double ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) ms);
}

/** Pumps the message loop until the condition holds or the time is up. */
bool waitFor (const std::function<bool()>& condition, double ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        pump (5);
    }
    return true;
}

/** A size the host asks for, passed through the editor's own limits where
    it has them, as the plug-in wrappers do (a hosted bundle's editor
    applies the plug-in's limits inside the bundle). */
void hostResize (juce::AudioProcessorEditor& editor, int w, int h)
{
    if (auto* constrainer = editor.getConstrainer())
        constrainer->setBoundsForComponent (&editor, editor.getBounds().withSize (w, h), false, false, false, false);
    else
        editor.setSize (w, h);
}

/** An editor shown as a host shows it: in a window of its own. */
struct EditorWindow
{
    explicit EditorWindow (juce::AudioProcessorEditor* e, bool onDesktop = true) : editor (e)
    {
        if (editor == nullptr || ! onDesktop)
            return;
        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setTopLeftPosition (20, 20);
        editor->setVisible (true);
    }

    ~EditorWindow()
    {
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();
        ztest::closeHostedEditor (editor);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class EditorHabits : public ::testing::TestWithParam<HabitCase>
{
protected:
    void SetUp() override
    {
        const auto& c = GetParam();
        if (c.makeLocal)
        {
            proc = c.makeLocal();
            if (auto* z = dynamic_cast<ZProcessorBase*> (proc.get()); z != nullptr && kSanitized)
                z->uiScale.store (0.5f);
        }
        else
        {
            if (! c.bundle.built)
                GTEST_SKIP() << c.name << " is not built in this tree";
            juce::String error;
            auto p = host.load (c.bundle.ref, kRate, kBlock, error);
            ASSERT_NE (p, nullptr) << error;
            proc = std::move (p);
        }
        proc->setRateAndBufferSizeDetails (kRate, kBlock);
        proc->prepareToPlay (kRate, kBlock);
        windowsBefore = juce::Desktop::getInstance().getNumComponents();
        audio = std::make_unique<AudioThread> (*proc);
        parameters = std::make_unique<ParameterThread> (*proc);
    }

    void TearDown() override
    {
        if (proc == nullptr)
            return;
        parameters.reset();
        audio->stop();
        std::printf ("[   figure ] %s: longest audio block %.2f ms over %lld blocks\n", GetParam().name.toRawUTF8(),
                     (double) audio->longestNs.load() / 1.0e6, audio->blocks.load());
        audio.reset();
        // Menus and tooltips of this program's editors go with them (those of
        // a bundle belong to its own copy of the framework).
        EXPECT_TRUE (waitFor ([this] { return juce::Desktop::getInstance().getNumComponents() <= windowsBefore; },
                              kProgressWaitMs))
            << juce::Desktop::getInstance().getNumComponents() << " windows, " << windowsBefore << " before";
        proc->releaseResources();
        proc.reset();
        pump (20);
    }

    /** The audio thread got through a few more blocks, with the message
        loop running meanwhile. */
    void expectAudioProgress (const char* what)
    {
        const auto start = audio->blocks.load();
        EXPECT_TRUE (waitFor ([&] { return audio->blocks.load() >= start + 3; }, kProgressWaitMs))
            << "the audio thread stopped " << what;
    }

    bool isLocal() const { return (bool) GetParam().makeLocal; }

    ztest::BundleHost host;
    std::unique_ptr<juce::AudioProcessor> proc;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<ParameterThread> parameters;
    int windowsBefore = 0;
};

TEST_P (EditorHabits, OpenResizeCloseReopenWhileAudioRuns)
{
    const int programs = proc->getNumPrograms();
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        EditorWindow window (proc->createEditorIfNeeded());
        ASSERT_NE (window.editor, nullptr);
        pump (30);
        const int w = window.editor->getWidth(), h = window.editor->getHeight();
        ASSERT_GT (w, 0);
        // Sizes a host may ask for: smaller, larger, back, and far outside
        // the editor's limits.
        const std::vector<std::pair<double, double>> all { { 0.7, 0.7 }, { 1.3, 1.3 }, { 1.0, 1.0 }, { 0.1, 0.1 },
                                                           { 4.0, 4.0 }, { 1.5, 0.6 } };
        const std::vector<std::pair<double, double>> few { { 0.1, 0.1 }, { 1.0, 1.0 } };
        for (const auto& [sw, sh] : kSanitized ? few : all)
        {
            hostResize (*window.editor, juce::jmax (1, juce::roundToInt (w * sw)), juce::jmax (1, juce::roundToInt (h * sh)));
            pump (10);
        }
        if (programs > 1)
            proc->setCurrentProgram ((round * 7 + 3) % programs);
        pump (30);
        expectAudioProgress ("with the editor open");
    }
    expectAudioProgress ("after the editor closed");
}

TEST_P (EditorHabits, TwoEditorsAtOnceWhileAudioRuns)
{
    if (isLocal())
    {
        // Two windows on one processor (a host that opens a second view).
        for (int round = 0; round < kRounds; ++round)
        {
            // Under a sanitizer two faces repainting on screen take minutes:
            // there they stay off the desktop (built, ticking, bound).
            auto first = std::make_unique<EditorWindow> (proc->createEditor(), ! kSanitized);
            auto second = std::make_unique<EditorWindow> (proc->createEditor(), ! kSanitized);
            ASSERT_NE (first->editor, nullptr);
            ASSERT_NE (second->editor, nullptr);
            pump (30);
            proc->setCurrentProgram (round % juce::jmax (1, proc->getNumPrograms()));
            pump (20);
            // Either may go first; the one left still follows preset changes.
            if (round % 2 == 0)
                first.reset();
            else
                second.reset();
            proc->setCurrentProgram ((round + 1) % juce::jmax (1, proc->getNumPrograms()));
            pump (20);
            expectAudioProgress ("with two editors");
        }
        return;
    }

    // Two instances of one bundle, each with its editor open, in the same
    // process (two tracks with the same plug-in).
    juce::String error;
    auto other = host.load (GetParam().bundle.ref, kRate, kBlock, error);
    ASSERT_NE (other, nullptr) << error;
    other->prepareToPlay (kRate, kBlock);
    {
        AudioThread otherAudio (*other);
        for (int round = 0; round < kRounds; ++round)
        {
            EditorWindow a (proc->createEditorIfNeeded());
            EditorWindow b (other->createEditorIfNeeded());
            ASSERT_NE (a.editor, nullptr);
            ASSERT_NE (b.editor, nullptr);
            pump (40);
            hostResize (*b.editor, b.editor->getWidth() + 40, b.editor->getHeight() + 20);
            pump (20);
            expectAudioProgress ("with two instances' editors");
        }
    }
    other->releaseResources();
    other.reset();
}

TEST_P (EditorHabits, CloseWithADialogOrMenuOpenWhileAudioRuns)
{
    if (! isLocal())
    {
        // A bundle's dialogs and menus live in its own copy of the framework,
        // out of this program's reach: what the host can do is close the
        // window at once after opening it, before the editor has settled.
        for (int round = 0; round < kRounds; ++round)
        {
            EditorWindow window (proc->createEditorIfNeeded());
            ASSERT_NE (window.editor, nullptr);
            if (round % 2 == 1)
                pump (5);
        }
        expectAudioProgress ("after quick closes");
        return;
    }

    // Every frame of the editor (the rack's and its stations'), each way to
    // leave something open: save prompt, LOAD menu, preset list, about card.
    for (int way = 0; way < 4; ++way)
    {
        SCOPED_TRACE ("way " + std::to_string (way));
        EditorWindow window (proc->createEditorIfNeeded());
        auto* zed = dynamic_cast<ZEditor*> (window.editor.get());
        ASSERT_NE (zed, nullptr);
        std::vector<zui::ZPanel*> frames { zed->getPanel() };
        if (auto* rack = dynamic_cast<zui::RostaPanel*> (zed->getPanel()))
            for (auto& station : rack->stationPanels)
                frames.push_back (station.get());
        pump (20);
        for (auto* frame : frames)
        {
            switch (way)
            {
                case 0: frame->presetBar.saveDialog (false); break;
                case 1: frame->presetBar.showMenu(); break;
                case 2: frame->presetBar.showList(); break;
                default: frame->logo.onClick(); break;
            }
        }
        pump (40);
        if (way == 1 || way == 2)
        {
            EXPECT_GT (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1) << "no menu came up";
        }
        window.editor->removeFromDesktop();
        window.editor.reset();
        pump (20);
        // Nothing outlives the editor: its dialogs are children of the panel,
        // and the panel closes its menus when it goes.
        auto& desktop = juce::Desktop::getInstance();
        EXPECT_TRUE (waitFor ([&] { return desktop.getNumComponents() <= windowsBefore; }, kProgressWaitMs))
            << desktop.getNumComponents() - windowsBefore << " window(s) stayed behind the closed editor";
        juce::PopupMenu::dismissAllActiveMenus();
    }
    expectAudioProgress ("after closing over open dialogs and menus");
}

std::string caseName (const ::testing::TestParamInfo<HabitCase>& info)
{
    return info.param.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P (Plugins, EditorHabits, ::testing::ValuesIn (habitCases()), caseName);
} // namespace
