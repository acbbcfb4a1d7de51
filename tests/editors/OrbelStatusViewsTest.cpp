// The ORBEL Smart Analyze screen, sample-rate read-out and status lamps as a
// listener and a reader would check them: the drawn correction curve against
// the level the engine's match EQ really applies to sines, the target rows,
// when the measured curve and its legend appear, the progress sweep, the rate
// numbers, which lamps light, and published values that are not finite.
#include "editors/OrbelStatusViews.h"
#include "tests/editors/OrbelRig.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace views = zui::orbelviews;
using editortest::brightness;
using editortest::near;

namespace
{
using Rig = editortest::OrbelRig;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double rate = 48000.0;
constexpr int block = 512;

/** Every stage but the Smart EQ off or neutral, so the engine's output level
    is the match EQ's response (the Gloss and limiter stages still delay). */
void isolateMatchEq (Rig& rig)
{
    for (const char* id : { "tson", "hgon", "teon", "imon", "lmon", "lmclip" })
        rig.set (id, 0.0f);
    for (const char* id : { "amglow", "amgain", "ingain", "outgain" })
        rig.set (id, 0.0f);
}

/** Gain in dB the processor applies to a sine of freqHz: 0.5 s to settle,
    then the amplitude over the next 0.5 s by projection on sine and cosine. */
double measuredGainDb (Rig& rig, double freqHz)
{
    auto& proc = rig.processor();
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const double w = 2.0 * juce::MathConstants<double>::pi * freqHz / rate;
    const double amplitude = 0.05;
    const int settle = (int) rate / 2, window = (int) rate / 2;
    double s = 0.0, c = 0.0;
    for (int start = 0; start < settle + window; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const float v = (float) (amplitude * std::sin (w * (start + i)));
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        proc.processBlock (buffer, midi);
        for (int i = 0; i < block; ++i)
        {
            const int n = start + i;
            if (n >= settle && n < settle + window)
            {
                s += buffer.getSample (0, i) * std::sin (w * n);
                c += buffer.getSample (0, i) * std::cos (w * n);
            }
        }
    }
    const double out = 2.0 * std::sqrt (s * s + c * c) / window;
    return 20.0 * std::log10 (out / amplitude);
}

/** The Smart Analyze screen painted by itself at `scale` pixels per unit. */
juce::Image renderTarget (Rig& rig, float scale)
{
    const auto& view = rig.panel->targetView;
    juce::Image img (juce::Image::ARGB, juce::roundToInt (view.designWidth * scale),
                     juce::roundToInt (view.designHeight * scale), true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.paintFn (g, { 0.0f, 0.0f, view.designWidth, view.designHeight });
    return img;
}

void setMeasured (ZOrbelEngine& e, std::initializer_list<float> levels)
{
    int i = 0;
    for (float v : levels)
        e.measuredBandLevels[i++].store (v);
}

const juce::Rectangle<float> targetRect (0, 0, 206, 116);
} // namespace

TEST (OrbelSmartScreen, CorrectionCurveIsTheLevelTheEngineApplies)
{
    Rig rig;
    rig.processor().prepareToPlay (rate, block);
    isolateMatchEq (rig);
    const float gains[] { 7.0f, -5.0f, 4.0f, -6.0f, 5.0f, -8.0f };
    for (int i = 0; i < 6; ++i)
        rig.set ("amg" + juce::String (i + 1), gains[i]);
    rig.set ("ammatch", 0.8f);

    for (bool on : { true, false })
    {
        rig.set ("amon", on ? 1.0f : 0.0f);
        for (double f : { 35.0, 60.0, 180.0, 450.0, 2000.0, 6000.0, 11000.0, 16000.0 })
        {
            const double drawn = views::correctionDb (*rig.panel, f);
            EXPECT_NEAR (drawn, measuredGainDb (rig, f), 0.1) << f << " Hz, amon " << on;
            if (! on)
            {
                EXPECT_EQ (drawn, 0.0) << f;
            }
        }
    }
}

TEST (OrbelSmartScreen, CorrectionIsFlatWithoutMatchAndFollowsTheStationsParameters)
{
    Rig rack (true);
    rack.set ("amg2", 9.0f);
    rack.set ("ammatch", 1.0f);
    rack.set ("amon", 1.0f);
    EXPECT_NEAR (views::correctionDb (*rack.panel, 180.0), 9.0, 0.05);

    rack.set ("ammatch", 0.0f);
    for (double f : { 30.0, 180.0, 18000.0 })
        EXPECT_NEAR (views::correctionDb (*rack.panel, f), 0.0, 1e-9) << f;

    // A broken value in the engine's cache reads as the row's default (0 dB).
    rack.set ("ammatch", 1.0f);
    rack.engine().cache[zorbel::kAmG2]->store (kNaN);
    EXPECT_NEAR (views::correctionDb (*rack.panel, 180.0), 0.0, 1e-9);
    // A rate that is not usable draws no correction rather than NaN.
    rack.engine().cache[zorbel::kAmG2]->store (9.0f);
    rack.processor().sampleRate.store (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (views::correctionDb (*rack.panel, 180.0), 0.0);
}

TEST (OrbelSmartScreen, CorrectionCurveIsDrawnWhereItsLevelIs)
{
    Rig rig;
    isolateMatchEq (rig);
    rig.set ("amon", 1.0f);
    rig.set ("ammatch", 1.0f);
    rig.set ("amg1", 9.0f);
    rig.set ("amg6", -9.0f);
    const float scale = 4.0f;
    const auto img = renderTarget (rig, scale);
    const views::TargetAxes axes (targetRect);

    // Columns away from the grid lines; the amber stroke is the only ink with
    // much more red than blue (the target is near white, the grid green).
    for (double f : { 40.0, 75.0, 130.0, 3000.0, 8000.0, 12000.0 })
    {
        const int x = (int) (axes.x (f) * scale) + 1;
        double sum = 0.0, weights = 0.0;
        for (int y = 0; y < img.getHeight(); ++y)
        {
            const auto c = img.getPixelAt (x, y);
            const double w = juce::jmax (0, c.getRed() - c.getBlue() - 100);
            sum += w * (y + 0.5);
            weights += w;
        }
        ASSERT_GT (weights, 0.0) << f;
        const double drawnY = sum / weights / scale;
        const double levelDb = (axes.centreY - drawnY) / (0.5 * axes.inner.getHeight()) * 12.0;
        EXPECT_NEAR (levelDb, views::correctionDb (*rig.panel, f), 0.25) << f << " Hz";
    }
}

TEST (OrbelSmartScreen, TargetRowOfEachStyleAroundZero)
{
    const struct
    {
        float style;
        float row[6];
    } rows[] {
        { 0.0f, { 4, 2, 0, -3, -7, -12 } },           // NEUTRAL
        { 1.0f, { 5.5f, 3.5f, 0, -2.5f, -6.5f, -12 } }, // PUNCHY
        { 1.6f, { 3.5f, 1.5f, -0.5f, -2.5f, -5.5f, -9.5f } }, // rounds to WIDE
        { 3.0f, { 5, 3, 0.5f, -2, -6, -10.5f } },     // CRUSH
    };
    Rig rig;
    for (const auto& r : rows)
    {
        rig.set ("amstyle", r.style);
        const int style = views::targetStyle (*rig.panel);
        EXPECT_EQ (style, juce::roundToInt (r.style));
        float mean = 0.0f;
        for (float v : r.row)
            mean += v / 6.0f;
        const auto points = views::targetPoints (style);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR (points[i], r.row[i] - mean, 1e-5f) << r.style << " band " << i;
    }
    EXPECT_NEAR (views::targetPoints (0)[0], 6.667f, 0.001f);
    EXPECT_NEAR (views::targetPoints (0)[5], -9.333f, 0.001f);
    EXPECT_EQ (views::targetPoints (-3), views::targetPoints (0));
    EXPECT_EQ (views::targetPoints (7), views::targetPoints (3));
}

TEST (OrbelSmartScreen, DashedTargetPassesThroughTheStylesPoints)
{
    Rig rig;
    const views::TargetAxes axes (targetRect);
    const float scale = 4.0f;
    // The dashed target is the only grey ink in the upper part of the screen
    // (the grid is green, the correction amber, the legend lies lower).
    const auto grey = [] (juce::Colour c)
    {
        return c.getRed() > 100 && c.getGreen() > 100 && c.getBlue() > 100
               && std::abs (c.getRed() - c.getBlue()) < 40;
    };
    for (int style = 0; style < 4; ++style)
    {
        rig.set ("amstyle", (float) style);
        const auto img = renderTarget (rig, scale);
        const auto points = views::targetPoints (style);
        for (int i = 0; i < 5; ++i) // the 14 kHz point sits in the legend line
        {
            const float px = axes.x (zorbel::kMatchFreq[i]), py = axes.y (points[(size_t) i]);
            float nearest = 1.0e9f;
            for (int y = (int) ((py - 6.0f) * scale); y < (int) ((py + 6.0f) * scale); ++y)
                for (int x = (int) ((px - 6.0f) * scale); x < (int) ((px + 6.0f) * scale); ++x)
                    if (x >= 0 && y >= 0 && x < img.getWidth() && y < img.getHeight() && grey (img.getPixelAt (x, y)))
                        nearest = juce::jmin (nearest, std::hypot (((float) x + 0.5f) / scale - px,
                                                                   ((float) y + 0.5f) / scale - py));
            EXPECT_LT (nearest, 1.5f) << "style " << style << " band " << i;
        }
    }
}

TEST (OrbelSmartScreen, MeasuredCurveAppearsOnceAnAnalysisPublishedLevels)
{
    Rig rig;
    auto& e = rig.engine();
    const views::TargetAxes axes (targetRect);
    const auto accent = rig.panel->theme.accentColour;
    const float scale = 2.0f;
    const auto dotAt = [&] (const juce::Image& img, int band, float db)
    {
        return img.getPixelAt ((int) (axes.x (zorbel::kMatchFreq[band]) * scale),
                               (int) (axes.y (db) * scale));
    };

    // Before any analysis, with levels too small to count and with NaN.
    for (float v : { 0.0f, 0.009f, -0.01f, kNaN, kInf })
    {
        setMeasured (e, { v, v, v, v, v, v });
        EXPECT_FALSE (views::hasMeasured (views::measuredLevels (*rig.panel))) << v;
        const auto img = renderTarget (rig, scale);
        EXPECT_FALSE (near (dotAt (img, 3, 0.0f), accent, 30)) << v;
    }

    const float levels[] { 4.0f, 2.0f, kNaN, -1.5f, -3.0f, 0.011f };
    setMeasured (e, { levels[0], levels[1], levels[2], levels[3], levels[4], levels[5] });
    const auto read = views::measuredLevels (*rig.panel);
    EXPECT_TRUE (views::hasMeasured (read));
    EXPECT_EQ (read[2], 0.0f);
    const auto img = renderTarget (rig, scale);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (near (dotAt (img, i, read[(size_t) i]), accent, 30)) << "band " << i;

    setMeasured (e, { 0, 0, 0, 0, 0, 0.02f });
    EXPECT_TRUE (views::hasMeasured (views::measuredLevels (*rig.panel)));
}

TEST (OrbelSmartScreen, FullLegendDrawsTheCorrectionBarAsAFilledMark)
{
    Rig rig;
    setMeasured (rig.engine(), { 3, 1, 0, -1, -1, -2 });
    const float scale = 4.0f;
    const auto img = renderTarget (rig, scale);

    const auto font = zui::Fonts::labelF (11.0f, 0.08f);
    const float right = 10.0f + (206.0f - 12.0f) - 8.0f;
    const float withBar = zui::textWidthWithSymbols (font, juce::String::fromUTF8 ("\xe2\x96\xac KORREKTUR"));
    const float withoutBar = zui::textWidthWithSymbols (font, " KORREKTUR");
    const float x0 = (right - withBar + 0.3f * (withBar - withoutBar)) * scale;
    const float x1 = (right - withoutBar - 0.3f * (withBar - withoutBar)) * scale;
    ASSERT_GT (x1 - x0, 8.0f);

    // A solid row across the middle of the mark: ink, not an empty box.
    const auto dim = rig.panel->theme.textDim;
    bool solid = false;
    for (int y = (int) (96 * scale); y < (int) (108 * scale) && ! solid; ++y)
    {
        bool all = true;
        for (int x = (int) x0; x < (int) x1 && all; ++x)
            all = near (img.getPixelAt (x, y), dim, 40);
        solid = all;
    }
    EXPECT_TRUE (solid);
}

TEST (OrbelSmartScreen, ProgressSweepFollowsTheRunningAnalysis)
{
    Rig rig;
    auto& e = rig.engine();
    const auto amber = rig.panel->theme.accent2;
    const struct
    {
        bool learning;
        float progress;
        int lineX; // -1: no line
    } rows[] {
        { true, 0.42f, 87 },  // 6 + 194 * 0.42 = 87.48
        { true, 1.0f, 200 },  // the inner rectangle's right edge
        { true, 0.0f, 6 },
        { true, kNaN, 6 },     // not finite: no progress
        { true, 3.0f, 200 },
        { false, 0.42f, -1 },
    };
    for (const auto& r : rows)
    {
        e.learning.store (r.learning);
        e.learnProgress.store (r.progress);
        const auto img = Rig::render (rig.panel->targetView);
        ASSERT_EQ (img.getWidth(), 206);
        const int y = 40; // between the caption and the 0 dB line
        if (r.lineX >= 0)
        {
            EXPECT_TRUE (near (img.getPixelAt (r.lineX, y), amber, 25)) << r.progress;
            EXPECT_FALSE (near (img.getPixelAt (r.lineX + 3, y), amber, 60)) << r.progress;
        }
        else
            for (int x = 6; x < 200; ++x)
                ASSERT_FALSE (near (img.getPixelAt (x, y), amber, 25)) << x;
    }
    EXPECT_EQ (views::learnProgress (*rig.panel), 0.42f);
}

TEST (OrbelRateReadout, KilohertzWithOneDecimalOnlyOffWholeKilohertz)
{
    const struct
    {
        double rate;
        const char* text;
    } rows[] {
        { 44100.0, "44.1" }, { 48000.0, "48" },   { 88200.0, "88.2" }, { 96000.0, "96" },
        { 192000.0, "192" }, { 176400.0, "176.4" }, { 44100.5, "44.1" }, { 48000.5, "48.0005" },
        { 47999.2, "47.9992" }, { 8000.0, "8" },     { std::numeric_limits<double>::quiet_NaN(), "0" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (views::rateNumber (r.rate), juce::String (r.text)) << r.rate;
}

TEST (OrbelLamps, SignalLearnAndLimitLightFromTheirSources)
{
    Rig rig;
    auto& p = *rig.panel;
    const auto& theme = p.theme;
    const juce::Colour colours[] { theme.accentColour, theme.accent2, theme.alarm };
    const struct
    {
        float outL, outR;
        bool learning;
        float grPeak;
        bool lit[3];
    } rows[] {
        { 0.0f, 0.0f, false, 0.0f, { false, false, false } },
        { 0.0009f, 0.0011f, false, 0.0f, { true, false, false } },
        { 0.0009f, 0.0009f, true, 0.29f, { false, true, false } },
        { 0.5f, 0.0f, false, 0.31f, { true, false, true } },
        { kNaN, kInf, false, kNaN, { false, false, false } },
        { 0.0f, 0.0f, true, 6.0f, { false, true, true } },
    };
    for (const auto& r : rows)
    {
        p.outLevels[0] = r.outL;
        p.outLevels[1] = r.outR;
        p.grPeak = r.grPeak;
        rig.engine().learning.store (r.learning);
        const auto img = Rig::render (p.lampsView);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (views::lampLit (p, i), r.lit[i]) << i;
            const auto c = img.getPixelAt (52 * i + 25, 13);
            if (r.lit[i])
                EXPECT_TRUE (brightness (c) > 150 && near (c, colours[i], 60)) << "lamp " << i << " " << c.toString();
            else
                EXPECT_LT (brightness (c), 90) << "lamp " << i << " " << c.toString();
        }
    }
}
