#include "tests/engines/brask/BraskRig.h"
#include "tests/support/common/TestSignals.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using brasktest::levelDb;

namespace
{
constexpr double kFs = 48000.0;

/** Shifter 1 reads the external sidechain at full band (no detector filter)
    and moves every band; amount 1, threshold -30 dB. */
void externalFullRange (BraskRig& rig)
{
    rig.set ("s1amt", 1);
    rig.set ("s1src", 1);
    rig.set ("s1det", 0);
    rig.set ("s1tgt", 3);
    rig.set ("s1thr", -30);
}

std::vector<float> constant (int n, double levelDb)
{
    return std::vector<float> ((size_t) n, (float) std::pow (10.0, levelDb / 20.0));
}

/** Processes silence on the main channels with the given sidechain (or none)
    in 32-sample blocks and returns shifter 1's value after each block. */
std::vector<float> valueTrace (BraskRig& rig, const std::vector<float>* sc, int n)
{
    std::vector<float> trace;
    std::vector<float> l (32, 0.0f), r (32, 0.0f);
    for (int off = 0; off < n; off += 32)
    {
        rig->process (l.data(), r.data(), sc ? sc->data() + off : nullptr, sc ? sc->data() + off : nullptr, 32);
        trace.push_back (rig->shifterValue[0].load());
    }
    return trace;
}

/** The sidechain level in dB that a value of shifter 1 stands for (amount 1,
    threshold -30): the inverse of the 24 dB curve. */
double levelOfValue (float value)
{
    return -30.0 + 24.0 * (1.0 - std::sqrt (1.0 - std::min (value, 1.0f)));
}
} // namespace

TEST (BraskShifter, ValueFollowsTheLevelAboveThreshold)
{
    struct Case { double level; float value; };
    const Case cases[] = { { -18, 0.75f }, { -6, 1.0f }, { 0, 1.0f }, { -30, 0.0f }, { -45, 0.0f }, { -24, 0.4375f } };
    for (const auto& c : cases)
    {
        BraskRig rig;
        externalFullRange (rig);
        rig.prepare (kFs);
        const auto sc = constant (48000, c.level);
        valueTrace (rig, &sc, 48000);
        EXPECT_NEAR (rig->shifterValue[0].load(), c.value, 1e-3) << c.level;
    }

    // Half the amount gives half the value.
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1amt", 0.5f);
    rig.prepare (kFs);
    const auto sc = constant (48000, -18);
    valueTrace (rig, &sc, 48000);
    EXPECT_NEAR (rig->shifterValue[0].load(), 0.375f, 1e-3);
}

TEST (BraskShifter, FullValueMovesBandsByThreeOctavesAndEighteenDecibels)
{
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1shift", 1);
    rig.set ("s1depth", -1);
    rig.set ("bands", 3);
    rig.set ("b1type", 0);
    rig.set ("b1freq", 1000);
    rig.set ("b1gain", 12);
    rig.set ("b1q", 2);
    rig.set ("b2freq", 4000);
    rig.set ("b3freq", 300);
    rig.set ("b3gain", -18);
    rig.set ("b3type", 0);
    rig.prepare (kFs);

    const auto sc = constant (96000, -6);
    const auto x = ztest::sine (8000, kFs, 96000, 0.01f);
    const auto y = rig.runMono (x, 256, &sc);

    EXPECT_NEAR (rig->bandFreqNow[0].load(), 8000.0f, 1.0f);
    EXPECT_NEAR (rig->bandGainNow[0].load(), -6.0f, 1e-3);    // +12 - 18
    EXPECT_NEAR (rig->bandFreqNow[1].load(), 21000.0f, 1.0f); // 32 kHz, held
    EXPECT_NEAR (rig->bandFreqNow[2].load(), 2400.0f, 0.5f);
    EXPECT_NEAR (rig->bandGainNow[2].load(), -30.0f, 1e-3);   // -36, held

    // What a meter sees: the tone at 8 kHz now sits in the moved band 1
    // (-6 dB) and in the skirts of the other two.
    double expected = 0.0;
    for (int b = 0; b < 3; ++b)
    {
        zdsp::BiquadCoefs c1, c2;
        const int type = (int) rig.get (brasktest::paramId ("b", b + 1, "type").c_str());
        zbrask::design (zbrask::Band { true, type, rig->bandFreqNow[(size_t) b].load(), rig->bandGainNow[(size_t) b].load(),
                                       rig.get (brasktest::paramId ("b", b + 1, "q").c_str()) },
                        kFs, c1, c2);
        expected += 20.0 * std::log10 (c1.magnitude (8000, kFs));
    }
    EXPECT_NEAR (levelDb (y, 72000, 96000) - levelDb (x, 72000, 96000), expected, 0.05);
    EXPECT_LT (expected, -5.0);
}

