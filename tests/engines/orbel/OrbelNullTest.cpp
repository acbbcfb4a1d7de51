// The engine against its plain reference form: every factory preset at three
// rates, still and with parameters moving between blocks of changing size
// (oversampling factor, character and Gloss switch included), over a mix
// driven into the limiter, then a silent tail. The two must null far below
// anything audible, give nothing above what the reference gives and fall
// silent together.
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/engines/orbel/OrbelPresetRender.h"
#include "tests/engines/orbel/reference/OrbelReferenceEngine.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

using namespace orbeltest;

namespace
{
using ReferenceRig = ztest::EngineRig<OrbelReferenceEngine>;

constexpr double kNullDb = -100.0;

/** The preset mix, pushed 6 dB hotter in its second half (into the clip and
    the limiter), then `silentSeconds` of silence. */
Stereo programme (double fs, double seconds, double silentSeconds)
{
    Stereo s = presetProgram (fs, seconds, 11);
    const int n = s.size();
    for (int i = n / 2; i < n; ++i)
    {
        s.l[(size_t) i] *= 2.0f;
        s.r[(size_t) i] *= 2.0f;
    }
    s.l.resize ((size_t) (n + (int) (silentSeconds * fs)), 0.0f);
    s.r.resize (s.l.size(), 0.0f);
    return s;
}

/** Sets id to the point u (0..1) of its range, whole numbers for stepped kinds. */
template <typename Rig>
void setAt (Rig& rig, const char* id, double u)
{
    const auto& defs = ZOrbelEngine::paramDefs();
    const auto& d = defs[(size_t) findParamRow (defs, id)];
    float v = d.min + (float) std::clamp (u, 0.0, 1.0) * (d.max - d.min);
    if (d.kind == PKind::onOff || isChoiceKind (d.kind))
        v = std::round (v);
    rig.set (id, v);
}

/** What moves before block k: the Gloss drive, colour, texture and glow,
    the Sculpt and Transient amounts, the widths, gains, ceiling and release
    drift; now and then the oversampling factor, the character, the Gloss,
    clip and true-peak switches step. */
template <typename Rig>
void automate (Rig& rig, int k)
{
    const double ph = 0.07 * k;
    setAt (rig, "hgdrive", 0.5 + 0.5 * std::sin (ph));
    setAt (rig, "hgcolor", 0.5 + 0.45 * std::sin (0.8 * ph));
    setAt (rig, "hgtexture", 0.5 + 0.5 * std::sin (1.3 * ph));
    setAt (rig, "hgglow", 0.5 + 0.5 * std::sin (0.5 * ph));
    setAt (rig, "amglow", 0.5 + 0.5 * std::sin (0.35 * ph));
    setAt (rig, "tssub", 0.5 + 0.3 * std::sin (0.6 * ph));
    setAt (rig, "tsair", 0.5 + 0.3 * std::sin (0.9 * ph));
    setAt (rig, "tsdyn", 0.5 + 0.5 * std::sin (0.4 * ph));
    setAt (rig, "teattack", 0.5 + 0.5 * std::sin (0.7 * ph));
    setAt (rig, "tesustain", 0.5 + 0.4 * std::sin (1.1 * ph));
    setAt (rig, "tepunch", 0.5 + 0.4 * std::sin (0.45 * ph));
    setAt (rig, "tesharp", 0.5 + 0.4 * std::sin (0.55 * ph));
    setAt (rig, "imhigh", 0.5 + 0.4 * std::sin (0.3 * ph));
    setAt (rig, "imglow", 0.5 + 0.5 * std::sin (0.25 * ph));
    setAt (rig, "ingain", 0.55 + 0.15 * std::sin (0.2 * ph));
    setAt (rig, "outgain", 0.7 + 0.2 * std::sin (0.15 * ph));
    setAt (rig, "lmceiling", 0.6 + 0.4 * std::sin (0.33 * ph));
    setAt (rig, "lmrelease", 0.1 + 0.1 * std::sin (0.5 * ph));
    if (k % 13 == 7)
        setAt (rig, "ovs", (double) (k / 13 % 3) / 2.0);
    if (k % 17 == 5)
        setAt (rig, "hgtype", (double) (k / 17 % 4) / 3.0);
    if (k % 29 == 19)
        setAt (rig, "hgon", (k / 29) % 2 == 0 ? 0.0 : 1.0);
    if (k % 23 == 3)
        setAt (rig, "lmclip", (k / 23) % 2 == 0 ? 1.0 : 0.0);
    if (k % 31 == 11)
        setAt (rig, "lmtp", (k / 31) % 2 == 0 ? 0.0 : 1.0);
}

struct NullResult
{
    double residualDb = -999.0;  // residual RMS re the reference output's RMS
    float fastPeak = 0.0f, refPeak = 0.0f;
    long silentMismatches = 0;   // samples exactly 0 in one output only, clearly not in the other
    float truePeakDiffDb = 0.0f, reductionDiffDb = 0.0f, loudnessDiff = 0.0f;
};

NullResult nullAgainstReference (const FactoryPreset& preset, double fs, const Stereo& in, bool moving)
{
    OrbelRig fast;
    ReferenceRig ref;
    fast.apply (preset);
    ref.apply (preset);
    fast.prepare (fs);
    ref.prepare (fs);

    Stereo a = in, b = in;
    const int n = a.size();
    const int sizes[] = { 333, 64, 1, 512, 31, 33, 700, 32, 2048, 5 };
    NullResult res;
    int k = 0;
    for (int off = 0; off < n; ++k)
    {
        if (moving)
        {
            automate (fast, k);
            automate (ref, k);
        }
        const int len = std::min (sizes[k % 10], n - off);
        fast->process (a.l.data() + off, a.r.data() + off, nullptr, nullptr, len);
        ref->process (b.l.data() + off, b.r.data() + off, nullptr, nullptr, len);
        off += len;
        res.reductionDiffDb = std::max (res.reductionDiffDb,
                                        std::fabs (fast->gainReduction.load() - ref->gainReduction.load()));
    }

    double diff = 0.0, sig = 0.0;
    for (int i = 0; i < n; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = (ch == 0 ? a.l : a.r)[(size_t) i];
            const float y = (ch == 0 ? b.l : b.r)[(size_t) i];
            diff += ((double) x - y) * ((double) x - y);
            sig += (double) y * y;
            res.fastPeak = std::max (res.fastPeak, std::fabs (x));
            res.refPeak = std::max (res.refPeak, std::fabs (y));
            // Exact zeros where the other is clearly above the 1e-20 flush
            // level (right at it, rounding decides which sample goes first).
            if ((x == 0.0f && std::fabs (y) > 1.0e-15f) || (y == 0.0f && std::fabs (x) > 1.0e-15f))
                ++res.silentMismatches;
        }
    }
    res.residualDb = diff == 0.0 ? -999.0 : 10.0 * std::log10 (diff / std::max (sig, 1.0e-30));
    res.truePeakDiffDb = std::fabs (fast->outTruePeak.load() - ref->outTruePeak.load());
    res.loudnessDiff = std::fabs (fast->outIntegrated.load() - ref->outIntegrated.load());
    return res;
}
} // namespace

