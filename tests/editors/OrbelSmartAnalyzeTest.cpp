// Smart Analyze between the ORBEL engine and its panel: the tick's hand-over
// of a finished result into amg1..amg6 and amgain (clamped, one gesture per
// parameter, in order, the flag taken once, also while hidden, missing
// parameters skipped), the analyse and loudness clicks, and a whole analysis
// through the processor that a host sees as seven parameter changes.
#include "tests/editors/OrbelRig.h"
#include "core/host/ParamUtil.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using editortest::OrbelRig;

namespace
{
const char* const matchIds[7] { "amg1", "amg2", "amg3", "amg4", "amg5", "amg6", "amgain" };

/** What a host sees of the processor's parameters: gesture begins and ends
    and value changes, as (event, parameter id, normalised value). */
struct HostLog : juce::AudioProcessorListener
{
    enum Event
    {
        begin,
        value,
        end
    };
    struct Entry
    {
        Event event;
        juce::String id;
        float normalised;
    };

    explicit HostLog (juce::AudioProcessor& p) : proc (p) { proc.addListener (this); }
    ~HostLog() override { proc.removeListener (this); }

    juce::String idOf (int index) const
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (proc.getParameters()[index]);
        return p != nullptr ? p->paramID : juce::String();
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
    {
        entries.push_back ({ value, idOf (index), v });
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        entries.push_back ({ begin, idOf (index), 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        entries.push_back ({ end, idOf (index), 0.0f });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& proc;
    std::vector<Entry> entries;
};

/** The log holds exactly begin, value, end for each id in turn. */
void expectSevenGestures (const HostLog& log, const juce::String& prefix)
{
    ASSERT_EQ (log.entries.size(), 21u);
    for (size_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (matchIds[i]);
        const auto id = prefix + matchIds[i];
        EXPECT_EQ (log.entries[3 * i].event, HostLog::begin);
        EXPECT_EQ (log.entries[3 * i + 1].event, HostLog::value);
        EXPECT_EQ (log.entries[3 * i + 2].event, HostLog::end);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ (log.entries[3 * i + k].id, id);
    }
}

void publish (ZOrbelEngine& e, const float (&bands)[6], float gain)
{
    for (size_t i = 0; i < 6; ++i)
        e.learnedBandGains[i].store (bands[i]);
    e.learnedGain.store (gain);
    e.learnResultReady.store (true);
}

TEST (OrbelSmartAnalyze, HandOverClampsAndWritesSevenGesturesInOrderOnceUnderBothPrefixes)
{
    struct Case
    {
        float bands[6];
        float gain;
        float expectBands[6];
        float expectGain;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] {
        { { 1.5f, -2.25f, 0.0f, 3.0f, -6.0f, 6.0f }, 4.5f, { 1.5f, -2.25f, 0.0f, 3.0f, -6.0f, 6.0f }, 4.5f },
        { { 12.0f, -20.0f, 9.0f, -9.0f, 100.0f, -0.5f }, 25.0f, { 9.0f, -9.0f, 9.0f, -9.0f, 9.0f, -0.5f }, 18.0f },
        { { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, -30.0f, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, -12.0f },
        // A value that is not a number writes the parameter's default (0 dB), never NaN.
        { { nan, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f }, nan, { 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f },
    };
    for (bool station : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (station ? "station" : "plug-in");
            OrbelRig rig (station);
            rig.set ("amg3", 5.0f); // moved away so that every case writes a change
            HostLog log (rig.processor());
            publish (rig.engine(), c.bands, c.gain);
            // The hand-over runs while the panel is hidden too (a ROSTA tab not shown).
            rig.panel->setVisible (false);
            rig.panel->timerCallback(); // the frame's tick: the panel's own tick runs, displays do not
            EXPECT_FALSE (rig.engine().learnResultReady.load());
            for (size_t i = 0; i < 7; ++i)
            {
                const float want = i < 6 ? c.expectBands[i] : c.expectGain;
                auto& p = rig.param (matchIds[i]);
                EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), want, 1e-4f) << matchIds[i];
            }
            // Values that equal the old ones still come as a gesture with a
            // value; count only the order and the pairs.
            std::vector<HostLog::Entry> gestures;
            for (const auto& e : log.entries)
                if (e.event != HostLog::value)
                    gestures.push_back (e);
            ASSERT_EQ (gestures.size(), 14u);
            for (size_t i = 0; i < 7; ++i)
            {
                EXPECT_EQ (gestures[2 * i].event, HostLog::begin);
                EXPECT_EQ (gestures[2 * i].id, rig.prefix + matchIds[i]);
                EXPECT_EQ (gestures[2 * i + 1].event, HostLog::end);
                EXPECT_EQ (gestures[2 * i + 1].id, rig.prefix + matchIds[i]);
            }
            for (const auto& e : log.entries)
                EXPECT_TRUE (std::isfinite (e.normalised));

            // Taken once: the next ticks write nothing.
            log.entries.clear();
            rig.panel->tick();
            rig.panel->tick();
            EXPECT_TRUE (log.entries.empty());
        }
}

TEST (OrbelSmartAnalyze, AResultFinishedWithoutAPanelWaitsForTheNextPanelsFirstTick)
{
    OrbelRig rig;
    rig.panel.reset(); // the editor closed
    const float bands[6] { -1, -2, -3, 1, 2, 3 };
    publish (rig.engine(), bands, 7.5f);
    rig.panel = std::make_unique<zui::OrbelPanel> (rig.tree(), rig.prefix, rig.engine(), rig.presets(), rig.processor());
    EXPECT_TRUE (rig.engine().learnResultReady.load());
    rig.panel->tick();
    EXPECT_FALSE (rig.engine().learnResultReady.load());
    for (size_t i = 0; i < 6; ++i)
    {
        auto& p = rig.param (matchIds[i]);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), bands[i], 1e-4f) << matchIds[i];
    }
    EXPECT_NEAR (rig.param ("amgain").convertFrom0to1 (rig.param ("amgain").getValue()), 7.5f, 1e-4f);
}

TEST (OrbelSmartAnalyze, NothingHappensWithoutAResult)
{
    OrbelRig rig;
    HostLog log (rig.processor());
    const float bands[6] { 3, 3, 3, 3, 3, 3 };
    publish (rig.engine(), bands, 3.0f);
    rig.engine().learnResultReady.store (false);
    for (int i = 0; i < 5; ++i)
        rig.panel->tick();
    EXPECT_TRUE (log.entries.empty());
    EXPECT_FLOAT_EQ (rig.param ("amg1").getValue(), rig.param ("amg1").getDefaultValue());
}

TEST (OrbelSmartAnalyze, MissingParametersAreSkippedAndTheFlagStillTaken)
{
    // A panel whose prefix names no parameter of the tree: every match target
    // is missing.
    ztest::ScopedHome home;
    ZProcessor<ZOrbelEngine> proc;
    zui::OrbelPanel panel (proc.apvts, "o_", proc.engine, proc.presetManager, proc);
    for (const char* id : matchIds)
        EXPECT_EQ (proc.apvts.getParameter (juce::String ("o_") + id), nullptr);
    HostLog log (proc);
    const float bands[6] { 1, 2, 3, 4, 5, 6 };
    publish (proc.engine, bands, 2.0f);
    panel.tick();
    EXPECT_FALSE (proc.engine.learnResultReady.load());
    EXPECT_TRUE (log.entries.empty());
}

TEST (OrbelSmartAnalyze, AnalyseClickStartsThenStopsAndLoudnessClickResets)
{
    for (bool station : { false, true })
    {
        OrbelRig rig (station);
        auto& e = rig.engine();
        auto& panel = *rig.panel;
        ASSERT_TRUE (panel.analyzeButton.onClick != nullptr);
        e.learnResultReady.store (true); // an old result that the start click drops
        panel.analyzeButton.onClick();
        EXPECT_TRUE (e.startLearnRequest.load());
        EXPECT_FALSE (e.learnResultReady.load());
        EXPECT_TRUE (e.learning.load());
        EXPECT_FALSE (e.stopLearnRequest.load());

        e.startLearnRequest.store (false);
        panel.analyzeButton.onClick();
        EXPECT_TRUE (e.stopLearnRequest.load());
        EXPECT_FALSE (e.startLearnRequest.load());
        EXPECT_TRUE (e.learning.load()); // until the audio thread takes the stop

        EXPECT_FALSE (e.resetMetersRequest.load());
        panel.loudnessView.onClick();
        EXPECT_TRUE (e.resetMetersRequest.load());
    }
}

/** Processes program material (bass, chords and noisy hats, a little louder
    on the left) through the processor in 512-sample blocks at 48 kHz. */
struct Player
{
    explicit Player (ZProcessorBase& p) : proc (p)
    {
        proc.prepareToPlay (48000.0, block);
        buffer.setSize (juce::jmax (2, proc.getTotalNumOutputChannels()), block);
    }
    ~Player() { proc.releaseResources(); }

