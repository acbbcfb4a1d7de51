// Parameters the way automation, control surfaces and broken hosts set them:
// every parameter random (extremes included, NaN from outside) between blocks
// and from another thread while audio runs, every factory program switched
// while audio runs, and the text conversions fed garbage.
#include "tests/stress/StressProducts.h"
#include <atomic>
#include <iostream>
#include <limits>
#include <thread>

using namespace zstress;

namespace
{
template <typename P>
struct ParameterStress : ProductFixture<P>
{
};

/** Runs audio in random blocks on a thread of its own until stopped; checks
    every block against the guard. */
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, bool stereo, std::uint64_t seed) : proc (p), rng (seed)
    {
        thread = std::thread ([this, stereo]
        {
            const auto input = noise (1 << 16, 1.0f, (std::uint32_t) rng());
            juce::AudioBuffer<float> buffer (std::max (proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels()), 4096);
            juce::MidiBuffer midi;
            int pos = 0;
            while (! stop.load())
            {
                const int n = std::uniform_int_distribution<int> (1, 4096) (rng);
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, n);
                for (int ch = 0; ch < block.getNumChannels(); ++ch)
                    for (int i = 0; i < n; ++i)
                        block.setSample (ch, i, input.l[(size_t) ((pos + i + ch * 977) & 0xffff)]);
                pos += n;
                proc.processBlock (block, midi);
                for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const float v = block.getSample (ch, i);
                        if (! std::isfinite (v) || std::abs (v) > kGuardBound)
                            bad.store (true);
                    }
                blocks.fetch_add (1);
            }
        });
    }

    ~AudioThread() { finish(); }

    void finish()
    {
        stop.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<bool> bad { false };
    std::atomic<int> blocks { 0 };

private:
    juce::AudioProcessor& proc;
    std::mt19937_64 rng;
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** Waits until the audio thread has run at least n more blocks. */
void waitBlocks (AudioThread& audio, int n)
{
    const int target = audio.blocks.load() + n;
    while (audio.blocks.load() < target)
        std::this_thread::yield();
}
} // namespace

TYPED_TEST_SUITE (ParameterStress, Products, ProductName);

TYPED_TEST (ParameterStress, RandomParametersBetweenBlocksStayBoundedAndPoisonNothing)
{
    using P = TypeParam;
    const auto seed = testSeed (1401);
    std::mt19937_64 rng (seed);
    const double rate = 48000.0;

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        SCOPED_TRACE (toString (layout));
        auto proc = makeProcessor<P> (layout);
        auto calm = makeProcessor<P> (layout);
        proc->prepareToPlay (rate, 512);
        calm->prepareToPlay (rate, 512);
        juce::MemoryBlock start;
        proc->getStateInformation (start);

        // Two seconds of storm: each block a new random setting of everything.
        // The calm twin hears the same input with its settings untouched.
        const int n = (int) rate * 2 * scale();
        const auto input = noise (n, 1.0f, (std::uint32_t) seed);
        RenderOptions options;
        options.plan = randomBlocks (rng, 1, 1024);
        options.beforeBlock = [&] (int, int) { randomiseParams (*proc, rng, 0.05); };
        const auto out = render (*proc, input, options);
        const auto report = checkBound (out, kGuardBound);
        ASSERT_TRUE (report.ok()) << toString (report);
        ASSERT_EQ (firstParamOutOfRange (*proc, true), -1);
        render (*calm, input, fixedBlocks (512));

        // Back to the saved setting: the storm must not have poisoned the
        // engine (a non-finite state, a stuck gain), so after its tail it
        // sounds near the calm twin. Not exactly: modulators with a memory of
        // their own (the DUNVEL Walker's chaotic state) take a few seconds to
        // fall back into step.
        proc->setStateInformation (start.getData(), (int) start.getSize());
        const int m = (int) rate * 3 / 2;
        const auto sane = noise (m, 0.25f, (std::uint32_t) seed + 1);
        const auto a = renderPlaying (*proc, sane, fixedBlocks (512), rate);
        const auto b = renderPlaying (*calm, sane, fixedBlocks (512), rate);
        const int from = proc->getLatencySamples() + (int) (proc->getTailLengthSeconds() * rate);
        EXPECT_NEAR (rmsDb (a, from, m), rmsDb (b, from, m), 6.0);
    }
}

