// The ORBEL meters and module displays: level segments and ballistics, the
// limiter's gain-reduction peak and read-outs, the loudness read-out and its
// hand-over to the waterfall, the imager curve, the transient envelope, the
// two hand-drawn buttons and their texts. Published values that are not
// finite must never reach a drawing or a text.
#include "tests/editors/OrbelRig.h"
#include "editors/OrbelMeters.h"
#include "editors/OrbelWaterfall.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using editortest::near;
using editortest::OrbelRig;
namespace om = zui::orbelmeters;

namespace
{
const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

/** Opaque pixels in r within tol of c. */
int countNear (const juce::Image& img, juce::Rectangle<int> r, juce::Colour c, int tol)
{
    int n = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const auto p = img.getPixelAt (x, y);
            if (p.getAlpha() > 200 && near (p, c, tol))
                ++n;
        }
    return n;
}

/** Pixels in r whose colour differs from the reference image's by more than tol. */
int changed (const juce::Image& img, const juce::Image& ref, juce::Rectangle<int> r, int tol)
{
    int n = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (! near (img.getPixelAt (x, y), ref.getPixelAt (x, y), tol))
                ++n;
    return n;
}

int litCount (float level)
{
    int n = 0;
    for (int i = 0; i < om::kSegments; ++i)
        n += om::segmentLit (om::toDb (level, -60.0f), i) ? 1 : 0;
    return n;
}

TEST (OrbelMeters, SegmentTableSpansMinus60ToPlus6WithItsThreeZones)
{
    const auto th = zui::Theme::orbel();
    EXPECT_NEAR (om::segmentCentre (0), -58.82f, 0.01f);
    EXPECT_NEAR (om::segmentCentre (24), -2.25f, 0.01f);
    EXPECT_NEAR (om::segmentCentre (27), 4.82f, 0.01f);
    for (int i = 0; i < om::kSegments; ++i)
    {
        const auto want = i >= 25 ? th.alarm : (i >= 22 ? th.accent2 : th.accentColour);
        EXPECT_EQ (om::segmentColour (th, i), want) << i;
        // A segment whose centre is the level is lit.
        EXPECT_TRUE (om::segmentLit (om::segmentCentre (i), i)) << i;
        EXPECT_FALSE (om::segmentLit (std::nextafter (om::segmentCentre (i), -100.0f), i)) << i;
    }
    EXPECT_EQ (litCount (1.0f), 25);                              // 0 dB full scale
    EXPECT_EQ (litCount (std::pow (10.0f, 4.83f / 20.0f)), 28);   // +4.83 dB
    EXPECT_EQ (litCount (std::pow (10.0f, -58.9f / 20.0f)), 0);
    EXPECT_EQ (litCount (0.0f), 0);
    EXPECT_EQ (litCount (nan), 0);
}

TEST (OrbelMeters, LevelsRiseAtOnceAndFall065DbPerTickUntilTheLowestSegmentGoesDarkAfter91Ticks)
{
    for (bool station : { false, true })
    {
        OrbelRig rig (station);
        auto& p = *rig.panel;
        auto& e = rig.engine();
        e.outPeakL.store (1.0f);
        e.outPeakR.store (0.5f);
        e.inPeakL.store (0.25f);
        p.outLevelView.tick();
        p.inLevelView.tick();
        EXPECT_FLOAT_EQ (p.outLevels[0], 1.0f);
        EXPECT_FLOAT_EQ (p.outLevels[1], 0.5f);
        EXPECT_FLOAT_EQ (p.inLevels[0], 0.25f);
        EXPECT_FLOAT_EQ (e.outPeakL.load(), 0.0f); // taken
        EXPECT_EQ (litCount (p.outLevels[0]), 25);

        for (int t = 1; t <= 90; ++t)
            p.outLevelView.tick();
        EXPECT_NEAR (om::toDb (p.outLevels[0], -80.0f), -58.5f, 0.01f);
        EXPECT_EQ (litCount (p.outLevels[0]), 1);
        p.outLevelView.tick();
        EXPECT_EQ (litCount (p.outLevels[0]), 0);

        // A new peak above the falling level takes over at once.
        e.outPeakL.store (0.1f);
        p.outLevelView.tick();
        EXPECT_FLOAT_EQ (p.outLevels[0], 0.1f);
        // Nothing below -80 dB.
        for (int t = 0; t < 200; ++t)
            p.outLevelView.tick();
        EXPECT_NEAR (om::toDb (p.outLevels[0], -100.0f), -80.0f, 1e-3f);

        // A peak that is not finite counts as silence.
        for (float bad : { nan, inf, -inf })
        {
            e.outPeakL.store (bad);
            p.outLevelView.tick();
            EXPECT_TRUE (std::isfinite (p.outLevels[0]));
            EXPECT_LE (p.outLevels[0], 1.0e-3f);
        }
    }
}

