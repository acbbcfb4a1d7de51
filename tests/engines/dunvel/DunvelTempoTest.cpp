#include "DunvelRig.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

// The synced pump is measured from the output: a steady input through
// Pumper 1 alone, its gain envelope read back as output / input. The deepest
// point of each cycle lies one attack time (4 ms) after the cycle start.
namespace
{
constexpr float kLevel = 0.25f;
// The per-sample gain smoothing puts the deepest point a few samples after
// the end of the attack ramp; allowed slack in samples.
constexpr double kDipSlack = 12.0;

struct PumpRun
{
    std::vector<double> hostBeatAtSample;  ///< host position of each input sample (NaN when stopped)
    std::vector<float> gainDb;             ///< output gain, aligned to the input
};

void setPumpOnly (DunvelRig& rig)
{
    rig.set ("p2on", 0.0f);
    rig.set ("wkon", 0.0f);
    rig.set ("p1punch", 0.0f);  // no pre-delay and no punch boost
    rig.set ("p1duck", 0.5f);
}

/** Renders `seconds` of steady input in blocks of 256 and appends gain and
    host position. */
void renderSegment (DunvelRig& rig, PumpRun& run, double seconds)
{
    const int n = (int) (seconds * rig.rate);
    std::vector<float> l ((size_t) n, kLevel), r ((size_t) n, kLevel);
    const int block = 256;
    for (int start = 0; start < n; start += block)
    {
        const int len = std::min (block, n - start);
        for (int i = 0; i < len; ++i)
            run.hostBeatAtSample.push_back (rig.transport.playing ? rig.transport.ppq + rig.transport.bpm / 60.0 * i / rig.rate
                                                                  : NAN);
        rig.render (l.data() + start, r.data() + start, len, len);
    }
    for (int i = 0; i < n; ++i)
        run.gainDb.push_back (toDb (l[(size_t) i] / kLevel));
}

/** Indices (in input time) of the deepest sample of each dip below -6 dB. */
std::vector<int> dipTimes (const PumpRun& run, int latency)
{
    std::vector<int> dips;
    int best = -1;
    for (size_t k = (size_t) latency; k < run.gainDb.size(); ++k)
    {
        const float g = run.gainDb[k];
        if (g < -6.0f)
        {
            if (best < 0 || g < run.gainDb[(size_t) best])
                best = (int) k;
        }
        else if (best >= 0)
        {
            dips.push_back (best - latency);
            best = -1;
        }
    }
    return dips;
}

void expectPeriod (const std::vector<int>& dips, size_t from, size_t to, double periodSamples, const char* what)
{
    ASSERT_GT (to, from + 2) << what;
    for (size_t k = from + 1; k < to; ++k)
        EXPECT_NEAR (dips[k] - dips[k - 1], periodSamples, 1.01) << what << " dip " << k;
}

/** Distance (in beats) of the dip from the host's beat grid plus the attack. */
double gridOffset (const PumpRun& run, int dip, double bpm)
{
    const double beat = run.hostBeatAtSample[(size_t) dip] - 0.004 * bpm / 60.0;
    return beat - std::round (beat);
}
} // namespace

TEST (DunvelTempo, PlayingFollowsHostPositionAndTempo)
{
    for (double bpm : { 120.0, 140.0 })
        for (double rate : { 44100.0, 48000.0 })
        {
            DunvelRig rig;
            setPumpOnly (rig);
            rig.prepare (rate);
            rig.transport = { bpm, true, true, 7.35 };
            PumpRun run;
            renderSegment (rig, run, 4.0);
            const auto dips = dipTimes (run, rig.engine->latency());
            const double period = 60.0 / bpm * rate;
            ASSERT_GE (dips.size(), 6u);
            expectPeriod (dips, 0, dips.size(), period, "playing");
            for (int d : dips)
                EXPECT_NEAR (gridOffset (run, d, bpm), 0.0, kDipSlack / period) << bpm << " at " << d;
        }
}

