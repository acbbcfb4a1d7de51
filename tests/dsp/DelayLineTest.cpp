#include "core/dsp/DelayLine.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A delay of d returns the input of exactly d calls earlier, zeros before.
TEST (DelayLine, DelaysByWholeSamples)
{
    const auto x = ztest::whiteNoise (1000, 1.0f, 7);
    for (int d : { 1, 2, 17, 64 })
    {
        zdsp::DelayLine line;
        line.prepare (d);
        line.setDelay (d);
        ASSERT_EQ (line.delay, d);
        for (int i = 0; i < (int) x.size(); ++i)
        {
            const float expected = i >= d ? x[(size_t) (i - d)] : 0.0f;
            ASSERT_EQ (line.process (x[(size_t) i]), expected) << "delay " << d << " sample " << i;
        }
    }
}

TEST (DelayLine, ZeroDelayPassesThroughUntouched)
{
    zdsp::DelayLine unprepared;
    EXPECT_EQ (unprepared.process (0.25f), 0.25f);

    zdsp::DelayLine line;
    line.prepare (8);
    line.setDelay (0);
    for (float v : { 1.0f, -2.0f, 3.5f })
        EXPECT_EQ (line.process (v), v);
    EXPECT_EQ (line.pos, 0);
    for (float s : line.buf)
        EXPECT_EQ (s, 0.0f);
}

TEST (DelayLine, RingSizeAndDelayClamp)
{
    zdsp::DelayLine line;
    line.prepare (0);                 // below 1 counts as 1
    EXPECT_EQ (line.buf.size(), 2u);
    line.setDelay (5);
    EXPECT_EQ (line.delay, 1);
    line.setDelay (-3);
    EXPECT_EQ (line.delay, 0);

    line.prepare (10);
    EXPECT_EQ (line.buf.size(), 11u);
    line.setDelay (10);
    EXPECT_EQ (line.delay, 10);

    // Re-preparing to a shorter ring keeps the delay inside it.
    line.prepare (3);
    EXPECT_LE (line.delay, 3);
    for (int i = 0; i < 20; ++i)
        line.process (1.0f);
}

// Clearing silences the ring but keeps the timing.
TEST (DelayLine, ClearKeepsDelay)
{
    zdsp::DelayLine line;
    line.prepare (4);
    line.setDelay (3);
    for (int i = 0; i < 10; ++i)
        line.process (1.0f);
    line.clear();
    EXPECT_EQ (line.delay, 3);
    EXPECT_EQ (line.process (2.0f), 0.0f);
    EXPECT_EQ (line.process (0.0f), 0.0f);
    EXPECT_EQ (line.process (0.0f), 0.0f);
    EXPECT_EQ (line.process (0.0f), 2.0f);
}
// A run gives the samples, ring and position of the same calls one by one:
// runs shorter and longer than the ring, in place and not, every delay.
TEST (DelayLine, RunMatchesSampleBySample)
{
    const auto x = ztest::whiteNoise (900, 1.0f, 11);
    const int lengths[] = { 1, 7, 40, 3, 64, 39, 100, 2 };
    for (int maxDelay : { 1, 8, 39 })
        for (int d = 0; d <= maxDelay; d += (maxDelay > 8 ? 7 : 1))
            for (bool inPlace : { false, true })
            {
                zdsp::DelayLine one, run;
                one.prepare (maxDelay);
                run.prepare (maxDelay);
                one.setDelay (d);
                run.setDelay (d);
                std::vector<float> expected (x.size()), got = x, out (x.size());
                for (size_t i = 0; i < x.size(); ++i)
                    expected[i] = one.process (x[i]);
                for (size_t off = 0, k = 0; off < x.size(); ++k)
                {
                    const int len = (int) std::min<size_t> ((size_t) lengths[k % 8], x.size() - off);
                    run.processRun (got.data() + off, (inPlace ? got.data() : out.data()) + off, len);
                    off += (size_t) len;
                }
                EXPECT_EQ (inPlace ? got : out, expected) << "ring " << maxDelay << " delay " << d;
                EXPECT_EQ (run.buf, one.buf);
                EXPECT_EQ (run.pos, one.pos);
            }
}
} // namespace
