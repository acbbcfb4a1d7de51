// The ORBEL centre screen: spectrum history rows for known signals and their
// cadence, goniometer points for mono, side and one-sided signals, the
// scope's automatic gain, correlation and balance smoothing, values that are
// not finite kept out of the drawing, and a few probed pixels.
#include "editors/OrbelWaterfall.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/editors/OrbelRig.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using Rig = editortest::OrbelRig;
using Waterfall = zui::OrbelPanel::Waterfall;

constexpr double kTwoPi = 6.283185307179586;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Waterfall& screen (Rig& rig)
{
    return *rig.panel->waterfall;
}

// The screen updates its rows, scope and meters on even ticks, so callers pass 2 * updates; an odd
// count would leave it halfway to the next update.
void ticks (Rig& rig, int n)
{
    for (int i = 0; i < n; ++i)
        screen (rig).tick();
}

/** Runs the processor for the given seconds on a stereo signal of the frame index. */
void play (Rig& rig, double rate, double seconds, const std::function<std::pair<float, float> (int)>& signal)
{
    constexpr int block = 512;
    auto& proc = rig.processor();
    proc.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int total = (int) (seconds * rate);
    // Only whole blocks are processed, so the run can go past the requested time: 0.25 s at 48000
    // Hz is 12000 frames, which takes 24 blocks or 12288 frames.
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            // The index keeps counting across blocks, so a sine stays continuous at the block
            // borders instead of clicking there and spreading into other bands.
            const auto [l, r] = signal (start + i);
            buffer.setSample (0, i, l);
            buffer.setSample (1, i, r);
        }
        // The processor writes its output into the same buffer, so the loop above has to refill
        // both channels before the next call.
        proc.processBlock (buffer, midi);
    }
}

/** Writes 2048 frames into the output rings as the audio thread would, the
    left ring starting at startL and the right at startR; frame n is (l(n), r(n)). */
void fillRings (ZOrbelEngine& e, const std::function<float (int)>& l, const std::function<float (int)>& r,
                int startL = 0, int startR = 0)
{
    constexpr int n = ZOrbelEngine::kOutRingSize;
    for (int i = 0; i < n; ++i)
    {
        // The modulo wraps the start offset: with startL 700, frame 0 lands in slot 700, frame
        // 1347 in slot 2047 and frame 1348 in slot 0.
        e.outRingL[(size_t) ((startL + i) % n)].store (l (i));
        e.outRingR[(size_t) ((startR + i) % n)].store (r (i));
    }
    // After exactly one full ring the next write slot is the start slot again, which also holds
    // the oldest frame. A reader that starts at this position therefore gets frames 0 to 2047 in
    // order.
    e.outRingPosL.store (startL % n);
    e.outRingPosR.store (startR % n);
}

/** A row value without the display's tilt of +4.5 dB per octave about 1 kHz. */
float untilted (const Waterfall::Row& row, int k)
{
    // The tilt is zero at 1 kHz and negative below it. At band 0 (25 Hz) it is about -23.9 dB, so
    // removing it raises the row value by that much.
    return row[(size_t) k] - 4.5f * std::log2 (Waterfall::bandHz (k) / 1000.0f);
}

//==============================================================================
struct SineCase
{
    int band;
    double rate;
};

