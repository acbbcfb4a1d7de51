#include "engines/orbel/TransientEdge.h"
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace zorbel;

namespace
{
constexpr float kRate = 48000.0f;

struct EdgeRig
{
    TransientEdge edge;

    explicit EdgeRig (std::initializer_list<std::pair<ParamRow, float>> values)
    {
        BlockParams p = BlockParams::defaults();
        for (const auto& [row, v] : values)
            p.value[row] = v;
        edge.prepare (kRate);
        edge.reset();
        edge.setUp (p);
    }

    /** Dual-mono run; returns the left output. */
    std::vector<float> run (std::vector<float> x)
    {
        std::vector<float> r = x;
        for (size_t i = 0; i < x.size(); i += 32)
            edge.process (x.data() + i, r.data() + i, (int) std::min<size_t> (32, x.size() - i));
        return x;
    }
};

/** A hit: silence, then a tone burst rising over `rise` seconds (0: at
    once) and decaying with 60 ms. */
std::vector<float> hit (double freq, int n, double rise = 0.0, int at = 4800)
{
    std::vector<float> x ((size_t) n, 0.0f);
    for (int i = at; i < n; ++i)
    {
        const double t = (i - at) / (double) kRate;
        const double onset = t < rise ? 0.5 - 0.5 * std::cos (M_PI * t / rise) : 1.0;
        x[(size_t) i] = (float) (0.5 * onset * std::exp (-t / 0.06) * std::sin (2.0 * M_PI * freq * t));
    }
    return x;
}

/** Largest gain in dB of y over x where x is clearly above silence. */
std::pair<double, double> gainRangeDb (const std::vector<float>& x, const std::vector<float>& y, int from = 0)
{
    double lo = 1e9, hi = -1e9;
    for (size_t i = (size_t) from; i < x.size(); ++i)
        if (std::fabs (x[i]) > 1.0e-3f)
        {
            const double g = 20.0 * std::log10 (std::fabs (y[i] / x[i]));
            lo = std::min (lo, g);
            hi = std::max (hi, g);
        }
    return { lo, hi };
}
} // namespace

// All four amounts at 0: the output is the input, sample for sample, in the
// engine as well (with the other stages transparent too).
TEST (TransientEdge, ZeroAmountsAreExactlyTransparent)
{
    EdgeRig rig ({});
    const auto x = ztest::whiteNoise (20000, 0.8f, 5);
    EXPECT_EQ (rig.run (x), x);

    orbeltest::OrbelRig engine;
    engine.applyInit();
    engine.set ("teon", 1.0f);
    engine.prepare (48000.0);
    const auto in = orbeltest::program (20000, 48000.0, 0.5f, 3, true);
    const auto out = engine.processed (in);
    const int d = engine->latency();
    for (int i = d; i < in.size(); ++i)
        ASSERT_EQ (out.l[(size_t) i], in.l[(size_t) (i - d)]) << i;
}

// On a steady 1 kHz sine the fast envelope only rides the peaks: full attack
// adds at most about 0.75 dB and never cuts.
TEST (TransientEdge, SteadySineGetsABoundedAttackGain)
{
    EdgeRig rig ({ { kTeAttack, 1.0f } });
    std::vector<float> x (48000);
    for (int i = 0; i < 48000; ++i)
        x[(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * 1000.0 * i / kRate));
    const auto y = rig.run (x);
    const auto [lo, hi] = gainRangeDb (x, y, 24000);
    EXPECT_GE (lo, -1e-4);
    EXPECT_GT (hi, 0.3);
    EXPECT_LE (hi, 0.76);
}