    void play (int blocks, float gain = 1.0f)
    {
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < block; ++i, ++n)
            {
                const double t = (double) n / 48000.0;
                const double beat = (double) (n % 24000) / 48000.0;
                noise = noise * 1664525u + 1013904223u;
                const double hat = ((double) (noise >> 8) / 8388608.0 - 1.0) * std::exp (-beat * 40.0);
                const double v = 0.3 * std::sin (twoPi * 55.0 * t)
                                 + 0.12 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 329.6 * t))
                                 + 0.08 * hat;
                buffer.setSample (0, i, gain * (float) v);
                buffer.setSample (1, i, gain * 0.9f * (float) v);
            }
            proc.processBlock (buffer, midi);
        }
    }

    static constexpr int block = 512;
    ZProcessorBase& proc;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::int64_t n = 0;
    std::uint32_t noise = 1;
};

TEST (OrbelSmartAnalyze, ClickedTwiceWithoutAudioTheNextBlockEndsWithoutAResult)
{
    OrbelRig rig;
    Player player (rig.processor());
    auto& e = rig.engine();
    rig.panel->analyzeButton.onClick();
    rig.panel->analyzeButton.onClick();
    EXPECT_TRUE (e.learning.load());
    player.play (1, 0.0f);
    EXPECT_FALSE (e.learning.load());
    EXPECT_FALSE (e.learnResultReady.load());
}