TEST (OrbelMeters, LevelBarsDrawLitAndDarkSegmentsInTheirZoneColours)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const auto& th = p.theme;
    p.inLevels[0] = 1.0f;                            // left: 0 dB
    p.inLevels[1] = std::pow (10.0f, -30.0f / 20.0f); // right: -30 dB
    const auto img = OrbelRig::render (p.inLevelView);
    auto px = [&] (int i, int row) { return img.getPixelAt (6 * i + 2, row == 0 ? 2 : 43); };
    EXPECT_TRUE (near (px (0, 0), th.accentColour, 8));
    EXPECT_TRUE (near (px (21, 0), th.accentColour, 8));
    EXPECT_TRUE (near (px (23, 0), th.accent2, 8));
    EXPECT_TRUE (near (px (24, 0), th.accent2, 8));
    EXPECT_LT (px (25, 0).getAlpha(), 0x40); // alarm, dark
    EXPECT_TRUE (near (px (12, 1), th.accentColour, 8));
    EXPECT_LT (px (13, 1).getAlpha(), 0x40);
    EXPECT_EQ (px (0, 0).getAlpha(), 255);
}

TEST (OrbelMeters, TextFormats)
{
    const auto dash = juce::String::fromUTF8 ("–");
    const struct
    {
        juce::String got, want;
    } cases[] {
        { om::gainText (3.5f), "+3.5 dB" },
        { om::gainText (0.0f), "0.0 dB" },
        { om::gainText (-2.0f), "-2.0 dB" },
        { om::gainText (12.0f), "+12.0 dB" },
        { om::ceilingText (-1.0f, false), "CEILING -1.0 dB" },
        { om::ceilingText (-1.0f, true), "CEILING -1.0 dBTP" },
        { om::ceilingText (-0.25f, true), "CEILING -0.2 dBTP" },
        { om::grText (0.0f), "GR 0.0 dB" },
        { om::grText (6.04f), "GR 6.0 dB" },
        { om::grText (-3.0f), "GR 0.0 dB" },
        { om::loudnessText (-14.23f, "LUFS"), "-14.2 LUFS" },
        { om::loudnessText (-69.0f, "LUFS"), dash + " LUFS" },
        { om::loudnessText (-70.0f, "dBTP"), dash + " dBTP" },
        { om::loudnessText (-68.9f, "LUFS"), "-68.9 LUFS" },
        { om::loudnessText (0.5f, "dBTP"), "0.5 dBTP" },
        { om::rangeText (0.0f), "0.0 LU" },
        { om::rangeText (7.36f), "7.4 LU" },
        { om::analyzeText (false, 0.42f), "SMART ANALYZE / LEARN" },
        { om::analyzeText (true, 0.42f), "ANALYZING  42 %" },
        { om::analyzeText (true, 0.0f), "ANALYZING  0 %" },
        { om::analyzeText (true, 1.0f), "ANALYZING  100 %" },
        { om::viewText (0), "OUT" },
        { om::viewText (1), "IN" },
        { om::viewText (2), "IN+OUT" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.want);
}

TEST (OrbelMeters, MeteringButtonCyclesOutInBothAndBackInThreeClicks)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    EXPECT_EQ (p.viewMode, 0);
    const int want[] { 1, 2, 0, 1 };
    for (int w : want)
    {
        p.meterModeButton.onClick();
        EXPECT_EQ (p.viewMode, w);
    }
    p.viewMode = 7; // anything else returns to OUT
    p.meterModeButton.onClick();
    EXPECT_EQ (p.viewMode, 0);
}

