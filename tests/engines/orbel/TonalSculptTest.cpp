#include "engines/orbel/TonalSculpt.h"
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/RbjCookbook.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace zorbel;
using ztest::rbj::Form;

namespace
{
constexpr float kRate = 48000.0f;

/** The stage alone, driven as the engine drives it: control step, then the run. */
struct SculptRig
{
    TonalSculpt sculpt;
    BlockParams p = BlockParams::defaults();

    explicit SculptRig (std::initializer_list<std::pair<ParamRow, float>> values)
    {
        for (const auto& [row, v] : values)
            p.value[row] = v;
        sculpt.prepare (kRate);
        sculpt.reset();
    }

    /** Runs x (dual mono) and records band `band`'s gain after every control step. */
    std::vector<float> run (std::vector<float> x, int band)
    {
        std::vector<float> r = x, gains;
        for (size_t i = 0; i < x.size(); i += 32)
        {
            sculpt.controlStep (p);
            gains.push_back (sculpt.gainDb (band));
            sculpt.process (x.data() + i, r.data() + i, (int) std::min<size_t> (32, x.size() - i));
        }
        return gains;
    }
};

/** Silence, then a 60 Hz burst held at a steady level. */
std::vector<float> burst (double freq, int silent, int n)
{
    std::vector<float> x ((size_t) n, 0.0f);
    for (int i = silent; i < n; ++i)
        x[(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * freq * (i - silent) / kRate));
    return x;
}

double dbOf (double linear)
{
    return 20.0 * std::log10 (linear);
}
} // namespace

// With "tsdyn" 0 the four bands sit at their static gains: the measured
// response is the product of the four analog prototypes, wherever the
// frequency parameters put the bands.
TEST (TonalSculpt, StaticBandsMatchTheirPrototypes)
{
    orbeltest::OrbelRig rig;
    rig.applyInit();
    rig.set ("tssub", 6.0f);
    rig.set ("tslow", -4.0f);
    rig.set ("tsf2", 1000.0f);  // moved from 320 Hz: the filter follows
    rig.set ("tshigh", 3.0f);
    rig.set ("tsf3", 5000.0f);
    rig.set ("tsair", -5.0f);
    rig.prepare (48000.0);
    for (double f : { 30.0, 60.0, 200.0, 1000.0, 2500.0, 5000.0, 12000.0, 18000.0 })
    {
        const double expected = dbOf (ztest::rbj::prototypeMagnitude (Form::lowShelf, f, 60.0, 0.75, 6.0, 48000.0))
                                + dbOf (ztest::rbj::prototypeMagnitude (Form::peaking, f, 1000.0, 0.8, -4.0, 48000.0))
                                + dbOf (ztest::rbj::prototypeMagnitude (Form::peaking, f, 5000.0, 0.8, 3.0, 48000.0))
                                + dbOf (ztest::rbj::prototypeMagnitude (Form::highShelf, f, 12000.0, 0.75, -5.0, 48000.0));
        EXPECT_NEAR (orbeltest::sineGainDb (rig, f, 48000.0), expected, 0.03) << f << " Hz";
    }
    EXPECT_NEAR (rig->sculptGainNow[0].load(), 6.0f, 0.012f);
    EXPECT_NEAR (rig->sculptGainNow[3].load(), -5.0f, 0.012f);

    // At 22050 Hz a band asked for above 0.49 of the rate sits at 0.49 of it.
    orbeltest::OrbelRig low;
    low.applyInit();
    low.set ("tsair", 6.0f);
    low.set ("tsf4", 20000.0f);
    low.prepare (22050.0);
    for (double f : { 5000.0, 9000.0, 10500.0 })
        EXPECT_NEAR (orbeltest::sineGainDb (low, f, 22050.0),
                     dbOf (ztest::rbj::prototypeMagnitude (Form::highShelf, f, 10804.5, 0.75, 6.0, 22050.0)), 0.03)
            << f << " Hz";
}

// Every run of up to 32 samples eases each band a quarter of the way: a
// first block of 100 samples is four runs (32, 32, 32, 4).
TEST (TonalSculpt, OneControlStepPerRunOf32)
{
    orbeltest::OrbelRig rig;
    rig.set ("tslow", 8.0f);
    rig.set ("tsdyn", 0.0f);
    rig.prepare (48000.0);
    orbeltest::Stereo s (100);
    rig.run (s, 100);
    EXPECT_NEAR (rig->sculptGainNow[1].load(), 8.0f * (1.0f - std::pow (0.75f, 4.0f)), 1e-4f);
    orbeltest::Stereo one (1);
    rig.run (one, 1);
    EXPECT_NEAR (rig->sculptGainNow[1].load(), 8.0f * (1.0f - std::pow (0.75f, 5.0f)), 1e-4f);

    // Switched off, the stage keeps its gains; switched on, it goes on from them.
    rig.set ("tson", 0.0f);
    orbeltest::Stereo more (4800);
    rig.run (more);
    EXPECT_NEAR (rig->sculptGainNow[1].load(), 8.0f * (1.0f - std::pow (0.75f, 5.0f)), 1e-4f);
    rig.set ("tson", 1.0f);
    rig.run (one, 1);
    EXPECT_NEAR (rig->sculptGainNow[1].load(), 8.0f * (1.0f - std::pow (0.75f, 6.0f)), 1e-4f);
}