TEST (OrbelWaterfallRows, SineAtABandCentreLightsThatBandAtItsLevelAndNotFarBands)
{
    // Band 60 is played at two sample rates because the place of a frequency in the spectrum
    // depends on the rate the processor was prepared with.
    for (const auto c : { SineCase { 11, 48000.0 }, SineCase { 60, 48000.0 }, SineCase { 60, 44100.0 },
                          SineCase { 100, 96000.0 } })
    {
        SCOPED_TRACE (testing::Message() << "band " << c.band << " at " << c.rate << " Hz");
        Rig rig;
        // The expected level below is that of the fed sine, so the input gain must not add to it.
        rig.set ("ingain", 0.0f);
        const double f = Waterfall::bandHz (c.band);
        play (rig, c.rate, 0.25, [&] (int n) {
            // An amplitude of 0.25 is 20 * log10 (0.25) = -12.04 dB; both channels carry the same
            // sample, so a mono mix keeps that level.
            const float v = 0.25f * (float) std::sin (kTwoPi * f * n / c.rate);
            return std::pair { v, v };
        });
        ticks (rig, 2);
        auto& w = screen (rig);
        // This has to stop the test on failure, because calling front() on an empty history is
        // undefined.
        ASSERT_EQ (w.inRows.size(), 1u);
        const auto& in = w.inRows.front();
        // The input tap holds the sine as fed: -12 dB, within the window's scalloping.
        EXPECT_NEAR (untilted (in, c.band), -12.04f, 1.0f);
        for (int k = 0; k < Waterfall::kBands; ++k)
        {
            // Bands closer than 20 are left out, since the analysis window spreads a tone into its
            // neighbours. For band 11 only bands from 31 up are checked, for band 100 only those
            // up to 80.
            if (std::abs (k - c.band) >= 20)
            {
                EXPECT_LT (untilted (in, k), -12.0f - 60.0f) << "band " << k;
            }
        }
        // The processed output still carries the tone in its own band.
        EXPECT_GT (untilted (w.outRows.front(), c.band), -12.0f - 12.0f);
    }
}

TEST (OrbelWaterfallRows, OutputRowsComeFromTheOutputTapAndInputRowsFromTheInputTap)
{
    Rig rig;
    auto& e = rig.engine();
    const double f = Waterfall::bandHz (60);
    // The samples go straight into the output tap and the processor never runs, so nothing reaches
    // the input tap. The sine is computed for 48000 Hz, and the check on band 60 holds only if the
    // screen reads the tap at that rate.
    for (int n = 0; n < 8192; ++n)
        e.outputTap.push (0.5f * (float) std::sin (kTwoPi * f * n / 48000.0));
    ticks (rig, 2);
    auto& w = screen (rig);
    // An amplitude of 0.5 is -6.02 dB. The silent input has to stay below -100 dB, so a mix-up of
    // the two taps fails one of the two checks.
    EXPECT_NEAR (untilted (w.outRows.front(), 60), -6.02f, 1.0f);
    EXPECT_LT (untilted (w.inRows.front(), 60), -100.0f);
}

TEST (OrbelWaterfallRows, EverySecondTickAddsARowInFrontAndTheHistoryKeeps26)
{
    Rig rig;
    auto& w = screen (rig);
    // Row counts after ticks 1 to 6: the tick number halved and rounded down, so the first tick
    // adds nothing.
    const int expected[] { 0, 1, 1, 2, 2, 3 };
    for (int n : expected)
    {
        w.tick();
        EXPECT_EQ ((int) w.outRows.size(), n);
        EXPECT_EQ ((int) w.inRows.size(), n);
    }
    // 106 ticks would make 53 rows without the limit. The even number also keeps the rhythm, so
    // the two ticks further down add exactly one row.
    ticks (rig, 100);
    EXPECT_EQ ((int) w.outRows.size(), Waterfall::kMaxRows);
    EXPECT_EQ ((int) w.inRows.size(), Waterfall::kMaxRows);

    // A tone that starts now shows in the newest row only.
    const double f = Waterfall::bandHz (60);
    for (int n = 0; n < 8192; ++n)
        rig.engine().outputTap.push (0.5f * (float) std::sin (kTwoPi * f * n / 48000.0));
    ticks (rig, 2);
    EXPECT_EQ ((int) w.outRows.size(), Waterfall::kMaxRows);
    EXPECT_GT (untilted (w.outRows[0], 60), -10.0f);
    // This row was computed before the tone was pushed; it has to keep its silent values when it
    // moves back one place.
    EXPECT_LT (untilted (w.outRows[1], 60), -100.0f);
}