// Stopping keeps the pump on its grid at the last tempo; restarting with a
// valid position jumps to the host position on the first block.
TEST (DunvelTempo, StopRunsOnAndRestartJumpsToHost)
{
    for (double bpm : { 120.0, 140.0 })
    {
        const double rate = 48000.0;
        DunvelRig rig;
            setPumpOnly (rig);
        rig.prepare (rate);
        const int lat = rig.engine->latency();
        const double period = 60.0 / bpm * rate;

        PumpRun run;
        rig.transport = { bpm, true, true, 0.3 };
        renderSegment (rig, run, 3.0);
        const size_t stopAt = run.gainDb.size();
        const double stopBeat = rig.transport.ppq;

        rig.transport.playing = false;
        rig.transport.ppq = 0.0;  // a stopped host may report any position
        renderSegment (rig, run, 3.0);
        const size_t restartAt = run.gainDb.size();

        rig.transport = { bpm, true, true, 20.6 };
        renderSegment (rig, run, 3.0);

        const auto dips = dipTimes (run, lat);
        size_t firstStopped = 0, firstRestarted = 0;
        while (firstStopped < dips.size() && (size_t) dips[firstStopped] < stopAt)
            ++firstStopped;
        firstRestarted = firstStopped;
        while (firstRestarted < dips.size() && (size_t) dips[firstRestarted] < restartAt)
            ++firstRestarted;

        // One grid from the first played dip to the last stopped one.
        expectPeriod (dips, 0, firstRestarted, period, "played then stopped");
        const double beatOfFirstStoppedDip = stopBeat + (dips[firstStopped] - (double) stopAt) / period;
        const double off = beatOfFirstStoppedDip - 0.004 * bpm / 60.0;
        EXPECT_NEAR (off - std::round (off), 0.0, kDipSlack / period);

        // After the restart the dips sit on the new host grid again.
        ASSERT_GT (dips.size(), firstRestarted + 3);
        expectPeriod (dips, firstRestarted, dips.size(), period, "restarted");
        for (size_t k = firstRestarted; k < dips.size(); ++k)
            EXPECT_NEAR (gridOffset (run, dips[k], bpm), 0.0, kDipSlack / period) << bpm;
    }
}

// Without a position (or with a position but stopped) the clock free-runs at
// the host tempo from where it was: from 0 for a fresh engine.
TEST (DunvelTempo, NoPositionFreeRunsFromZero)
{
    struct Case { double bpm; bool playing; bool valid; double ppq; };
    const Case cases[] = { { 120.0, false, false, 0.0 },  // no transport: the processor writes 120, 0, false, false
                           { 140.0, false, true, 5.5 },   // stopped with a stale position
                           { 120.0, true, false, 9.9 } }; // playing but without a position
    for (const auto& c : cases)
    {
        const double rate = 48000.0;
        DunvelRig rig;
            setPumpOnly (rig);
        rig.prepare (rate);
        rig.transport = { c.bpm, false, c.valid, c.ppq };
        PumpRun run;
        // The rig only advances the host position while playing; keep the
        // stated flag for the engine but hold the position where it is.
        const int n = (int) (3.0 * rate);
        std::vector<float> l ((size_t) n, kLevel), r ((size_t) n, kLevel);
        for (int start = 0; start < n; start += 256)
        {
            rig.engine->bpm = c.bpm;
            rig.engine->ppqPosition = c.ppq;
            rig.engine->isPlaying = c.playing;
            rig.engine->positionValid = c.valid;
            rig.engine->process (l.data() + start, r.data() + start, nullptr, nullptr, std::min (256, n - start));
        }
        for (float v : l)
            run.gainDb.push_back (toDb (v / kLevel));
        const auto dips = dipTimes (run, rig.engine->latency());
        const double period = 60.0 / c.bpm * rate;
        ASSERT_GE (dips.size(), 4u);
        expectPeriod (dips, 0, dips.size(), period, "free run");
        // Cycle k starts at k * period: the dips lie one attack time later.
        for (size_t k = 0; k < dips.size(); ++k)
        {
            const double phase = (dips[k] - 0.004 * rate) / period;
            EXPECT_NEAR (phase - std::round (phase), 0.0, kDipSlack / period) << c.bpm;
        }
    }
}

// Tempo 0 freezes the clock: the gain stands still at the value of the
// frozen position, with the cycle length taken at 20 BPM.
TEST (DunvelTempo, TempoZeroFreezesTheClock)
{
    const double rate = 48000.0;
    DunvelRig rig;
            setPumpOnly (rig);
    rig.prepare (rate);
    rig.transport = { 0.0, true, true, 0.5 };
    PumpRun run;
    renderSegment (rig, run, 2.0);
    EXPECT_DOUBLE_EQ (rig.engine->beatClock, 0.5);

    float lo = 1e9f, hi = -1e9f;
    for (size_t k = run.gainDb.size() / 2; k < run.gainDb.size(); ++k)
    {
        lo = std::min (lo, run.gainDb[k]);
        hi = std::max (hi, run.gainDb[k]);
    }
    EXPECT_LT (hi - lo, 1.0e-4f);
    // Half a cycle of 3 s (one beat at 20 BPM): the shape has decayed for
    // 1.5 s - 4 ms with the tempo-tied release (0.25 * 0.5 + 0.12) * 3 s.
    const double duck = 30.0 * 0.5 * std::exp (-(1.5 - 0.004) / ((0.25 * 0.5 + 0.12) * 3.0));
    EXPECT_NEAR (lo, -duck, 0.01);

    // Stopped at tempo 0 the clock stays where it is as well.
    rig.transport.playing = false;
    renderSegment (rig, run, 0.5);
    EXPECT_DOUBLE_EQ (rig.engine->beatClock, 0.5);
}