TEST (OrbelMeters, GainReductionPeakHoldsTheLargestAndDecays088PerTick)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.gainReduction.store (6.0f);
    p.limiterView.tick();
    EXPECT_FLOAT_EQ (p.grPeak, 6.0f);
    e.gainReduction.store (0.0f);
    p.limiterView.tick();
    EXPECT_FLOAT_EQ (p.grPeak, 6.0f * 0.88f);
    e.gainReduction.store (nan);
    p.limiterView.tick();
    EXPECT_FLOAT_EQ (p.grPeak, 6.0f * 0.88f * 0.88f);
    e.gainReduction.store (inf);
    p.limiterView.tick();
    EXPECT_TRUE (std::isfinite (p.grPeak));
    EXPECT_LT (p.grPeak, 6.0f);
}

TEST (OrbelMeters, LimiterReadOutTurnsAlarmAbove01DbAndHistoryStaysFinite)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const auto& th = p.theme;
    // GR read-out box: (x0, y0 + ih - 14, hw - 4, 13) = (8, 114, 178, 13).
    const juce::Rectangle<int> grBox (8, 114, 178, 13);
    p.grPeak = 0.1f;
    EXPECT_EQ (countNear (OrbelRig::render (p.limiterView), grBox, th.alarm, 40), 0);
    p.grPeak = 0.2f;
    EXPECT_GT (countNear (OrbelRig::render (p.limiterView), grBox, th.alarm, 40), 10);

    // History entries that are not finite draw like no reduction: the area
    // under the ceiling line stays empty.
    p.grPeak = 0.0f;
    auto& e = rig.engine();
    const auto none = OrbelRig::render (p.limiterView);
    for (size_t i = 0; i < e.grHistory.size(); ++i)
        e.grHistory[i].store (i % 2 == 0 ? nan : -inf);
    const juce::Rectangle<int> area (20, 40, 150, 60);
    EXPECT_EQ (changed (OrbelRig::render (p.limiterView), none, area, 4), 0);
    // A real reduction of 12 dB fills it down to y(12) = 28 + 100 * sqrt(0.5) = 98.7.
    for (auto& v : e.grHistory)
        v.store (12.0f);
    EXPECT_GT (changed (OrbelRig::render (p.limiterView), none, area, 12), 150 * 50);
}

TEST (OrbelMeters, LoudnessTickHandsFiniteValuesToTheWaterfall)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    e.inMomentary.store (-18.5f);
    e.outShortTerm.store (-9.25f);
    p.loudnessView.tick();
    EXPECT_FLOAT_EQ (p.waterfall->inLoudness, -18.5f);
    EXPECT_FLOAT_EQ (p.waterfall->outLoudness, -9.25f);
    e.inMomentary.store (nan);
    e.outShortTerm.store (-inf);
    p.loudnessView.tick();
    EXPECT_FLOAT_EQ (p.waterfall->inLoudness, -70.0f);
    EXPECT_FLOAT_EQ (p.waterfall->outLoudness, -70.0f);
}

TEST (OrbelMeters, TruePeakReadOutInAlarmOnlyAboveTheCeiling)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    auto& e = rig.engine();
    rig.set ("lmceiling", -1.0f);
    // Row 2's value: right half of (8, 54, 144, 22).
    const juce::Rectangle<int> tpValue (80, 54, 72, 22);
    auto alarmPixels = [&] (float tp) {
        e.outTruePeak.store (tp);
        return countNear (OrbelRig::render (p.loudnessView), tpValue, p.theme.alarm, 40);
    };
    EXPECT_GT (alarmPixels (-0.9f), 10);
    EXPECT_EQ (alarmPixels (-1.0f), 0);
    EXPECT_EQ (alarmPixels (nan), 0);
    EXPECT_EQ (alarmPixels (inf), 0);

    // Every value not finite: the read-out draws its dashes in accent2 and nothing in alarm.
    e.outIntegrated.store (nan);
    e.outShortTerm.store (inf);
    e.outRange.store (nan);
    e.outTruePeak.store (nan);
    const auto img = OrbelRig::render (p.loudnessView);
    EXPECT_EQ (countNear (img, { 0, 0, 160, 102 }, p.theme.alarm, 40), 0);
    EXPECT_GT (countNear (img, { 80, 6, 72, 22 }, p.theme.accent2, 40), 3);
}

