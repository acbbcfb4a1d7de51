/*
 * Runs the whole engine through BraskRig and checks its parameter table, its audio output and the
 * values it publishes. The usual path is to set parameters, call prepare for a rate, run buffers
 * in blocks of a chosen size, then compare samples or read the atomics and taps. Settings made
 * before prepare apply at once, while band changes made between runs glide, so the order of set,
 * prepare and run matters in these tests. Many comparisons are bit-exact, because neutral paths, a
 * repeated prepare and the block size must not alter a single sample. engineGainDb and designDb
 * link the sound to the band design: one measures a sine, the other computes the expected level.
 */
#include "tests/engines/brask/BraskRig.h"
#include "tests/support/common/TestSignals.h"
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using brasktest::levelDb;
using brasktest::peakOf;

namespace
{
/** Steady gain in dB of a sine at f through the engine (mono), measured over
    the second half of one second. */
double engineGainDb (BraskRig& rig, double f, double fs, float amplitude = 0.1f)
{
    const int n = (int) fs;
    const auto x = ztest::sine (f, fs, n, amplitude);
    const auto y = rig.runMono (x, 512);
    // Subtracting the input level over the same window removes the amplitude. The discarded first
    // half second covers parameter glides, filter settling and what an earlier call on the same
    // rig left behind.
    return levelDb (y, (size_t) n / 2, (size_t) n) - levelDb (x, (size_t) n / 2, (size_t) n);
}

// The expected level straight from the coefficients, without the engine. Like Designed::magnitude,
// it reads c2 only after a two-stage design.
double designDb (int type, float f0, float gain, float q, double f, double fs)
{
    zdsp::BiquadCoefs c1, c2;
    const int st = zbrask::design (zbrask::Band { true, type, f0, gain, q }, fs, c1, c2);
    return 20.0 * std::log10 (c1.magnitude (f, fs) * (st == 2 ? c2.magnitude (f, fs) : 1.0));
}
} // namespace

TEST (BraskParams, TableHasTheRowsInOrder)
{
    const auto& defs = ZBraskEngine::paramDefs();
    // One row for the band count, 12 bands of 5 rows, 3 shifters of 10 rows and 5 closing rows: 1
    // + 60 + 30 + 5 = 96.
    ASSERT_EQ (defs.size(), 96u);
    // Repeated calls must return the same object, so references to rows can be kept.
    EXPECT_EQ (&defs, &ZBraskEngine::paramDefs());
    EXPECT_STREQ (defs[0].id, "bands");
    EXPECT_EQ (defs[0].kind, PKind::integer);
    EXPECT_EQ (defs[0].def, 6.0f);

    const float types[12] = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 };
    const float freqs[12] = { 40, 90, 180, 320, 550, 900, 1500, 2500, 4200, 7000, 11000, 15000 };
    const char* bandFields[5] = { "on", "type", "freq", "gain", "q" };
    for (int b = 0; b < 12; ++b)
    {
        for (int f = 0; f < 5; ++f)
        {
            // The loop index is cast to the field enum, so bandFields has to list the ids in enum
            // order. The ids count bands from 1 while bandRow counts from 0.
            const auto& d = defs[(size_t) ZBraskEngine::bandRow (b, (ZBraskEngine::BandField) f)];
            EXPECT_EQ (std::string (d.id), brasktest::paramId ("b", b + 1, bandFields[f]));
        }
        const auto& type = defs[(size_t) ZBraskEngine::bandRow (b, ZBraskEngine::bandType)];
        const auto& freq = defs[(size_t) ZBraskEngine::bandRow (b, ZBraskEngine::bandFreq)];
        EXPECT_EQ (type.def, types[b]);
        EXPECT_EQ (type.kind, PKind::bandType);
        EXPECT_EQ (freq.def, freqs[b]);
        EXPECT_EQ (std::string (freq.name), brasktest::paramId ("Band ", b + 1, " Freq"));
    }

    const char* scFields[10] = { "on", "src", "det", "tgt", "amt", "shift", "depth", "atk", "rel", "thr" };
    for (int k = 0; k < 3; ++k)
    {
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ (std::string (defs[(size_t) ZBraskEngine::shifterRow (k, (ZBraskEngine::ShifterField) f)].id),
                       brasktest::paramId ("s", k + 1, scFields[f]));
        // The defaults differ per shifter: the first has detector 1 and target 0, the third has
        // detector 3 and target 2.
        EXPECT_EQ (defs[(size_t) ZBraskEngine::shifterRow (k, ZBraskEngine::scDet)].def, (float) (k + 1));
        EXPECT_EQ (defs[(size_t) ZBraskEngine::shifterRow (k, ZBraskEngine::scTgt)].def, (float) k);
        EXPECT_EQ (defs[(size_t) ZBraskEngine::shifterRow (k, ZBraskEngine::scDepth)].def, -0.4f);
        EXPECT_EQ (defs[(size_t) ZBraskEngine::shifterRow (k, ZBraskEngine::scTgt)].max, 15.0f);
    }

    const char* tail[5] = { "master", "drywet", "stereo", "brask", "bypass" };
    // The closing rows start at 1 + 60 + 30 = 91, so index 93 is the stereo width and 94 is brask.
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ (defs[(size_t) (91 + i)].id, tail[i]);
    EXPECT_STREQ (defs[94].name, "Brask / Heat");
    EXPECT_EQ (defs[93].kind, PKind::widthPercent);

    for (const auto& d : defs)
    {
        EXPECT_LT (d.min, d.max) << d.id;
        EXPECT_GE (d.def, d.min) << d.id;
        EXPECT_LE (d.def, d.max) << d.id;
    }
}

