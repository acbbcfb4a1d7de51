/*
 * Turns published engine and processor values into the curves, read-out and lamps of the ORBEL
 * status displays. paintTarget builds the shared axes, then layers screen, grid, curves and
 * caption, with the progress sweep on top while the engine is learning. The curve levels come from
 * small query functions that return plain numbers, so the maths stays apart from the drawing.
 * TargetAxes maps frequency and level to positions, and non-finite input is replaced on the way,
 * in the queries or in the axes.
 */
#include "editors/OrbelStatusViews.h"
#include "core/host/ZProcessorBase.h"
#include "editors/OrbelSculptDisplay.h"
#include "engines/orbel/SmartEq.h"
#include "engines/orbel/TargetCurves.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"
#include <cmath>
#include <cstdio>

namespace zui::orbelviews
{
namespace
{
// Must equal the 6 of the header's arrays: paintTarget hands a std::array<float, 6> to
// paintCurves, which takes kBands entries, so another count does not compile.
constexpr int kBands = zorbel::kNumMatchBands;
constexpr double kLowHz = 30.0, kHighHz = 18000.0;
constexpr int kCurvePoints = 121;

// The row number picks both the definition and the cached value, so the two must stay in the same
// order.
float param (const OrbelPanel& panel, zorbel::ParamRow row)
{
    return readParam (panel.engine.cache, ZOrbelEngine::paramDefs()[row], row);
}

// Applied before limits and comparisons, because a NaN fails every ordered comparison and would
// slip through them.
float finiteOr0 (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

/** A smooth path through the points: cubic segments whose control points
    follow the neighbours' direction, the ends held at the end points. */
juce::Path smoothPath (const juce::Point<float> (&p)[kBands])
{
    juce::Path path;
    path.startNewSubPath (p[0]);
    // Each segment runs from p[i] to p[i + 1], its tangents taken from the points on either side.
    // At the ends the missing neighbour is the end point itself: for i = 0, prev is p[0] and c1
    // lies one sixth of the way to p[1].
    for (int i = 0; i + 1 < kBands; ++i)
    {
        const auto prev = p[i > 0 ? i - 1 : 0];
        const auto next = p[i + 2 < kBands ? i + 2 : kBands - 1];
        const auto c1 = p[i] + (p[i + 1] - prev) / 6.0f;
        const auto c2 = p[i + 1] - (next - p[i]) / 6.0f;
        path.cubicTo (c1, c2, p[i + 1]);
    }
    return path;
}

void paintCurves (const OrbelPanel& panel, juce::Graphics& g, const TargetAxes& axes, bool measured,
                  const std::array<float, kBands>& levels)
{
    const auto& theme = panel.theme;
    const auto& in = axes.inner;

    juce::Path area, correction;
    // The area starts and ends on the 0 dB line, so the fill shows boost above it and cut below
    // it.
    area.startNewSubPath (in.getX(), axes.centreY);
    for (int j = 0; j < kCurvePoints; ++j)
    {
        // Equal steps in j are equal frequency ratios, which is why x can advance linearly and
        // still agree with axes.x(). Halfway, j = 60 gives sqrt(30 * 18000), about 735 Hz, at the
        // middle of the width.
        const double f = kLowHz * std::pow (kHighHz / kLowHz, (double) j / (kCurvePoints - 1));
        const juce::Point<float> pt (in.getX() + (float) j * in.getWidth() / (float) (kCurvePoints - 1),
                                     axes.y (correctionDb (panel, f)));
        area.lineTo (pt);
        if (j == 0)
            correction.startNewSubPath (pt);
        else
            correction.lineTo (pt);
    }
    area.lineTo (in.getRight(), axes.centreY);
    area.closeSubPath();
    g.setColour (theme.accent2.withAlpha ((juce::uint8) 0x2E));
    g.fillPath (area);
    g.setColour (theme.accent2.withAlpha ((juce::uint8) 0xCC));
    g.strokePath (correction, juce::PathStrokeType (1.3f));

    const auto target = targetPoints (targetStyle (panel));
    juce::Point<float> targetPts[kBands], measuredPts[kBands];
    for (int i = 0; i < kBands; ++i)
    {
        const float x = axes.x (zorbel::kMatchFreq[i]);
        targetPts[i] = { x, axes.y (target[(size_t) i]) };
        measuredPts[i] = { x, axes.y (levels[(size_t) i]) };
    }

    juce::Path dashed;
    const float dashes[] = { 5.0f, 3.5f };
    // createDashedStroke yields the outline of the finished dashes, so the result is filled below
    // and not stroked again. The 2 is the number of entries in dashes.
    juce::PathStrokeType (1.3f).createDashedStroke (dashed, smoothPath (targetPts), dashes, 2);
    g.setColour (theme.textColour.withAlpha ((juce::uint8) 0x8C));
    g.fillPath (dashed);

    if (measured)
    {
        // The same path is stroked twice, a wide faint pass first as a halo and then the thin
        // solid line over it.
        const auto path = smoothPath (measuredPts);
        g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x4C));
        g.strokePath (path, juce::PathStrokeType (4.0f));
        g.setColour (theme.accentColour);
        g.strokePath (path, juce::PathStrokeType (1.7f));
        for (const auto& pt : measuredPts)
            g.fillEllipse (pt.x - 2.5f, pt.y - 2.5f, 5.0f, 5.0f);
    }
}

void paintProgress (const OrbelPanel& panel, juce::Graphics& g, const TargetAxes& axes)
{
    const auto& theme = panel.theme;
    const auto& in = axes.inner;
    const float p = learnProgress (panel);
    const float xp = in.getX() + in.getWidth() * p;

    // The glow fades in over the 40 units left of the progress position and is strongest at xp.
    // Truncating xp below puts the one-unit cursor line on a whole design unit.
    g.setGradientFill (juce::ColourGradient (theme.accent2.withAlpha ((juce::uint8) 0), xp - 40.0f, 0.0f,
                                             theme.accent2.withAlpha ((juce::uint8) 0x59), xp, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (xp - 40.0f, in.getY(), 40.0f, in.getHeight()));
    g.setColour (theme.accent2);
    g.fillRect (juce::Rectangle<float> (std::trunc (xp), in.getY(), 1.0f, in.getHeight()));

    glowText (g, "ANALYZING " + juce::String (juce::roundToInt (p * 100.0f)) + " %",
              { in.getX(), in.getY() + 4.0f, in.getWidth(), 16.0f }, Fonts::boldF (13.0f, 0.12f), theme.accent2,
              juce::Justification::centred, 0.6f);
}
} // namespace

// Width and height stop at 0 for a rectangle smaller than the 12 units of margin. centreY repeats
// the inner height's formula: for r 100 high, inner is 88 high and centreY lies 50 below r's top.
TargetAxes::TargetAxes (juce::Rectangle<float> r) noexcept
    : inner (r.getX() + 6.0f, r.getY() + 6.0f, juce::jmax (r.getWidth() - 12.0f, 0.0f),
             juce::jmax (r.getHeight() - 12.0f, 0.0f)),
      centreY (r.getY() + 6.0f + 0.5f * juce::jmax (r.getHeight() - 12.0f, 0.0f))
{
}

float TargetAxes::x (double freqHz) const noexcept
{
    // The floor of 1 Hz keeps the logarithm defined, but x is not held inside the rectangle: below
    // 30 Hz it falls left of it, above 18 kHz right of it. A non-finite frequency lands on the
    // left edge.
    const double f = std::isfinite (freqHz) ? juce::jmax (freqHz, 1.0) : kLowHz;
    return inner.getX() + inner.getWidth() * (float) (std::log (f / kLowHz) / std::log (kHighHz / kLowHz));
}

float TargetAxes::y (double levelDb) const noexcept
{
    // The limit lies slightly beyond the 12 dB edge, so an excessive level leaves the grid a
    // little and does not run along its border. With an inner height of 96, 6 dB is 24 units above
    // the centre and 12.5 dB is 50.
    const double d = std::isfinite (levelDb) ? juce::jlimit (-12.5, 12.5, levelDb) : 0.0;
    return centreY - (float) (d / 12.0) * 0.5f * inner.getHeight();
}

double correctionDb (const OrbelPanel& panel, double freqHz)
{
    const double sr = panel.processor.sampleRate.load (std::memory_order_relaxed);
    if (! std::isfinite (sr) || sr <= 0.0 || ! std::isfinite (freqHz))
        return 0.0;

    const bool on = param (panel, zorbel::kAmOn) > 0.5f;
    const double match = param (panel, zorbel::kAmMatch);
    double magnitude = 1.0;
    for (int i = 0; i < kBands; ++i)
    {
        // The cast relies on the six gain rows following kAmG1 without a gap. With the EQ off each
        // band is designed at 0 dB; with it on, a gain of 4 dB and a match value of 0.5 give 2 dB.
        const double gainDb = on ? (double) param (panel, (zorbel::ParamRow) (zorbel::kAmG1 + i)) * match : 0.0;
        // Bands in series multiply their linear magnitudes, which equals adding their decibels but
        // needs one logarithm at the end.
        magnitude *= zorbel::matchBandCoefs (i, gainDb, sr).magnitude (freqHz, sr);
    }
    // Zero, NaN and infinity take the -60 dB branch, so log10 sees positive finite values.
    const double level = magnitude > 0.0 && std::isfinite (magnitude) ? 20.0 * std::log10 (magnitude) : -60.0;
    return juce::jmax (level, -60.0);
}

int targetStyle (const OrbelPanel& panel)
{
    return juce::jlimit (0, zorbel::kNumStyles - 1, (int) std::lround (param (panel, zorbel::kAmStyle)));
}

std::array<float, 6> targetPoints (int style)
{
    // Taking off the mean leaves the shape of the curve without its overall level: a row raised by
    // 3 dB in every band gives the same points.
    const float* row = zorbel::targetCurve (style);
    float mean = 0.0f;
    for (int i = 0; i < kBands; ++i)
        mean += row[i] / (float) kBands;
    std::array<float, 6> points {};
    for (int i = 0; i < kBands; ++i)
        points[(size_t) i] = row[i] - mean;
    return points;
}

std::array<float, 6> measuredLevels (const OrbelPanel& panel)
{
    std::array<float, 6> levels {};
    for (int i = 0; i < kBands; ++i)
        levels[(size_t) i] = finiteOr0 (panel.engine.measuredBandLevels[i].load (std::memory_order_relaxed));
    return levels;
}

bool hasMeasured (const std::array<float, 6>& levels) noexcept
{
    for (float v : levels)
        if (std::fabs (v) > 0.01f)
            return true;
    return false;
}

float learnProgress (const OrbelPanel& panel)
{
    return juce::jlimit (0.0f, 1.0f, finiteOr0 (panel.engine.learnProgress.load (std::memory_order_relaxed)));
}

juce::String rateNumber (double sampleRate)
{
    const double sr = std::isfinite (sampleRate) ? sampleRate : 0.0;
    // A rate within 1 Hz of a whole kHz prints without a forced decimal. 48000 gives "48", while
    // 44100 is 100 Hz away from 44000 and gives "44.1".
    const bool whole = std::fabs (sr - 1000.0 * std::round (sr / 1000.0)) < 1.0;
    char text[64];
    std::snprintf (text, sizeof (text), whole ? "%g" : "%.1f", sr / 1000.0);
    return text;
}

bool lampLit (const OrbelPanel& panel, int lamp)
{
    switch (lamp)
    {
        case 0: return juce::jmax (finiteOr0 (panel.outLevels[0]), finiteOr0 (panel.outLevels[1])) > 0.001f;
        case 1: return panel.engine.learning.load (std::memory_order_relaxed);
        case 2: return finiteOr0 (panel.grPeak) > 0.3f;
        default: return false;
    }
}

void paintTarget (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& theme = panel.theme;
    const TargetAxes axes (r);
    const auto& in = axes.inner;

    drawScreen (g, r, theme, 6.0f);
    dbGrid (g, in, LogAxis { (float) kLowHz, (float) kHighHz, in.getX(), in.getRight() }, theme);

    // One reading of the levels serves both the curves and the caption, so the legend names the
    // measured curve exactly when it is drawn.
    const auto levels = measuredLevels (panel);
    const bool measured = hasMeasured (levels);
    paintCurves (panel, g, axes, measured, levels);

    g.setColour (theme.textDim);
    drawTextWithSymbols (g,
                         juce::String::fromUTF8 (measured ? "\xe2\x80\x94 GEMESSEN   - - ZIEL   \xe2\x96\xac KORREKTUR"
                                                          : "- - ZIELKURVE  \xc2\xb7  LEARN STARTEN"),
                         { r.getX() + 10.0f, in.getBottom() - 14.0f, in.getWidth() - 8.0f, 12.0f },
                         Fonts::labelF (11.0f, 0.08f), juce::Justification::centredRight, false);

    if (panel.engine.learning.load (std::memory_order_relaxed))
        paintProgress (panel, g, axes);
}

void paintRate (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& theme = panel.theme;
    g.setColour (theme.screen);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x4C));
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);

    const auto text = rateNumber (panel.processor.sampleRate.load (std::memory_order_relaxed)) + " kHz / 32-BIT FLOAT";
    glowText (g, text, r, Fonts::monoF (14.5f), theme.accentColour, juce::Justification::centred, 0.5f);
}

void paintLamps (const OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& theme = panel.theme;
    const char* captions[] = { "SIGNAL", "LEARN", "LIMIT" };
    const juce::Colour colours[] = { theme.accentColour, theme.accent2, theme.alarm };
    for (int i = 0; i < 3; ++i)
    {
        // Lamps stand 52 units apart, each 14-unit lamp centred over its 50-unit caption (18 + 7 =
        // 25). The index i ties caption, colour and lampLit case together, so reorder all three at
        // once.
        const float x = r.getX() + 52.0f * (float) i;
        drawLamp (g, { x + 18.0f, r.getY() + 4.0f, 14.0f, 14.0f }, colours[i], lampLit (panel, i));
        g.setColour (theme.textDim);
        g.setFont (Fonts::labelF (11.5f, 0.1f));
        g.drawText (captions[i], juce::Rectangle<float> (x, r.getY() + 22.0f, 50.0f, 14.0f),
                    juce::Justification::centred, false);
    }
}
} // namespace zui::orbelviews
