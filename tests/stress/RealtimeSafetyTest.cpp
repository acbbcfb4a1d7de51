// The audio thread never allocates, frees, locks or sleeps inside processBlock
// once prepareToPlay has run: whatever the block length (longer than prepared
// included), layout, parameters, bypass, program or transport. A deliberately
// broken engine shows that the probe would notice.
#include "tests/stress/StressProducts.h"
#include "tests/plugin/TestEngine.h"
#include "tests/stress/RtProbe.h"
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

using namespace zstress;

namespace
{
template <typename P>
struct RealtimeSafety : ProductFixture<P>
{
};

/** Sum of what the probes around each processBlock call counted, with the
    first offender's stack. */
struct Watch
{
    rt::Counts total;
    long blocks = 0;
    std::string offender;

    void processWatched (juce::AudioProcessor& proc, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        rt::Counts c;
        std::string where;
        {
            rt::Probe probe;
            proc.processBlock (buffer, midi);
            c = probe.counts();
            if (c.total() > 0 && offender.empty())
                where = probe.firstOffender();
        }
        total.allocations += c.allocations;
        total.frees += c.frees;
        total.waits += c.waits;
        ++blocks;
        if (! where.empty())
            offender = where;
    }

    std::string report() const
    {
        return std::to_string (total.allocations) + " allocations, " + std::to_string (total.frees) + " frees, "
               + std::to_string (total.waits) + " waits in " + std::to_string (blocks) + " blocks; first at\n" + offender;
    }
};
} // namespace

// Named (not anonymous) so that the probe's stack shows them by name.
namespace zstress::broken
{
/** An engine broken on purpose: it allocates a scratch buffer every block. */
class AllocatingEngine : public TestEngine
{
public:
    void process (float* l, float* r, const float* scL, const float* scR, int n) override
    {
        std::vector<float> scratch ((size_t) n);
        std::copy (l, l + n, scratch.begin());
        TestEngine::process (l, r, scL, scR, n);
        l[0] += scratch[0] * 0.0f;
    }
};

/** An engine broken on purpose: it takes a lock every block. */
class LockingEngine : public TestEngine
{
public:
    void process (float* l, float* r, const float* scL, const float* scR, int n) override
    {
        std::lock_guard<std::mutex> guard (lock);
        TestEngine::process (l, r, scL, scR, n);
    }

    std::mutex lock;
};
} // namespace zstress::broken

using zstress::broken::AllocatingEngine;
using zstress::broken::LockingEngine;

template <>
struct ProductTraits<AllocatingEngine> : ProductTraits<TestEngine>
{
};

template <>
struct ProductTraits<LockingEngine> : ProductTraits<TestEngine>
{
};

TYPED_TEST_SUITE (RealtimeSafety, Products, ProductName);

TYPED_TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorWaits)
{
    using P = TypeParam;
    if (! rt::available())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator in this build";
    const auto seed = testSeed (1601);
    std::mt19937_64 rng (seed);

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        SCOPED_TRACE (toString (layout));
        auto proc = makeProcessor<P> (layout);
        FakePlayHead head;
        proc->setPlayHead (&head);
        proc->prepareToPlay (48000.0, 512);
        const int programs = proc->getNumPrograms();

        // Between blocks, outside the probe: what hosts and editors change.
        Watch watch;
        RenderOptions options;
        options.plan = [&]
        {
            const int pick = std::uniform_int_distribution<int> (0, 99) (rng);
            return pick < 10 ? std::uniform_int_distribution<int> (513, 10000) (rng)
                             : std::uniform_int_distribution<int> (1, 512) (rng);
        };
        options.beforeBlock = [&] (int start, int)
        {
            const int pick = std::uniform_int_distribution<int> (0, 99) (rng);
            if (pick < 20)
                randomiseParams (*proc, rng, 0.02);
            else if (pick < 25)
                setParam (*proc, "bypass", paramValue (*proc, "bypass") > 0.5f ? 0.0f : 1.0f);
            else if (pick < 30 && programs > 0)
                proc->setCurrentProgram (pick % programs);
            head.playing = pick % 3 != 0;
            head.ppq = start / 24000.0;
        };
        options.process = [&] (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) { watch.processWatched (*proc, b, m); };
        const auto out = render (*proc, noise ((int) (48000 * 3 * scale()), 0.7f, (std::uint32_t) seed), options);
        EXPECT_EQ (watch.total.total(), 0) << watch.report();
        EXPECT_TRUE (checkBound (out, kGuardBound).ok());

        // On an audio thread of its own while another thread changes
        // parameters, programs and the state all the time.
        juce::MemoryBlock state;
        proc->getStateInformation (state);
        std::atomic<bool> stop { false };
        Watch threaded;
        std::thread audio ([&]
        {
            const auto input = noise (4096, 0.7f, 9);
            RenderOptions o;
            o.plan = fixedBlocks (256);
            o.process = [&] (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) { threaded.processWatched (*proc, b, m); };
            while (! stop.load())
                render (*proc, input, o);
        });
        for (int i = 0; i < 30 * scale(); ++i)
        {
            randomiseParams (*proc, rng, 0.02);
            if (programs > 0)
                proc->setCurrentProgram (i % programs);
            proc->setStateInformation (state.getData(), (int) state.getSize());
        }
        stop.store (true);
        audio.join();
        EXPECT_EQ (threaded.total.total(), 0) << threaded.report();
        proc->setPlayHead (nullptr);
    }
}

// The probe itself: an engine that allocates, and one that locks, are caught.
TEST (RealtimeSafetyProbe, CatchesAnEngineThatAllocatesOrLocks)
{
    if (! rt::available())
        GTEST_SKIP() << "the sanitizer runtime owns the allocator in this build";
    ztest::ScopedHome home;

    ZProcessor<AllocatingEngine> allocating;
    allocating.prepareToPlay (48000.0, 512);
    Watch a;
    RenderOptions options;
    options.process = [&] (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) { a.processWatched (allocating, b, m); };
    render (allocating, noise (2048, 0.5f, 1), options);
    EXPECT_EQ (a.blocks, 4);
    EXPECT_GE (a.total.allocations, 4);
    EXPECT_GE (a.total.frees, 4);
    EXPECT_NE (a.offender.find ("AllocatingEngine"), std::string::npos) << a.offender;

    ZProcessor<LockingEngine> locking;
    locking.prepareToPlay (48000.0, 512);
    Watch b;
    options.process = [&] (juce::AudioBuffer<float>& buf, juce::MidiBuffer& m) { b.processWatched (locking, buf, m); };
    render (locking, noise (2048, 0.5f, 1), options);
    EXPECT_GE (b.total.waits, 4);
    EXPECT_EQ (b.total.allocations, 0);

    // And the clean test engine counts nothing.
    ZProcessor<TestEngine> clean;
    clean.prepareToPlay (48000.0, 512);
    Watch c;
    options.process = [&] (juce::AudioBuffer<float>& buf, juce::MidiBuffer& m) { c.processWatched (clean, buf, m); };
    render (clean, noise (2048, 0.5f, 1), options);
    EXPECT_EQ (c.total.total(), 0) << c.report();
}