TEST (BraskShifter, TargetsFollowTheBandParameterClass)
{
    struct Case { int tgt; int moved; };   // -1 = none
    for (const auto& c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 2 }, Case { 4 + 1, 1 }, Case { 4 + 6, -1 } })
    {
        BraskRig rig;
        externalFullRange (rig);
        rig.set ("s1tgt", (float) c.tgt);
        rig.set ("s1depth", -0.5f);
        rig.set ("bands", 6);
        rig.set ("b1freq", 249.9f);
        rig.set ("b2freq", 250);
        rig.set ("b3freq", 4000);
        rig.set ("b4freq", 100);
        rig.set ("b5freq", 2000);
        rig.set ("b6freq", 9000);
        rig.prepare (kFs);
        const auto sc = constant (24000, -6);
        valueTrace (rig, &sc, 24000);

        for (int b = 0; b < 6; ++b)
        {
            const bool sameClass = (c.tgt <= 2) && ((c.tgt == 0 && b == 3) || (c.tgt == 1 && b == 4) || (c.tgt == 2 && b == 5));
            const bool moves = b == c.moved || sameClass;
            EXPECT_NEAR (rig->bandGainNow[(size_t) b].load(), moves ? -9.0f : 0.0f, 1e-3) << "target " << c.tgt << " band " << b;
        }
    }
}

TEST (BraskShifter, TwoShiftersAddBeforeTheLimits)
{
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1tgt", 0);
    rig.set ("s1shift", 0.5f);
    rig.set ("s1depth", -1);
    rig.set ("s2amt", 1);
    rig.set ("s2src", 1);
    rig.set ("s2det", 0);
    rig.set ("s2tgt", 4);      // BAND 1
    rig.set ("s2shift", 0.5f);
    rig.set ("s2depth", -1);
    rig.set ("b1type", 0);
    rig.set ("b1freq", 100);
    rig.prepare (kFs);
    const auto sc = constant (24000, -6);
    valueTrace (rig, &sc, 24000);

    // 1.5 + 1.5 octaves from 100 Hz; -18 - 18 dB held at -30. The second
    // shifter still takes the band although it now sits at 800 Hz.
    EXPECT_NEAR (rig->bandFreqNow[0].load(), 800.0f, 0.1f);
    EXPECT_NEAR (rig->bandGainNow[0].load(), -30.0f, 1e-3);
}

TEST (BraskShifter, AttackAndReleaseTimesOfAGatedSidechain)
{
    // A 300 ms burst at -6 dB, attack 4 ms, release 140 ms: the envelope
    // rises and falls exponentially with those time constants. The value is
    // read after every 32-sample block (0.67 ms).
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1atk", 4);
    rig.set ("s1rel", 140);
    rig.set ("s1depth", -0.5f);
    rig.set ("b2gain", 0);
    rig.prepare (kFs);

    const int burst = 14400, n = 48000;
    std::vector<float> sc ((size_t) n, 0.0f);
    for (int i = 0; i < burst; ++i)
        sc[(size_t) i] = 0.5f;  // -6 dB
    const auto trace = valueTrace (rig, &sc, n);
    const double chunk = 32.0 / kFs;

    // Rise: the envelope reaches -18 dB (value 0.75) when 1 - e^(-t/4ms) = 10^(-12/20).
    const double tRise = -0.004 * std::log (1.0 - std::pow (10.0, -12.0 / 20.0));
    size_t i = 0;
    while (i < trace.size() && trace[i] < 0.75f)
        ++i;
    EXPECT_NEAR ((double) (i + 1) * chunk, tRise, chunk);
    EXPECT_NEAR (trace[(size_t) (burst / 32) - 1], 1.0f, 1e-6);

    // Fall: from the end of the burst the level drops 8.69 dB per 140 ms.
    for (double t : { 0.05, 0.1, 0.2, 0.3 })
    {
        const size_t k = (size_t) (burst / 32) - 1 + (size_t) std::lround (t / chunk);
        EXPECT_NEAR (levelOfValue (trace[k]), -6.0 - 8.6859 * t / 0.140, 0.05) << t;
    }
    // The value is gone when the level passes the threshold, 24 dB down.
    const double tZero = 0.140 * std::log (std::pow (10.0, 24.0 / 20.0));
    size_t z = (size_t) (burst / 32);
    while (z < trace.size() && trace[z] > 0.0f)
        ++z;
    EXPECT_NEAR ((double) (z - (size_t) (burst / 32) + 1) * chunk, tZero, 2 * chunk);

    // The band has followed back to its parameter value.
    EXPECT_NEAR (rig->bandGainNow[1].load(), 0.0f, 1e-3);
}