TEST (OrbelWaterfallRows, LevelsMapOntoTheRowHeightBetweenMinus96AndPlus4Db)
{
    // 100 dB are spread over 96 units, so -46 dB gives 50 * 0.96 = 48. Levels outside the range
    // stop at 0 or 96.
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (-140.0f), 0.0f);
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (-96.0f), 0.0f);
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (-46.0f), 48.0f);
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (4.0f), 96.0f);
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (30.0f), 96.0f);
    // NaN compares false with any limit, so a plain range check can let it through to the path
    // coordinates; it has to come out as an empty row.
    EXPECT_FLOAT_EQ (Waterfall::levelHeight (kNaN), 0.0f);
    EXPECT_NEAR (Waterfall::bandHz (0), 25.0f, 1e-3f);
    EXPECT_NEAR (Waterfall::bandHz (109), 20000.0f, 0.1f);
}

TEST (OrbelWaterfallRows, FloorGridDepthLinesStandOnEveryTenthOfTheBands)
{
    // trunc (i * 10.9) for i = 0..10, the last one 109 and not 108.
    const int expected[] { 0, 10, 21, 32, 43, 54, 65, 76, 87, 98, 109 };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (Waterfall::kGridBands[i], expected[i]);
}

//==============================================================================
struct FieldCase
{
    const char* name;
    // Both take the frame number in the ring, from 0 (oldest) to 2047 (newest).
    std::function<float (int)> l, r;
    std::function<void (juce::Point<float>, float, float)> check; // point, left, right
};

