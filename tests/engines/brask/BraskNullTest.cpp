// The engine against its plain reference form: every factory preset at three
// rates, with parameters moving between blocks of changing size, a kicking
// sidechain and a silent tail. The two must null far below anything audible
// and fall silent at the same samples.
#include "tests/engines/brask/BraskReferenceEngine.h"
#include "tests/engines/brask/BraskRig.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

using brasktest::paramId;

namespace
{
using ReferenceRig = ztest::EngineRig<BraskReferenceEngine>;

constexpr double kNullDb = -100.0;

struct Stereo
{
    std::vector<float> l, r;
};

/** Noise with a kick every 0.4 s on both channels (the same kick on the
    sidechain, with a little noise of its own), then `silentSeconds` of
    silence everywhere. */
struct Programme
{
    Stereo main, side;
};

Programme programme (double fs, double seconds, double silentSeconds)
{
    const int n = (int) (seconds * fs);
    const int total = n + (int) (silentSeconds * fs);
    Programme p;
    p.main.l = ztest::whiteNoise (n, 0.2f, 71);
    p.main.r = ztest::whiteNoise (n, 0.2f, 72);
    p.side.l = ztest::whiteNoise (n, 0.01f, 73);
    for (int i = 0; i < n; ++i)
    {
        const double t = std::fmod (i / fs, 0.4);
        const float kick = (float) (0.6 * std::exp (-t / 0.06) * std::sin (2.0 * M_PI * 50.0 * t));
        p.main.l[(size_t) i] += kick;
        p.main.r[(size_t) i] += 0.8f * kick;
        p.side.l[(size_t) i] += kick;
    }
    for (auto* v : { &p.main.l, &p.main.r, &p.side.l })
        v->resize ((size_t) total, 0.0f);
    p.side.r = p.side.l;
    return p;
}

/** Sets id to the point u (0..1) of its range, whole numbers for stepped kinds. */
template <typename Rig>
void setAt (Rig& rig, const std::string& id, double u)
{
    const auto& defs = ZBraskEngine::paramDefs();
    const auto& d = defs[(size_t) findParamRow (defs, id.c_str())];
    float v = d.min + (float) u * (d.max - d.min);
    if (d.kind == PKind::integer || d.kind == PKind::onOff || isChoiceKind (d.kind))
        v = std::round (v);
    rig.set (id.c_str(), std::clamp (v, d.min, d.max));
}

/** What moves before block `k` (of the first `moving` blocks): band 1's
    frequency and band 2's gain sweep, band 3's Q wobbles, the heat, width
    and mix drift, and now and then a band changes type, switches or the band
    count steps; the shifters' amounts and thresholds breathe. */
template <typename Rig>
void automate (Rig& rig, int k)
{
    const double ph = 0.05 * k;
    setAt (rig, "b1freq", 0.5 + 0.45 * std::sin (ph));
    setAt (rig, "b2gain", 0.5 + 0.4 * std::sin (1.7 * ph));
    setAt (rig, "b3q", 0.3 + 0.25 * std::sin (0.6 * ph));
    setAt (rig, "brask", 0.35 + 0.35 * std::sin (0.3 * ph));
    setAt (rig, "stereo", 0.5 + 0.4 * std::sin (0.45 * ph));
    setAt (rig, "drywet", k % 40 < 30 ? 1.0 : 0.6);
    for (int s = 1; s <= 3; ++s)
    {
        setAt (rig, paramId ("s", s, "amt"), 0.5 + 0.5 * std::sin (0.2 * ph + s));
        setAt (rig, paramId ("s", s, "thr"), 0.5 + 0.3 * std::sin (0.35 * ph + s));
    }
    if (k % 23 == 11)
        setAt (rig, "b4type", (double) (k / 23 % 7) / 6.0);
    if (k % 31 == 17)
        setAt (rig, "b2on", (k / 31) % 2 == 0 ? 0.0 : 1.0);
    if (k % 37 == 29)
        setAt (rig, "bands", (double) (k / 37 % 4) / 3.0);
}

/** Before block k: now and then a band's frequency, gain, Q or switch steps
    and nothing else moves, so the bands glide to rest between the steps. */
template <typename Rig>
void stepBands (Rig& rig, int k)
{
    if (k % 12 != 6)
        return;
    const int step = k / 12;
    const int band = 1 + step % 3;
    setAt (rig, paramId ("b", band, "gain"), 0.2 + 0.15 * (step % 5));
    setAt (rig, paramId ("b", band, "freq"), 0.1 + 0.2 * (step % 4));
    setAt (rig, paramId ("b", band, "q"), 0.05 + 0.03 * (step % 3));
    if (step % 4 == 3)
        setAt (rig, "b3on", (step / 4) % 2 == 0 ? 0.0 : 1.0);
}

enum class Motion { none, everything, bandSteps };

struct NullResult
{
    double residualDb = -999.0;   // residual RMS re the reference output's RMS
    float fastPeak = 0.0f, refPeak = 0.0f;
    long silentMismatches = 0;     // samples exactly 0 in one output only
};

NullResult nullAgainstReference (const FactoryPreset& preset, double fs, const Programme& in, Motion motion)
{
    BraskRig fast;
    ReferenceRig ref;
    fast.apply (preset);
    ref.apply (preset);
    fast.prepare (fs);
    ref.prepare (fs);

    Stereo a = in.main, b = in.main;
    const int n = (int) a.l.size();
    const int sizes[] = { 333, 64, 1, 512, 31, 33, 700, 32, 2048, 5 };
    int k = 0;
    for (int off = 0; off < n; ++k)
    {
        if (motion == Motion::everything)
        {
            automate (fast, k);
            automate (ref, k);
        }
        else if (motion == Motion::bandSteps)
        {
            stepBands (fast, k);
            stepBands (ref, k);
        }
        const int len = std::min (sizes[k % 10], n - off);
        fast->process (a.l.data() + off, a.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        ref->process (b.l.data() + off, b.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        off += len;
    }

    NullResult res;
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
            res.silentMismatches += (x == 0.0f) != (y == 0.0f) ? 1 : 0;
        }
    }
    res.residualDb = diff == 0.0 ? -999.0 : 10.0 * std::log10 (diff / std::max (sig, 1.0e-30));
    return res;
}
} // namespace

