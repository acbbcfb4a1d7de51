#include "core/dsp/SoftBypass.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace
{
/** Runs a bypass over whole signals in blocks of the given size; the
    "processed" signal stands in for an engine's output. */
std::vector<float> runBypass (SoftBypass& bypass, const std::vector<float>& dry,
                              const std::vector<float>& processed, int blockSize,
                              bool bypassed, float sampleRate, int start = 0, int count = -1)
{
    if (count < 0)
        count = (int) dry.size() - start;
    std::vector<float> outL (processed.begin() + start, processed.begin() + start + count);
    std::vector<float> outR = outL;
    for (int i = 0; i < count; i += blockSize)
    {
        const int n = std::min (blockSize, count - i);
        bypass.process (dry.data() + start + i, dry.data() + start + i,
                        outL.data() + i, outR.data() + i, n, bypassed, sampleRate);
    }
    EXPECT_EQ (outL, outR);
    return outL;
}

float delayed (const std::vector<float>& x, int i, int latency)
{
    return i >= latency ? x[(size_t) (i - latency)] : 0.0f;
}

struct FadeCase
{
    float sampleRate;
    int firstFullyDry;   // index of the first sample that is entirely dry
};

std::ostream& operator<< (std::ostream& os, const FadeCase& c)
{
    return os << c.sampleRate << " Hz";
}

class SoftBypassFade : public ::testing::TestWithParam<FadeCase> {};

// Engaging bypass ramps linearly and reaches full dry exactly at the 882nd
// (44.1 kHz) or 961st (48 kHz) sample; from then on the output is the input
// delayed by the latency, sample for sample, whatever the block size.
TEST_P (SoftBypassFade, ReachesDelayedDryOnTime)
{
    const auto [sampleRate, firstFullyDry] = GetParam();
    const int n = 4000;
    const auto dry = ztest::whiteNoise (n, 0.8f, 3);
    const auto processed = ztest::whiteNoise (n, 0.5f, 11);

    for (int latency : { 0, 1, 71, 1500 })
    {
        for (int blockSize : { 1, 13, 512, n })
        {
            SoftBypass bypass;
            bypass.prepare (latency);
            const auto out = runBypass (bypass, dry, processed, blockSize, true, sampleRate);

            int lastMixed = -1;
            for (int i = 0; i < n; ++i)
                if (out[(size_t) i] != delayed (dry, i, latency))
                    lastMixed = i;
            EXPECT_EQ (lastMixed + 1, firstFullyDry) << "latency " << latency << " block " << blockSize;
            EXPECT_EQ (bypass.mix, 1.0f);
        }
    }

    // The ramp itself: processed 0, dry 1, no latency, so the output is the mix.
    SoftBypass bypass;
    bypass.prepare (0);
    const std::vector<float> ones ((size_t) n, 1.0f), zeros ((size_t) n, 0.0f);
    const auto ramp = runBypass (bypass, ones, zeros, 64, true, sampleRate);
    const double step = 1.0 / (0.02 * sampleRate);
    for (int i = 0; i < firstFullyDry; ++i)
    {
        ASSERT_NEAR (ramp[(size_t) i], (i + 1) * step, 1e-5) << i;
        ASSERT_LT (ramp[(size_t) i], 1.0f) << i;
    }
    EXPECT_EQ (ramp[(size_t) firstFullyDry], 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, SoftBypassFade,
                          ::testing::Values (FadeCase { 44100.0f, 881 }, FadeCase { 48000.0f, 960 }));

// While not bypassed and fully processed, the processed block is untouched;
// the delay lines still follow the dry input, so a later bypass is aligned.
TEST (SoftBypass, ProcessedSignalUntouchedAndDryKeptCurrent)
{
    const int n = 6000, latency = 300, switchAt = 2500;
    const auto dry = ztest::whiteNoise (n, 0.8f, 5);
    const auto processed = ztest::whiteNoise (n, 0.5f, 9);

    SoftBypass bypass;
    bypass.prepare (latency);
    const auto before = runBypass (bypass, dry, processed, 256, false, 48000.0f, 0, switchAt);
    EXPECT_EQ (before, std::vector<float> (processed.begin(), processed.begin() + switchAt));
    EXPECT_EQ (bypass.mix, 0.0f);

    const auto after = runBypass (bypass, dry, processed, 256, true, 48000.0f, switchAt, n - switchAt);
    for (int i = 960; i < n - switchAt; ++i)
        ASSERT_EQ (after[(size_t) i], delayed (dry, switchAt + i, latency)) << i;
}

// Releasing bypass half-way through the fade turns back from the current mix
// without a jump and ends fully processed.
TEST (SoftBypass, ReversalMidFade)
{
    const float sampleRate = 48000.0f;
    const int n = 3000, reverseAt = 480;
    const std::vector<float> ones ((size_t) n, 1.0f), zeros ((size_t) n, 0.0f);

    SoftBypass bypass;
    bypass.prepare (0);
    auto up = runBypass (bypass, ones, zeros, 100, true, sampleRate, 0, reverseAt);
    auto down = runBypass (bypass, ones, zeros, 100, false, sampleRate, reverseAt, n - reverseAt);

    const float step = 1.0f / 960.0f;
    EXPECT_NEAR (up.back(), 0.5f, 1e-5f);
    EXPECT_NEAR (down.front(), up.back() - step, 1e-6f);
    for (size_t i = 1; i < down.size(); ++i)
    {
        ASSERT_LE (down[i], down[i - 1]) << i;
        ASSERT_LE (down[i - 1] - down[i], step * 1.0001f) << i;
    }
    // Back at fully processed after about as many samples as it went up.
    const auto firstZero = std::find (down.begin(), down.end(), 0.0f) - down.begin();
    EXPECT_NEAR ((double) firstZero, (double) reverseAt, 2.0);
    EXPECT_EQ (bypass.mix, 0.0f);
}

// A re-prepare restarts the delay lines but keeps an engaged bypass engaged.
TEST (SoftBypass, PrepareKeepsMix)
{
    const int n = 2000;
    const auto dry = ztest::whiteNoise (n, 0.8f, 21);
    const auto processed = ztest::whiteNoise (n, 0.5f, 22);

    SoftBypass bypass;
    bypass.prepare (10);
    runBypass (bypass, dry, processed, 512, true, 48000.0f);
    ASSERT_EQ (bypass.mix, 1.0f);

    bypass.prepare (40);
    EXPECT_EQ (bypass.mix, 1.0f);
    EXPECT_EQ (bypass.dry[0].buf.size(), 42u);
    const auto out = runBypass (bypass, dry, processed, 512, true, 48000.0f);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (out[(size_t) i], delayed (dry, i, 40)) << i;

    // Empty blocks change nothing.
    float l = 0.3f, r = 0.4f;
    bypass.process (&l, &r, &l, &r, 0, false, 48000.0f);
    EXPECT_EQ (bypass.mix, 1.0f);
    EXPECT_EQ (l, 0.3f);
}
} // namespace
