// The BRASK EQ screen's drawing: the axes, the band records it reads (live
// values from the engine where published), node positions, the information
// box and the hint, and the drawn curves against the engine's response
// measured with sines.
#include "tests/editors/BraskEqRig.h"
#include <gtest/gtest.h>
#include <limits>

using namespace braskeq;

namespace
{
/** The engine's signal path without anything around the bands. */
void neutral (Rig& rig)
{
    // Stages outside the bands are zeroed because the curve tests compare the drawn response with
    // a sine measured through the whole engine, which must then show the bands alone.
    for (const char* id : { "s1on", "s2on", "s3on", "s1amt", "s2amt", "s3amt", "brask", "master" })
        rig.set (id, 0.0f);
    rig.set ("drywet", 1.0f);
    rig.set ("stereo", 1.0f);
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (BraskEqAxes, PlotSpansTwentyHertzToTwentyKilohertzAndPlusMinusEighteenDb)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    // Margins of 52 units left and right, 14 above and 28 below leave a plot of 956 by 306 units.
    // The expected values below are built from these numbers.
    const float W = 1060.0f, H = 348.0f;
    EXPECT_FLOAT_EQ (eq.designWidth, W);
    EXPECT_NEAR (eq.xOf (20.0f), 52.0f, 1e-3f);
    EXPECT_NEAR (eq.xOf (20000.0f), W - 52.0f, 1e-2f);
    EXPECT_NEAR (eq.xOf (632.456f), W / 2.0f, 1e-2f); // the geometric middle
    // Zero has no logarithm, so it is placed as if it were 1 Hz: 52 + 956 * ln (1 / 20) / ln
    // (1000) is about -362.6, a finite position left of the plot.
    EXPECT_NEAR (eq.xOf (0.0f), 52.0f - 956.0f * std::log (20.0f) / std::log (1000.0f), 1e-2f);
    EXPECT_NEAR (eq.yOf (18.0f), 14.0f, 1e-4f);
    EXPECT_NEAR (eq.yOf (-18.0f), H - 28.0f, 1e-4f);
    EXPECT_NEAR (eq.yOf (0.0f), 14.0f + 153.0f, 1e-4f);
    // The inverse mapping has to agree with the forward one. The tolerance grows with the
    // frequency because the axis is logarithmic.
    for (float f : { 20.0f, 137.0f, 1000.0f, 19999.0f })
        EXPECT_NEAR (eq.freqAt (eq.xOf (f)), f, f * 1e-4f);
    for (float g : { -18.0f, -0.2f, 7.5f })
        EXPECT_NEAR (eq.gainAt (eq.yOf (g)), g, 1e-4f);
}

TEST (BraskEqBands, LiveValuesEqualTheSettingsUntilTheEnginePublishesAndWhereItPublishesNonsense)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    // The arguments are the zero-based band, its type, frequency, gain and Q; a last flag, on when
    // left out, switches the band.
    setBand (rig, 2, 0, 700.0f, 4.0f, 1.3f);
    for (int b = 0; b < 12; ++b) // a fresh engine has published nothing
    {
        const auto live = eq.bandAt (b, true), set = eq.bandAt (b, false);
        EXPECT_EQ (live.freq, set.freq) << b;
        EXPECT_EQ (live.gain, set.gain) << b;
    }

    // The published frequency decides first: unless it is finite and positive, the published gain
    // is ignored too, so { 0, 9 } reads 700 Hz and 4 dB. With a good frequency a non-finite gain
    // falls back alone, so { 900, nan } reads 900 Hz and 4 dB.
    const struct
    {
        float freqNow, gainNow, freq, gain;
    } rows[] {
        { 0.0f, 9.0f, 700.0f, 4.0f },    { -3.0f, 9.0f, 700.0f, 4.0f },  { nan, 9.0f, 700.0f, 4.0f },
        { inf, 9.0f, 700.0f, 4.0f },     { 900.0f, nan, 900.0f, 4.0f },  { 900.0f, -inf, 900.0f, 4.0f },
        { 900.0f, -2.5f, 900.0f, -2.5f },
    };
    auto& engine = rig.engine();
    for (const auto& r : rows)
    {
        engine.bandFreqNow[2].store (r.freqNow);
        engine.bandGainNow[2].store (r.gainNow);
        const auto live = eq.bandAt (2, true);
        EXPECT_FLOAT_EQ (live.freq, r.freq) << r.freqNow << " " << r.gainNow;
        EXPECT_FLOAT_EQ (live.gain, r.gain) << r.freqNow << " " << r.gainNow;
        // The on flag, type and Q come from the settings even in the live record, and the set
        // record stays at 700 Hz whatever was published.
        EXPECT_TRUE (live.on);
        EXPECT_EQ (live.type, 0);
        EXPECT_FLOAT_EQ (live.q, 1.3f);
        EXPECT_FLOAT_EQ (eq.bandAt (2, false).freq, 700.0f);
    }
}

