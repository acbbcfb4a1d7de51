// Input no sane host should send, on the main bus and the sidechain, and a
// transport that reports nonsense: the output stays finite and within the
// engine's bound, and once input is sane again the plug-in sounds as if the
// bad stretch had been silence, within its tail time past the latency.
#include "tests/stress/StressProducts.h"
#include <iostream>
#include <limits>

using namespace zstress;

namespace
{
template <typename P>
struct HostileStress : ProductFixture<P>
{
};

/** Level match of the recovered output against the reference, dB. */
constexpr double kRecoveryDb = 3.0;

// Sample indices into out: hostileEnd is the first sane sample after the bad stretch, checkFrom
// the start of the window in which the level must match again.
struct Run
{
    Audio out;
    int hostileEnd = 0;
    int checkFrom = 0;
};

/** Sane noise, then `bad` over 0.1 s, then sane noise for latency + tail +
    0.25 s; the recovery window is that last 0.25 s. */
template <typename P>
Run runThrough (typename P::Proc& proc, const Audio& bad, double rate, std::mt19937_64& rng, std::uint32_t seed)
{
    const int pre = (int) (rate * 0.25);
    // Latency and tail are read from the processor, so it has to be prepared for this rate
    // beforehand. At 48 kHz with 4800 bad samples, hostileEnd is 12000 + 4800 = 16800 and
    // checkFrom lies latency plus tail beyond it.
    const int tail = (int) std::ceil (proc.getTailLengthSeconds() * rate);
    const int window = (int) (rate * 0.25);

    Audio in = noise (pre, 0.25f, seed);
    in.append (bad);
    Run run;
    run.hostileEnd = in.size();
    run.checkFrom = run.hostileEnd + proc.getLatencySamples() + tail;
    in.append (noise (run.checkFrom + window - in.size(), 0.25f, seed + 7));

    run.out = render (proc, in, randomBlocks (rng, 1, 512));
    return run;
}
} // namespace

TYPED_TEST_SUITE (HostileStress, Products, ProductName);

TYPED_TEST (HostileStress, BadInputStaysBoundedAndThePluginRecoversWithinItsTail)
{
    using P = TypeParam;
    const auto seed = testSeed (1301);
    std::mt19937_64 rng (seed);
    std::vector<double> rates { 48000.0 };
    if (soak())
        rates = kRates;
    int runs = 0;

    for (double rate : rates)
    {
        for (const auto& layout : layoutsFor (P::hasSidechain))
        {
            for (bool limiter : { true, false })
            {
                for (auto kind : allHostile())
                {
                    SCOPED_TRACE (toString (kind) + ", " + toString (layout) + " @ " + std::to_string ((int) rate)
                                  + " Hz, limiter " + (limiter ? "on" : "off"));
                    const auto n = (int) (rate * 0.1);
                    // Shifting the seed by the run number gives each combination its own noise,
                    // while both processors of a pair get the same.
                    const auto s = (std::uint32_t) (seed + (std::uint64_t) runs);

                    // New processors for each combination, so nothing left over from one kind of
                    // bad input reaches the next.
                    auto proc = makeProcessor<P> (layout);
                    auto ref = makeProcessor<P> (layout);
                    ASSERT_TRUE (proc != nullptr && ref != nullptr);
                    for (auto* p : { proc.get(), ref.get() })
                    {
                        P::setLimiter (*p, limiter);
                        p->prepareToPlay (rate, 512);
                    }
                    const float bound = P::statedBound (*proc) * kBoundSlack;

                    // The copy has to be taken before the first run draws from rng: both runs then
                    // cut their input into the same blocks, and a difference in level comes from
                    // the bad stretch. rng itself moves on, so the next combination gets another
                    // plan.
                    auto rngRef = rng;
                    const auto bad = runThrough<P> (*proc, hostile (kind, n, s), rate, rng, s);
                    // Silence of the same length keeps the two recovery windows at the same place.
                    const auto good = runThrough<P> (*ref, silence (n), rate, rngRef, s);

                    const auto report = checkBound (bad.out, bound);
                    ASSERT_TRUE (report.ok()) << toString (report) << ", bound " << bound;

                    // Levels are compared, not samples; a plug-in left mute by the bad stretch
                    // would miss by far more than 3 dB.
                    const double got = rmsDb (bad.out, bad.checkFrom, bad.out.size());
                    const double want = rmsDb (good.out, good.checkFrom, good.out.size());
                    EXPECT_NEAR (got, want, kRecoveryDb) << "not recovered " << (bad.checkFrom - bad.hostileEnd)
                                                         << " samples after the bad input ended";
                    ++runs;
                }
            }
        }
    }
    std::cout << "[  hostile ] " << P::name << ": " << runs << " runs" << std::endl;
}