TEST (BraskShifter, KickBurstDucksTheBandAudibly)
{
    // Kick-like sidechain: a click, then a 55 Hz body that decays over 120 ms.
    // The LOW detector drives shifter 1, which pulls a 1 kHz band down by up
    // to 9 dB; a 1 kHz tone on the main input shows the duck and the return.
    const int n = 96000, onset = 24000;
    std::vector<float> sc ((size_t) n, 0.0f);
    const auto click = ztest::whiteNoise (96, 0.8f, 7);
    for (int i = 0; i < n - onset; ++i)
    {
        const double t = i / kFs;
        float v = (float) (0.9 * std::exp (-t / 0.12) * std::sin (2.0 * M_PI * 55.0 * t));
        if (i < 96)
            v += click[(size_t) i];
        sc[(size_t) (onset + i)] = v;
    }

    BraskRig rig;
    rig.set ("s1amt", 1);
    rig.set ("s1src", 1);
    rig.set ("s1det", 1);   // LOW
    rig.set ("s1tgt", 1);   // MIDS
    rig.set ("s1depth", -0.5f);
    rig.set ("s1atk", 4);
    rig.set ("s1rel", 140);
    rig.set ("bands", 3);
    rig.set ("b2freq", 1000);
    rig.prepare (kFs);

    const auto x = ztest::sine (1000, kFs, n, 0.1f);
    std::vector<float> gainTrace;
    std::vector<float> l = x, r = x;
    for (int off = 0; off < n; off += 32)
    {
        rig->process (l.data() + off, r.data() + off, sc.data() + off, sc.data() + off, 32);
        gainTrace.push_back (rig->bandGainNow[1].load());
    }

    const auto ms = [] (double t) { return (size_t) (t * kFs); };
    EXPECT_NEAR (levelDb (l, ms (0.4), ms (0.5)) - levelDb (x, ms (0.4), ms (0.5)), 0.0, 0.01);   // before
    EXPECT_NEAR (levelDb (l, ms (0.53), ms (0.55)) - levelDb (x, ms (0.53), ms (0.55)), -9.0, 0.3);   // in the kick
    EXPECT_NEAR (levelDb (l, ms (1.6), ms (2.0)) - levelDb (x, ms (1.6), ms (2.0)), 0.0, 0.01);   // after

    // The duck is under way within the attack and the 6 ms glide.
    const size_t onsetChunk = (size_t) onset / 32;
    EXPECT_GT (gainTrace[onsetChunk - 1], -0.01f);
    EXPECT_LT (gainTrace[onsetChunk + ms (0.012) / 32], -4.5f);
}

TEST (BraskShifter, ClicksRetriggerAndReleaseAtTheReleaseRate)
{
    // Single-sample clicks every 100 ms with the fastest attack: each click
    // lifts the value at once, and in between the level falls by
    // 8.69 dB per release time constant.
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1atk", 0.1f);
    rig.set ("s1rel", 140);
    rig.prepare (kFs);

    const int n = 48000, period = 4800;
    std::vector<float> sc ((size_t) n, 0.0f);
    for (int i = 0; i < n; i += period)
        sc[(size_t) i] = 1.0f;
    const auto trace = valueTrace (rig, &sc, n);

    for (int click = 2; click < 9; ++click)
    {
        const size_t at = (size_t) (click * period / 32);
        EXPECT_GT (trace[at], trace[at - 1] + 0.1f) << click;
        const double slope = (levelOfValue (trace[at + 120]) - levelOfValue (trace[at + 30])) / (90 * 32 / kFs);
        EXPECT_NEAR (slope, -8.6859 / 0.140, 0.5) << click;
    }
}

