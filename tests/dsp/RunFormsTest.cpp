// The run forms of the true-peak detector, the loudness meter and the limiter
// against the per-sample calls they stand for: bit for bit, state included.
#include "core/dsp/LookaheadLimiterRun.h"
#include "core/dsp/LoudnessMeterRun.h"
#include "core/dsp/TPDetectorRun.h"
#include <gtest/gtest.h>
#include <algorithm>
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
    // Comparing bytes also tells -0 from +0, which == would treat as equal.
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
        // A xorshift generator, repeatable from its seed. The seed must not be 0, because zero
        // would stay zero and the noise would become a constant.
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        // Maps the 32-bit value to the range -0.5 to 0.5.
        const float noise = (float) s / 4294967296.0f - 0.5f;
        // The kind of material changes every 997 samples and repeats after 3988: noise up to about
        // 0.85, a full-scale sine, values near 1e-30, then silence. Since 997 is prime, the
        // changes fall at varying places within the runs.
        const int phase = (i / 997) % 4;
        float v = phase == 0 ? 1.7f * noise : phase == 1 ? (float) std::sin (0.3 * i) : phase == 2 ? 1e-30f * noise : 0.0f;
        x[(size_t) i] = v;
    }
    if (withNonFinite)
    {
        // For 6000 samples these land at 2000 and 3000, so finite input comes before, between and
        // after them.
        x[(size_t) (n / 3)] = std::numeric_limits<float>::quiet_NaN();
        x[(size_t) (n / 2)] = std::numeric_limits<float>::infinity();
    }
    return x;
}

// Run lengths, taken in turn and started over at the end. They sit on and beside multiples of 4
// and 8, so runs with and without a remainder both occur, from changing start positions. The
// longest, 200, bounds the scratch buffers below: a longer entry would need a larger est here and
// a larger gains in the limiter test.
const int runLengths[] = { 1, 3, 7, 8, 11, 12, 13, 31, 32, 64, 65, 200, 5 };
} // namespace