TEST (BraskNull, EveryPresetNullsAgainstTheReferenceAtThreeRates)
{
    double worst = -999.0;
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        const auto in = programme (fs, 0.6, 0.3);
        for (bool moving : { false, true })
        {
            for (const auto& preset : ZBraskEngine::presets())
            {
                SCOPED_TRACE (std::string (preset.name) + " at " + std::to_string ((int) fs)
                              + (moving ? " Hz, moving" : " Hz, static"));
                const auto r = nullAgainstReference (preset, fs, in, moving ? Motion::everything : Motion::none);
                worst = std::max (worst, r.residualDb);
                EXPECT_LE (r.residualDb, kNullDb);
                // Nothing above what the reference gives, and the same exact
                // silence at the end of the tails.
                EXPECT_LE (r.fastPeak, r.refPeak * (1.0f + 1.0e-5f));
                EXPECT_EQ (r.silentMismatches, 0);
            }
        }
    }
    std::cout << "[   null   ] worst residual " << (worst <= -999.0 ? std::string ("none (bit-exact)")
                                                                  : std::to_string (worst) + " dB")
              << std::endl;
}

TEST (BraskNull, TwelveMovingBandsOfEveryTypeNull)
{
    // All twelve bands, every type twice over, shifters on every band with
    // fast envelopes: each band glides and is redesigned in every chunk.
    for (double fs : { 44100.0, 96000.0 })
    {
        FactoryPreset p { "twelve", "test", {} };
        std::vector<std::string> ids;
        ids.reserve (80);
        auto add = [&] (std::string id, float v)
        {
            ids.push_back (std::move (id));
            p.values.push_back ({ ids.back().c_str(), v });
        };
        add ("bands", 12.0f);
        for (int b = 1; b <= 12; ++b)
        {
            add (paramId ("b", b, "type"), (float) ((b - 1) % 7));
            add (paramId ("b", b, "freq"), 40.0f * std::pow (2.0f, 0.75f * (float) (b - 1)));
            add (paramId ("b", b, "gain"), b % 2 ? 6.0f : -4.0f);
            add (paramId ("b", b, "q"), 0.7f + 0.2f * (float) b);
        }
        for (int s = 1; s <= 3; ++s)
        {
            add (paramId ("s", s, "on"), 1.0f);
            add (paramId ("s", s, "amt"), 1.0f);
            add (paramId ("s", s, "src"), (float) (s - 1));
            add (paramId ("s", s, "det"), (float) s);
            add (paramId ("s", s, "tgt"), 3.0f);
            add (paramId ("s", s, "shift"), s == 2 ? -0.4f : 0.3f);
            add (paramId ("s", s, "depth"), -0.3f);
            add (paramId ("s", s, "atk"), 0.1f);
            add (paramId ("s", s, "rel"), 5.0f);
            add (paramId ("s", s, "thr"), -50.0f);
        }
        const auto in = programme (fs, 1.0, 0.5);
        for (bool moving : { false, true })
        {
            SCOPED_TRACE (std::to_string ((int) fs) + (moving ? " Hz, moving" : " Hz, static"));
            const auto r = nullAgainstReference (p, fs, in, moving ? Motion::everything : Motion::none);
            EXPECT_LE (r.residualDb, kNullDb);
            EXPECT_LE (r.fastPeak, r.refPeak * (1.0f + 1.0e-5f));
            EXPECT_EQ (r.silentMismatches, 0);
        }
    }
}