TEST (BraskShifter, MissingSidechainReadsAsSilence)
{
    // Never connected: nothing moves.
    {
        BraskRig rig;
        externalFullRange (rig);
        rig.set ("s1shift", 1);
        rig.prepare (kFs);
        valueTrace (rig, nullptr, 24000);
        EXPECT_EQ (rig->shifterValue[0].load(), 0.0f);
        EXPECT_FLOAT_EQ (rig->bandFreqNow[2].load(), rig.get ("b3freq"));
    }

    // Disconnected after a burst: the envelope releases as in silence, the
    // value reaches 0 when the level passes the threshold, and the bands
    // return to their parameters.
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1depth", -1);
    rig.set ("s1rel", 100);
    rig.prepare (kFs);
    const auto sc = constant (9600, -6);
    valueTrace (rig, &sc, 9600);
    ASSERT_NEAR (rig->shifterValue[0].load(), 1.0f, 1e-6);

    const auto trace = valueTrace (rig, nullptr, 48000);
    const double tZero = 0.100 * std::log (std::pow (10.0, 24.0 / 20.0));
    size_t z = 0;
    while (z < trace.size() && trace[z] > 0.0f)
        ++z;
    EXPECT_NEAR ((double) (z + 1) * 32.0 / kFs, tZero, 2 * 32.0 / kFs);
    EXPECT_NEAR (rig->bandGainNow[1].load(), 0.0f, 1e-3);
    EXPECT_FLOAT_EQ (rig->bandFreqNow[1].load(), rig.get ("b2freq"));

    // The main-input source does not care.
    BraskRig input;
    input.set ("s1amt", 1);
    input.set ("s1det", 0);
    input.set ("s1tgt", 3);
    input.prepare (kFs);
    const std::vector<float> loud (9600, 0.5f);
    input.runMono (loud, 256);
    EXPECT_NEAR (input->shifterValue[0].load(), 1.0f, 1e-4);
}

TEST (BraskShifter, SwitchedOffShifterFadesOut)
{
    BraskRig rig;
    externalFullRange (rig);
    rig.set ("s1depth", -1);
    rig.prepare (kFs);
    const auto sc = constant (9600, -6);
    valueTrace (rig, &sc, 9600);
    ASSERT_NEAR (rig->bandGainNow[2].load(), -18.0f, 1e-3);

    rig.set ("s1on", 0);
    const auto trace = valueTrace (rig, &sc, 32);
    EXPECT_EQ (trace[0], 0.0f);   // published as 0 while off

    // The value fades by 0.8 per chunk and keeps moving the band until it is
    // no longer above 1e-5 (51 chunks); the band glides after its moving
    // target with the 6 ms smoothing (a = 1 - e^(-32 / 288) per chunk).
    const double a = 1.0 - std::exp (-32.0 / 288.0);
    double value = 0.8, gain = -18.0;
    gain += a * (-18.0 * value - gain);
    for (int k = 2; k <= 60; ++k)
    {
        value *= 0.8;
        gain += a * ((value > 1e-5 ? -18.0 * value : 0.0) - gain);
        valueTrace (rig, &sc, 32);
        if (k == 5 || k == 20 || k == 60)
        {
            EXPECT_NEAR (rig->bandGainNow[2].load(), gain, 2e-3) << k;
        }
    }
    valueTrace (rig, &sc, 32 * 600);
    EXPECT_NEAR (rig->bandGainNow[2].load(), 0.0f, 1e-4);

    // The envelope keeps its level while the shifter is off, so switching it
    // on again brings the value straight back.
    rig.set ("s1on", 1);
    valueTrace (rig, &sc, 32);
    EXPECT_NEAR (rig->shifterValue[0].load(), 1.0f, 1e-3);
}

TEST (BraskShifter, HistoryStepsWithTheSampleRate)
{
    struct Case { double fs; int step; };
    for (const auto& c : { Case { 48000, 375 }, Case { 44100, 344 }, Case { 96000, 750 } })
    {
        BraskRig rig;
        externalFullRange (rig);
        rig.prepare (c.fs);
        const int n = c.step * 300;
        const auto sc = constant (n, -6);
        std::vector<float> l ((size_t) n, 0.0f), r ((size_t) n, 0.0f);
        rig.run (l, r, 512, &sc, &sc);
        EXPECT_EQ (rig->shifterHistory[0].writePos.load(), 300 % 256) << c.fs;
        EXPECT_NEAR (rig->shifterHistory[0].data[(size_t) (299 % 256)].load(), 1.0f, 1e-4);
        EXPECT_EQ (rig->shifterHistory[1].data[10].load(), 0.0f);   // amount 0
    }
}

TEST (BraskShifter, EmptyBlockOnlyTouchesTheShifterRecords)
{
    BraskRig rig;
    externalFullRange (rig);
    rig.prepare (kFs);
    const auto sc = constant (4800, -6);
    valueTrace (rig, &sc, 4800);
    const auto tapPos = rig->inputTap.writePos.load();
    const float freq = rig->bandFreqNow[0].load();

    rig.set ("s1on", 0);
    rig.set ("b1freq", 3000);
    float l = 0.0f, r = 0.0f;
    rig->process (&l, &r, nullptr, nullptr, 0);
    EXPECT_EQ (rig->shifterValue[0].load(), 0.0f);
    EXPECT_EQ (rig->inputTap.writePos.load(), tapPos);
    EXPECT_EQ (rig->bandFreqNow[0].load(), freq);
}
