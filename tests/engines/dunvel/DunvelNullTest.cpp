// The engine against its plain per-sample form (tests/engines/dunvel/reference):
// every factory preset at 44.1, 48 and 96 kHz, with continuous parameters
// moving from block to block, a sidechain, silent and near-silent stretches
// and uneven host blocks, must null to -100 dB of the signal's RMS, stay
// within the limiter ceiling and publish the same reductions.
#include "reference/RefEngine.h"
#include "engines/dunvel/ZDunvelEngine.h"
#include "tests/support/common/EngineRig.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Program
{
    std::vector<float> l, r, scL, scR;
};

/** Bass, kick and noise, different per channel, with a silent start, a
    stretch far below audibility and a loud burst; the sidechain is a kick
    an eighth note late. 124 BPM. */
Program makeProgram (double rate, double seconds)
{
    const int n = (int) (seconds * rate);
    Program p { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n),
                std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
    const auto noise = ztest::whiteNoise (n, 0.08f, 7);
    const double beatsPerSecond = 124.0 / 60.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;
        const double beat = std::fmod (t * beatsPerSecond, 1.0);
        const double late = std::fmod (t * beatsPerSecond + 0.5, 1.0);
        const double kick = std::exp (-beat * 10.0) * std::sin (2.0 * M_PI * 52.0 * t * (1.0 + std::exp (-beat * 25.0)));
        const double bass = 0.3 * std::sin (2.0 * M_PI * 43.7 * t) + 0.12 * std::sin (2.0 * M_PI * 87.4 * t + 0.7);
        double gain = 1.0;
        if (t < 0.1)
            gain = 0.0;                      // digital silence
        else if (t > 0.6 && t < 0.7)
            gain = 1.0e-7;                   // -140 dB: followers deep in their floors
        else if (t > 1.2 && t < 1.3)
            gain = 2.5;                      // drives everything hard
        p.l[(size_t) i] = (float) (gain * (0.55 * kick + bass) + gain * noise[(size_t) i]);
        p.r[(size_t) i] = (float) (gain * (0.45 * kick + 0.85 * bass) - gain * noise[(size_t) i]);
        const double sc = 0.8 * std::exp (-late * 14.0) * std::sin (2.0 * M_PI * 60.0 * t);
        p.scL[(size_t) i] = (float) sc;
        p.scR[(size_t) i] = (float) (0.9 * sc);
    }
    return p;
}

/** A continuous row swept around its preset value, by a share of its range. */
struct Motion
{
    const char* id;
    double hz;
    float depth;
};

constexpr Motion kMotions[] = {
    { "p1duck", 0.7, 0.15f }, { "p1punch", 1.1, 0.2f },  { "p1atk", 0.9, 0.05f },   { "p1rel", 0.5, 0.1f },
    { "p1makeup", 1.3, 0.05f }, { "p2drive", 0.8, 0.2f }, { "p2slam", 1.7, 0.2f },  { "p2ratio", 0.6, 0.1f },
    { "p2thr", 1.0, 0.1f },   { "p2gain", 0.4, 0.05f },  { "wkswing", 1.2, 0.2f },  { "wkdrift", 0.9, 0.15f },
    { "wkfb", 0.75, 0.15f },  { "wkcross", 1.5, 0.3f },  { "input", 0.35, 0.05f },  { "output", 0.45, 0.05f },
    { "mix", 0.65, 0.1f },
};

/** Uneven host blocks, single samples among them. */
constexpr int kBlocks[] = { 512, 64, 1, 333, 512, 17, 256, 2, 480 };

template <typename Engine>
struct Rendering
{
    ztest::EngineRig<Engine> rig;
    std::vector<float> l, r;
    std::vector<float> meters;  ///< the three reductions after every block
};

/** Renders the program through one engine with the given base values (a
    preset applied to the rig), moving the rows of kMotions when asked. */
template <typename Engine>
void render (Rendering<Engine>& run, const FactoryPreset& preset, const Program& p, double rate, bool moving,
             const std::vector<std::pair<const char*, float>>& overrides = {},
             const std::vector<std::pair<double, std::pair<const char*, float>>>& switches = {})
{
    auto& rig = run.rig;
    rig.apply (preset);
    for (const auto& [id, v] : overrides)
        rig.set (id, v);
    rig.prepare (rate, 512);

    std::vector<float> base;
    for (const auto& m : kMotions)
        base.push_back (rig.get (m.id));
    const auto& defs = Engine::paramDefs();

    run.l = p.l;
    run.r = p.r;
    const int n = (int) p.l.size();
    double ppq = 3.3;
    size_t blockIndex = 0;
    for (int start = 0; start < n; ++blockIndex)
    {
        const int len = std::min (kBlocks[blockIndex % std::size (kBlocks)], n - start);
        const double t = start / rate;
        if (moving)
            for (size_t k = 0; k < std::size (kMotions); ++k)
            {
                const auto& d = defs[(size_t) findParamRow (defs, kMotions[k].id)];
                const double swing = kMotions[k].depth * (d.max - d.min) * std::sin (2.0 * M_PI * kMotions[k].hz * t + (double) k);
                rig.set (kMotions[k].id, std::clamp ((float) (base[k] + swing), d.min, d.max));
            }
        for (const auto& [at, change] : switches)
            if (t >= at && t < at + (double) len / rate)
                rig.set (change.first, change.second);

        auto& e = *rig.engine;
        e.bpm = 124.0;
        e.ppqPosition = ppq;
        e.isPlaying = true;
        e.positionValid = true;
        e.process (run.l.data() + start, run.r.data() + start, p.scL.data() + start, p.scR.data() + start, len);
        ppq += 124.0 / 60.0 * len / rate;
        start += len;
        run.meters.push_back (e.pump1Gr.load());
        run.meters.push_back (e.pump2Gr.load());
        run.meters.push_back (e.walkerGr.load());
    }
}

