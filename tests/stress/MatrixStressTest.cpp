// Every sample rate, block size and bus layout a host may choose, with the
// output limiter engaged and a loud, peaky input: the output stays within the
// engine's stated bound and keeps carrying the signal.
#include "tests/stress/StressProducts.h"
#include <iostream>

using namespace zstress;

namespace
{
template <typename P>
struct MatrixStress : ProductFixture<P>
{
};

/** Full-scale noise with a +24 dBFS burst and an isolated impulse: loud
    enough that the limiter has to work in every cell. */
Audio loudInput (int n, std::uint32_t seed)
{
    auto a = noise (n / 2, 1.0f, seed);
    a.append (noise (n / 4, 15.85f, seed + 1));
    auto tail = silence (n - a.size());
    tail.l[(size_t) tail.size() / 2] = tail.r[(size_t) tail.size() / 2] = 15.85f;
    a.append (tail);
    return a;
}

int latencyOf (juce::AudioProcessor& p) { return p.getLatencySamples(); }

/** Level of a - b relative to b, dB. */
double nullDepthDb (const Audio& a, const Audio& b)
{
    Audio d;
    d.l.resize (a.l.size());
    d.r.resize (a.r.size());
    for (size_t i = 0; i < a.l.size(); ++i)
    {
        d.l[i] = a.l[i] - b.l[i];
        d.r[i] = a.r[i] - b.r[i];
    }
    return rmsDb (d, 0, d.size()) - rmsDb (b, 0, b.size());
}

} // namespace

TYPED_TEST_SUITE (MatrixStress, Products, ProductName);

TYPED_TEST (MatrixStress, EveryRateBlockSizeAndLayoutStaysWithinTheStatedBound)
{
    using P = TypeParam;
    auto seed = testSeed (1201);
    std::mt19937_64 rng (seed);
    const int n = 8192 * scale();
    const auto input = loudInput (n, (std::uint32_t) seed);
    int cells = 0;

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        for (double rate : kRates)
        {
            auto proc = makeProcessor<P> (layout);
            ASSERT_NE (proc, nullptr) << toString (layout);
            P::setLimiter (*proc, true);
            const float bound = P::statedBound (*proc) * kBoundSlack;

            struct Cell { std::string what; int maxBlock; BlockPlan plan; };
            std::vector<Cell> plans;
            for (int b : kBlockSizes)
                plans.push_back ({ "block " + std::to_string (b), b, fixedBlocks (b) });
            plans.push_back ({ "random blocks up to 512", 512, randomBlocks (rng, 1, 512) });
            plans.push_back ({ "blocks longer than the prepared 64", 64, randomBlocks (rng, 65, 9000) });

            // Block 512 first: the reference of the rest. Some state rightly
            // outlives a re-prepare (ORBEL's Tonal Sculpt keeps its eased band
            // gains), so one run before it leaves every cell the same start.
            std::swap (plans[0], plans[6]);
            proc->prepareToPlay (rate, 512);
            renderPlaying (*proc, input, fixedBlocks (512), rate);
            Audio reference;
            for (auto& cell : plans)
            {
                SCOPED_TRACE (toString (layout) + " @ " + std::to_string ((int) rate) + " Hz, " + cell.what);
                proc->releaseResources();
                proc->prepareToPlay (rate, cell.maxBlock);
                const auto out = renderPlaying (*proc, input, cell.plan, rate);
                const auto report = checkBound (out, bound);
                ASSERT_TRUE (report.ok()) << toString (report) << ", bound " << bound;

                // The signal comes through: the noise half, past the latency,
                // is far above silence.
                const int lat = latencyOf (*proc);
                EXPECT_GT (rmsDb (out, lat, lat + n / 2), -40.0);

                // How the host cuts the signal into blocks changes nothing.
                if (reference.size() == 0)
                    reference = out;
                else
                    EXPECT_LT (nullDepthDb (out, reference), P::nullDb);
                ++cells;
            }
        }
    }
    std::cout << "[  matrix  ] " << P::name << ": " << cells << " cells of " << n << " samples" << std::endl;
}

TYPED_TEST (MatrixStress, PrepareReleasePrepareWithAnotherRateMatchesAFreshInstance)
{
    using P = TypeParam;
    auto seed = testSeed (1202);
    std::mt19937_64 rng (seed);
    auto order = kRates;
    std::shuffle (order.begin(), order.end(), rng);

    for (const auto& layout : layoutsFor (P::hasSidechain))
    {
        auto cycled = makeProcessor<P> (layout);
        ASSERT_NE (cycled, nullptr);
        for (size_t k = 0; k < order.size(); ++k)
        {
            const double rate = order[k];
            SCOPED_TRACE (toString (layout) + " @ " + std::to_string ((int) rate) + " Hz");
            const int n = (int) (rate * 0.4);
            const auto input = noise (n, 0.3f, (std::uint32_t) (seed + k));

            // Hosts re-prepare with and without releasing first, and sometimes twice.
            if (k % 2 == 0)
                cycled->releaseResources();
            cycled->prepareToPlay (rate, 256);
            if (k % 3 == 0)
                cycled->prepareToPlay (rate, 512);

            auto fresh = makeProcessor<P> (layout);
            fresh->prepareToPlay (rate, 512);

            EXPECT_EQ (cycled->getLatencySamples(), fresh->getLatencySamples());

            // Re-preparing clears the signal path and rebuilds everything that
            // depends on the rate: the output nulls against a fresh instance.
            const auto a = renderPlaying (*cycled, input, fixedBlocks (256), rate);
            const auto b = renderPlaying (*fresh, input, fixedBlocks (512), rate);
            ASSERT_TRUE (checkBound (a, kGuardBound).ok());
            EXPECT_LT (nullDepthDb (a, b), P::nullDb);
        }
    }
}
