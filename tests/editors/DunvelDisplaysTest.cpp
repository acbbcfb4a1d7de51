// The DUNVEL displays as a meter reader would check them: where the VU needle
// settles, which ladder segments light and how they fall, the walker scope's
// trace and read-out, the lamps, and published values that are not finite.
#include "tests/editors/DunvelPanelRig.h"
#include <cmath>
#include <limits>

using dunveltest::brightness;
using dunveltest::near;
using dunveltest::Rig;
using zui::DunvelPanel;

namespace
{
/** Ticks the VU meter until the needle has settled (0.72^200 is nothing). */
void settleVu (DunvelPanel& p, std::function<void()> beforeTick)
{
    for (int i = 0; i < 200; ++i)
    {
        beforeTick();
        p.vuMeter.tick();
    }
}

/** Lit segments of a ladder, read from the rendered display: segment i of
    the GR ladder counts from the top, of the OUT ladder from the bottom. */
int litSegments (DunvelPanel& p, bool gr, juce::Colour* firstLit = nullptr)
{
    const auto img = Rig::render (p.pump2Meters);
    const float top = 12.0f, lb = 140.0f - 26.0f, s = (lb - top) / 16.0f;
    int lit = 0;
    for (int i = 0; i < 16; ++i)
    {
        const int x = gr ? 14 + 11 : 128 - 36 + 11;
        const float y0 = gr ? top + s * (float) i : lb - s * (float) (i + 1);
        const auto c = img.getPixelAt (x, (int) (y0 + s * 0.5f));
        if (brightness (c) > 150)
        {
            if (lit == 0 && firstLit != nullptr)
                *firstLit = c;
            ++lit;
        }
    }
    return lit;
}
} // namespace

TEST (DunvelVu, NeedleSettlesOnTheScaleMarks)
{
    const struct
    {
        bool input;
        float value; // input: linear peak; reduction: dB
        float position;
    } rows[] {
        { false, 0.0f, 1.0f },          // no reduction: right end on "0"
        { false, 5.0f, 0.5f },          // 5 dB: middle
        { false, 20.0f, 0.0f },         // 20 dB and more: left end
        { false, 45.0f, 0.0f },
        { true, 0.0f, 0.007079456f },   // silence: -62 clamped to -40
        { true, std::pow (10.0f, -18.0f / 20.0f), 0.7079458f }, // -18 dBFS reads 0
        { true, 1.0f, 1.0f },           // full scale (+18) clamped to +3
        { true, 0.5f, 1.0f },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.input ? "input " : "reduction ") + juce::String (r.value));
        Rig rig;
        auto& p = *rig.panel;
        auto& e = rig.engine();
        if (r.input)
            p.vuMeter.onClick();
        settleVu (p, [&] {
            if (r.input)
            {
                e.inPeakL.store (r.value);
                e.inPeakR.store (r.value * 0.5f);
            }
            else
                e.pump1Gr.store (r.value);
        });
        EXPECT_NEAR (p.vuNeedle, r.position, 2e-5f);
        if (r.input)
        {
            // The peaks are taken: a tick leaves them at 0 for the engine to raise again.
            EXPECT_EQ (e.inPeakL.load(), 0.0f);
            EXPECT_EQ (e.inPeakR.load(), 0.0f);
        }
    }
}