TYPED_TEST (HostileStress, NonsenseTransportStaysBoundedAndRecovers)
{
    using P = TypeParam;
    const auto seed = testSeed (1302);
    std::mt19937_64 rng (seed);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double tempos[] = { 0.0, -120.0, nan, inf, -inf, 1.0e-300, 1.0e9, 1.0, 999.0 };
    const double positions[] = { nan, inf, -inf, -1.0e15, 1.0e15, -0.5, 1.0e300 };

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        SCOPED_TRACE (toString (layout));
        const double rate = 48000.0;
        auto proc = makeProcessor<P> (layout);
        auto ref = makeProcessor<P> (layout);
        FakePlayHead head, refHead;
        proc->setPlayHead (&head);
        ref->setPlayHead (&refHead);
        proc->prepareToPlay (rate, 512);
        ref->prepareToPlay (rate, 512);

        // One second of garbage transport, a new pick every block.
        const int bad = (int) rate * scale();
        const int tail = (int) std::ceil (proc->getTailLengthSeconds() * rate);
        const int checkFrom = bad + proc->getLatencySamples() + tail;
        const int n = checkFrom + (int) (rate * 0.25);
        const auto input = noise (n, 0.25f, (std::uint32_t) seed);

        RenderOptions options;
        options.plan = randomBlocks (rng, 1, 512);
        options.beforeBlock = [&] (int start, int)
        {
            // Decided by the first sample of the block, so a block that begins in the garbage
            // stretch keeps its garbage transport to its end.
            if (start < bad)
            {
                std::uniform_int_distribution<int> pick (0, 99);
                head.hasPosition = pick (rng) < 90;
                head.playing = pick (rng) < 70;
                // The remainder keeps the index within the array: a pick of 98 gives 98 % 9 = 8,
                // the last tempo.
                head.bpm = tempos[(size_t) pick (rng) % std::size (tempos)];
                // About half the time the position is the true one, so a bad tempo also meets a
                // sensible position. At 120 bpm and 48 kHz a quarter note lasts 24000 samples, so
                // a start of 12000 gives 0.5.
                head.ppq = pick (rng) < 50 ? positions[(size_t) pick (rng) % std::size (positions)] : start / 24000.0;
            }
            else
            {
                // Each field is set again, since head keeps whatever the last garbage block left
                // in it.
                head.hasPosition = true;
                head.playing = true;
                head.bpm = 120.0;
                head.ppq = start / 24000.0;
            }
        };
        const auto out = render (*proc, input, options);

        RenderOptions refOptions;
        refOptions.plan = fixedBlocks (512);
        refOptions.beforeBlock = [&] (int start, int) { refHead.ppq = start / 24000.0; };
        const auto good = render (*ref, input, refOptions);

        const auto report = checkBound (out, P::statedBound (*proc) * kBoundSlack);
        ASSERT_TRUE (report.ok()) << toString (report);
        EXPECT_NEAR (rmsDb (out, checkFrom, n), rmsDb (good, checkFrom, n), kRecoveryDb);
        // The heads are declared after the processors and so are destroyed before them; detaching
        // here keeps the processors from holding pointers to dead objects while they are torn
        // down.
        proc->setPlayHead (nullptr);
        ref->setPlayHead (nullptr);
    }
}