TEST (BraskEqBands, NodesSitAtTheGainOrForCutsAndNotchesAtTheEnginesMeasuredResponse)
{
    Rig rig;
    neutral (rig);
    auto& eq = *rig.panel->eq;
    rig.set ("bands", 3);
    setBand (rig, 0, 0, 1000.0f, 6.0f, 0.9f);            // Bell
    setBand (rig, 1, 6, 300.0f, -4.0f, 0.9f);            // Tilt
    setBand (rig, 2, 3, 1000.0f, 5.0f, 0.9f, false);     // Low Cut, off: on the 0 dB line whatever its gain
    EXPECT_NEAR (eq.nodePos (0).x, eq.xOf (1000.0f), 1e-4f);
    EXPECT_NEAR (eq.nodePos (0).y, eq.yOf (6.0f), 1e-4f);
    EXPECT_NEAR (eq.nodePos (1).y, eq.yOf (-4.0f), 1e-4f);
    EXPECT_NEAR (eq.nodePos (2).y, eq.yOf (0.0f), 1e-4f);

    // Each cut or notch alone, switched on: its node at what the engine does
    // to a sine at the band's own frequency (a notch's depth is clamped).
    const struct
    {
        int type;
        float freq, q;
    } cuts[] { { 3, 1000.0f, 0.9f }, { 4, 2500.0f, 2.0f }, { 5, 1000.0f, 3.0f } };
    for (const auto& c : cuts)
    {
        // With the other two bands off, the measured gain is that of the third band alone.
        rig.set ("b1on", 0.0f);
        rig.set ("b2on", 0.0f);
        setBand (rig, 2, c.type, c.freq, 5.0f, c.q);
        const float measured = measuredGainDb (*rig.single, c.freq);
        // Ticked after the measurement, so that the display works from the state in which the
        // measurement left the processor, its sample rate included.
        eq.tick();
        EXPECT_NEAR (eq.gainAt (eq.nodePos (2).y), juce::jlimit (-18.0f, 18.0f, measured), 0.1f) << c.type;
    }
}

TEST (BraskEqCurves, SummedCurveMatchesTheEnginesMeasuredGainAndIsDrawnThere)
{
    Rig rig;
    neutral (rig);
    auto& eq = *rig.panel->eq;
    rig.set ("bands", 6);
    setBand (rig, 0, 3, 30.0f, 0.0f, 0.7f);      // Low Cut
    setBand (rig, 1, 1, 150.0f, 4.0f, 0.8f);     // Low Shelf
    setBand (rig, 2, 0, 700.0f, 5.0f, 1.2f);     // Bell
    setBand (rig, 3, 5, 3000.0f, 0.0f, 4.0f);    // Notch
    setBand (rig, 4, 2, 7000.0f, -3.0f, 0.7f);   // High Shelf
    // Within the count but switched off. An 8 dB dip this close to the 1 kHz probe would show
    // plainly if it leaked into the sum.
    setBand (rig, 5, 0, 1200.0f, -8.0f, 2.0f, false);
    rig.set ("b7on", 1.0f); // above the count: not part of the sum
    rig.set ("b7gain", 12.0f);

    for (double f : { 100.0, 1000.0, 5000.0 })
    {
        const float measured = measuredGainDb (*rig.single, f);
        eq.tick();
        // Nothing shifts the bands in this test, so the live sum and the sum of the settings must
        // both match the engine.
        EXPECT_NEAR (eq.summedDb ((float) f, true), measured, 0.1f) << f;
        EXPECT_NEAR (eq.summedDb ((float) f, false), measured, 0.1f) << f;
    }

    // The opaque centre of the summed line crosses the 1 kHz column at the
    // measured gain.
    const float measured = measuredGainDb (*rig.single, 1000.0);
    eq.tick();
    const auto image = Rig::render (eq);
    const int x = juce::roundToInt (eq.xOf (1000.0f));
    const auto accent = rig.panel->theme.accentColour;
    int bestY = -1, bestDistance = 1 << 30;
    // Scans one pixel column over the height of the plot for the row closest to the accent colour.
    // With equal distances the upper row is kept.
    for (int y = 14; y < 348 - 28; ++y)
    {
        const auto p = image.getPixelAt (x, y);
        // The distance is the sum of the red, green and blue differences, at most 765, so the
        // limit of 24 below asks for nearly the pure accent colour.
        const int d = std::abs (p.getRed() - accent.getRed()) + std::abs (p.getGreen() - accent.getGreen())
                      + std::abs (p.getBlue() - accent.getBlue());
        if (d < bestDistance)
        {
            bestDistance = d;
            bestY = y;
        }
    }
    EXPECT_LT (bestDistance, 24);
    // The image is read as one pixel per design unit. Row y covers y to y + 1, so its centre is at
    // y + 0.5.
    EXPECT_NEAR ((float) bestY + 0.5f, eq.yOf (measured), 1.5f);
}

