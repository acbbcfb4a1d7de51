// A bypass at rest (fully processed or fully dry) takes whole blocks at once;
// it must give what the sample-by-sample crossfade gives, and leave the same
// delay ring behind, whatever the latency, block size (longer than the ring
// too) and the switching in between.
#include "core/dsp/SoftBypass.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
/** The crossfade one sample at a time, as SoftBypass always did it. */
void plainProcess (SoftBypass& b, const float* dryL, const float* dryR, float* left, float* right, int n,
                   bool bypassed, float sampleRate)
{
    const float target = bypassed ? 1.0f : 0.0f;
    const float step = 1.0f / (sampleRate * 0.02f);
    for (int i = 0; i < n; ++i)
    {
        const float dL = b.dry[0].process (dryL[i]);
        const float dR = b.dry[1].process (dryR[i]);
        b.mix = target > b.mix ? std::min (b.mix + step, target) : std::max (b.mix - step, target);
        if (b.mix >= 1.0f)
        {
            left[i] = dL;
            right[i] = dR;
        }
        else if (b.mix > 0.0f)
        {
            left[i] = (dL - left[i]) * b.mix + left[i];
            right[i] = (dR - right[i]) * b.mix + right[i];
        }
    }
}
} // namespace

TEST (SoftBypassRest, WholeBlocksEqualTheSampleBySampleFade)
{
    const int n = 12000;
    const auto dryL = ztest::whiteNoise (n, 0.8f, 3), dryR = ztest::whiteNoise (n, 0.7f, 5);
    const auto wetL = ztest::whiteNoise (n, 0.5f, 11), wetR = ztest::whiteNoise (n, 0.4f, 13);
    const float rate = 48000.0f;
    for (int latency : { 0, 1, 47, 700 })
        for (int block : { 1, 13, 512, 2048 })
        {
            SoftBypass fast, plain;
            fast.prepare (latency);
            plain.prepare (latency);
            std::vector<float> aL = wetL, aR = wetR, bL = wetL, bR = wetR;
            for (int start = 0; start < n; start += block)
            {
                const int len = std::min (block, n - start);
                // Wet, then a bypass long enough to rest fully dry, then wet again.
                const bool bypassed = start >= 2500 && start < 7000;
                fast.process (dryL.data() + start, dryR.data() + start, aL.data() + start, aR.data() + start, len,
                              bypassed, rate);
                plainProcess (plain, dryL.data() + start, dryR.data() + start, bL.data() + start, bR.data() + start,
                              len, bypassed, rate);
                ASSERT_EQ (fast.mix, plain.mix);
            }
            EXPECT_EQ (aL, bL) << "latency " << latency << " block " << block;
            EXPECT_EQ (aR, bR) << "latency " << latency << " block " << block;
            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (fast.dry[ch].buf, plain.dry[ch].buf) << "latency " << latency << " block " << block;
                EXPECT_EQ (fast.dry[ch].pos, plain.dry[ch].pos) << "latency " << latency << " block " << block;
            }
        }
}

// In place (the dry input is the output buffer), fully dry.
TEST (SoftBypassRest, FullyDryInPlace)
{
    const int n = 3000;
    const auto dry = ztest::whiteNoise (n, 0.8f, 21);
    for (int latency : { 0, 47 })
    {
        SoftBypass fast, plain;
        fast.prepare (latency);
        plain.prepare (latency);
        fast.mix = plain.mix = 1.0f;
        std::vector<float> a = dry, b = dry, a2 = dry, b2 = dry;
        fast.process (a.data(), a2.data(), a.data(), a2.data(), n, true, 48000.0f);
        plainProcess (plain, b.data(), b2.data(), b.data(), b2.data(), n, true, 48000.0f);
        EXPECT_EQ (a, b) << latency;
        EXPECT_EQ (a2, b2) << latency;
    }
}