TEST (OrbelMeters, ImagerCurveFlatInTextDimWhenOffAndMonoAtTheLeftWithFullSubMono)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const auto& th = p.theme;
    // x0 = 8, y0 = 8, iw = 296, ih = 84: the 100 % line at y = 50, MONO at y = 92.
    rig.set ("imon", 0.0f);
    rig.set ("imsub", 1.0f);
    rig.set ("imlow", 2.0f);
    rig.set ("imhigh", 0.0f);
    auto img = OrbelRig::render (p.imagerView);
    EXPECT_GT (countNear (img, { 100, 48, 200, 4 }, th.textDim, 30), 100);
    EXPECT_EQ (countNear (img, { 8, 8, 296, 84 }, th.accentColour, 30), 0);

    rig.set ("imon", 1.0f);
    rig.set ("imlow", 1.0f);
    rig.set ("imhigh", 1.0f);
    rig.set ("imglow", 0.0f);
    img = OrbelRig::render (p.imagerView);
    EXPECT_GT (countNear (img, { 8, 86, 16, 8 }, th.accentColour, 30), 3);     // starts at MONO
    EXPECT_GT (countNear (img, { 240, 48, 60, 4 }, th.accentColour, 30), 20);  // 100 % above 2 kHz
    EXPECT_NEAR (om::imagerValue (20.0f, 0.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0.01f);
    EXPECT_NEAR (om::imagerValue (20000.0f, 0.0f, 1.0f, 2.0f, 0.0f), 2.0f, 0.01f);
}

TEST (OrbelMeters, TransientEnvelopeFollowsTheNewestOutputAndSkipsBadSamples)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const auto& th = p.theme;
    auto& tap = rig.engine().outputTap;
    rig.set ("teon", 1.0f);
    const auto silent = OrbelRig::render (p.transientView);
    // The older half silent, the newer half a tone with a few samples not finite.
    for (int i = 0; i < 2048; ++i)
        tap.push (0.0f);
    for (int i = 0; i < 2048; ++i)
        tap.push (i % 97 == 0 ? nan : 0.5f * std::sin ((float) i * 0.2f));
    const auto img = OrbelRig::render (p.transientView);
    // yc = 58, A = 48.7: the envelope reaches about y = 10 on the right, stays at yc on the left.
    EXPECT_GT (changed (img, silent, { 56, 14, 20, 30 }, 12), 500);
    EXPECT_EQ (changed (img, silent, { 10, 14, 30, 30 }, 4), 0);

    rig.set ("teon", 0.0f);
    const auto off = OrbelRig::render (p.transientView);
    EXPECT_EQ (countNear (off, { 4, 4, 84, 108 }, th.accentColour, 30), 0);
    EXPECT_GT (countNear (off, { 4, 4, 84, 108 }, th.textDim, 30), 30);
}

TEST (OrbelMeters, AnalyseButtonShowsLearningAtOnceAndItsProgress)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const auto& th = p.theme;
    auto& e = rig.engine();
    auto accent2Pixels = [&] { return countNear (OrbelRig::render (p.analyzeButton), { 36, 4, 212, 32 }, th.accent2, 50); };
    EXPECT_EQ (accent2Pixels(), 0);
    e.learnProgress.store (1.0f); // left from an earlier analysis
    p.analyzeButton.onClick();
    EXPECT_GT (accent2Pixels(), 20); // ANALYZING in accent2 before the audio thread has seen the request
    e.learnProgress.store (nan);
    EXPECT_GT (accent2Pixels(), 20);
}
} // namespace