TEST (BraskEqCurves, DesignedAtTheProcessorsSampleRate)
{
    // Near the top of the band the response depends on the rate.
    Rig rig;
    neutral (rig);
    auto& eq = *rig.panel->eq;
    rig.set ("bands", 3);
    setBand (rig, 0, 0, 12000.0f, 9.0f, 2.0f);
    setBand (rig, 1, 4, 15000.0f, 0.0f, 0.9f);
    rig.set ("b3on", 0.0f);
    for (double rate : { 44100.0, 96000.0 })
    {
        // The engine runs at the given rate before the tick, after which the display must hold the
        // same rate. A curve kept from 44.1 kHz would not match the 96 kHz measurement.
        const float measured = measuredGainDb (*rig.single, 16000.0, rate);
        eq.tick();
        EXPECT_FLOAT_EQ (eq.displayRate, (float) rate);
        EXPECT_NEAR (eq.summedDb (16000.0f, true), measured, 0.1f) << rate;
    }
}

TEST (BraskEqCurves, AShiftedBandMovesTheLiveSumAndLeavesTheSetSum)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    rig.set ("bands", 3);
    setBand (rig, 0, 0, 1000.0f, 6.0f, 1.0f);
    rig.set ("b2on", 0.0f);
    rig.set ("b3on", 0.0f);
    // Storing the published values directly imitates a shifted band without running audio: the
    // setting is +6 dB at 1 kHz, the live band -6 dB at 2 kHz.
    rig.engine().bandFreqNow[0].store (2000.0f);
    rig.engine().bandGainNow[0].store (-6.0f);
    EXPECT_NEAR (eq.summedDb (1000.0f, false), 6.0f, 0.05f);
    EXPECT_NEAR (eq.summedDb (2000.0f, true), -6.0f, 0.05f);
    // An octave below the live Bell its skirt still cuts a little, while the sum of the settings
    // boosts by 6 dB at the same frequency. The sign alone tells which one was used.
    EXPECT_LT (eq.summedDb (1000.0f, true), 0.0f);
}

TEST (BraskEqInfo, TextShowsGainAndQOnlyWhereTheTypeHasThem)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    // The rows also cover the number formats: one decimal at 50 and 99 Hz, none at 250 Hz, two in
    // kHz below 10 kHz and one above. The format is chosen before rounding, so 9999 Hz reads 10.00
    // kHz and not 10.0 kHz.
    const struct
    {
        int type;
        float freq, gain, q;
        bool on;
        const char* text;
    } rows[] {
        { 0, 1000.0f, 3.0f, 0.9f, true, "BAND 2  BELL   1.00 kHz   +3.0 dB   Q 0.90" },
        { 6, 50.0f, -2.5f, 0.9f, true, "BAND 2  TILT   50.0 Hz   -2.5 dB" },
        { 3, 250.0f, 4.0f, 0.71f, false, "BAND 2  LOW CUT   250 Hz   Q 0.71   (AUS)" },
        { 4, 15000.0f, 0.0f, 1.0f, true, "BAND 2  HIGH CUT   15.0 kHz   Q 1.00" },
        { 5, 9999.0f, 0.0f, 6.0f, true, "BAND 2  NOTCH   10.00 kHz   Q 6.00" },
        { 1, 99.0f, 0.0f, 0.5f, true, "BAND 2  LOW SHELF   99.0 Hz   +0.0 dB   Q 0.50" },
        { 2, 12000.0f, -18.0f, 0.7f, true, "BAND 2  HIGH SHELF   12.0 kHz   -18.0 dB   Q 0.70" },
    };
    for (const auto& r : rows)
    {
        // Index 1 is shown as band 2, since the texts count from one.
        setBand (rig, 1, r.type, r.freq, r.gain, r.q, r.on);
        EXPECT_EQ (eq.infoText (1), r.text);
    }
}

