// The run oversampler against the per-sample one it replaces, and its wide
// (AVX) path against the four-lane one.
#include "core/dsp/Oversampler.h"
#include "engines/orbel/RunOversampler.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
/** Round trip of x in runs of changing length (1..32). */
std::vector<float> runTrip (zorbel::RunOversampler& os, const std::vector<float>& x, int factor)
{
    std::vector<float> y (x.size());
    // Sized for the longest run at the highest factor, 4, so no entry in the table below may
    // exceed kMaxRun.
    float hi[4 * zorbel::RunOversampler::kMaxRun];
    // One cycle is 122 samples, mixing full, single and odd-length runs so that filter history has
    // to carry across uneven boundaries.
    const int lengths[] = { 32, 1, 7, 32, 13, 4, 31, 2 };
    for (size_t off = 0, k = 0; off < x.size(); ++k)
    {
        // The last run is cut to what remains: 4000 samples are 32 cycles plus 96, so the final 31
        // becomes 7.
        const int len = (int) std::min<size_t> ((size_t) lengths[k % 8], x.size() - off);
        os.upsample (x.data() + off, len, factor, hi);
        os.downsample (hi, len, factor, y.data() + off);
        off += (size_t) len;
    }
    return y;
}
} // namespace

TEST (RunOversampler, RoundTripMatchesThePerSampleOversamplerAtEveryFactor)
{
    const auto x = ztest::whiteNoise (4000, 0.9f, 17);
    for (int factor : { 1, 2, 4 })
    {
        // Fresh instances for each factor, so no history from the previous one enters the
        // comparison.
        auto plain = std::make_unique<zdsp::Oversampler>();
        auto runs = std::make_unique<zorbel::RunOversampler>();
        const auto y = runTrip (*runs, x, factor);
        double worst = 0.0;
        float hi[4];
        for (size_t i = 0; i < x.size(); ++i)
        {
            plain->upsample (x[i], factor, hi);
            // Compared at the same index, so a difference in delay between the two would fail as
            // well.
            worst = std::max (worst, (double) std::fabs (plain->downsample (hi, factor) - y[i]));
        }
        // Only the regrouped sums' rounding may differ.
        EXPECT_LT (worst, 2.0e-6) << "factor " << factor;
    }
}

TEST (RunOversampler, WideAndFourLanePathsGiveTheSameSamples)
{
    const auto x = ztest::whiteNoise (3000, 0.9f, 23);
    for (int factor : { 2, 4 })
    {
        auto wide = std::make_unique<zorbel::RunOversampler>();
        auto narrow = std::make_unique<zorbel::RunOversampler>();
        narrow->allowWide (false);
        // Exact equality with no tolerance: both paths must round identically, not just closely.
        EXPECT_EQ (runTrip (*wide, x, factor), runTrip (*narrow, x, factor)) << "factor " << factor;
    }
}
