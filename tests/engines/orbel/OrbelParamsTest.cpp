/*
 * Pins the engine's parameter table and the read of live values against it. The first test
 * compares paramDefs() row by row with a hand-written id list, then looks up chosen ranges by id
 * and two kinds by slot constant. The second binds a ParamCache to a set of atomics, spoils four
 * of them and reads the lot back through BlockParams::read.
 */
#include "engines/orbel/ZOrbelEngine.h"
#include <atomic>
#include <cstring>
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include <string>

// The row order is the host's parameter order and the cache slot of every
// value: the series processor and the editors rely on it.
TEST (OrbelParams, RowOrderIdsAndTheRangesEditorsRelyOn)
{
    const char* ids[] = { "ovs", "amon", "amtarget", "amstyle", "amglow", "ammatch", "amg1", "amg2", "amg3",
                          "amg4", "amg5", "amg6", "amgain", "imon", "imsub", "imlow", "imhigh", "imglow",
                          "tson", "tssub", "tslow", "tshigh", "tsair", "tsf1", "tsf2", "tsf3", "tsf4", "tsdyn",
                          "hgon", "hgtype", "hgdrive", "hgcolor", "hgtexture", "hgglow", "teon", "teattack",
                          "tesustain", "tepunch", "tesharp", "lmon", "lmceiling", "lmrelease", "lmtp", "lmclip",
                          "ingain", "outgain", "bypass" };
    const auto& defs = ZOrbelEngine::paramDefs();
    // Fatal on purpose: ids[] holds 47 strings and the loop below indexes it up to the size of
    // defs.
    ASSERT_EQ (defs.size(), 47u);
    ASSERT_EQ (defs.size(), (size_t) zorbel::kNumParams);
    for (size_t i = 0; i < defs.size(); ++i)
    {
        EXPECT_STREQ (defs[i].id, ids[i]) << "row " << i;
        EXPECT_LE (defs[i].min, defs[i].def) << defs[i].id;
        EXPECT_LE (defs[i].def, defs[i].max) << defs[i].id;
    }
    EXPECT_STREQ (defs.front().name, "Oversampling");
    EXPECT_EQ (defs.front().kind, PKind::os);
    EXPECT_STREQ (defs.back().name, "Bypass");

    struct Range { const char* id; float min, max; };
    const Range ranges[] = { { "amg1", -9, 9 }, { "amg6", -9, 9 }, { "amgain", -12, 18 }, { "tsf1", 20, 250 },
                             { "tsf2", 100, 1500 }, { "tsf3", 800, 8000 }, { "tsf4", 4000, 20000 },
                             { "tssub", -12, 12 }, { "tsair", -12, 12 }, { "lmceiling", -6, 0 },
                             { "lmrelease", 1, 1000 }, { "outgain", -24, 6 } };
    for (const auto& r : ranges)
    {
        const int row = findParamRow (defs, r.id);
        // Fatal too, so that a failed lookup is not used as an index.
        ASSERT_GE (row, 0) << r.id;
        EXPECT_EQ (defs[(size_t) row].min, r.min) << r.id;
        EXPECT_EQ (defs[(size_t) row].max, r.max) << r.id;
    }
    EXPECT_EQ (defs[zorbel::kHgType].kind, PKind::glossType);
    EXPECT_EQ (defs[zorbel::kAmStyle].kind, PKind::style);
}

// A value from outside that is not finite reads as the default; an
// out-of-range one is clamped.
TEST (OrbelParams, BlockReadReplacesNonFiniteAndClamps)
{
    const auto& defs = ZOrbelEngine::paramDefs();
    // Sized once and left at that size: the cache holds the addresses of these elements. Filling
    // both in row order makes slot i the value of row i.
    std::vector<std::atomic<float>> values (defs.size());
    ParamCache cache;
    for (size_t i = 0; i < defs.size(); ++i)
    {
        values[i].store (defs[i].def);
        cache.push_back (&values[i]);
    }
    values[zorbel::kInGain].store (std::numeric_limits<float>::quiet_NaN());
    // Infinity must give the default, 0, and not the nearest end of the range, which is 6 for this
    // row.
    values[zorbel::kOutGain].store (std::numeric_limits<float>::infinity());
    // Clamp and default differ in these two rows, so the result tells them apart: 3 becomes the
    // top, 0, not the default -1; -100 becomes the bottom, -12, not the default 0.
    values[zorbel::kLmCeiling].store (3.0f);
    values[zorbel::kAmGain].store (-100.0f);

    const auto p = zorbel::BlockParams::read (cache);
    EXPECT_EQ (p[zorbel::kInGain], 0.0f);
    EXPECT_EQ (p[zorbel::kOutGain], 0.0f);
    EXPECT_EQ (p[zorbel::kLmCeiling], 0.0f);
    EXPECT_EQ (p[zorbel::kAmGain], -12.0f);

    // An unbound cache reads every default.
    const auto unbound = zorbel::BlockParams::read (ParamCache {});
    for (size_t i = 0; i < defs.size(); ++i)
        EXPECT_EQ (unbound.value[i], defs[i].def) << defs[i].id;
}
