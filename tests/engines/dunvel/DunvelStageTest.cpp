#include "DunvelRig.h"
#include "engines/dunvel/WalkerRandom.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
/** Pumper 2 alone, no drive, no slam, unity output gain. */
void setCompressorOnly (DunvelRig& rig)
{
    rig.set ("p1on", 0.0f);
    rig.set ("wkon", 0.0f);
    rig.set ("p2drive", 0.0f);
    rig.set ("p2slam", 0.0f);
    rig.set ("p2gain", 0.0f);
    rig.set ("limiter", 0.0f);
}

/** Steady gain (dB) the engine applies to DC at `levelDb` once settled. DC
    passes the crossover's low band whole, so the bands' levels are known. */
float settledDcGainDb (DunvelRig& rig, float levelDb)
{
    rig.prepare (48000.0);
    const float x = std::pow (10.0f, levelDb / 20.0f);
    std::vector<float> in (3 * 48000, x);
    const auto out = rig.renderMono (in, 512);
    return toDb (out.back() / x);
}
} // namespace

// Soft knee of 12 dB and hard knee, read from the output level of DC.
TEST (DunvelPumper2, KneeTable)
{
    const struct { float knee, ratio, levelDb, reduction; } cases[] = {
        { 0.0f, 4.0f, -30.0f, 0.0f },  { 0.0f, 4.0f, -24.0f, 0.0f },  { 0.0f, 4.0f, -18.0f, 1.125f },
        { 0.0f, 4.0f, -12.0f, 4.5f },  { 0.0f, 4.0f, -3.0f, 11.25f }, { 1.0f, 4.0f, -18.0f, 0.0f },
        { 1.0f, 4.0f, -12.0f, 4.5f },  { 1.0f, 20.0f, -6.0f, 11.988f }, { 1.0f, 19.95f, -6.0f, 11.988f },
        { 1.0f, 2.0f, -8.0f, 5.0f },
    };
    for (const auto& c : cases)
    {
        DunvelRig rig;
        setCompressorOnly (rig);
        rig.set ("p2knee", c.knee);
        rig.set ("p2ratio", c.ratio);
        rig.set ("p2thr", -18.0f);
        EXPECT_NEAR (settledDcGainDb (rig, c.levelDb), -c.reduction, 0.01)
            << "knee " << c.knee << " ratio " << c.ratio << " level " << c.levelDb;
        EXPECT_NEAR (rig.engine->pump2Gr.load(), c.reduction, 0.01);
    }
}

// The low band's factor 1 + S (g - 0.3), S = 1.4 * slam, with the slam gain g
// falling 0.09 dB per dB above the slam threshold (threshold - 8 dB) for the
// first 22.2 dB, then 0.9 dB per dB. Ratio 1 keeps the compressor out.
TEST (DunvelPumper2, SlamFactors)
{
    const struct { float slam, thr, levelDb, subBoost; double factorDb; } cases[] = {
        { 1.0f, 0.0f, -30.0f, 0.0f, 20.0 * std::log10 (1.98) },    // below the slam threshold
        { 0.5f, 0.0f, -30.0f, 0.0f, 20.0 * std::log10 (1.49) },
        { 0.0f, 0.0f, -30.0f, 0.0f, 0.0 },
        { 1.0f, -20.0f, -18.0f, 0.0f, 20.0 * std::log10 (1.0 + 1.4 * (std::pow (10.0, -0.9 / 20.0) - 0.3)) },
        { 1.0f, -48.0f, 0.0f, 0.0f, 20.0 * std::log10 (1.0 + 1.4 * (std::pow (10.0, (18.0 - 50.4) / 20.0) - 0.3)) },
        { 0.0f, 0.0f, -30.0f, 1.0f, 5.0 },                           // the shelf's +5 dB at DC
    };
    for (const auto& c : cases)
    {
        DunvelRig rig;
        setCompressorOnly (rig);
        rig.set ("p2ratio", 1.0f);
        rig.set ("p2slam", c.slam);
        rig.set ("p2thr", c.thr);
        rig.set ("p2subboost", c.subBoost);
        EXPECT_NEAR (settledDcGainDb (rig, c.levelDb), c.factorDb, 0.01)
            << "slam " << c.slam << " thr " << c.thr << " level " << c.levelDb;
    }
    // Deep in slam the factor tends to 1 - 0.3 S: 0.58 at full slam.
    EXPECT_NEAR (1.0 + 1.4 * (std::pow (10.0, (18.0 - 50.4) / 20.0) - 0.3), 0.58, 0.04);
}

