// After a reduction the limiter must come all the way back: once the release
// has run its course the gain is exactly 1 and the audio is the bit-exact
// delayed input again (a transparent setting nulls after a loud passage).
#include "core/dsp/LookaheadLimiter.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>

namespace
{
class LimiterRecovery : public ::testing::TestWithParam<float> // release in ms
{
};

TEST_P (LimiterRecovery, GainReturnsToExactlyOneAndAudioNullsAgain)
{
    const float rate = 48000.0f, releaseMs = GetParam();
    zdsp::LookaheadLimiter lim;
    lim.prepare (rate, 1.5f);
    const int delay = lim.latency();

    // A loud passage: 12 dB of reduction.
    for (int i = 0; i < 4800; ++i)
    {
        float l = 0.8f, r = -0.8f;
        lim.process (l, r, 0.8f, 0.2f, releaseMs);
    }
    ASSERT_LT (lim.gain, 0.3f);

    // Quiet programme under the ceiling for 40 release time constants.
    const int settle = (int) (40.0f * releaseMs * 0.001f * rate) + 4 * delay;
    const auto x = ztest::whiteNoise (settle + 4800, 0.1f, 9);
    for (int i = 0; i < settle; ++i)
    {
        float l = x[(size_t) i], r = -x[(size_t) i];
        lim.process (l, r, std::fabs (x[(size_t) i]), 0.2f, releaseMs);
    }
    EXPECT_EQ (lim.gain, 1.0f) << "stalled " << 20.0 * std::log10 ((double) lim.gain) << " dB short";

    for (int i = settle; i < settle + 4800; ++i)
    {
        float l = x[(size_t) i], r = -x[(size_t) i];
        lim.process (l, r, std::fabs (x[(size_t) i]), 0.2f, releaseMs);
        ASSERT_EQ (l, x[(size_t) (i - delay)]) << "sample " << i;
        ASSERT_EQ (r, -x[(size_t) (i - delay)]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Releases, LimiterRecovery, ::testing::Values (5.0f, 50.0f, 120.0f, 1000.0f));
} // namespace