// Full attack on a sharp hit: up to +18 dB (the ratio cap) in the first
// milliseconds. Full negative sustain lowers the decaying tail by up to 16 dB.
TEST (TransientEdge, AttackAndSustainOnAHit)
{
    const auto x = hit (200.0, 24000);
    EdgeRig attack ({ { kTeAttack, 1.0f } });
    auto [lo, hi] = gainRangeDb (x, attack.run (x));
    EXPECT_GT (hi, 17.0);
    EXPECT_LE (hi, 18.0 + 1e-3);
    EXPECT_GE (lo, -1e-4);

    EdgeRig sustain ({ { kTeSustain, -1.0f } });
    std::tie (lo, hi) = gainRangeDb (x, sustain.run (x), 4800 + 4800);  // the tail
    EXPECT_LT (lo, -6.0);
    EXPECT_GE (lo, -16.0 - 1e-3);
    EXPECT_LE (hi, 1e-4);
}

// Punch acts only below about 250 Hz and sharp only above about 5 kHz (hits
// with a 4 ms rise, so their onsets do not splash into the other band).
TEST (TransientEdge, PunchAndSharpStayInTheirBands)
{
    const auto bass = hit (60.0, 24000, 0.004), click = hit (9000.0, 24000, 0.004);
    auto peakGainDb = [] (const std::vector<float>& x, const std::vector<float>& y) {
        return 20.0 * std::log10 (orbeltest::maxAbs (y) / orbeltest::maxAbs (x));
    };
    auto deviation = [] (const std::vector<float>& x, const std::vector<float>& y) {
        float d = 0.0f;
        for (size_t i = 0; i < x.size(); ++i)
            d = std::max (d, std::fabs (y[i] - x[i]));
        return d / orbeltest::maxAbs (x);
    };
    EdgeRig punchBass ({ { kTePunch, 1.0f } }), punchClick ({ { kTePunch, 1.0f } });
    EXPECT_GT (peakGainDb (bass, punchBass.run (bass)), 6.0);
    EXPECT_LT (deviation (click, punchClick.run (click)), 0.03f);

    EdgeRig sharpClick ({ { kTeSharp, 1.0f } }), sharpBass ({ { kTeSharp, 1.0f } });
    EXPECT_GT (peakGainDb (click, sharpClick.run (click)), 6.0);
    EXPECT_LT (deviation (bass, sharpBass.run (bass)), 0.03f);
}

TEST (TransientEdge, SilenceStaysSilent)
{
    EdgeRig rig ({ { kTeAttack, 1.0f }, { kTeSustain, -1.0f }, { kTePunch, 1.0f }, { kTeSharp, -1.0f } });
    EXPECT_EQ (orbeltest::maxAbs (rig.run (std::vector<float> (4800, 0.0f))), 0.0f);
}

// The gains' AVX lanes and four lanes give the same samples, every amount at
// work, over hits and odd run lengths.
TEST (TransientEdge, WideAndFourLaneGainsGiveTheSameSamples)
{
    const auto noise = ztest::whiteNoise (4000, 0.5f, 31);
    std::vector<float> x (noise.size());
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = noise[i] * (float) std::exp (-(double) (i % 700) / 90.0);
    BlockParams p = BlockParams::defaults();
    p.value[kTeAttack] = 0.8f;
    p.value[kTeSustain] = -0.6f;
    p.value[kTePunch] = 0.7f;
    p.value[kTeSharp] = -0.5f;
    const int lengths[] = { 32, 3, 19, 32, 1, 26 };
    std::vector<float> out[2][2];
    for (int wide = 0; wide < 2; ++wide)
    {
        TransientEdge edge;
        edge.allowWide (wide == 1);
        edge.prepare (48000.0f);
        edge.reset();
        edge.setUp (p);
        std::vector<float> l = x, r (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            r[i] = 0.7f * x[x.size() - 1 - i];
        for (size_t off = 0, k = 0; off < x.size(); ++k)
        {
            const int n = (int) std::min<size_t> ((size_t) lengths[k % 6], x.size() - off);
            edge.process (l.data() + off, r.data() + off, n);
            off += (size_t) n;
        }
        out[wide][0] = l;
        out[wide][1] = r;
    }
    EXPECT_EQ (out[1][0], out[0][0]);
    EXPECT_EQ (out[1][1], out[0][1]);
    EXPECT_NE (out[0][0], x);
}