TEST (DunvelPumper2, DriveClipFlagsOverloadsEvenWithoutDrive)
{
    for (float drive : { 0.0f, 0.5f })
    {
        DunvelRig rig;
        setCompressorOnly (rig);
        rig.set ("p2drive", drive);
        rig.prepare (48000.0);
        std::vector<float> quiet (512, 0.01f);
        rig.renderMono (quiet, 512);
        EXPECT_FALSE (rig.engine->driveClip.load());
        std::vector<float> loud (512, 1.2f);
        rig.renderMono (loud, 512);
        EXPECT_TRUE (rig.engine->driveClip.load());
        rig.set ("p2on", 0.0f);
        rig.renderMono (loud, 512);
        EXPECT_FALSE (rig.engine->driveClip.load());
    }
}

namespace
{
/** Hann-windowed power of x at frequency f (Hz). */
double tonePower (const std::vector<float>& x, double f, double rate)
{
    double re = 0.0, im = 0.0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) n);
        const double ph = 2.0 * M_PI * f * (double) i / rate;
        re += w * x[i] * std::cos (ph);
        im -= w * x[i] * std::sin (ph);
    }
    return re * re + im * im;
}

/** Total power at the frequencies the odd harmonics above Nyquist fold to. */
double aliasPower (const std::vector<float>& x, double f0, double rate)
{
    double sum = 0.0;
    for (int k = 3; k <= 61; k += 2)
    {
        const double f = k * f0;
        if (f < 0.5 * rate)
            continue;
        const double folded = std::fabs (f - std::round (f / rate) * rate);
        if (folded > 20.0 && folded < 0.5 * rate - 20.0)
            sum += tonePower (x, folded, rate);
    }
    return sum;
}
} // namespace

// Full drive on a hot 4.1 kHz sine: the anti-aliased tanh leaves far less
// energy at the folded harmonics than a plain tanh with the same gain.
TEST (DunvelPumper2, DriveIsAntiAliased)
{
    const double rate = 48000.0, f0 = 4100.0;
    DunvelRig rig;
        setCompressorOnly (rig);
    rig.set ("p2drive", 1.0f);
    rig.set ("p2ratio", 1.0f);
    rig.prepare (rate);
    const auto in = ztest::sine (f0, rate, 48000 + 4096, 0.9f);
    auto out = rig.renderMono (in, 256);
    out.erase (out.begin(), out.begin() + 4096);  // settled

    const double g = std::pow (10.0, 24.0 / 20.0);
    std::vector<float> plain (48000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = (float) (std::tanh (g * in[i + 4096]) / std::pow (g, 0.75));

    float peak = 0.0f;
    for (float v : out)
        peak = std::max (peak, std::fabs (v));
    EXPECT_LT (peak, 0.2f);  // tanh bounds the driven signal at 1 / G^0.75 (0.126) plus band ripple
    const double ratioDb = 10.0 * std::log10 (aliasPower (out, f0, rate) / aliasPower (plain, f0, rate));
    EXPECT_LT (ratioDb, -6.0);
}

TEST (DunvelWalker, HashAndGeneratorSequences)
{
    EXPECT_EQ (zdunvel::stepHash16 (0), 55874u);
    EXPECT_EQ (zdunvel::stepHash16 (1), 50802u);
    EXPECT_EQ (zdunvel::stepHash16 (2), 17797u);
    EXPECT_EQ (zdunvel::stepHash16 (-1), 19196u);
    // Only the low 32 bits of the step count.
    EXPECT_EQ (zdunvel::stepHash16 (std::int64_t (1) << 32), 55874u);

    zdunvel::WalkerRandom rng;
    EXPECT_EQ (rng.state, 2654435769u);
    const std::uint32_t states[] = { 0x510C4619u, 0xE02E553Eu, 0x7BB98F3Au };
    const float us[] = { 0.0479446f, 0.1809882f, 0.7248417f };
    for (int k = 0; k < 3; ++k)
    {
        const float u = rng.next();
        EXPECT_EQ (rng.state, states[k]);
        EXPECT_NEAR (u, us[k], 1.0e-6f);
    }
}

namespace
{
/** Walker alone in SYNC, no feedback or cross-pump, one-sample blocks so the
    published reduction is each sample's. Returns walkerGr per sample. */
std::vector<float> walkerReductions (DunvelRig& rig, double startPpq, double seconds)
{
    rig.set ("p1on", 0.0f);
    rig.set ("p2on", 0.0f);
    rig.set ("wkfb", 0.0f);
    rig.set ("wkcross", 0.0f);
    rig.set ("limiter", 0.0f);
    rig.prepare (48000.0);
    rig.transport = { 120.0, true, true, startPpq };
    const int n = (int) (seconds * 48000.0);
    std::vector<float> l ((size_t) n, 0.1f), r ((size_t) n, 0.1f), gr ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // Exact host positions (no accumulated rounding) put each step on a sample.
        rig.transport.ppq = startPpq + (double) i * 2.0 / 48000.0;
        rig.render (l.data() + i, r.data() + i, 1, 1);
        gr[(size_t) i] = rig.engine->walkerGr.load();
    }
    return gr;
}

/** Samples where the reduction jumps up (a step fired). */
std::vector<int> firings (const std::vector<float>& gr)
{
    std::vector<int> at;
    for (size_t i = 1; i < gr.size(); ++i)
        if (gr[i] - gr[i - 1] > 0.3f)
            at.push_back ((int) i);
    if (! gr.empty() && gr[0] > 0.3f)
        at.insert (at.begin(), 0);
    return at;
}
} // namespace