TEST (BraskEngine, FreshEngineState)
{
    BraskRig rig;
    EXPECT_EQ (rig->sampleRate, 48000.0f);
    EXPECT_EQ (rig->latency(), 0);
    // Zero means that a band has not been processed yet; BandCountIsRoundedAndClamped relies on
    // this to tell active bands from idle ones.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (rig->bandFreqNow[(size_t) i].load(), 0.0f);
    for (double fs : { 44100.0, 96000.0, 192000.0 })
    {
        rig.prepare (fs);
        EXPECT_EQ (rig->latency(), 0);
        EXPECT_EQ (rig->sampleRate, (float) fs);
    }
}

TEST (BraskEngine, NeutralSettingsPassTheInputExactly)
{
    // Flat bands of every gain-carrying type, no saturation, width 1,
    // master 0 dB: the wet path is the identity, at every block size.
    for (int bands : { 6, 12 })
    {
        // The engine works in chunks of 32 samples, so these sizes fall below, on, just past and
        // far beyond a chunk.
        for (int block : { 1, 7, 32, 33, 500, 10000 })
        {
            BraskRig rig;
            rig.set ("bands", (float) bands);
            rig.set ("b3type", 6); // Tilt
            rig.set ("b4type", 2);
            rig.prepare (48000);
            const auto x = ztest::whiteNoise (20000, 0.5f, 3);
            auto r = ztest::whiteNoise (20000, 0.5f, 4);
            auto l = x;
            // Both channels carry different noise, so swapped or mixed channels would fail as well
            // as a changed sample.
            const auto rIn = r;
            rig.run (l, r, block);
            EXPECT_EQ (l, x) << bands << " bands, block " << block;
            EXPECT_EQ (r, rIn) << bands << " bands, block " << block;
        }
    }
}

TEST (BraskEngine, DryOnlyPassesTheInputExactly)
{
    BraskRig rig;
    rig.set ("bands", 12);
    // Everything on the wet path is set far from neutral. If any of it, the master gain included,
    // leaked into the output at drywet 0, the exact comparison would fail.
    for (int b = 1; b <= 12; ++b)
    {
        rig.set (brasktest::paramId ("b", b, "gain").c_str(), b % 2 ? 12.0f : -9.0f);
        rig.set (brasktest::paramId ("b", b, "type").c_str(), (float) (b % 7));
    }
    rig.set ("brask", 1);
    rig.set ("stereo", 2);
    rig.set ("master", 12);
    rig.set ("s1amt", 1);
    rig.set ("drywet", 0);
    rig.prepare (44100);

    auto l = ztest::whiteNoise (9000, 0.7f, 11);
    auto r = ztest::sine (300, 44100, 9000, 0.6f);
    const auto l0 = l, r0 = r;
    rig.run (l, r, 128);
    EXPECT_EQ (l, l0);
    EXPECT_EQ (r, r0);

    // The output tap then sees the same mono sum as the input tap.
    std::vector<float> in (4096), out (4096);
    // The taps hold mono sums. Of the 9000 samples the last 4096 are copied oldest first, so index
    // 4095 is sample 8999.
    rig->inputTap.copyLatest (in.data(), 4096);
    rig->outputTap.copyLatest (out.data(), 4096);
    EXPECT_EQ (in, out);
    EXPECT_EQ (out[4095], 0.5f * (l0[8999] + r0[8999]));
}

