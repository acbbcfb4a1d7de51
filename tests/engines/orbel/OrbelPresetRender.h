#pragma once
#include "tests/engines/orbel/OrbelFixture.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orbeltest
{
/** Applies a factory row as the preset manager does: every parameter but
    "bypass" back to its default, then the row's pairs in order. */
inline void applyPreset (OrbelRig& rig, const FactoryPreset& preset)
{
    const auto& defs = ZOrbelEngine::paramDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (std::strcmp (defs[i].id, "bypass") != 0)
            rig.values[i].store (defs[i].def);
    for (const auto& [id, v] : preset.values)
        rig.set (id, v);
}

/** A mix before mastering, at 124 BPM: kick on every beat, snare on two and
    four, hi-hats on the eighths (noise with drum envelopes), a saw bass line
    in eighths and a quiet stereo noise bed. Peaks at about -3 dBFS, loudness
    in the region of -15 LUFS. */
inline Stereo presetProgram (double fs, double seconds, std::uint32_t seed = 5)
{
    const int n = (int) std::lround (seconds * fs);
    Stereo s (n);
    std::uint32_t state = seed * 2654435761u + 7u;
    auto noise = [&state]() {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;
        return (float) ((double) state / 2147483648.0 - 1.0);
    };
    const double beat = 60.0 / 124.0, eighth = beat / 2;
    // A, A, C, A, D, A, E, G (an octave below in the second bar's close).
    const double notes[16] = { 55.0, 55.0, 65.41, 55.0, 73.42, 55.0, 82.41, 49.0,
                               55.0, 55.0, 65.41, 55.0, 73.42, 82.41, 98.0, 41.2 };
    double kickPhase = 0.0, bassLp = 0.0, bedLpL = 0.0, bedLpR = 0.0;
    float prevL = 0.0f, prevR = 0.0f;
    const double bassCoef = 1.0 - std::exp (-2.0 * M_PI * 900.0 / fs);
    const double bedCoef = 1.0 - std::exp (-2.0 * M_PI * 2500.0 / fs);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / fs;
        const long beatIndex = (long) (t / beat);
        const double tb = t - beatIndex * beat;
        const long eighthIndex = (long) (t / eighth);
        const double te = t - eighthIndex * eighth;

        // Kick: a falling sine with a short click.
        const double kf = 48.0 + 90.0 * std::exp (-tb / 0.035);
        kickPhase += 2.0 * M_PI * kf / fs;
        const double kick = 0.95 * std::exp (-tb / 0.16) * std::sin (kickPhase) + 0.2 * std::exp (-tb / 0.002) * noise();

        // Snare on the off-beats: noise and a 190 Hz body, partly stereo.
        double snareL = 0.0, snareR = 0.0;
        if (beatIndex % 2 == 1)
        {
            const double env = std::exp (-tb / 0.07);
            const double body = 0.25 * std::exp (-tb / 0.04) * std::sin (2.0 * M_PI * 190.0 * tb);
            const float common = noise();
            snareL = env * 0.4 * (0.8 * common + 0.2 * noise()) + body;
            snareR = env * 0.4 * (0.8 * common + 0.2 * noise()) + body;
        }

        // Hats: first difference of noise (a bright noise), short decay, panned by eighths.
        const float hn = noise();
        const double hatEnv = 0.22 * std::exp (-te / 0.02);
        const double hatL = hatEnv * (eighthIndex % 2 ? 0.6 : 1.0) * (hn - prevL);
        const double hatR = hatEnv * (eighthIndex % 2 ? 1.0 : 0.6) * (hn - prevR);
        prevL = prevR = hn;

        // Bass: eight harmonics of the note, plucked, low-passed, mono.
        const double f0 = notes[eighthIndex % 16];
        double saw = 0.0;
        for (int k = 1; k <= 8; ++k)
            saw += std::sin (2.0 * M_PI * k * f0 * te) / k;
        const double bassEnv = std::min (te / 0.004, 1.0) * (0.55 + 0.45 * std::exp (-te / 0.08)) * std::min ((eighth - te) / 0.01, 1.0);
        bassLp += bassCoef * (0.32 * bassEnv * saw - bassLp);

        // Bed: quiet, decorrelated, dull noise.
        bedLpL += bedCoef * (noise() - bedLpL);
        bedLpR += bedCoef * (noise() - bedLpR);

        s.l[(size_t) i] = (float) (kick + snareL + hatL + bassLp + 0.08 * bedLpL);
        s.r[(size_t) i] = (float) (kick + snareR + hatR + bassLp + 0.08 * bedLpR);
    }
    const float peak = std::max (maxAbs (s.l), maxAbs (s.r));
    const float gain = 0.708f / peak;
    for (int i = 0; i < n; ++i)
    {
        s.l[(size_t) i] *= gain;
        s.r[(size_t) i] *= gain;
    }
    return s;
}

/** What one preset did to the program: an analysis pass, then a second pass
    with the analysis result written into the match parameters. */
struct PresetRenderResult
{
    bool finite = true;          ///< every output sample of both passes
    float peak = 0.0f;           ///< largest |output| of both passes
    float ceiling = 1.0f;        ///< linear ceiling of the row
    bool resultReady = false;    ///< the analysis published a result
    float learnedGain = 0.0f;    ///< dB, as written into "amgain"
    float learnedBands[6] {};    ///< dB, as written into "amg1".."amg6"
    Stereo matched;              ///< output of the second pass
};

/** Renders `program` through a fresh engine with the given row at fs: the
    first pass with Smart Analyze running (stopped at the end, as the editor's
    button would), then the result is written back as the editor's tick does
    and the program runs again after a prepare. */
inline PresetRenderResult renderPreset (const FactoryPreset& preset, const Stereo& program, double fs)
{
    PresetRenderResult r;
    OrbelRig rig;
    applyPreset (rig, preset);
    const auto& defs = ZOrbelEngine::paramDefs();
    r.ceiling = (float) std::pow (10.0, rig.get ("lmceiling") / 20.0);
    rig.prepare (fs);

    auto scan = [&r] (const Stereo& y)
    {
        for (int i = 0; i < y.size(); ++i)
        {
            const float a = y.l[(size_t) i], b = y.r[(size_t) i];
            if (! std::isfinite (a) || ! std::isfinite (b))
                r.finite = false;
            else
                r.peak = std::max ({ r.peak, std::fabs (a), std::fabs (b) });
        }
    };

    rig->startLearnRequest.exchange (true);
    rig->learnResultReady.exchange (false);
    rig->learning.exchange (true);
    Stereo first = program;
    rig.run (first, 512);
    scan (first);
    rig->stopLearnRequest.exchange (true);
    rig->process (first.l.data(), first.r.data(), nullptr, nullptr, 0);

    r.resultReady = rig->learnResultReady.exchange (false);
    if (r.resultReady)
    {
        const char* bands[6] = { "amg1", "amg2", "amg3", "amg4", "amg5", "amg6" };
        for (int b = 0; b < 6; ++b)
        {
            const auto& d = defs[(size_t) findParamRow (defs, bands[b])];
            r.learnedBands[b] = std::clamp (rig->learnedBandGains[b].load(), d.min, d.max);
            rig.set (bands[b], r.learnedBands[b]);
        }
        const auto& d = defs[(size_t) findParamRow (defs, "amgain")];
        r.learnedGain = std::clamp (rig->learnedGain.load(), d.min, d.max);
        rig.set ("amgain", r.learnedGain);
    }

    rig.prepare (fs);
    r.matched = program;
    rig.run (r.matched, 333);
    scan (r.matched);
    return r;
}
} // namespace orbeltest