TEST (BraskEqInfo, BoxStaysInsideThePlotAndOnTheFarSideOfTheZeroLine)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    const float W = eq.designWidth;
    const struct
    {
        float freq, gain;
    } rows[] { { 20.0f, 6.0f }, { 20000.0f, -6.0f }, { 1000.0f, 12.0f }, { 632.456f, -1.0f }, { 25.0f, 0.0f } };
    for (const auto& r : rows)
    {
        setBand (rig, 0, 0, r.freq, r.gain, 0.9f);
        const auto p = eq.nodePos (0);
        const auto box = eq.infoBox (0);
        EXPECT_GE (box.getX(), 52.0f) << r.freq;
        EXPECT_LE (box.getRight(), W - 52.0f + 1e-3f) << r.freq;
        EXPECT_FLOAT_EQ (box.getHeight(), 26.0f);
        // The box is centred on its node only where it fits between the margins. Near the edges it
        // is pushed inwards, and just the bounds above apply.
        if (p.x - box.getWidth() / 2.0f >= 52.0f && p.x + box.getWidth() / 2.0f <= W - 52.0f)
        {
            EXPECT_NEAR (box.getCentreX(), p.x, 1e-3f) << r.freq;
        }
        // Both placements leave 24 units between node and box: below, the top is at y + 24; above,
        // the 26 unit high box starts at y - 50 and ends at y - 24. A gain of exactly 0 dB goes
        // above.
        EXPECT_FLOAT_EQ (box.getY(), r.gain > 0.0f ? p.y + 24.0f : p.y - 50.0f) << r.freq;
    }
}

TEST (BraskEqInfo, HintOnlyWithRoomForABandAndNothingInHand)
{
    Rig rig;
    auto& eq = *rig.panel->eq;
    // A constant ratio spaces the nodes evenly on the logarithmic axis, from 40 Hz to about 13.7
    // kHz. At 0 dB they sit at y = 167 and their boxes span 117 to 143, clear of the strip at 18
    // to 36.
    for (int b = 0; b < 12; ++b) // every node on the 0 dB line, far from the hint
        setBand (rig, b, 0, 40.0f * std::pow (1.7f, (float) b), 0.0f, 0.9f);
    const juce::Rectangle<int> hintArea (52, 18, 956, 18);
    auto hintShown = [&] (int count, bool hint, int hover) {
        rig.set ("bands", (float) count);
        // The reference picture is drawn with the same band count but no hover and no hint, so
        // differences in the strip come from the hint and not from other nodes.
        eq.hoverBand = -1;
        eq.showHint = false;
        const auto plain = Rig::render (eq);
        eq.hoverBand = hover;
        eq.showHint = hint;
        const auto image = Rig::render (eq);
        int differing = 0;
        for (int y = hintArea.getY(); y < hintArea.getBottom(); ++y)
            for (int x = hintArea.getX(); x < hintArea.getRight(); ++x)
                differing += image.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
        // Text changes far more than 50 pixels of the strip; the margin keeps a few stray ones
        // from counting as a hint.
        return differing > 50;
    };
    EXPECT_TRUE (hintShown (11, true, -1));
    EXPECT_TRUE (hintShown (3, true, -1));
    EXPECT_FALSE (hintShown (12, true, -1));
    EXPECT_FALSE (hintShown (11, false, -1));
    EXPECT_FALSE (hintShown (11, true, 4));  // the box wins
    EXPECT_TRUE (hintShown (6, true, 8));    // a hover beyond the count shows no box
}

TEST (BraskEqColours, TwelveFixedBandColours)
{
    // Compared as whole ARGB values, so a changed opacity or a swapped order fails just as a
    // changed hue does.
    const juce::uint32 expected[12] { 0xff22d3ee, 0xff38bdf8, 0xffa3e635, 0xfffacc15, 0xffa78bfa, 0xff2dd4bf,
                                      0xff67e8f9, 0xff34d399, 0xfffb923c, 0xfff87171, 0xffc084fc, 0xffe9d5ff };
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (zui::BraskPanel::bandColour (k).getARGB(), expected[k]) << k;
}
} // namespace