TEST (BraskEngine, EveryBandTypeSoundsAsDesigned)
{
    struct Case { int type; float f0, gain, q; };
    const Case cases[] = {
        { zbrask::bell, 1000, 12, 2 }, { zbrask::lowShelf, 200, -9, 0.7f }, { zbrask::highShelf, 5000, 6, 0.9f },
        { zbrask::lowCut, 300, 0, 0.9f }, { zbrask::highCut, 3000, 0, 1.4f }, { zbrask::notch, 1000, 0, 3 },
        { zbrask::tilt, 1000, -8, 1 },
    };
    for (const auto& c : cases)
    {
        for (double fs : { 44100.0, 96000.0 })
        {
            BraskRig rig;
            // Band 2 carries the case; the other two active bands keep their default settings,
            // which are flat, so the measured gain belongs to band 2 alone.
            rig.set ("bands", 3);
            rig.set ("b2type", (float) c.type);
            rig.set ("b2freq", c.f0);
            rig.set ("b2gain", c.gain);
            rig.set ("b2q", c.q);
            rig.prepare (fs);
            for (double f : { 100.0, 700.0, 1000.0, 4000.0, 12000.0 })
            {
                const double expected = designDb (c.type, c.f0, c.gain, c.q, f, fs);
                // The notch is also probed at its own centre, 1000 Hz, where the design value is
                // extremely low and the measurement is limited by residue. There an upper bound is
                // enough.
                if (expected < -60.0)
                    EXPECT_LT (engineGainDb (rig, f, fs), -55.0);
                else
                    EXPECT_NEAR (engineGainDb (rig, f, fs), expected, 0.02) << c.type << " at " << f << " Hz, " << fs;
            }
        }
    }
}

TEST (BraskEngine, RePrepareAtANewRateRedesignsEverything)
{
    // A static setting with a detector that is designed once: after
    // switching rates the engine must behave exactly like one prepared at
    // the new rate from the start.
    const auto setUp = [] (BraskRig& rig)
    {
        rig.set ("bands", 4);
        rig.set ("b2gain", 12);
        rig.set ("b2freq", 1000);
        rig.set ("b2q", 2);
        rig.set ("b4type", 4); // High Cut
        rig.set ("b4freq", 6000);
        rig.set ("s1amt", 1);
        rig.set ("s1src", 2);  // MID
        rig.set ("s1det", 1);  // LOW detector (150 Hz)
        rig.set ("s1tgt", 1);  // MIDS
        rig.set ("s1depth", -0.5f);
        rig.set ("s1thr", -40);
        rig.set ("brask", 0.3f);
    };

    BraskRig moved, fresh;
    setUp (moved);
    setUp (fresh);
    moved.prepare (48000);
    // A full second of noise at the old rate fills filters, envelopes and saturator, so state or
    // coefficients that survive the second prepare would show up below.
    auto warm = ztest::whiteNoise (48000, 0.3f, 5);
    moved.runMono (warm, 256);
    moved.prepare (96000);
    fresh.prepare (96000);

    const auto x = ztest::whiteNoise (96000, 0.3f, 6);
    EXPECT_EQ (moved.runMono (x, 256), fresh.runMono (x, 256));
    EXPECT_EQ (moved->shifterValue[0].load(), fresh->shifterValue[0].load());
    // Makes sure the shifter was really working; two idle shifters would also compare equal.
    EXPECT_GT (fresh->shifterValue[0].load(), 0.0f);

    // And the bell sits at 1 kHz at the new rate: +12 dB there.
    moved.set ("brask", 0);
    moved.set ("s1amt", 0);
    EXPECT_NEAR (engineGainDb (moved, 1000, 96000, 0.001f), 12.0, 0.05);
}