TEST (DunvelVu, ClickSwitchesScaleAndCaptionAndTheNeedleGlides)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.pump1Gr.store (0.0f);
    settleVu (p, [] {});
    ASSERT_NEAR (p.vuNeedle, 1.0f, 1e-5f);

    p.vuMeter.onClick();
    EXPECT_TRUE (p.vuShowsInput);
    // The input peaks are read only in input mode; gain reduction is ignored there.
    e.pump1Gr.store (20.0f);
    e.inPeakL.store (std::pow (10.0f, -18.0f / 20.0f));
    p.vuMeter.tick();
    // One smoothing step of 0.28 towards 0.7079.
    EXPECT_NEAR (p.vuNeedle, 1.0f + (0.7079458f - 1.0f) * 0.28f, 1e-5f);

    // The red zone moves: right end in input mode, left end for reduction.
    auto zoneRed = [&] (float q) {
        const auto img = Rig::render (p.vuMeter);
        const float fx = 6, fy = 6, fw = 248, fh = 112;
        const float cx = fx + fw / 2, pivotY = fy + fh + 46, R = fh + 16 + 4;
        const float a = -0.78f + 1.56f * q;
        return img.getPixelAt ((int) std::round (cx + R * std::sin (a)), (int) std::round (pivotY - R * std::cos (a)));
    };
    EXPECT_TRUE (near (zoneRed (0.95f), p.theme.alarm, 70));
    EXPECT_FALSE (near (zoneRed (0.05f), p.theme.alarm, 70));
    p.vuMeter.onClick();
    EXPECT_FALSE (p.vuShowsInput);
    EXPECT_TRUE (near (zoneRed (0.05f), p.theme.alarm, 70));
    EXPECT_FALSE (near (zoneRed (0.95f), p.theme.alarm, 70));
}

TEST (DunvelLadders, TwelveDbLightTheEightUpperGrSegmentsThenFall)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.pump2Gr.store (12.0f);
    p.pump2Meters.tick();
    EXPECT_EQ (litSegments (p, true), 8);
    e.pump2Gr.store (0.0f);
    p.pump2Meters.tick();
    EXPECT_NEAR (p.pump2GrHold, 12.0f * 0.86f, 1e-4f);
    EXPECT_EQ (litSegments (p, true), 6); // 10.32 dB: fill 0.43
    // A rise is followed at once.
    e.pump2Gr.store (24.0f);
    p.pump2Meters.tick();
    EXPECT_EQ (litSegments (p, true), 16);
}

TEST (DunvelLadders, OutputPeakLightsAtOnceAndFallsByPointSixFiveDbPerTick)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.pump2PeakL.store (1.0f);
    e.pump2PeakR.store (0.25f);
    p.pump2Meters.tick();
    EXPECT_EQ (p.pump2OutLevel[0], 1.0f);
    EXPECT_EQ (p.pump2OutLevel[1], 0.25f);
    EXPECT_EQ (e.pump2PeakL.load(), 0.0f);
    EXPECT_EQ (litSegments (p, false), 16);
    p.pump2Meters.tick();
    EXPECT_NEAR (20.0f * std::log10 (p.pump2OutLevel[0]), -0.65f, 1e-4f);
    EXPECT_NEAR (20.0f * std::log10 (p.pump2OutLevel[1]), 20.0f * std::log10 (0.25f) - 0.65f, 1e-4f);
    // -12 dB: fill 0.6, 9 segments.
    p.pump2OutLevel[0] = p.pump2OutLevel[1] = std::pow (10.0f, -12.0f / 20.0f);
    EXPECT_EQ (litSegments (p, false), 9);
    // Silence rests at -80 dB, dark.
    for (int i = 0; i < 200; ++i)
        p.pump2Meters.tick();
    EXPECT_NEAR (p.pump2OutLevel[0], 1e-4f, 1e-7f);
    EXPECT_EQ (litSegments (p, false), 0);
}

TEST (DunvelLadders, SegmentColoursAndFillTable)
{
    // GR: 10 accent, 6 alarm; OUT: 11 accent, 3 accent2, 2 alarm.
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    const struct
    {
        bool gr;
        float value; // GR dB or OUT linear level
        int lit;
        juce::Colour topColour;
    } rows[] {
        { true, 1.5f, 1, p.theme.accentColour },
        { true, 15.0f, 10, p.theme.accentColour },
        { true, 16.5f, 11, p.theme.alarm },
        { false, 0.03162278f, 0, {} },               // -30 dB
        { false, std::pow (10.0f, -8.0f / 20), 11, p.theme.accentColour },
        { false, std::pow (10.0f, -5.0f / 20), 13, p.theme.accent2 },
        { false, std::pow (10.0f, -1.0f / 20), 15, p.theme.alarm },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.gr ? "GR " : "OUT ") + juce::String (r.value));
        if (r.gr)
        {
            p.pump2GrHold = 0.0f;
            e.pump2Gr.store (r.value);
            p.pump2Meters.tick();
        }
        else
            p.pump2OutLevel[0] = p.pump2OutLevel[1] = r.value;
        EXPECT_EQ (litSegments (p, r.gr), r.lit);
        if (r.lit > 0)
        {
            // The segment farthest from the ladder's start shows the zone colour.
            const auto img = Rig::render (p.pump2Meters);
            const float top = 12.0f, lb = 114.0f, s = (lb - top) / 16.0f;
            const int i = r.lit - 1;
            const int x = r.gr ? 25 : 103;
            const float y0 = r.gr ? top + s * (float) i : lb - s * (float) (i + 1);
            EXPECT_TRUE (near (img.getPixelAt (x, (int) (y0 + s * 0.5f)), r.topColour, 40));
        }
        p.pump2OutLevel[0] = p.pump2OutLevel[1] = 0.0f;
        p.pump2GrHold = 0.0f;
        e.pump2Gr.store (0.0f);
    }
}