TYPED_TEST (ParameterStress, ParametersFromAnotherThreadWhileAudioRuns)
{
    using P = TypeParam;
    const auto seed = testSeed (1402);
    std::mt19937_64 rng (seed);

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        SCOPED_TRACE (toString (layout));
        auto proc = makeProcessor<P> (layout);
        proc->prepareToPlay (44100.0, 1024);
        AudioThread audio (*proc, layout.stereo, rng());

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (300 * scale());
        int rounds = 0;
        while (std::chrono::steady_clock::now() < until || rounds < 20)
        {
            randomiseParams (*proc, rng, 0.05);
            if (rounds % 7 == 0)
                setParam (*proc, "bypass", (float) (rounds % 2));
            ++rounds;
        }
        waitBlocks (audio, 4);
        audio.finish();
        EXPECT_FALSE (audio.bad.load());
        EXPECT_GT (audio.blocks.load(), 0);
        EXPECT_EQ (firstParamOutOfRange (*proc, true), -1);
    }
}

TYPED_TEST (ParameterStress, EveryProgramWhileAudioRunsHoldsItsStatedBound)
{
    using P = TypeParam;
    const auto seed = testSeed (1403);
    std::mt19937_64 rng (seed);
    const double rate = 48000.0;
    auto proc = makeProcessor<P> ({ true, P::hasSidechain });
    proc->prepareToPlay (rate, 512);
    const int programs = proc->getNumPrograms();
    ASSERT_GT (programs, 0);

    // Between blocks, as a host's program change arrives: after each switch
    // the program's own bound holds once the latency and a 20 ms settling
    // (bypass fade, parameter smoothing) have passed.
    const int per = (int) (rate * 0.15) * scale();
    for (int i = 0; i < programs; ++i)
    {
        SCOPED_TRACE ("program " + std::to_string (i) + " " + proc->getProgramName (i).toStdString());
        proc->setCurrentProgram (i);
        EXPECT_EQ (proc->getCurrentProgram(), i);
        const float bound = P::statedBound (*proc) * kBoundSlack;
        const float level = i % 3 == 0 ? 15.85f : 1.0f;
        const auto out = render (*proc, noise (per, level, (std::uint32_t) (seed + (std::uint64_t) i)), randomBlocks (rng, 1, 512));
        const auto report = checkBound (out, bound, proc->getLatencySamples() + (int) (rate * 0.02));
        ASSERT_TRUE (report.ok()) << toString (report) << ", bound " << bound;
        ASSERT_TRUE (checkBound (out, kGuardBound).ok());
    }

    // Out-of-range program numbers change nothing.
    const auto before = snapshot (*proc);
    for (int bad : { -1, programs, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
        proc->setCurrentProgram (bad);
    EXPECT_EQ (snapshot (*proc), before);
    EXPECT_EQ (proc->getCurrentProgram(), programs - 1);

    // From another thread while audio runs.
    AudioThread audio (*proc, true, rng());
    for (int round = 0; round < scale(); ++round)
        for (int i = 0; i < programs; ++i)
        {
            proc->setCurrentProgram ((i * 7 + round) % programs);
            if (i % 5 == 0)
                waitBlocks (audio, 1);
        }
    waitBlocks (audio, 4);
    audio.finish();
    EXPECT_FALSE (audio.bad.load());
}

TYPED_TEST (ParameterStress, TextConversionsTakeAnyValueAndAnyText)
{
    using P = TypeParam;
    auto proc = makeProcessor<P> ({ true, false });
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float values[] = { 0.0f, 1.0f, 0.5f, -1.0f, 2.0f, nan, inf, -inf, 1.0e-45f, 1.0e38f };
    const char* texts[] = { "", " ", "nan", "NaN dB", "inf", "-inf", "1e39", "-1e39", "abc", "999999999999999999999",
                            "-0", "0x7f", "1,5", "\xc3\xa4\xc3\xb6", "\xef\xbf\xbd\xf0\x9f\x94\x8a", "12 kHz", "-inf dB", "On", "Aus", "3.4e38" };

    for (auto* p : proc->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (ranged->paramID.toStdString());
        for (float v : values)
        {
            (void) p->getText (v, 64);
            (void) p->getText (v, 3);
            (void) p->getText (v, 0);
        }
        for (const char* t : texts)
        {
            const float v = p->getValueForText (juce::String::fromUTF8 (t));
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << '"' << t << "\" -> " << v;
        }
        // Whatever a host writes from outside, the value the engine reads
        // afterwards is within the range.
        for (float v : values)
        {
            p->setValueNotifyingHost (v);
            const float real = ranged->convertFrom0to1 (p->getValue());
            if (std::isfinite (real))
            {
                EXPECT_TRUE (real >= ranged->getNormalisableRange().start && real <= ranged->getNormalisableRange().end);
            }
        }
        p->setValueNotifyingHost (p->getDefaultValue());
    }

    // NaN written into every parameter at once, then a block: the engine
    // reads its defaults instead and the output stays bounded.
    for (auto* p : proc->getParameters())
        p->setValue (nan);
    proc->prepareToPlay (48000.0, 512);
    const auto out = render (*proc, noise (48000, 0.5f, 3), fixedBlocks (512));
    EXPECT_TRUE (checkBound (out, kGuardBound).ok());
}
