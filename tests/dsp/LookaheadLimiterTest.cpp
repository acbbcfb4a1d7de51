#include "core/dsp/LookaheadLimiter.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>

namespace
{
struct LookaheadCase
{
    float sampleRate;
    float lookaheadMs;
    int expectedL;
};

std::ostream& operator<< (std::ostream& os, const LookaheadCase& c)
{
    return os << c.sampleRate << " Hz, " << c.lookaheadMs << " ms";
}

class LimiterLookahead : public ::testing::TestWithParam<LookaheadCase> {};

// With every peak at or below the ceiling the limiter is a pure delay of
// L - 1 samples with gain exactly 1.
TEST_P (LimiterLookahead, TransparentDelayOfLMinusOne)
{
    const auto [sampleRate, lookaheadMs, expectedL] = GetParam();
    zdsp::LookaheadLimiter lim;
    lim.prepare (sampleRate, lookaheadMs);
    ASSERT_EQ (lim.lookahead, expectedL);
    EXPECT_EQ (lim.latency(), expectedL - 1);

    const int n = 3000, delay = expectedL - 1;
    const auto inL = ztest::whiteNoise (n, 0.9f, 1);
    const auto inR = ztest::whiteNoise (n, 0.9f, 2);
    for (int i = 0; i < n; ++i)
    {
        float l = inL[(size_t) i], r = inR[(size_t) i];
        // The larger channel exactly at the ceiling still asks for nothing.
        const float ceiling = std::max (std::fabs (l), std::fabs (r));
        ASSERT_EQ (lim.process (l, r, ceiling, ceiling, 50.0f), 1.0f) << i;
        ASSERT_EQ (l, i >= delay ? inL[(size_t) (i - delay)] : 0.0f) << i;
        ASSERT_EQ (r, i >= delay ? inR[(size_t) (i - delay)] : 0.0f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, LimiterLookahead,
    ::testing::Values (LookaheadCase { 44100.0f, 1.5f, 66 }, LookaheadCase { 48000.0f, 1.5f, 72 },
                       LookaheadCase { 96000.0f, 1.5f, 144 }, LookaheadCase { 176400.0f, 1.5f, 265 },
                       LookaheadCase { 192000.0f, 1.5f, 288 }, LookaheadCase { 44100.0f, 1.0f, 44 },
                       LookaheadCase { 48000.0f, 1.0f, 48 }, LookaheadCase { 96000.0f, 1.0f, 96 },
                       LookaheadCase { 2000.0f, 1.5f, 4 }, LookaheadCase { 48000.0f, 0.0f, 4 }));

// Random stereo material with bursts far above random, piecewise constant
// ceilings and random release times: no output sample exceeds the ceiling
// once that ceiling has held for the L samples the output sample spent in
// the delay.
TEST (LookaheadLimiter, RandomisedBrickwall)
{
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        std::mt19937 rng (seed);
        const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };
        const float sampleRate = rates[seed % 4];
        const float lookaheadMs = seed % 2 ? 1.5f : 1.0f;
        zdsp::LookaheadLimiter lim;
        lim.prepare (sampleRate, lookaheadMs);
        const int L = lim.lookahead;

        const int n = 40000;
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        std::uniform_real_distribution<float> ceilingDist (0.05f, 1.0f);
        std::uniform_int_distribution<int> segmentDist (1, 3 * L);
        const float releases[] = { 0.0f, 0.5f, 5.0f, 60.0f, 400.0f };

        std::vector<float> ceilings ((size_t) n);
        float ceiling = 0.5f, release = 60.0f, level = 0.3f;
        int nextChange = 0;
        int overCeiling = 0;
        int checked = 0, nearCeiling = 0;
        for (int i = 0; i < n; ++i)
        {
            if (i == nextChange)
            {
                nextChange += segmentDist (rng);
                ceiling = ceilingDist (rng);
                release = releases[rng() % 5];
                level = std::pow (10.0f, unit (rng) * 1.2f);   // about -24..+24 dB
            }
            ceilings[(size_t) i] = ceiling;

            float l = level * unit (rng), r = level * unit (rng);
            if (rng() % 97 == 0)
                l *= 8.0f;                                     // isolated spikes
            const float peak = std::max (std::fabs (l), std::fabs (r));
            lim.process (l, r, peak, ceiling, release);

            const int entered = i - (L - 1);
            if (entered < 0)
                continue;
            const bool steady = std::all_of (ceilings.begin() + entered, ceilings.begin() + i + 1,
                                             [&] (float c) { return c == ceiling; });
            if (! steady)
                continue;
            const float out = std::max (std::fabs (l), std::fabs (r));
            overCeiling += out > std::nextafter (ceiling, 2.0f);
            ++checked;
            nearCeiling += out > 0.9f * ceiling;
        }
        // ceiling / peak and the final product are each rounded to single
        // precision, which may leave a sample one float step above.
        EXPECT_EQ (overCeiling, 0) << "seed " << seed << " L " << L;
        EXPECT_GT (checked, n / 3) << "seed " << seed;
        EXPECT_GT (nearCeiling, 20) << "seed " << seed;   // limits, does not just mute
    }
}

// One sample at twice the ceiling in silence: the held gain drops to 0.5 for
// L samples, the applied gain falls linearly to exactly 0.5 on the call that
// outputs the loud sample, which leaves at the ceiling; then the gain
// recovers with the release time constant. The quiet channel follows the same
// gain (stereo link).
TEST (LookaheadLimiter, SinglePeakExample)
{
    const float sampleRate = 48000.0f, ceiling = 0.5f, releaseMs = 20.0f;
    zdsp::LookaheadLimiter lim;
    lim.prepare (sampleRate, 1.5f);
    const int L = lim.lookahead;
    ASSERT_EQ (L, 72);

    const int spikeAt = 100, n = 8000;
    std::vector<float> gains ((size_t) n), outL ((size_t) n), outR ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        float l = i == spikeAt ? 2.0f * ceiling : 0.0f;
        float r = 0.1f;
        gains[(size_t) i] = lim.process (l, r, std::fabs (l), ceiling, releaseMs);
        outL[(size_t) i] = l;
        outR[(size_t) i] = r;
        if (i >= spikeAt && i < spikeAt + L)
        {
            ASSERT_EQ (lim.heldGain, 0.5f) << i;
        }
    }