TEST (OrbelNull, EveryPresetNullsAgainstTheReferenceAtThreeRates)
{
    double worst = -999.0;
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        const auto in = programme (fs, 0.5, 0.25);
        for (bool moving : { false, true })
        {
            for (const auto& preset : ZOrbelEngine::presets())
            {
                SCOPED_TRACE (std::string (preset.name) + " at " + std::to_string ((int) fs)
                              + (moving ? " Hz, moving" : " Hz, still"));
                const auto r = nullAgainstReference (preset, fs, in, moving);
                worst = std::max (worst, r.residualDb);
                EXPECT_LE (r.residualDb, kNullDb);
                // Nothing above what the reference gives (so nothing above
                // its ceiling), and exact silence at the same time.
                EXPECT_LE (r.fastPeak, r.refPeak * (1.0f + 1.0e-5f));
                EXPECT_EQ (r.silentMismatches, 0);
                // The meters read the same.
                EXPECT_LE (r.truePeakDiffDb, 0.001f);
                EXPECT_LE (r.reductionDiffDb, 0.001f);
                EXPECT_LE (r.loudnessDiff, 0.001f);
            }
        }
    }
    std::cout << "[   null   ] worst residual " << (worst <= -999.0 ? std::string ("none (bit-exact)")
                                                                  : std::to_string (worst) + " dB")
              << std::endl;
}