TEST (BraskNull, BandsSteppingWithIdleShiftersNull)
{
    // Shifters idle (the Init row): the bands come to rest between steps of
    // their own parameters, so the engine's shortcuts for bands at rest are
    // taken and must be left again at the next step.
    for (double fs : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (std::to_string ((int) fs) + " Hz");
        const auto in = programme (fs, 1.5, 0.2);
        const auto r = nullAgainstReference (ZBraskEngine::presets()[0], fs, in, Motion::bandSteps);
        EXPECT_LE (r.residualDb, kNullDb);
        EXPECT_LE (r.fastPeak, r.refPeak * (1.0f + 1.0e-5f));
        EXPECT_EQ (r.silentMismatches, 0);
    }
}

TEST (BraskNull, WhatTheEditorReadsMatchesTheReference)
{
    // The scope taps (wrapping several times), the shifters' histories and
    // the published band values after blocks of changing size with
    // everything moving.
    BraskRig fast;
    ReferenceRig ref;
    const auto& preset = ZBraskEngine::presets()[std::min<size_t> (5, ZBraskEngine::presets().size() - 1)];
    fast.apply (preset);
    ref.apply (preset);
    fast.prepare (48000.0);
    ref.prepare (48000.0);
    auto in = programme (48000.0, 0.6, 0.1);
    Stereo a = in.main, b = in.main;
    const int n = (int) a.l.size();
    const int sizes[] = { 333, 64, 1, 512, 31, 33, 700, 32, 2048, 5 };
    int k = 0;
    for (int off = 0; off < n; ++k)
    {
        automate (fast, k);
        automate (ref, k);
        const int len = std::min (sizes[k % 10], n - off);
        fast->process (a.l.data() + off, a.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        ref->process (b.l.data() + off, b.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        off += len;
    }
    ASSERT_GT (n, 3 * ZBraskEngine::kTapSize);

    const auto sameRing = [] (const auto& x, const auto& y)
    {
        if (x.writePos.load() != y.writePos.load())
            return false;
        for (size_t i = 0; i < x.data.size(); ++i)
            if (x.data[i].load() != y.data[i].load())
                return false;
        return true;
    };
    EXPECT_TRUE (sameRing (fast->inputTap, ref->inputTap));
    EXPECT_TRUE (sameRing (fast->outputTap, ref->outputTap));
    for (int s = 0; s < ZBraskEngine::kNumShifters; ++s)
    {
        EXPECT_TRUE (sameRing (fast->shifterHistory[(size_t) s], ref->shifterHistory[(size_t) s])) << "shifter " << s;
        EXPECT_EQ (fast->shifterValue[(size_t) s].load(), ref->shifterValue[(size_t) s].load());
    }
    for (int band = 0; band < ZBraskEngine::kMaxBands; ++band)
    {
        EXPECT_EQ (fast->bandFreqNow[(size_t) band].load(), ref->bandFreqNow[(size_t) band].load()) << "band " << band;
        EXPECT_EQ (fast->bandGainNow[(size_t) band].load(), ref->bandGainNow[(size_t) band].load()) << "band " << band;
    }
    EXPECT_EQ (fast->outPeakL.load(), ref->outPeakL.load());
    EXPECT_EQ (fast->outPeakR.load(), ref->outPeakR.load());
}

TEST (BraskNull, NonFiniteAndOutOfRangeParametersNull)
{
    // Every row in turn set to NaN, an infinity, far outside its range, or
    // -0: both engines read the same values (the default, a limit, the value).
    const auto& defs = ZBraskEngine::paramDefs();
    const float odd[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1.0e9f, -1.0e9f, -0.0f };
    BraskRig fast;
    ReferenceRig ref;
    fast.apply (ZBraskEngine::presets()[std::min<size_t> (7, ZBraskEngine::presets().size() - 1)]);
    ref.apply (ZBraskEngine::presets()[std::min<size_t> (7, ZBraskEngine::presets().size() - 1)]);
    fast.prepare (48000.0);
    ref.prepare (48000.0);
    const auto in = programme (48000.0, 0.25, 0.0);
    Stereo a = in.main, b = in.main;
    const int n = (int) a.l.size();
    int k = 0;
    for (int off = 0; off < n; off += 64, ++k)
    {
        const auto& d = defs[(size_t) (k % (int) defs.size())];
        const float v = odd[(size_t) (k / (int) defs.size() + k) % 6];
        fast.set (d.id, v);
        ref.set (d.id, v);
        const int len = std::min (64, n - off);
        fast->process (a.l.data() + off, a.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        ref->process (b.l.data() + off, b.r.data() + off, in.side.l.data() + off, in.side.r.data() + off, len);
        // Back to the row's default before the next row's turn.
        fast.set (d.id, d.def);
        ref.set (d.id, d.def);
    }
    EXPECT_EQ (std::memcmp (a.l.data(), b.l.data(), sizeof (float) * (size_t) n), 0);
    EXPECT_EQ (std::memcmp (a.r.data(), b.r.data(), sizeof (float) * (size_t) n), 0);
}