// With drift 0 each step's peak is the accent (4 dB per unit); with drift 1
// it is the step hash (24 dB per unit).
TEST (DunvelWalker, StepPeaksFollowAccentOrHash)
{
    const float accent[16] = { 1.0f, 0.25f, 0.55f, 0.3f, 0.85f, 0.25f, 0.6f, 0.35f,
                               1.0f, 0.3f, 0.5f, 0.25f, 0.8f, 0.4f, 0.65f, 0.3f };
    for (float drift : { 0.0f, 1.0f })
    {
        DunvelRig rig;
        rig.set ("wkdrift", drift);
        rig.set ("wkswing", 0.0f);
        const auto gr = walkerReductions (rig, 0.0, 4.0);  // 8 steps of 1/16 per second
        const int stepLen = 6000;                            // 0.25 beat at 120 BPM
        const float kd = std::exp (-1.0f / (0.5f * 0.25f * 1000.0f * 0.55f * 0.001f * 48000.0f));
        int fired = 0;
        for (int step = 1; step < 32; ++step)
        {
            // Steps fire on their first sample (no swing); a value below the
            // envelope left by the step before does not show.
            const size_t at = (size_t) (step * stepLen);
            const float expected = kd * (drift == 0.0f ? 4.0f * accent[step % 16]
                                                       : 24.0f * (float) zdunvel::stepHash16 (step) / 65535.0f);
            if (gr[at] > gr[at - 1] + 1.0e-3f)
            {
                EXPECT_NEAR (gr[at], expected, 0.01f) << "drift " << drift << " step " << step;
                ++fired;
            }
            else
            {
                EXPECT_LE (expected, gr[at] + 0.01f) << "drift " << drift << " step " << step;
            }
        }
        EXPECT_GE (fired, 20);
    }
}