TEST (DunvelLadders, PumperTwoOffKeepsLaddersAndClipLampDark)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.pump2Gr.store (24.0f);
    e.pump2PeakL.store (1.0f);
    e.driveClip.store (true);
    p.pump2Meters.tick();
    const auto lampOn = Rig::render (p.driveClipLamp).getPixelAt (9, 9);
    ASSERT_EQ (litSegments (p, true), 16);
    rig.set ("p2on", 0);
    EXPECT_EQ (litSegments (p, true), 0);
    EXPECT_EQ (litSegments (p, false), 0);
    const auto lampOff = Rig::render (p.driveClipLamp).getPixelAt (9, 9);
    EXPECT_GT (brightness (lampOn), brightness (lampOff) + 60);
}

TEST (DunvelLamps, LimiterLampOnlyWhileTheLimiterIsSwitchedOn)
{
    const struct
    {
        float limiter;
        bool active, lit;
    } rows[] { { 1, true, true }, { 1, false, false }, { 0, true, false }, { 0, false, false } };
    Rig rig;
    auto& p = *rig.panel;
    for (const auto& r : rows)
    {
        rig.set ("limiter", r.limiter);
        rig.engine().limiterActive.store (r.active);
        const auto c = Rig::render (p.limiterLamp).getPixelAt (9, 9);
        EXPECT_EQ (brightness (c) > 150, r.lit) << r.limiter << " " << r.active << " " << c.toDisplayString (true);
    }
}

TEST (DunvelLamps, OverloadLampFollowsTheHeldTrigger)
{
    Rig rig;
    auto& p = *rig.panel;
    auto lamp = [&] { return Rig::render (p.overloadLamp).getPixelAt (6, 8); };
    rig.engine().chaosHeld.store (false);
    const auto off = lamp();
    rig.engine().chaosHeld.store (true);
    const auto on = lamp();
    EXPECT_TRUE (near (on, p.theme.alarm, 70)) << on.toDisplayString (true);
    EXPECT_GT (brightness (on), brightness (off) + 60);
}

TEST (DunvelLamps, WalkerModeLightsSyncOrOutOfControl)
{
    Rig rig;
    auto& p = *rig.panel;
    auto lamps = [&] {
        const auto img = Rig::render (p.walkerModeDisplay);
        return std::pair { img.getPixelAt (7, 17), img.getPixelAt (7, 49) }; // lower halves, under the highlight
    };
    rig.set ("wkmode", 0);
    auto [syncLamp, chaosLamp] = lamps();
    EXPECT_TRUE (near (syncLamp, p.theme.accent2, 70)) << syncLamp.toDisplayString (true);
    EXPECT_LT (brightness (chaosLamp), 150);
    rig.set ("wkmode", 1);
    std::tie (syncLamp, chaosLamp) = lamps();
    EXPECT_TRUE (near (chaosLamp, p.theme.alarm, 70)) << chaosLamp.toDisplayString (true);
    EXPECT_LT (brightness (syncLamp), 150);
}