TEST (OrbelWaterfallScope, StereoFieldPointsForMonoSideAndLeftOnly)
{
    // The period of 97 frames fits more than ten times into the 1024 points shown, so the peak the
    // gain sees is practically 0.5.
    const auto tone = [] (int n) { return 0.5f * (float) std::sin (kTwoPi * n / 97.0); };
    const auto silent = [] (int) { return 0.0f; };
    // The checks compare exactly, without a tolerance: equal floats subtract to exactly zero, and
    // with a silent right channel x and y are the same product with opposite signs.
    const FieldCase cases[] {
        { "mono (vertical line)", tone, tone, [] (juce::Point<float> p, float, float) { EXPECT_EQ (p.x, 0.0f); } },
        { "side only (horizontal line)", tone, [&] (int n) { return -tone (n); },
          [] (juce::Point<float> p, float, float) { EXPECT_EQ (p.y, 0.0f); } },
        { "left only (diagonal)", tone, silent,
          [] (juce::Point<float> p, float, float) { EXPECT_EQ (p.x, -p.y); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        // The two rings at different write positions: each is read from its own.
        fillRings (rig.engine(), c.l, c.r, 700, 1900);
        ticks (rig, 2);
        auto& w = screen (rig);
        const float gain = w.scopeGain;
        // One update moves the gain from its start value 1 by 15 % towards 0.9 / peak: 0.85 * 1 +
        // 0.15 * 1.8 = 1.12.
        EXPECT_NEAR (gain, 0.85f + 0.15f * 0.9f / 0.5f, 1e-3f);
        bool moved = false;
        for (int i = 0; i < Waterfall::kScopePoints; ++i)
        {
            // Point i is frame 1024 + i: the newest 1024, oldest first.
            const float l = c.l (1024 + i), r = c.r (1024 + i);
            const auto p = w.scopePoints[(size_t) i];
            c.check (p, l, r);
            // The pair is turned by 45 degrees, with y pointing up. A left-only sample of 0.5 at
            // gain 1.12 gives x = -0.396 and y = 0.396, which is up and to the left.
            EXPECT_NEAR (p.x, (r - l) * 0.7071f * gain, 1e-4f);
            EXPECT_NEAR (p.y, (r + l) * 0.7071f * gain, 1e-4f);
            // Points that all stay at the origin would satisfy the shape checks too. In each case
            // the tone reaches |x| + |y| of about 0.79, so 0.5 proves that a real figure was
            // drawn.
            moved = moved || std::abs (p.x) + std::abs (p.y) > 0.5f;
        }
        EXPECT_TRUE (moved);
    }
}

TEST (OrbelWaterfallScope, GainClimbsInSilenceAndSettlesSlowlyWhenASignalReturns)
{
    Rig rig;
    auto& w = screen (rig);
    fillRings (rig.engine(), [] (int) { return 0.0f; }, [] (int) { return 0.0f; });
    ticks (rig, 2 * 200);
    // 9000 is 0.9 / 0.0001, so silence acts like a peak of 0.0001 and the gain stays finite. After
    // 200 updates the remaining distance is negligible.
    EXPECT_NEAR (w.scopeGain, 9000.0f, 1.0f);
    for (const auto& p : w.scopePoints)
        EXPECT_EQ (p, juce::Point<float>());

    // A signal peaking at 0.5: the gain's distance to 1.8 shrinks by 0.85 per update.
    fillRings (rig.engine(), [] (int n) { return n % 2 ? 0.5f : -0.25f; }, [] (int) { return 0.1f; });
    ticks (rig, 2 * 56);
    // 56 updates leave (9000 - 1.8) * 0.85^56, about 1.0, above the final 1.8.
    EXPECT_NEAR (w.scopeGain, 2.8f, 0.05f);
    ticks (rig, 2 * 200);
    EXPECT_NEAR (w.scopeGain, 1.8f, 1e-3f);
}

TEST (OrbelWaterfallScope, CorrelationAndBalanceAreSmoothedOncePerSecondTick)
{
    Rig rig;
    auto& w = screen (rig);
    auto& e = rig.engine();
    // A fresh screen starts at full correlation and centred balance, and the expected values below
    // count from there.
    EXPECT_EQ (w.corrSmoothed, 1.0f);
    EXPECT_EQ (w.balanceSmoothed, 0.0f);
    e.correlation.store (-1.0f);
    e.balance.store (0.5f);
    w.tick();
    // The first tick must not smooth yet, although new readings are already stored.
    EXPECT_EQ (w.corrSmoothed, 1.0f);
    w.tick();
    // Each update covers a fifth of the distance: 1 + 0.2 * (-1 - 1) = 0.6 for the correlation and
    // 0.2 * 0.5 = 0.1 for the balance.
    EXPECT_NEAR (w.corrSmoothed, 0.6f, 1e-6f);
    EXPECT_NEAR (w.balanceSmoothed, 0.1f, 1e-6f);
    ticks (rig, 2 * 100);
    EXPECT_NEAR (w.corrSmoothed, -1.0f, 1e-5f);
    EXPECT_NEAR (w.balanceSmoothed, 0.5f, 1e-5f);
}

TEST (OrbelWaterfallScope, SamplesAndReadingsThatAreNotFiniteNeverReachTheDisplay)
{
    Rig rig;
    auto& w = screen (rig);
    auto& e = rig.engine();
    const float bad[] { kNaN, kInf, -kInf };
    // The bad frames cycle through NaN, +inf and -inf, every third frame on the left and every
    // fifth on the right, so some frames are bad in one channel only and some in both.
    fillRings (e, [&] (int n) { return n % 3 == 0 ? bad[(n / 3) % 3] : 0.5f; },
               [&] (int n) { return n % 5 == 0 ? bad[(n / 5) % 3] : -0.25f; });
    for (int n = 0; n < 8192; ++n)
    {
        // A single NaN or infinity inside a transform spreads to every bin, so these few samples
        // would spoil whole rows unless they are replaced beforehand.
        e.outputTap.push (n % 100 == 0 ? kNaN : 0.3f);
        e.inputTap.push (n % 77 == 0 ? kInf : 0.3f);
    }
    e.correlation.store (-0.5f);
    e.balance.store (0.5f);
    ticks (rig, 2);
    // Good readings have moved both values off their start (to 0.7 and 0.1), so a reset to the
    // defaults would be noticed below.
    const float corr = w.corrSmoothed, bal = w.balanceSmoothed;

    for (const float v : bad)
    {
        e.correlation.store (v);
        e.balance.store (v);
        // Two ticks make sure that a smoothing step really runs on the bad reading. The exact
        // comparison then shows that the reading is skipped, not taken as zero.
        ticks (rig, 2);
        EXPECT_EQ (w.corrSmoothed, corr);
        EXPECT_EQ (w.balanceSmoothed, bal);
    }
    // The bad samples count as silence: the peak is that of the good ones.
    EXPECT_TRUE (std::isfinite (w.scopeGain));
    for (const auto& p : w.scopePoints)
        EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
    for (const auto* rows : { &w.outRows, &w.inRows })
        for (const auto& row : *rows)
            for (float v : row)
                EXPECT_TRUE (std::isfinite (v));
}

//==============================================================================
juce::Image render (Rig& rig)
{
    return Rig::render (screen (rig));
}

/** Segment centre of the loudness bar at x for the level L_i. */
juce::Point<int> loudnessSegment (float x, int i)
{
    // The bar has one segment per unit from -36 to 0, so segment 0 is centred on -35.5, segment 24
    // on -11.5 and segment 35 on -0.5.
    const float li = (float) i + 0.5f - 36.0f;
    return { juce::roundToInt (x + 11.0f), (int) std::floor (Waterfall::loudnessY (li)) };
}

/** Centre of segment i of a scale bar whose top left is (16, y). */
juce::Point<int> barSegment (float y, int i)
{
    // 30 segments share 174 units after an inset of 3, which makes a step of 5.8: segment 0 is
    // probed at x = 21 and segment 15 at x = 108.
    return { (int) std::floor (16.0f + 3.0f + (float) i * 174.0f / 30.0f + 2.3f), (int) (y + 8.0f) };
}

TEST (OrbelWaterfallPixels, LoudnessBarsLightUpToTheValueInTheirZoneColours)
{
    Rig rig;
    auto& w = screen (rig);
    const auto& t = rig.panel->theme;
    // The probed positions are fixed pixels at one pixel per unit, so they mean something only at
    // this width.
    ASSERT_EQ (w.getWidth(), 584);

    // The value equals the centre of the top segment, which must still light. The input's -70 lies
    // below the bar's lower end of -36 and lights nothing.
    w.outLoudness = -0.5f;
    w.inLoudness = -70.0f;
    auto img = render (rig);
    EXPECT_TRUE (editortest::near (img.getPixelAt (loudnessSegment (536, 35).x, loudnessSegment (536, 35).y), t.alarm, 12));
    EXPECT_TRUE (editortest::near (img.getPixelAt (loudnessSegment (536, 24).x, loudnessSegment (536, 24).y), t.accent2, 12));
    EXPECT_TRUE (editortest::near (img.getPixelAt (loudnessSegment (536, 0).x, loudnessSegment (536, 0).y), t.accentColour, 12));
    for (int i : { 0, 24, 35 })
        EXPECT_LT (editortest::brightness (img.getPixelAt (loudnessSegment (442, i).x, loudnessSegment (442, i).y)), 40) << i;

    // A value that is not a number lights nothing, like no signal.
    w.outLoudness = kNaN;
    img = render (rig);
    for (int i : { 0, 24, 35 })
        EXPECT_LT (editortest::brightness (img.getPixelAt (loudnessSegment (536, i).x, loudnessSegment (536, i).y)), 40) << i;
}

TEST (OrbelWaterfallPixels, CorrelationFillsFromTheLeftAndBalanceMarksItsValue)
{
    Rig rig;
    auto& w = screen (rig);
    const auto& t = rig.panel->theme;
    const auto px = [] (const juce::Image& img, juce::Point<int> p) { return img.getPixelAt (p.x, p.y); };

    // The range -1 to +1 covers 30 segments, so a correlation of 0 lights the first 15 (0 to 14)
    // and leaves 15 dark.
    w.corrSmoothed = 0.0f;
    w.balanceSmoothed = 0.0f;
    const auto img = render (rig);
    EXPECT_TRUE (editortest::near (px (img, barSegment (236, 0)), t.alarm, 12));
    EXPECT_TRUE (editortest::near (px (img, barSegment (236, 14)), t.alarm, 12));
    EXPECT_LT (editortest::brightness (px (img, barSegment (236, 15))), 50);
    EXPECT_LT (editortest::brightness (px (img, barSegment (236, 29))), 50);
    // A centred balance is a marker of four segments around the middle, not a fill from one side;
    // 12 and 17 are its dark neighbours.
    for (int i : { 13, 14, 15, 16 })
        EXPECT_TRUE (editortest::near (px (img, barSegment (286, i)), t.accentColour, 12)) << i;
    for (int i : { 0, 12, 17, 29 })
        EXPECT_LT (editortest::brightness (px (img, barSegment (286, i))), 50) << i;

    w.corrSmoothed = 1.0f;
    const auto full = render (rig);
    // The colour belongs to the segment's place in the bar, so a full bar shows the zones side by
    // side instead of taking one colour from the value.
    EXPECT_TRUE (editortest::near (px (full, barSegment (236, 17)), t.accent2, 12));
    EXPECT_TRUE (editortest::near (px (full, barSegment (236, 20)), t.accentColour, 12));
    EXPECT_TRUE (editortest::near (px (full, barSegment (236, 29)), t.accentColour, 12));
}

TEST (OrbelWaterfallPixels, GoniometerDrawsMonoUpSideAcrossAndLeftOnlyOnTheDiagonal)
{
    // Slow enough that neighbouring points overlap into a line.
    const auto tone = [] (int n) { return 0.5f * (float) std::sin (kTwoPi * n / 997.0); };
    struct Case
    {
        const char* name;
        std::function<float (int)> r;
        // Probes relative to the scope's centre at (310, 270): 20 pixels up for mono, 20 to the
        // left for side, and up-left for a left-only signal. Each dark probe lies on a line that
        // the case must not draw.
        juce::Point<int> lit, dark;
    };
    const Case cases[] {
        { "mono", tone, { 310, 250 }, { 290, 270 } },
        { "side", [&] (int n) { return -tone (n); }, { 290, 270 }, { 310, 250 } },
        { "left", [] (int) { return 0.0f; }, { 290, 250 }, { 330, 250 } },
    };
    Rig quiet;
    // An untouched screen serves as reference, so the scope's own grid and frame cancel out in the
    // differences.
    const auto base = render (quiet);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        fillRings (rig.engine(), tone, c.r);
        ticks (rig, 2 * 30); // the gain settles near 1.8
        const auto img = render (rig);
        // The largest rise of green over the empty scope around p.
        const auto lift = [&] (juce::Point<int> p)
        {
            // -255 is the lowest possible difference of two 8-bit values, so the first pixel
            // compared always replaces it.
            int most = -255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    most = juce::jmax (most, img.getPixelAt (p.x + dx, p.y + dy).getGreen()
                                                 - base.getPixelAt (p.x + dx, p.y + dy).getGreen());
            return most;
        };
        EXPECT_GT (lift (c.lit), 40);
        EXPECT_LT (lift (c.dark), 5);
    }
}

TEST (OrbelWaterfallPixels, HistoryShowsTheChosenSignalInItsColour)
{
    Rig rig;
    auto& w = screen (rig);
    const auto& t = rig.panel->theme;
    const double f = Waterfall::bandHz (60);
    // Only the input tap gets the tone, so the output history stays flat and the two views must
    // differ at the probed pixel.
    for (int n = 0; n < 8192; ++n)
        rig.engine().inputTap.push (0.5f * (float) std::sin (kTwoPi * f * n / 48000.0));
    ticks (rig, 2);

    // Under the input row's peak in the front row (output silent).
    const int x = juce::roundToInt (Waterfall::bandX (60)), y = 170;
    // The views are switched without a tick in between, so the renders share the same rows and
    // differ only in how they are painted.
    rig.panel->viewMode = 0;
    const auto out = render (rig).getPixelAt (x, y);
    rig.panel->viewMode = 1;
    const auto in = render (rig).getPixelAt (x, y);
    EXPECT_GT (in.getRed(), out.getRed() + 30);
    EXPECT_GT (in.getRed(), in.getGreen());

    // IN+OUT: the output history with the newest input row as an amber line on top.
    rig.panel->viewMode = 2;
    // The front row stands on y = 204 and grows upwards. The search around this point allows for
    // rounding and for the soft edges of the line.
    const int peakY = (int) (204.0f - Waterfall::levelHeight (w.inRows.front()[60]));
    const auto img = render (rig);
    bool amber = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            amber = amber || editortest::near (img.getPixelAt (x + dx, peakY + dy), t.accent2, 40);
    EXPECT_TRUE (amber);
    // Equality with the output view shows that IN+OUT adds the input as a line only; a filled
    // input row would colour this pixel below the peak.
    EXPECT_EQ (img.getPixelAt (x, y), out);
}

TEST (OrbelWaterfallPixels, GoniometerPinsPointsBeyondTheFrameToItsEdge)
{
    // After silence the gain is near 9000: a returning tone overshoots far.
    Rig quiet, rig;
    auto& w = screen (rig);
    fillRings (rig.engine(), [] (int) { return 0.0f; }, [] (int) { return 0.0f; });
    // 100 updates of silence bring the gain close to 9000. The single update after the tone
    // returns takes it only to about 0.85 * 9000 = 7650, so nearly all points lie far outside the
    // frame.
    ticks (rig, 2 * 100);
    const auto tone = [] (int n) { return 0.5f * (float) std::sin (kTwoPi * n / 997.0); };
    fillRings (rig.engine(), tone, tone);
    ticks (rig, 2);
    EXPECT_GT (w.scopeGain, 1000.0f);
    const auto base = render (quiet), img = render (rig);
    const auto lift = [&] (int x, int y) { return img.getPixelAt (x, y).getGreen() - base.getPixelAt (x, y).getGreen(); };
    // The square runs from 218 to 322 (y = +1 .. -1); points sit at its top
    // and bottom edge and nowhere above or below it.
    EXPECT_GT (lift (310, 218), 40);
    EXPECT_GT (lift (310, 322), 40);
    // The nearest rows probed lie two pixels outside the square, so a point drawn beyond the edge
    // or a large overhang of its dot would show.
    for (int y : { 212, 215, 216, 324, 326 })
        EXPECT_LT (lift (310, y), 5) << y;
}

TEST (OrbelWaterfallPixels, TargetMarkerFollowsTheTargetParameterAlsoAsAStation)
{
    for (const bool station : { false, true })
    {
        SCOPED_TRACE (station ? "station" : "single");
        Rig rig (station);
        const auto& t = rig.panel->theme;
        for (const float target : { -20.0f, -14.0f, -6.0f })
        {
            // The same rig is used for the three targets, so the marker has to move with the
            // parameter and leave nothing at its former place.
            rig.set ("amtarget", target);
            const auto img = render (rig);
            const int y = juce::roundToInt (Waterfall::loudnessY (target));
            EXPECT_TRUE (editortest::near (img.getPixelAt (569, y), t.accent2, 12)) << target;
            // 12 pixels above and below the marker its colour must be absent, which rules out a
            // filled column that would pass the first check at any target.
            EXPECT_FALSE (editortest::near (img.getPixelAt (569, y + 12), t.accent2, 40)) << target;
            EXPECT_FALSE (editortest::near (img.getPixelAt (569, y - 12), t.accent2, 40)) << target;
        }
    }
}

TEST (OrbelWaterfallPixels, UnusableValuesDrawLikeSilence)
{
    Rig quiet, bad;
    auto& e = bad.engine();
    fillRings (e, [] (int) { return kNaN; }, [] (int n) { return n % 2 ? kInf : -kInf; });
    for (int n = 0; n < 8192; ++n)
    {
        e.outputTap.push (kNaN);
        e.inputTap.push (kInf);
    }
    e.correlation.store (kNaN);
    e.balance.store (kNaN);
    const auto row = (size_t) zorbel::kAmTarget;
    // The entry is a pointer that is dereferenced next, so a null one has to end the test here.
    ASSERT_NE (e.cache[row], nullptr);
    e.cache[row]->store (kNaN); // reads as the default
    // The other rig gets the default explicitly, so both target markers belong at the same height
    // and cannot cause a difference.
    quiet.engine().cache[row]->store (ZOrbelEngine::paramDefs()[row].def);
    screen (bad).inLoudness = kNaN;
    screen (bad).outLoudness = kNaN;
    // Both rigs need the same number of ticks: six give three history rows each, and a different
    // row count would change the picture by itself.
    ticks (quiet, 6);
    ticks (bad, 6);
    const auto a = render (quiet), b = render (bad);
    int differ = 0;
    // The pictures are compared without a tolerance, and differing pixels are counted so that a
    // failure gives one number instead of a message per pixel.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differ += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differ, 0);
}
} // namespace