TEST (BraskEngine, OneBadSampleLeavesNoTrace)
{
    // A band boost, saturation, a shifter on the main input and half wet:
    // every state a bad sample could reach.
    const auto setUp = [] (BraskRig& rig)
    {
        rig.set ("b2gain", 9);
        rig.set ("b5type", 3);
        rig.set ("brask", 0.5f);
        rig.set ("s1amt", 1);
        rig.set ("s1det", 0);
        rig.set ("s1tgt", 3);
        rig.set ("s1shift", 0.3f);
        rig.set ("drywet", 0.5f);
        rig.set ("stereo", 1.5f);
        rig.prepare (48000);
    };

    // The last value is finite but far too large for audio, and it must be treated like the
    // non-finite ones.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 3.0e7f })
    {
        BraskRig hit, clean;
        setUp (hit);
        setUp (clean);
        auto l = ztest::whiteNoise (24000, 0.4f, 8);
        auto r = ztest::whiteNoise (24000, 0.4f, 9);
        auto lc = l, rc = r;
        // Each channel is hit at a different time, so a guard that covers one channel only would
        // be noticed.
        l[1000] = bad;
        r[2000] = bad;
        lc[1000] = 0.0f; // what the input guard makes of it
        rc[2000] = 0.0f;
        hit.run (l, r, 256);
        clean.run (lc, rc, 256);
        // Comes before the buffer comparison because it stops at the first bad sample and names
        // its position.
        for (size_t i = 0; i < l.size(); ++i)
            ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << bad << " at " << i;
        EXPECT_EQ (l, lc) << bad;
        EXPECT_EQ (r, rc) << bad;
        // The tail must still carry signal; an engine that went silent after the bad sample would
        // pass a check for finite values alone.
        EXPECT_GT (levelDb (l, 20000, 24000), -20.0);
        // A peak hold keeps its maximum, so one infinite input that slipped into it would stay
        // until someone reads it.
        EXPECT_TRUE (std::isfinite (hit->inPeakL.load()));
    }

    // The same for the sidechain, which the engine only reads.
    BraskRig rig;
    rig.set ("s1amt", 1);
    rig.set ("s1src", 1);
    rig.set ("s1det", 0);
    rig.set ("s1tgt", 3);
    rig.set ("s1depth", -1);
    rig.prepare (48000);
    auto sc = ztest::whiteNoise (24000, 0.5f, 10);
    sc[100] = std::numeric_limits<float>::quiet_NaN();
    const auto y = rig.runMono (ztest::whiteNoise (24000, 0.4f, 12), 256, &sc);
    for (float v : y)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_TRUE (std::isfinite (rig->shifterValue[0].load()));
    // Beyond being finite, the shifter must still follow the sidechain long after the NaN at
    // sample 100.
    EXPECT_GT (rig->shifterValue[0].load(), 0.5f);
    EXPECT_TRUE (std::isfinite (rig->bandGainNow[1].load()));
}

TEST (BraskEngine, SaturationSmallSignalGainFollowsDriveAndMix)
{
    // For a small, slow signal the saturator is its tangent at the bias:
    // mix * drive * sech^2(bias) * drive^-0.72 + (1 - mix).
    for (float S : { 0.2f, 0.5f, 1.0f })
    {
        // Drive grows with the square of S and the mix reaches 1 at S = 1/3. For S = 0.5 that
        // gives drive 3.25, bias 0.06 and mix 1, so the slope is about 1.386 or 2.8 dB.
        const double drive = 1.0 + 9.0 * S * S;
        const double bias = 0.12 * S;
        const double mix = std::min (3.0 * S, 1.0);
        const double sech = 1.0 / std::cosh (bias);
        const double slope = mix * drive * sech * sech * std::pow (drive, -0.72) + (1.0 - mix);

        BraskRig rig;
        rig.set ("brask", S);
        rig.prepare (48000);
        // An amplitude of 1e-3 moves the tanh argument by 0.01 at most, even at drive 10, which
        // keeps it on the tangent.
        EXPECT_NEAR (engineGainDb (rig, 200, 48000, 1.0e-3f), 20.0 * std::log10 (slope), 0.02) << S;
    }

    // At S = 1 the drive is 10 and the compensation 10^-0.72 (about 0.1905).
    EXPECT_NEAR (std::pow (10.0, -0.72), 0.1905, 1e-4);
}

