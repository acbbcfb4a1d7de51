#include "DunvelRig.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
/** A bass line with kick-like bursts and some noise, peaking near 0 dBFS,
    different on the two channels. */
void bassProgram (std::vector<float>& l, std::vector<float>& r, double rate)
{
    const int n = (int) l.size();
    const auto noise = ztest::whiteNoise (n, 0.1f, 11);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;
        const double beatPhase = std::fmod (t * 2.0, 1.0);                 // 120 BPM
        const double kick = std::exp (-beatPhase * 12.0) * std::sin (2.0 * M_PI * 50.0 * t * (1.0 + std::exp (-beatPhase * 30.0)));
        const double bass = 0.35 * std::sin (2.0 * M_PI * 41.2 * t) + 0.15 * std::sin (2.0 * M_PI * 82.4 * t + 0.3);
        l[(size_t) i] = (float) (0.5 * kick + bass) + noise[(size_t) i];
        r[(size_t) i] = (float) (0.5 * kick + 0.9 * bass) - noise[(size_t) i];
    }
}
} // namespace

// Every factory preset, at 44.1 and 96 kHz, playing at 120 BPM: finite,
// within the limiter ceiling, not silent, and the published values finite.
TEST (DunvelPresetRender, EveryPresetFiniteAndBounded)
{
    const auto& list = ZDunvelEngine::presets();
    for (double rate : { 44100.0, 96000.0 })
    {
        const int n = (int) (1.5 * rate);
        std::vector<float> srcL ((size_t) n), srcR ((size_t) n);
        bassProgram (srcL, srcR, rate);

        for (size_t row = 0; row < list.size(); ++row)
        {
            DunvelRig rig;
            rig.apply (list[row]);
            rig.prepare (rate, 512);
            rig.transport = { 120.0, true, true, 0.0 };
            auto l = srcL, r = srcR;
            rig.render (l.data(), r.data(), n, 512);

            float peak = 0.0f;
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
            {
                ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i]))
                    << list[row].name << " at " << rate << " sample " << i;
                peak = std::max ({ peak, std::fabs (l[(size_t) i]), std::fabs (r[(size_t) i]) });
                sum += (double) l[(size_t) i] * l[(size_t) i];
            }
            EXPECT_LE (peak, ZDunvelEngine::kCeiling) << list[row].name << " at " << rate;
            EXPECT_GT (10.0 * std::log10 (sum / n), -40.0) << list[row].name << " at " << rate;

            const auto& e = *rig.engine;
            for (float v : { e.pump1Gr.load(), e.pump2Gr.load(), e.walkerGr.load(),
                             e.pump2PeakL.load(), e.pump2PeakR.load(), e.outPeakL.load() })
            {
                EXPECT_TRUE (std::isfinite (v)) << list[row].name;
                EXPECT_GE (v, 0.0f) << list[row].name;
            }
        }
    }
}

// "01 - Subquake Pumper" on a sustained bass at 120 BPM: the level envelope
// repeats every beat (2 Hz) with several dB of depth.
TEST (DunvelPresetRender, SubquakePumperPumpsAtTwoHertz)
{
    const double rate = 48000.0;
    DunvelRig rig;
    rig.apply (ZDunvelEngine::presets()[1]);
    rig.prepare (rate, 512);
    rig.transport = { 120.0, true, true, 0.0 };
    const int n = (int) (8.0 * rate);
    auto in = ztest::sine (55.0, rate, n, 0.25f);
    const auto out = rig.renderMono (in, 512);

    // RMS envelope in 10 ms frames over the last 6 s (12 beats).
    const int frame = 480;
    std::vector<double> env;
    for (int start = n - 6 * (int) rate; start + frame <= n; start += frame)
        env.push_back (ztest::rmsDb (out.data() + start, frame));
    const double framesPerSecond = rate / frame;

    auto component = [&] (double hz)
    {
        double re = 0.0, im = 0.0, mean = 0.0;
        for (double v : env)
            mean += v;
        mean /= (double) env.size();
        for (size_t k = 0; k < env.size(); ++k)
        {
            const double ph = 2.0 * M_PI * hz * (double) k / framesPerSecond;
            re += (env[k] - mean) * std::cos (ph);
            im += (env[k] - mean) * std::sin (ph);
        }
        return std::hypot (re, im) * 2.0 / (double) env.size();
    };

    const double at2 = component (2.0);
    for (double hz : { 0.5, 1.0, 1.5, 2.5, 3.0, 3.5 })
        EXPECT_GT (at2, 3.0 * component (hz)) << hz;
    EXPECT_GT (at2, 2.0);  // dB of level swing at the beat rate

    // Each beat dips by several dB against its loudest part.
    const int perBeat = (int) (framesPerSecond / 2.0);
    for (size_t b = 0; b + 1 < env.size() / (size_t) perBeat; ++b)
    {
        double lo = 1e9, hi = -1e9;
        for (int k = 0; k < perBeat; ++k)
        {
            lo = std::min (lo, env[b * (size_t) perBeat + (size_t) k]);
            hi = std::max (hi, env[b * (size_t) perBeat + (size_t) k]);
        }
        EXPECT_GT (hi - lo, 6.0) << "beat " << b;
    }
}