    for (int i = 0; i < spikeAt; ++i)
        ASSERT_EQ (gains[(size_t) i], 1.0f) << i;
    for (int j = 0; j < L; ++j)
        ASSERT_NEAR (gains[(size_t) (spikeAt + j)], 1.0 - 0.5 * (j + 1) / L, 1e-6) << j;

    const int out = spikeAt + L - 1;
    EXPECT_EQ (gains[(size_t) out], 0.5f);
    EXPECT_EQ (outL[(size_t) out], ceiling);
    EXPECT_EQ (outR[(size_t) out], 0.05f);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE (i == out || outL[(size_t) i] == 0.0f) << i;

    // Recovery: monotonic, and the remaining reduction shrinks by 1/e per
    // release time constant.
    for (int i = out + 1; i < n; ++i)
        ASSERT_GE (gains[(size_t) i], gains[(size_t) (i - 1)]) << i;
    const int tau = (int) std::lround (releaseMs * 0.001 * sampleRate);
    const int a = out + 2 * L;
    const double ratio = (1.0 - gains[(size_t) (a + tau)]) / (1.0 - gains[(size_t) a]);
    EXPECT_NEAR (ratio, std::exp (-1.0), 2e-3);
}

// Peak 0 and an unreachable ceiling (the engines' "limiter off"): the audio
// keeps its delay and a reduction left from before releases away.
TEST (LookaheadLimiter, SwitchedOffKeepsDelayAndReleases)
{
    zdsp::LookaheadLimiter lim;
    lim.prepare (48000.0f, 1.0f);
    const int delay = lim.latency();
    ASSERT_EQ (delay, 47);

    for (int i = 0; i < 200; ++i)
    {
        float l = 0.8f, r = -0.8f;
        lim.process (l, r, 0.8f, 0.2f, 50.0f);
    }
    ASSERT_NEAR (lim.gain, 0.25f, 1e-6f);

    const int n = 48000;
    const auto x = ztest::whiteNoise (n, 0.5f, 4);
    float previous = lim.gain;
    for (int i = 0; i < n; ++i)
    {
        float l = x[(size_t) i], r = -x[(size_t) i];
        const float g = lim.process (l, r, 0.0f, 1e9f, 50.0f);
        ASSERT_GE (g, previous);
        previous = g;
        const float dry = i >= delay ? x[(size_t) (i - delay)] : 0.8f;
        ASSERT_EQ (l, dry * g) << i;
        ASSERT_EQ (r, -dry * g) << i;
    }
    // 20 time constants later; the single-precision release settles within
    // a few float steps of 1.
    EXPECT_GT (lim.gain, 0.9999f);
}