// Swing 1 delays odd steps by half a step; odd means the lowest bit of the
// step number, also for the negative steps of a pre-roll.
TEST (DunvelWalker, SwingDelaysOddStepsIncludingNegativeOnes)
{
    DunvelRig rig;
    rig.set ("wkdrift", 0.0f);
    rig.set ("wkswing", 1.0f);
    const auto gr = walkerReductions (rig, -0.75, 1.0);
    const auto at = firings (gr);
    // Steps -3 (odd), -2, -1 (odd), 0, 1 (odd), 2: 6000 samples per step.
    const int expected[] = { 3000, 6000, 15000, 18000, 27000, 30000 };
    ASSERT_GE (at.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR (at[(size_t) k], expected[k], 1) << k;
}

TEST (DunvelWalker, OutOfControlStaysBoundedAndMoves)
{
    DunvelRig rig;
    rig.set ("wkmode", 1.0f);
    rig.set ("wkdrift", 1.0f);
    rig.set ("wkfb", 1.0f);
    rig.set ("wkswing", 1.0f);
    const auto gr = walkerReductions (rig, 0.0, 4.0);
    float lo = 1e9f, hi = 0.0f;
    for (float g : gr)
    {
        ASSERT_TRUE (std::isfinite (g));
        lo = std::min (lo, g);
        hi = std::max (hi, g);
    }
    // Envelope 0..1.2 at 24 dB per unit plus 14 dB of feedback at most.
    EXPECT_LE (hi, 1.2f * 24.0f + 14.0f + 1.0e-3f);
    EXPECT_GT (hi - lo, 6.0f);
}

TEST (DunvelWalker, ChaosTriggerGatesEveryThirtySecond)
{
    DunvelRig rig;
    rig.set ("wkchaos", 1.0f);
    rig.set ("wkdrift", 0.0f);
    const auto gr = walkerReductions (rig, 0.0, 1.0);
    // Gate period 1/16 s = 3000 samples at 120 BPM, closed for the first half:
    // the stutter depth (12..42 dB) is in the reduction then.
    const int period = 3000;
    for (int cycle = 2; cycle < 14; ++cycle)
    {
        const int start = cycle * period;
        EXPECT_GT (gr[(size_t) (start + 750)], 11.0f) << cycle;
        EXPECT_LT (gr[(size_t) (start + 2250)], 6.0f) << cycle;
    }
    EXPECT_TRUE (rig.engine->chaosHeld.load());
}

// Pumper 1 triggered from the sidechain: a silent sidechain never ducks, a
// loud one does; switched on without a sidechain the synced pump runs.
TEST (DunvelPumper1, SidechainModeAndFallback)
{
    const int n = 48000;
    auto setUp = [] (DunvelRig& rig)
    {
        rig.set ("p2on", 0.0f);
        rig.set ("wkon", 0.0f);
        rig.set ("p1punch", 0.0f);
        rig.set ("p1sc", 1.0f);
        rig.prepare (48000.0);
    };
    std::vector<float> steady ((size_t) n, 0.25f);

    {
        DunvelRig rig;
        setUp (rig);
        std::vector<float> silent ((size_t) n, 0.0f);
        auto l = steady, r = steady;
        rig.render (l.data(), r.data(), n, 256, silent.data(), silent.data());
        EXPECT_FLOAT_EQ (l[(size_t) n - 1], 0.25f);
        EXPECT_EQ (rig.engine->pump1Gr.load(), 0.0f);
    }
    {
        DunvelRig rig;
        setUp (rig);
        std::vector<float> kick ((size_t) n, 0.5f);  // -6 dBFS: full ducking depth
        auto l = steady, r = steady;
        rig.render (l.data(), r.data(), n, 256, kick.data(), kick.data());
        EXPECT_NEAR (toDb (l[(size_t) n - 1] / 0.25f), -30.0f * 0.45f, 0.05f);
        EXPECT_NEAR (rig.engine->pump1Gr.load(), 13.5f, 0.05f);
    }
    {
        DunvelRig rig;
        setUp (rig);
        auto l = steady, r = steady;
        rig.render (l.data(), r.data(), n, 256);
        float lo = 0.0f;
        for (float v : l)
            lo = std::min (lo, toDb (v / 0.25f));
        EXPECT_LT (lo, -10.0f);  // the synced pump's dips
    }
}

// "p1duck" 0 never ducks; a constant input in transient mode has no
// transients, so only make-up shows.
TEST (DunvelPumper1, NoDuckingLeavesMakeup)
{
    for (float sync : { 0.0f, 1.0f })
    {
        DunvelRig rig;
        rig.set ("p2on", 0.0f);
        rig.set ("wkon", 0.0f);
        rig.set ("p1duck", 0.0f);
        rig.set ("p1punch", 0.0f);
        rig.set ("p1sync", sync);
        rig.set ("p1makeup", 6.0f);
        rig.prepare (48000.0);
        std::vector<float> in (24000, 0.1f);
        const auto out = rig.renderMono (in, 100);
        EXPECT_NEAR (toDb (out.back() / 0.1f), 6.0f, 1.0e-3f);
    }
}
