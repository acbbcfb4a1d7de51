// The run forms of the true-peak detector and the loudness meter against the
// per-sample calls they stand for: bit for bit, state included.
#include "core/dsp/LoudnessMeterRun.h"
#include "core/dsp/TPDetectorRun.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The same bits, or both not a number (whose payload is no value).
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}

/** Program-like material with bursts, silence, tiny and clipped values. */
std::vector<float> material (int n, std::uint32_t seed, bool withNonFinite)
{
    std::vector<float> x ((size_t) n);
    std::uint32_t s = seed;
    for (int i = 0; i < n; ++i)
    {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        const float noise = (float) s / 4294967296.0f - 0.5f;
        const int phase = (i / 997) % 4;
        float v = phase == 0 ? 1.7f * noise : phase == 1 ? (float) std::sin (0.3 * i) : phase == 2 ? 1e-30f * noise : 0.0f;
        x[(size_t) i] = v;
    }
    if (withNonFinite)
    {
        x[(size_t) (n / 3)] = std::numeric_limits<float>::quiet_NaN();
        x[(size_t) (n / 2)] = std::numeric_limits<float>::infinity();
    }
    return x;
}

const int runLengths[] = { 1, 3, 7, 8, 11, 12, 13, 31, 32, 64, 65, 200, 5 };
} // namespace

TEST (TPDetectorRun, MatchesPerSampleCallsForEveryRunLengthNarrowAndWide)
{
    const auto x = material (6000, 7u, true);
    for (const bool wide : { false, true })
    {
        if (wide && ! zdsp::truePeakRunCanGoWide())
            continue;
        zdsp::TPDetector perSample, run;
        std::vector<float> est (256);
        size_t pos = 0;
        int r = 0;
        while (pos < x.size())
        {
            const int n = std::min (runLengths[r++ % std::size (runLengths)], (int) (x.size() - pos));
            zdsp::truePeakRun (run, x.data() + pos, n, est.data(), wide);
            for (int i = 0; i < n; ++i)
            {
                const float want = perSample.process (x[pos + (size_t) i]);
                ASSERT_TRUE (sameBits (want, est[(size_t) i])) << "sample " << pos + (size_t) i << " wide " << wide
                                                               << ": " << want << " vs " << est[(size_t) i];
            }
            pos += (size_t) n;
            ASSERT_EQ (run.historyPos, perSample.historyPos);
            for (int k = 0; k < zdsp::TPDetector::taps; ++k)
                ASSERT_TRUE (sameBits (run.history[k], perSample.history[k])) << k;
        }
    }
}

TEST (LoudnessMeterRun, MatchesPerSampleCallsAcrossBlockEndsAtEveryRate)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0 })
    {
        const int n = (int) (rate * 4.5);
        const auto l = material (n, 11u, false);
        auto r = material (n, 23u, false);
        for (int i = 0; i < n / 5; ++i)
            r[(size_t) i] = 0.0f; // one channel silent for a while
        auto perSample = std::make_unique<zdsp::LoudnessMeter>();
        auto run = std::make_unique<zdsp::LoudnessMeter>();
        perSample->prepare (rate);
        run->prepare (rate);
        size_t pos = 0;
        int k = 0;
        while (pos < (size_t) n)
        {
            const int len = std::min (runLengths[k++ % std::size (runLengths)] * 3, (int) ((size_t) n - pos));
            zdsp::loudnessRun (*run, l.data() + pos, r.data() + pos, len);
            for (int i = 0; i < len; ++i)
                perSample->process (l[pos + (size_t) i], r[pos + (size_t) i]);
            pos += (size_t) len;
            ASSERT_TRUE (sameBits (run->blockSum, perSample->blockSum)) << rate << " at " << pos;
            ASSERT_EQ (run->blockFill, perSample->blockFill);
            for (int s = 0; s < 4; ++s)
            {
                ASSERT_TRUE (sameBits (run->stateL[s], perSample->stateL[s]));
                ASSERT_TRUE (sameBits (run->stateR[s], perSample->stateR[s]));
            }
            ASSERT_TRUE (sameBits (run->momentary, perSample->momentary));
            ASSERT_TRUE (sameBits (run->shortTerm, perSample->shortTerm));
            ASSERT_TRUE (sameBits (run->integrated, perSample->integrated));
            ASSERT_TRUE (sameBits (run->range, perSample->range));
        }
        EXPECT_GT (perSample->integrated, -40.0f) << rate; // the material was measured
    }
}

TEST (LoudnessMeterRun, NonFiniteInputStaysAsThePerSampleMeterHasIt)
{
    auto perSample = std::make_unique<zdsp::LoudnessMeter>();
    auto run = std::make_unique<zdsp::LoudnessMeter>();
    perSample->prepare (48000.0);
    run->prepare (48000.0);
    const auto l = material (9600, 5u, true);
    const auto r = material (9600, 9u, false);
    zdsp::loudnessRun (*run, l.data(), r.data(), 9600);
    for (int i = 0; i < 9600; ++i)
        perSample->process (l[(size_t) i], r[(size_t) i]);
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_TRUE (sameBits (run->stateL[s], perSample->stateL[s]));
        EXPECT_TRUE (sameBits (run->stateR[s], perSample->stateR[s]));
    }
    EXPECT_TRUE (sameBits (run->momentary, perSample->momentary));
    EXPECT_TRUE (sameBits (run->integrated, perSample->integrated));
}