TEST (DunvelScope, TraceFollowsTheRingNewestAtTheRight)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    // The ring holds 1.0 in its 300 newest slots before position 10, except
    // the newest, which holds 0: the trace runs high and drops at the right.
    const int pos = 10;
    for (int i = 0; i < ZDunvelEngine::kHistorySize; ++i)
        e.walkerHistory[(size_t) i].store (-1.0f);
    for (int k = 1; k <= 300; ++k)
        e.walkerHistory[(size_t) ((pos - k + 384) % 384)].store (k == 1 ? 0.0f : 1.0f);
    e.walkerHistoryPos.store (pos);

    const auto img = Rig::render (p.walkerScope);
    const float qx = 8, qy = 8, qw = 316, qh = 106, qb = qy + qh;
    auto traceAt = [&] (float x, float v) {
        return img.getPixelAt ((int) x, (int) (qb - qh * (v * 0.62f + 0.12f)));
    };
    // Middle of the trace at v = 1; the newest point (right end) at v = 0.
    EXPECT_GT (traceAt (qx + qw * 0.5f, 1.0f).getRed(), 200);
    EXPECT_LT (traceAt (qx + qw * 0.5f, -0.2f).getRed(), 120);
    EXPECT_GT (traceAt (qx + qw - 0.5f, 0.0f).getRed(), 200);
}

TEST (DunvelScope, WalkerOffShowsAFlatDimLineAndTheReadOutDecays)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    for (auto& v : e.walkerHistory)
        v.store (1.0f);
    const float qh = 106, qb = 8 + qh;
    const int flatY = (int) (qb - 0.12f * qh);
    const int highY = (int) (qb - qh * 0.74f);
    const auto on = Rig::render (p.walkerScope);
    rig.set ("wkon", 0);
    const auto off = Rig::render (p.walkerScope);
    EXPECT_GT (on.getPixelAt (160, highY).getRed(), 200);
    EXPECT_LT (off.getPixelAt (160, highY).getRed(), 120);
    const auto line = off.getPixelAt (160, flatY);
    EXPECT_GT (line.getRed(), off.getPixelAt (160, flatY - 12).getRed() + 20);
    EXPECT_LT (line.getRed(), on.getPixelAt (160, highY).getRed() - 60); // dim

    e.walkerGr.store (10.0f);
    p.walkerScope.tick();
    EXPECT_FLOAT_EQ (p.walkerGrHold, 10.0f);
    e.walkerGr.store (0.0f);
    for (int i = 1; i <= 3; ++i)
    {
        p.walkerScope.tick();
        EXPECT_NEAR (p.walkerGrHold, 10.0f * std::pow (0.9f, (float) i), 1e-4f);
    }
}

TEST (DunvelMend, NonFiniteEngineValuesNeverReachTheDrawing)
{
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };
    for (float v : bad)
    {
        SCOPED_TRACE (v);
        Rig rig;
        auto& p = *rig.panel;
        auto& e = rig.engine();
        p.vuMeter.onClick();
        for (int i = 0; i < 3; ++i)
        {
            e.pump1Gr.store (v);
            e.pump2Gr.store (v);
            e.walkerGr.store (v);
            e.inPeakL.store (v);
            e.inPeakR.store (v);
            e.pump2PeakL.store (v);
            e.pump2PeakR.store (v);
            for (auto& h : e.walkerHistory)
                h.store (v);
            p.tick();
            for (auto* d : { &p.vuMeter, &p.pump2Meters, &p.walkerScope })
                d->tick();
            if (i == 1)
                p.vuMeter.onClick(); // both VU modes
        }
        EXPECT_TRUE (std::isfinite (p.vuNeedle));
        EXPECT_TRUE (std::isfinite (p.pump2GrHold));
        EXPECT_TRUE (std::isfinite (p.walkerGrHold));
        EXPECT_TRUE (std::isfinite (p.pump2OutLevel[0]) && std::isfinite (p.pump2OutLevel[1]));
        EXPECT_GE (p.vuNeedle, 0.0f);
        EXPECT_LE (p.vuNeedle, 1.0f);
        // The displays draw (no assertion, no exception) with the values as 0.
        EXPECT_EQ (litSegments (p, true), 0);
        Rig::render (p);
    }
}
