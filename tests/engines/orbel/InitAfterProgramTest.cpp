// The transparent Init program must null against the delayed input whatever
// ran before it: a host that loads a program while audio already runs (LV2
// hosts restore the plug-in state after the first blocks, when the start
// program has shaped every stage) must hear the input unchanged once the
// stages have settled.
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/PinkNoise.h"
#include <gtest/gtest.h>

namespace
{
using orbeltest::OrbelRig;
using orbeltest::Stereo;

constexpr double kRate = 48000.0;

/** Dual-mono pink noise peaking at -12 dBFS (the limiter stays idle). */
Stereo pinkAtMinus12 (int n, std::uint32_t seed)
{
    auto x = ztest::pinkNoise (n, 0.25f, seed);
    const float peak = orbeltest::maxAbs (x);
    for (auto& v : x)
        v *= 0.2512f / peak;
    return Stereo (x, x);
}

struct Before
{
    int program;   // factory row that ran before Init
    int block;     // host block size
};

class InitAfterProgram : public ::testing::TestWithParam<Before>
{
};

TEST_P (InitAfterProgram, NullsAgainstTheDelayedInputOnceSettled)
{
    const auto& presets = ZOrbelEngine::presets();
    ASSERT_LT ((size_t) GetParam().program, presets.size());
    ASSERT_EQ (std::string (presets[0].name), "000 - Init (Transparent)");

    OrbelRig rig;
    rig.apply (presets[(size_t) GetParam().program]);
    rig.prepare (kRate, 8192);
    Stereo before = pinkAtMinus12 ((int) kRate, 3);
    rig.run (before, GetParam().block);

    rig.apply (presets[0]);
    const int settle = (int) kRate, measure = (int) kRate;
    const Stereo in = pinkAtMinus12 (settle + measure, 5);
    const Stereo out = rig.processed (in, GetParam().block);
    const int latency = rig->latency();

    float worst = 0.0f;
    int where = -1;
    for (int i = settle; i < settle + measure; ++i)
        for (const auto& [y, x] : { std::pair { &out.l, &in.l }, std::pair { &out.r, &in.r } })
        {
            const float d = std::fabs ((*y)[(size_t) i] - (*x)[(size_t) (i - latency)]);
            if (d > worst)
            {
                worst = d;
                where = i;
            }
        }
    EXPECT_LE (worst, 1.0e-6f) << "after '" << presets[(size_t) GetParam().program].name << "' at sample " << where;
}

// Tokyo (4X, every stage on), Berlin, New York (punchy) and a quiet row.
INSTANTIATE_TEST_SUITE_P (Rows, InitAfterProgram,
                          ::testing::Values (Before { 0, 1024 }, Before { 0, 64 }, Before { 1, 1024 }, Before { 2, 1024 }, Before { 3, 64 },
                                             Before { 15, 1000 }),
                          [] (const ::testing::TestParamInfo<Before>& info)
                          {
                              return "Program" + std::to_string (info.param.program) + "Block"
                                     + std::to_string (info.param.block);
                          });
} // namespace