TEST (BraskEngine, SaturationAliasesLessThanPlainTanh)
{
    // A loud 3.73 kHz sine at 48 kHz into full "brask": the harmonics above
    // Nyquist fold back between the true harmonics. The antiderivative form
    // must leave clearly less energy there than a plain tanh would.
    const double fs = 48000, f0 = 3730;
    const int n = 4800;  // 10 Hz bins: f0 and its harmonics sit on bins
    // Twice the analysis length: aliasEnergy reads the second half, after the start-up of the DC
    // blocker.
    const auto x = ztest::sine (f0, fs, 2 * n, 0.9f);

    BraskRig rig;
    rig.set ("brask", 1);
    rig.prepare (fs);
    auto y = rig.runMono (x, 480);

    // Plain tanh with the same constants and the same DC blocker.
    std::vector<float> z (x.size());
    // The values that the formulas of the previous test give at S = 1. The mix is 1 there, so this
    // reference needs no unsaturated part.
    const float drive = 10.0f, comp = 1.0f / std::pow (10.0f, 0.72f), bias = 0.12f;
    const float coef = 1.0f - 43.9823f / (float) fs;
    float pi = 0, po = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float s = (float) std::tanh ((double) (x[i] * drive + bias)) * comp;
        // One-pole DC blocker: the difference of successive inputs plus a slowly leaking copy of
        // the last output. It removes the offset that the bias adds, as the engine does, so the
        // two spectra differ in the shaping alone.
        po = s - pi + coef * po;
        pi = s;
        z[i] = po;
    }

    std::vector<std::complex<double>> twiddle ((size_t) n);
    for (int k = 0; k < n; ++k)
        twiddle[(size_t) k] = std::polar (1.0, -2.0 * M_PI * k / n);

    const auto aliasEnergy = [&] (const std::vector<float>& v)
    {
        double total = 0.0;
        for (int bin = 1; bin < n / 2; ++bin)
        {
            const double f = bin * fs / n;
            const double h = f / f0;
            // The distance to the nearest multiple of f0 in Hz; bins closer than 30 Hz, including
            // those next to DC, are left out. The seventh harmonic, 26110 Hz, folds to 21890 Hz,
            // which is 490 Hz from the sixth at 22380 Hz, so it counts as alias.
            if (std::fabs (h - std::round (h)) * f0 < 30.0)
                continue; // a true harmonic
            std::complex<double> acc = 0.0;
            // The product bin * i is reduced modulo n because the twiddle table covers one turn.
            // Its largest value is about 11.5 million, well within an int.
            for (int i = 0; i < n; ++i)
                acc += (double) v[(size_t) (n + i)] * twiddle[(size_t) ((bin * i) % n)];
            total += std::norm (acc);
        }
        return 10.0 * std::log10 (total);
    };
    EXPECT_LT (aliasEnergy (y), aliasEnergy (z) - 6.0);
}

TEST (BraskEngine, DcBlockerRemovesOffsetAndBias)
{
    BraskRig rig;
    rig.set ("brask", 0.6f);
    rig.prepare (48000);
    const std::vector<float> x (96000, 0.3f);
    const auto y = rig.runMono (x, 512);
    // The onset is a step and must pass at first; only the steady part decays. Without this check
    // an engine that outputs silence would pass.
    EXPECT_GT (std::fabs (y[10]), 0.05f);
    EXPECT_LT (std::fabs (y.back()), 1.0e-4f);
}