// A quiet detector (fast envelope not above the slow one) leaves a band at
// its static gain, settled within 0.012 dB; a burst whose fast envelope leads
// by 7.5 dB or more pulls a +6 dB boost to -1.5 dB and deepens a -6 dB cut to
// -13.5 dB.
TEST (TonalSculpt, DynamicsPullBoostsDownAndCutsDeeper)
{
    struct Case { float gain, settled, pulled; };
    for (const auto& c : { Case { 6.0f, 6.0f, -1.5f }, Case { -6.0f, -6.0f, -13.5f } })
    {
        SculptRig rig ({ { kTsSub, c.gain }, { kTsDyn, 1.0f } });
        const auto gains = rig.run (burst (60.0, 48000, 48000 + 9600), 0);
        const float beforeBurst = gains[48000 / 32 - 1];
        EXPECT_LE (std::fabs (beforeBurst - c.settled), 0.012f) << c.gain;
        const float extreme = c.gain > 0 ? *std::min_element (gains.begin(), gains.end())
                                         : *std::min_element (gains.begin(), gains.end());
        EXPECT_NEAR (extreme, c.pulled, 0.02f) << c.gain;
    }
}

// With all gains 0 and full dynamics, drums make every band dip by up to
// 1.5 dB on the hits and come back to 0 dB between them.
TEST (TonalSculpt, FlatBandsDipOnHitsAndReturn)
{
    SculptRig rig ({ { kTsDyn, 1.0f } });
    const int period = 24000, n = 4 * period;
    std::vector<float> x ((size_t) n, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const double t = (i % period) / (double) kRate;
        x[(size_t) i] = (float) (0.8 * std::exp (-t / 0.03) * std::sin (2.0 * M_PI * 60.0 * t));
    }
    const auto gains = rig.run (x, 0);
    EXPECT_GE (*std::min_element (gains.begin(), gains.end()), -1.5f - 1e-4f);
    EXPECT_LT (*std::min_element (gains.begin(), gains.end()), -1.0f);
    for (int hit = 1; hit <= 4; ++hit)
        EXPECT_GT (gains[(size_t) (hit * period / 32 - 1)], -0.05f) << "before hit " << hit;
}

// The detectors in one AVX register and in pairs follow the same envelopes,
// so the gains and the samples are the same: bursts at every detector's band,
// the dynamic amount full, then silence into the flush.
TEST (TonalSculpt, WideAndPairedDetectorsGiveTheSameSamples)
{
    std::vector<float> l, r;
    for (double f : { 60.0, 320.0, 3000.0, 12000.0 })
    {
        const auto b = burst (f, 1500, 6000);
        l.insert (l.end(), b.begin(), b.end());
    }
    l.resize (l.size() + 48000, 0.0f);
    r.resize (l.size());
    for (size_t i = 0; i < l.size(); ++i)
        r[i] = 0.5f * l[(i * 7) % l.size()];
    std::vector<float> out[2][2], gains[2];
    for (int wide = 0; wide < 2; ++wide)
    {
        SculptRig rig ({ { kTsDyn, 1.0f }, { kTsSub, 4.0f }, { kTsLow, -3.0f }, { kTsHigh, 3.0f }, { kTsAir, -4.0f } });
        rig.sculpt.allowWide (wide == 1);
        std::vector<float> a = l, c = r;
        for (size_t i = 0; i < a.size(); i += 32)
        {
            rig.sculpt.controlStep (rig.p);
            for (int band = 0; band < TonalSculpt::kNumBands; ++band)
                gains[wide].push_back (rig.sculpt.gainDb (band));
            rig.sculpt.process (a.data() + i, c.data() + i, (int) std::min<size_t> (32, a.size() - i));
        }
        out[wide][0] = a;
        out[wide][1] = c;
    }
    EXPECT_EQ (gains[1], gains[0]);
    EXPECT_EQ (out[1][0], out[0][0]);
    EXPECT_EQ (out[1][1], out[0][1]);
}