struct Comparison
{
    double residualDb = -400.0;  ///< residual RMS against the reference's RMS
    float peak = 0.0f;           ///< of the engine under test
    float referencePeak = 0.0f;
    float meterError = 0.0f;     ///< largest difference of a published reduction, dB
};

Comparison compare (const Rendering<ZDunvelEngine>& fast, const Rendering<RefDunvelEngine>& ref)
{
    Comparison c;
    double diff = 0.0, sum = 0.0;
    for (size_t i = 0; i < ref.l.size(); ++i)
    {
        for (const auto& [a, b] : { std::pair { fast.l[i], ref.l[i] }, std::pair { fast.r[i], ref.r[i] } })
        {
            diff += ((double) a - b) * ((double) a - b);
            sum += (double) b * b;
            c.peak = std::max (c.peak, std::fabs (a));
            c.referencePeak = std::max (c.referencePeak, std::fabs (b));
        }
    }
    c.residualDb = diff > 0.0 ? 10.0 * std::log10 (diff / sum) : -400.0;
    for (size_t i = 0; i < ref.meters.size(); ++i)
        c.meterError = std::max (c.meterError, std::fabs (fast.meters[i] - ref.meters[i]));
    return c;
}

bool limiterOn (const Rendering<RefDunvelEngine>& ref) { return ref.rig.get ("limiter") > 0.5f; }

void expectNull (const Comparison& c, bool limited, const std::string& what)
{
    EXPECT_LE (c.residualDb, -100.0) << what;
    if (limited)
        EXPECT_LE (c.peak, ZDunvelEngine::kCeiling) << what;
    else
        EXPECT_LE (c.peak, c.referencePeak * 1.00001f) << what;
    EXPECT_LE (c.meterError, 1.0e-3f) << what;
}
} // namespace

TEST (DunvelNull, EveryPresetAtThreeRatesWithMovingParameters)
{
    const auto& list = ZDunvelEngine::presets();
    double worst = -400.0;
    std::string worstName;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto program = makeProgram (rate, 2.0);
        for (const auto& preset : list)
        {
            Rendering<ZDunvelEngine> fast;
            Rendering<RefDunvelEngine> ref;
            render (fast, preset, program, rate, true);
            render (ref, preset, program, rate, true);
            const auto c = compare (fast, ref);
            const std::string what = std::string (preset.name) + " at " + std::to_string ((int) rate);
            expectNull (c, limiterOn (ref), what);
            // OUT OF CONTROL steps its attractor by the output level, so only
            // an identical output keeps it on the same trajectory.
            if (ref.rig.get ("wkmode") > 0.5f)
            {
                EXPECT_EQ (c.residualDb, -400.0) << what << ": not identical";
            }
            if (c.residualDb > worst)
            {
                worst = c.residualDb;
                worstName = what;
            }
        }
    }
    std::printf ("worst residual %.1f dB (%s)\n", worst, worstName.c_str());
    RecordProperty ("worstResidualDb", std::to_string (worst));
}

// Switches changed while the audio runs, on the default sound: each change
// (and its way back) must null as well. Entering OUT OF CONTROL is taken with
// the Walker feedback at 0, where the attractor does not listen to the signal.
TEST (DunvelNull, SwitchesChangedWhilePlaying)
{
    struct Case
    {
        const char* id;
        float on, off;
        std::vector<std::pair<const char*, float>> overrides;
    };
    const Case cases[] = {
        { "p1sc", 1.0f, 0.0f, {} },
        { "p1sync", 0.0f, 1.0f, {} },
        { "p1relsync", 0.0f, 1.0f, {} },
        { "p2knee", 1.0f, 0.0f, {} },
        { "p2subboost", 1.0f, 0.0f, {} },
        { "p2lowsat", 1.0f, 0.0f, {} },
        { "wkchaos", 1.0f, 0.0f, {} },
        { "wkmode", 1.0f, 0.0f, { { "wkfb", 0.0f } } },
        { "wkrate", 2.0f, 0.0f, {} },
        { "p1rate", 2.0f, 1.0f, {} },
        { "limiter", 0.0f, 1.0f, {} },
        { "p1on", 0.0f, 1.0f, {} },
        { "p2on", 0.0f, 1.0f, {} },
        { "wkon", 0.0f, 1.0f, {} },
    };
    const FactoryPreset init = ZDunvelEngine::presets()[0];
    for (double rate : { 44100.0, 96000.0 })
    {
        const auto program = makeProgram (rate, 1.6);
        for (const auto& k : cases)
        {
            const std::vector<std::pair<double, std::pair<const char*, float>>> switches {
                { 0.35, { k.id, k.on } }, { 0.9, { k.id, k.off } }, { 1.25, { k.id, k.on } } };
            Rendering<ZDunvelEngine> fast;
            Rendering<RefDunvelEngine> ref;
            render (fast, init, program, rate, false, k.overrides, switches);
            render (ref, init, program, rate, false, k.overrides, switches);
            expectNull (compare (fast, ref), std::strcmp (k.id, "limiter") != 0, std::string (k.id) + " at " + std::to_string ((int) rate));
        }
    }
}