TEST (OrbelSmartAnalyze, WholeAnalysisThroughTheProcessorReachesTheHost)
{
    for (bool station : { false, true })
    {
        SCOPED_TRACE (station ? "station" : "plug-in");
        OrbelRig rig (station);
        auto& e = rig.engine();
        Player player (rig.processor());
        player.play (50); // program material before the click

        rig.panel->analyzeButton.onClick();
        HostLog log (rig.processor());
        // 12 s of sound end the analysis by itself; the panel ticks as its
        // frame would (about every second block) and must wait for the result.
        const int maxBlocks = 48000 * 20 / Player::block;
        int blocks = 0;
        while (! e.learnResultReady.load() && blocks < maxBlocks)
        {
            player.play (1);
            ++blocks;
            if (e.learnResultReady.load())
                break;
            if (blocks % 2 == 0)
                rig.panel->tick();
            EXPECT_TRUE (e.learning.load());
            EXPECT_TRUE (log.entries.empty());
        }
        ASSERT_TRUE (e.learnResultReady.load()) << "no result after " << blocks << " blocks";
        EXPECT_GT (blocks, 48000 * 11 / Player::block);
        EXPECT_FALSE (e.learning.load());
        EXPECT_FLOAT_EQ (e.learnProgress.load(), 1.0f);

        float learned[7];
        for (size_t i = 0; i < 6; ++i)
            learned[i] = e.learnedBandGains[i].load();
        learned[6] = e.learnedGain.load();
        bool anyMoved = false;
        for (float v : learned)
            anyMoved = anyMoved || std::abs (v) > 0.05f;
        EXPECT_TRUE (anyMoved) << "the material should need some correction";

        rig.panel->tick();
        expectSevenGestures (log, rig.prefix);
        for (size_t i = 0; i < 7; ++i)
        {
            auto& p = rig.param (matchIds[i]);
            EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), learned[i], 1e-3f) << matchIds[i];
            EXPECT_NEAR (log.entries[3 * i + 1].normalised, p.getValue(), 1e-6f) << matchIds[i];
        }
        // The engine reads the new values from the next block on.
        player.play (1);
        const auto& defs = ZOrbelEngine::paramDefs();
        for (size_t row = 0; row < defs.size(); ++row)
            for (size_t i = 0; i < 7; ++i)
                if (juce::String (defs[row].id) == matchIds[i])
                {
                    EXPECT_NEAR (readParam (e.cache, defs[row], row), learned[i], 1e-3f) << matchIds[i];
                }
    }
}
} // namespace