TEST (BraskEngine, WidthMasterAndGuard)
{
    const auto l0 = ztest::whiteNoise (4096, 0.3f, 21);
    const auto r0 = ztest::whiteNoise (4096, 0.3f, 22);
    const auto runWith = [&] (float stereo, float master, std::vector<float>& l, std::vector<float>& r)
    {
        BraskRig rig;
        rig.set ("stereo", stereo);
        rig.set ("master", master);
        rig.prepare (48000);
        l = l0;
        r = r0;
        rig.run (l, r, 100);
    };

    std::vector<float> l, r;
    runWith (0.0f, 0.0f, l, r);
    // Width 0 removes the side signal, so both channels become the same mono mean.
    EXPECT_EQ (l, r);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_FLOAT_EQ (l[i], 0.5f * (l0[i] + r0[i]));

    runWith (2.0f, 0.0f, l, r);
    for (size_t i = 0; i < l.size(); ++i)
    {
        // Width 2 doubles the side and leaves the mid alone. From 0.3 and 0.1 the mid is 0.2 and
        // the side goes from 0.1 to 0.2, giving 0.4 and 0.0.
        ASSERT_NEAR (0.5f * (l[i] - r[i]), l0[i] - r0[i], 1e-7f);
        ASSERT_NEAR (0.5f * (l[i] + r[i]), 0.5f * (l0[i] + r0[i]), 1e-7f);
    }

    // A width this close to 1 counts as neutral and must return the input bit for bit, without
    // rounding from a mid/side conversion.
    runWith (1.0005f, 0.0f, l, r);
    EXPECT_EQ (l, l0);
    EXPECT_EQ (r, r0);

    runWith (1.0f, 6.0f, l, r);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_FLOAT_EQ (l[i], l0[i] * std::pow (10.0f, 6.0f / 20.0f));

    // A processed sample of a million or more is dropped, not passed on.
    BraskRig rig;
    rig.set ("master", 24);
    rig.prepare (48000);
    // At +24 dB the factor is about 15.85: the left channel reaches 1.585 million and is zeroed,
    // the right reaches 158500 and passes. Each channel is judged by itself.
    std::vector<float> big (256, 1.0e5f), bigR (256, 1.0e4f);
    rig.run (big, bigR, 256);
    EXPECT_EQ (big[100], 0.0f);
    EXPECT_NEAR (bigR[100], 1.0e4f * std::pow (10.0f, 24.0f / 20.0f), 1.0f);
}

TEST (BraskEngine, PeakHoldsAndTaps)
{
    BraskRig rig;
    rig.set ("master", -6);
    rig.prepare (48000);
    std::vector<float> l (1000, 0.0f), r (1000, 0.0f);
    l[10] = 0.8f;
    r[20] = -0.5f;
    rig.run (l, r, 1000);
    // Reading with exchange takes the held peak and restarts the hold at 0, which the last check
    // of this test depends on. Holds store absolute values, so -0.5 reads as 0.5.
    EXPECT_FLOAT_EQ (rig->inPeakL.exchange (0.0f), 0.8f);
    EXPECT_FLOAT_EQ (rig->inPeakR.exchange (0.0f), 0.5f);
    // The factor 0.501187 is 10^(-6/20), so the output holds are taken after the master gain.
    EXPECT_NEAR (rig->outPeakL.exchange (0.0f), 0.8f * 0.501187f, 1e-5);
    EXPECT_NEAR (rig->outPeakR.exchange (0.0f), 0.5f * 0.501187f, 1e-5);

    std::vector<float> in (1000), out (1000);
    rig->inputTap.copyLatest (in.data(), 1000);
    rig->outputTap.copyLatest (out.data(), 1000);
    // The taps keep the sign and average the channels: 0.8 against a silent right gives 0.4, and
    // -0.5 against a silent left gives -0.25.
    EXPECT_FLOAT_EQ (in[10], 0.4f);
    EXPECT_FLOAT_EQ (in[20], -0.25f);
    EXPECT_NEAR (out[10], 0.4f * 0.501187f, 1e-6);

    // Once taken, a hold shows the next block's peak.
    std::vector<float> q (64, 0.01f);
    auto q2 = q;
    rig.run (q, q2, 64);
    EXPECT_FLOAT_EQ (rig->inPeakL.load(), 0.01f);
}

