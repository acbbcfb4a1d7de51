/*
 * Pushes past the end of an 8192-slot ring and checks the write index and the read-back order.
 */
#include "core/engine/EngineBase.h"
#include <gtest/gtest.h>
#include <vector>

TEST (SampleTap, WrapsAndCopiesLatestInTimeOrder)
{
    auto tap = std::make_unique<SampleTap<8192>>();
    for (int i = 0; i < 8192 + 100; ++i)
        tap->push ((float) i);
    // 8292 pushes leave the index at 8292 - 8192 = 100.
    EXPECT_EQ (tap->writePos.load(), 100);

    std::vector<float> latest (4096);
    tap->copyLatest (latest.data(), 4096);
    // The copy crosses the seam, running from 4196 up to 8291.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (latest[(size_t) i], (float) (8192 + 100 - 4096 + i));
}

TEST (SampleTap, IndexWrapsFrom8191ToZero)
{
    auto tap = std::make_unique<SampleTap<8192>>();
    for (int i = 0; i < 8191; ++i)
        tap->push (1.0f);
    EXPECT_EQ (tap->writePos.load(), 8191);
    tap->push (2.0f);
    EXPECT_EQ (tap->writePos.load(), 0);
    EXPECT_EQ (tap->data[8191].load(), 2.0f);
}