TEST (TPDetectorRun, MatchesPerSampleCallsForEveryRunLengthNarrowAndWide)
{
    const auto x = material (6000, 7u, true);
    for (const bool wide : { false, true })
    {
        // The wide form is tested only where the machine supports it; otherwise the narrow pass
        // stands alone.
        if (wide && ! zdsp::truePeakRunCanGoWide())
            continue;
        zdsp::TPDetector perSample, run;
        std::vector<float> est (256);
        size_t pos = 0;
        int r = 0;
        while (pos < x.size())
        {
            // The last run is cut to what is left, so neither form reads past the material.
            const int n = std::min (runLengths[r++ % std::size (runLengths)], (int) (x.size() - pos));
            zdsp::truePeakRun (run, x.data() + pos, n, est.data(), wide);
            for (int i = 0; i < n; ++i)
            {
                const float want = perSample.process (x[pos + (size_t) i]);
                ASSERT_TRUE (sameBits (want, est[(size_t) i])) << "sample " << pos + (size_t) i << " wide " << wide
                                                               << ": " << want << " vs " << est[(size_t) i];
            }
            pos += (size_t) n;
            // The stored history must match after each run, not just the estimates. The next run
            // starts from it, and a difference there might show in the output only later.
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
        // 4.5 s is 45 blocks of 100 ms, enough for the 400 ms and 3 s windows to fill and for the
        // once-a-second range update to happen with short-term values present.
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
            // Tripled lengths run from 3 to 600 samples and do not line up with the blocks, so
            // block ends fall inside runs as well as between them.
            const int len = std::min (runLengths[k++ % std::size (runLengths)] * 3, (int) ((size_t) n - pos));
            zdsp::loudnessRun (*run, l.data() + pos, r.data() + pos, len);
            for (int i = 0; i < len; ++i)
                perSample->process (l[pos + (size_t) i], r[pos + (size_t) i]);
            pos += (size_t) len;
            // Most runs stop partway through a block, so the partial sum and fill count are
            // compared too. The sum must match to the bit, which means the run form has to add in
            // the same order as the single calls.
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
        // Guards against an empty success: two meters that both stayed at -70 would also agree.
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
    // Two blocks of 4800 go in as one run. The left channel has its NaN at 3200, inside the first
    // block, and its infinity at 4800, the first sample of the second; the right channel is finite
    // throughout.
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

TEST (LookaheadLimiterRun, MatchesPerSampleCallsWithChangingCeilingsAndReleases)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f, 2000.0f })
    {
        zdsp::LookaheadLimiter perSample, run;
        perSample.prepare (rate, 1.5f);
        run.prepare (rate, 1.5f);
        const int n = 20000;
        auto l = material (n, 3u, false), r = material (n, 4u, false);
        for (int i = 0; i < n; ++i)
        {
            // Stretches of 1500 samples alternate between loud and quiet, so the gain is pulled
            // down and then has time to recover, over and over.
            l[(size_t) i] *= (i / 1500) % 2 == 0 ? 3.0f : 0.2f; // loud stretches and recoveries
            r[(size_t) i] *= 2.0f;
        }
        auto peaks = std::vector<float> ((size_t) n);
        // The limiter takes its peak as a separate argument, so the test supplies the larger of
        // the two channel magnitudes for each sample.
        for (int i = 0; i < n; ++i)
            peaks[(size_t) i] = std::max (std::fabs (l[(size_t) i]), std::fabs (r[(size_t) i]));
        // Only the peak is NaN here; the audio at that sample stays finite.
        peaks[100] = std::numeric_limits<float>::quiet_NaN();

        // limiterRun writes its output over its input, so it works on copies and the originals
        // remain for the per-sample limiter.
        auto outL = l, outR = r;
        std::vector<float> gains (512);
        size_t pos = 0;
        int k = 0;
        while (pos < (size_t) n)
        {
            // Doubled lengths reach at most 400, within the 512 gains.
            const int len = std::min (runLengths[k % std::size (runLengths)] * 2, (int) ((size_t) n - pos));
            // A run takes one ceiling and one release, so both change only between runs and the
            // per-sample calls get the same pair throughout. Run 0 uses 0.5 and 0.001, run 1 uses
            // 0.9 and 120, run 3 uses 0.9 and 5; at run 21 the test for 7 wins over the one for 3.
            const float ceiling = k % 5 == 0 ? 0.5f : 0.9f;
            const float release = k % 7 == 0 ? 0.001f : (k % 3 == 0 ? 5.0f : 120.0f);
            ++k;
            zdsp::limiterRun (run, outL.data() + pos, outR.data() + pos, peaks.data() + pos, len, ceiling, release,
                              gains.data());
            for (int i = 0; i < len; ++i)
            {
                // process replaces both samples with its output, so it gets local copies.
                float a = l[pos + (size_t) i], b = r[pos + (size_t) i];
                const float g = perSample.process (a, b, peaks[pos + (size_t) i], ceiling, release);
                ASSERT_TRUE (sameBits (g, gains[(size_t) i])) << rate << " at " << pos + (size_t) i;
                ASSERT_TRUE (sameBits (a, outL[pos + (size_t) i])) << rate << " at " << pos + (size_t) i;
                ASSERT_TRUE (sameBits (b, outR[pos + (size_t) i])) << rate << " at " << pos + (size_t) i;
            }
            pos += (size_t) len;
        }
        EXPECT_LT (perSample.heldGain, 1.0f) << rate; // the limiter was at work
        // Matching outputs do not prove matching state, so the held gain, running sum, queue ends,
        // counter and delay position are compared as well; a difference there would surface only
        // in later samples.
        EXPECT_TRUE (sameBits (run.heldGain, perSample.heldGain));
        EXPECT_TRUE (sameBits (run.smoothSum, perSample.smoothSum));
        EXPECT_EQ (run.queueHead, perSample.queueHead);
        EXPECT_EQ (run.queueTail, perSample.queueTail);
        EXPECT_EQ (run.smoothPos, perSample.smoothPos);
        EXPECT_EQ (run.sampleCount, perSample.sampleCount);
        EXPECT_EQ (run.delayL.pos, perSample.delayL.pos);
    }
}