TEST (BraskEngine, BandCountIsRoundedAndClamped)
{
    struct Case { float bands; int active; };
    // Halves round up, as 6.5 gives 7, and the result is held to 3 .. 12, so 1 becomes 3 and 40
    // becomes 12.
    for (const auto& c : { Case { 3.4f, 3 }, Case { 11.6f, 12 }, Case { 1.0f, 3 }, Case { 40.0f, 12 }, Case { 6.5f, 7 } })
    {
        BraskRig rig;
        rig.set ("bands", c.bands);
        rig.prepare (48000);
        std::vector<float> x (64, 0.0f);
        rig.runMono (x, 64);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (rig->bandFreqNow[(size_t) i].load() > 0.0f, i < c.active) << c.bands << " band " << i;
    }
}

TEST (BraskEngine, BandsJumpAfterPrepareAndGlideWithSixMilliseconds)
{
    BraskRig rig;
    rig.set ("b3freq", 500);
    rig.set ("b3gain", 6);
    rig.prepare (48000);
    // One chunk is enough: the first one after prepare must already publish the targets.
    std::vector<float> x (32, 0.0f);
    rig.runMono (x, 32);
    EXPECT_FLOAT_EQ (rig->bandFreqNow[2].load(), 500.0f);
    EXPECT_FLOAT_EQ (rig->bandGainNow[2].load(), 6.0f);

    // From 500 Hz to 2 kHz (two octaves) and from +6 to -6 dB: after 6 ms
    // (288 samples, nine chunks) 63 % of the way is covered.
    rig.set ("b3freq", 2000);
    rig.set ("b3gain", -6);
    std::vector<float> y (288, 0.0f);
    rig.runMono (y, 288);
    const double covered = 1.0 - std::exp (-1.0);
    // The frequency glides in octaves, not in Hz: 500 * 2^(2 * 0.632) is about 1201 Hz, whereas a
    // linear glide would stand near 1448 Hz.
    EXPECT_NEAR (std::log2 (rig->bandFreqNow[2].load() / 500.0), 2.0 * covered, 0.01);
    // The gain glides linearly in dB: 6 - 12 * 0.632 is about -1.59 dB.
    EXPECT_NEAR (rig->bandGainNow[2].load(), 6.0 - 12.0 * covered, 0.05);

    // Another 100 ms, more than sixteen time constants, after which the glide must have arrived.
    std::vector<float> z (4800, 0.0f);
    rig.runMono (z, 480);
    EXPECT_NEAR (rig->bandFreqNow[2].load(), 2000.0f, 0.01f);

    // A band that leaves and re-enters starts at its target without a glide.
    rig.set ("bands", 3);
    rig.runMono (x, 32);
    rig.set ("b5freq", 7000);
    rig.set ("b5gain", 4);
    rig.set ("bands", 12);
    rig.runMono (x, 32);
    EXPECT_FLOAT_EQ (rig->bandFreqNow[4].load(), 7000.0f);
    EXPECT_FLOAT_EQ (rig->bandGainNow[4].load(), 4.0f);
}

TEST (BraskEngine, StaticOutputDoesNotDependOnBlockSize)
{
    const auto x = ztest::whiteNoise (30000, 0.5f, 31);
    std::vector<float> reference;
    // The first run, one sample at a time, becomes the reference for the others. A size of 13 puts
    // block edges at shifting places within the 32-sample chunks, while 30000 takes the buffer in
    // one call.
    for (int block : { 1, 13, 32, 64, 4096, 30000 })
    {
        BraskRig rig;
        rig.set ("bands", 9);
        rig.set ("b2gain", 5);
        rig.set ("b4type", 5);
        rig.set ("b6type", 3);
        rig.set ("b9type", 4);
        rig.set ("b9freq", 9000);
        rig.set ("brask", 0.4f);
        rig.set ("stereo", 1.3f);
        rig.prepare (48000);
        auto y = rig.runMono (x, block);
        // Exact equality works because no parameter moves during the run; filter and saturator
        // state must simply carry on across block edges.
        if (reference.empty())
            reference = y;
        else
            EXPECT_EQ (y, reference) << block;
    }
}