// After reset the rings are silent and the gain history is gone.
TEST (LookaheadLimiter, ResetSilencesDelayAndRestoresGain)
{
    zdsp::LookaheadLimiter lim;
    lim.prepare (44100.0f, 1.5f);
    for (int i = 0; i < 500; ++i)
    {
        float l = 1.0f, r = 1.0f;
        lim.process (l, r, 4.0f, 1.0f, 100.0f);
    }
    lim.reset();
    EXPECT_EQ (lim.gain, 1.0f);
    const int delay = lim.latency();
    for (int i = 0; i < delay + 3; ++i)
    {
        float l = 0.7f, r = -0.7f;
        ASSERT_EQ (lim.process (l, r, 0.7f, 1.0f, 100.0f), 1.0f);
        ASSERT_EQ (l, i < delay ? 0.0f : 0.7f) << i;
        ASSERT_EQ (r, i < delay ? 0.0f : -0.7f) << i;
    }
}

// Release times at or below 0.01 ms all act as 0.01 ms; odd detector values
// fall back to no reduction (NaN) or full reduction (infinity).
TEST (LookaheadLimiter, DegenerateReleaseAndPeaks)
{
    auto run = [] (float releaseMs)
    {
        zdsp::LookaheadLimiter lim;
        lim.prepare (48000.0f, 1.0f);
        std::vector<float> g;
        for (int i = 0; i < 400; ++i)
        {
            float l = 0.0f, r = 0.0f;
            g.push_back (lim.process (l, r, i == 10 ? 3.0f : 0.0f, 1.0f, releaseMs));
        }
        return g;
    };
    const auto reference = run (0.01f);
    EXPECT_EQ (run (0.0f), reference);
    EXPECT_EQ (run (-5.0f), reference);
    EXPECT_GT (reference.back(), 0.999f);   // near-instant release, still smoothed
    EXPECT_LT (reference[100], 0.999f);

    zdsp::LookaheadLimiter lim;
    lim.prepare (48000.0f, 1.0f);
    const int delay = lim.latency();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= delay; ++i)
    {
        float l = i == 0 ? 0.5f : 0.0f, r = l;
        EXPECT_EQ (lim.process (l, r, nan, 1.0f, 50.0f), 1.0f);
        if (i == delay)
        {
            EXPECT_EQ (l, 0.5f);
        }
    }
    for (int i = 0; i <= delay; ++i)
    {
        float l = i == 0 ? 0.5f : 0.0f, r = l;
        lim.process (l, r, i == 0 ? inf : 0.0f, 1.0f, 50.0f);
        if (i == delay)
        {
            EXPECT_EQ (lim.gain, 0.0f);
            EXPECT_EQ (l, 0.0f);
        }
    }
}
} // namespace
