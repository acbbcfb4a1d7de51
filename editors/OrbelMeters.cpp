/*
 * Draws the live meters and the two hand-drawn buttons of the mastering panel and advances the
 * values they show. On a tick, numbers are taken from the engine's atomics; levels and limiter
 * reduction are smoothed into fields of the panel, and loudness is handed to the waterfall. A
 * paint reads those fields, the parameters through panel.raw and some engine atomics directly, but
 * changes none of them, so an extra repaint does not speed up a falling meter. Clicks travel the
 * other way, as flags raised on the engine. The small helpers hold no state and turn values into
 * decibels, positions, colours and texts.
 */
#include "editors/OrbelMeters.h"
#include "editors/OrbelWaterfall.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace zui
{
namespace orbelmeters
{
namespace
{
const juce::Justification centredLeft = juce::Justification::centredLeft;
const juce::Justification centredRight = juce::Justification::centredRight;
const juce::Justification centred = juce::Justification::centred;

// The cast selects withAlpha's 0 to 255 overload; the float overload would expect 0 to 1. 0x1A is
// 26 of 255, about 10 % opaque.
juce::Colour alpha (juce::Colour c, int a) { return c.withAlpha ((juce::uint8) a); }

juce::String oneDecimal (float v) { return juce::String::formatted ("%.1f", (double) v); }

// Draws one line of text, not a stroke; text too wide for r ends in an ellipsis.
void drawLine (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, const juce::Font& f,
               juce::Colour c, juce::Justification j)
{
    g.setColour (c);
    g.setFont (f);
    g.drawText (s, r, j, true);
}

/** Shadow and gradient body of the two hand-drawn buttons; returns the inner rectangle. */
juce::Rectangle<float> buttonBody (juce::Graphics& g, const Theme& th, juce::Rectangle<float> r)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // The body is inset by 2 on each side, and jmax keeps a very small r from giving a negative
    // size. The shadow has the same size but sits 1.5 lower, so it shows below the body, which is
    // painted over it.
    const juce::Rectangle<float> b (x + 2.0f, y + 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f));
    g.setColour (black (0x8C));
    g.fillRoundedRectangle ({ x + 2.0f, y + 3.5f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f) }, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (th.buttonHigh, b.getY(), th.buttonLow.darker (0.4f), b.getBottom()));
    g.fillRoundedRectangle (b, 6.0f);
    return b;
}
} // namespace

float finite (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

// Zero, negative and NaN inputs fail the comparison and give the floor, so log10 sees positive
// values only. For example, 0.5 gives about -6.0 dB.
float toDb (float x, float floor) noexcept
{
    return x > 0.0f ? juce::jmax (20.0f * std::log10 (x), floor) : floor;
}

void stepLevel (float& level, float p) noexcept
{
    // The sign is dropped, so a negative peak counts by its size, and a non-finite one counts as
    // silence.
    p = std::abs (finite (p));
    // The comparison and the fall are done in dB, so the bar drops evenly on a dB scale. From 1.0
    // (0 dB) with a peak of 0.5, the new level is -0.65 dB, about 0.928. In silence the level
    // settles at 0.0001 (-80 dB), not at zero, and a level of NaN reads as -80 dB and so recovers.
    const float now = toDb (level, -80.0f);
    if (toDb (p, -80.0f) > now)
        level = p;
    else
        level = std::pow (10.0f, juce::jmax (now - 0.65f, -80.0f) / 20.0f);
}

// Segments are 66 / 28, about 2.36 dB, apart. Segment 0 is centred near -58.8 dB and segment 27
// near +4.8 dB.
float segmentCentre (int i) noexcept { return -60.0f + ((float) i + 0.5f) * 66.0f / (float) kSegments; }

juce::Colour segmentColour (const Theme& th, int i) noexcept
{
    // The colour depends on the segment's own centre, not on the level: 0 to 21 take the accent,
    // 22 to 24 accent2 and 25 to 27 the alarm colour.
    const float s = segmentCentre (i);
    return s > -0.5f ? th.alarm : (s > -9.0f ? th.accent2 : th.accentColour);
}

// The level is compared in dB, the unit toDb returns in paintLevel.
bool segmentLit (float levelDb, int i) noexcept { return levelDb >= segmentCentre (i); }

juce::String gainText (float db)
{
    // The threshold matches the rounding to one decimal, so a gain that prints as 0.0 gets no plus
    // sign: 0.04 reads "0.0 dB" and 0.06 reads "+0.1 dB".
    return (db > 0.05f ? "+" : "") + oneDecimal (db) + " dB";
}

juce::String ceilingText (float ceilingDb, bool truePeak)
{
    return "CEILING " + oneDecimal (ceilingDb) + (truePeak ? " dBTP" : " dB");
}

juce::String grText (float grDb) { return "GR " + oneDecimal (juce::jmax (grDb, 0.0f)) + " dB"; }

juce::String loudnessText (float value, const char* unit)
{
    // The callers here replace a non-finite loudness with -70, which falls under this limit and
    // shows as a dash instead of a number.
    if (value <= -69.0f)
        return juce::String::fromUTF8 ("\xe2\x80\x93 ") + unit;
    return oneDecimal (value) + " " + unit;
}

juce::String rangeText (float lu) { return oneDecimal (lu) + " LU"; }

juce::String analyzeText (bool learning, float progress)
{
    if (! learning)
        return "SMART ANALYZE / LEARN";
    // Expects progress from 0 to 1, which paintAnalyzeButton ensures by clamping; 0.42 becomes 42.
    return "ANALYZING  " + juce::String (juce::roundToInt (progress * 100.0f)) + " %";
}

// A mode other than 0 or 1 reads as IN+OUT, and nextView leads from it back to 0, so the two agree
// for unexpected values as well.
juce::String viewText (int viewMode) { return viewMode == 0 ? "OUT" : (viewMode == 1 ? "IN" : "IN+OUT"); }

int nextView (int viewMode) noexcept { return viewMode == 0 ? 1 : (viewMode == 1 ? 2 : 0); }

float grY (float grDb, float yT, float sh) noexcept
{
    // The square root gives small reductions more room: 1.5 dB reaches a quarter of the height, 6
    // dB half, and 24 dB or more the full height. Negative and NaN values fail the test and stay
    // on the top line.
    return grDb >= 0.0f ? yT + sh * std::sqrt (juce::jmin (grDb / 24.0f, 1.0f)) : yT;
}

float imagerValue (float f, float sub, float low, float high, float glow) noexcept
{
    // a, b and c rise from 0 to 1 around 120 Hz, 2 kHz and 6 kHz and are exactly one half at those
    // frequencies. The width blends from sub to low through a and from low to high through b,
    // while glow is added on top through c. At 120 Hz with sub 0 and low 1 the result is about
    // 0.5. With the three widths at 1 and no glow it is 1 at any frequency, which gives the flat
    // line of a switched-off imager.
    const float a = 1.0f / (1.0f + std::pow (120.0f / f, 4.0f));
    const float b = 1.0f / (1.0f + std::pow (2000.0f / f, 4.0f));
    const float c = 1.0f / (1.0f + std::pow (6000.0f / f, 4.0f));
    const float w = (1.0f - a) * sub + a * ((1.0f - b) * low + b * high);
    return w + glow * c;
}

//==============================================================================
void tickLevels (OrbelPanel& panel, bool input) noexcept
{
    auto& e = panel.engine;
    float* levels = input ? panel.inLevels : panel.outLevels;
    // exchange reads the peak and clears it in one step, so a peak stored by the engine in between
    // is not lost. As reading consumes the peak, a second reader would take peaks away from this
    // meter.
    stepLevel (levels[0], (input ? e.inPeakL : e.outPeakL).exchange (0.0f));
    stepLevel (levels[1], (input ? e.inPeakR : e.outPeakR).exchange (0.0f));
}

void tickLimiter (OrbelPanel& panel) noexcept
{
    const float gr = finite (panel.engine.gainReduction.load (std::memory_order_relaxed));
    // A larger reduction shows at once, and a smaller one is approached by 12 % per tick: after 6
    // dB with no further reduction the field holds 5.28, then about 4.65. A non-finite old value
    // restarts from 0.
    panel.grPeak = juce::jmax (finite (panel.grPeak) * 0.88f, gr);
}

void tickLoudness (OrbelPanel& panel) noexcept
{
    if (panel.waterfall == nullptr)
        return;
    // The two sides differ on purpose in their measure: momentary for the input, short-term for
    // the output.
    panel.waterfall->inLoudness = finite (panel.engine.inMomentary.load (std::memory_order_relaxed), -70.0f);
    panel.waterfall->outLoudness = finite (panel.engine.outShortTerm.load (std::memory_order_relaxed), -70.0f);
}

void clickAnalyze (ZOrbelEngine& e) noexcept
{
    // The flag decides what the click means, so one button both starts and stops a run.
    if (! e.learning.load())
    {
        e.startLearnRequest.exchange (true);
        // Drops a result left over from an earlier run, which OrbelPanel::applyLearnResult would
        // otherwise write to the parameters during the new one.
        e.learnResultReady.exchange (false);
        e.learning.exchange (true);
    }
    else
    {
        // learning is not cleared here, so the button keeps showing progress until the flag is
        // dropped elsewhere.
        e.stopLearnRequest.exchange (true);
    }
}

// Just leaves a request for the engine; the loudness values themselves are not touched from this
// thread.
void clickLoudness (ZOrbelEngine& e) noexcept { e.resetMetersRequest.exchange (true); }

//==============================================================================
void paintLevel (OrbelPanel& panel, bool input, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    const float x = r.getX(), y = r.getY(), h = r.getHeight();
    const float* levels = input ? panel.inLevels : panel.outLevels;
    for (int ch = 0; ch < 2; ++ch)
    {
        // The left channel runs along the top edge and the right one along the bottom edge, which
        // leaves the space between them for the gain slider.
        const float rowY = ch == 0 ? y : y + h - 5.0f;
        // The floor of -60 dB lies below the centre of segment 0, so silence lights no segment.
        const float d = toDb (finite (levels[ch]), -60.0f);
        for (int i = 0; i < kSegments; ++i)
        {
            const auto c = segmentColour (th, i);
            // Unlit segments are still drawn, faintly, so the full scale stays visible.
            g.setColour (segmentLit (d, i) ? c : alpha (c, 0x1A));
            // The pitch is 6 with 4.8 filled, so 28 segments span 168 and the texts can start at
            // 178.
            g.fillRect (juce::Rectangle<float> (x + 6.0f * (float) i, rowY, 4.8f, 5.0f));
        }
    }
    drawLine (g, input ? "IN:" : "OUT:", { x + 178.0f, y + 4.0f, 60.0f, 16.0f }, Fonts::boldF (13.0f, 0.1f), th.textDim,
              centredLeft);
    // This is the setting of the gain parameter, not the measured level.
    const float v = panel.raw (input ? "ingain" : "outgain");
    glowText (g, gainText (v), { x + 178.0f, y + 22.0f, 80.0f, 18.0f }, Fonts::monoF (15.0f), th.accent2, centredLeft,
              0.4f);
}

void paintLimiter (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    const auto& e = panel.engine;
    drawScreen (g, r, th, 6.0f);
    const float x0 = r.getX() + 8.0f, y0 = r.getY() + 8.0f;
    const float ih = juce::jmax (0.0f, r.getHeight() - 16.0f);
    const float hw = juce::jmax (0.0f, r.getWidth() - 46.0f);
    // The top 12 units are kept for the ceiling text, so the zero line yT starts below them.
    const float yT = y0 + 12.0f, sh = ih - 12.0f;

    const auto monoSmall = Fonts::monoF (10.5f);
    for (int m : { 0, 1, 3, 6, 12, 24 })
    {
        // The grid goes through grY like the curve does, so both share the square-root scale and
        // stay aligned.
        const float ym = grY ((float) m, yT, sh);
        if (hw > 0.0f)
        {
            g.setColour (alpha (th.accentDark, 0xB2));
            g.fillRect (juce::Rectangle<float> (x0, std::floor (ym), hw, 1.0f));
        }
        drawLine (g, m == 0 ? juce::String ("0") : "-" + juce::String (m), { x0 + hw + 2.0f, ym - 6.0f, 28.0f, 12.0f },
                  monoSmall, th.textDim, centredLeft);
    }

    const int n = ZOrbelEngine::kGrHistorySize;
    // Brings the position into 0 to n - 1 even if it is negative, as % keeps the sign of its left
    // side: with n = 8, -3 gives 5.
    const int pos = ((int) e.grHistoryPos.load (std::memory_order_relaxed) % n + n) % n;
    juce::Path area;
    // The outline starts and ends on the zero line, so closing it fills the area between that line
    // and the curve.
    area.startNewSubPath (x0, yT);
    for (int i = 0; i < n; ++i)
    {
        // Reading starts at the history position and wraps around, so the entry at pos is drawn at
        // the left edge and the one just before it at the right edge.
        const float v = finite (e.grHistory[(size_t) ((pos + i) % n)].load (std::memory_order_relaxed));
        area.lineTo (x0 + (float) i * hw / (float) (n - 1), grY (v, yT, sh));
    }
    area.lineTo (x0 + hw, yT);
    area.closeSubPath();
    g.setGradientFill (juce::ColourGradient::vertical (alpha (th.accent2, 0x8C), y0, alpha (th.alarm, 0x59), y0 + ih));
    g.fillPath (area);

    g.setColour (th.accent2);
    g.drawLine (x0, yT, x0 + hw, yT, 1.6f);

    const auto mono = Fonts::monoF (12.5f);
    drawLine (g, ceilingText (panel.raw ("lmceiling"), panel.raw ("lmtp") > 0.5f), { x0 + 2.0f, y0 - 3.0f, hw, 13.0f },
              mono, th.accent2, centredLeft);
    // The number comes from the slowly falling grPeak, so a brief reduction stays readable longer
    // than in the raw engine value.
    const float gr = finite (panel.grPeak);
    drawLine (g, grText (gr), { x0, y0 + ih - 14.0f, hw - 4.0f, 13.0f }, mono, gr > 0.1f ? th.alarm : th.textDim,
              centredRight);
}

void paintImager (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    drawScreen (g, r, th, 6.0f);
    const float x0 = r.getX() + 8.0f, y0 = r.getY() + 8.0f;
    const float iw = juce::jmax (0.0f, r.getWidth() - 16.0f), ih = juce::jmax (0.0f, r.getHeight() - 16.0f);
    const float x1 = x0 + iw, y1 = y0 + ih;
    // Logarithmic axis from 20 Hz to 20 kHz, a ratio of 1000: 20 Hz lies at x0, 20 kHz at x1, and
    // 1 kHz at about 57 % of the width.
    auto xOf = [&] (float f) { return x0 + iw * std::log (f / 20.0f) / std::log (1000.0f); };

    g.setColour (th.accentDark);
    if (ih > 0.0f)
        for (float f : { 100.0f, 1000.0f, 10000.0f })
            g.fillRect (juce::Rectangle<float> (std::floor (xOf (f)), y0, 1.0f, ih));
    g.setColour (alpha (th.accentDark, 0xE6));
    if (iw > 0.0f)
        g.fillRect (juce::Rectangle<float> (x0, std::floor (y1 - ih / 2.0f), iw, 1.0f));

    // With the module off, the neutral values give a flat line at width 1 whatever the knobs say.
    const bool on = panel.raw ("imon") > 0.5f;
    // The parameter is an amount of mono, so it is inverted into a width: 1 becomes width 0.
    const float sub = on ? 1.0f - panel.raw ("imsub") : 1.0f;
    const float low = on ? panel.raw ("imlow") : 1.0f;
    const float high = on ? panel.raw ("imhigh") : 1.0f;
    const float glow = on ? 0.35f * panel.raw ("imglow") : 0.0f;

    // Two paths are needed because the area runs down to the bottom edge to be filled, while the
    // line is stroked and must not include those edges.
    juce::Path line, area;
    area.startNewSubPath (x0, y1);
    for (int k = 0; k <= 120; ++k)
    {
        const float t = (float) k / 120.0f;
        const float px = x0 + iw * t;
        // The inverse of xOf, so the points are evenly spaced on screen and match the grid and the
        // frequency labels.
        const float f = 20.0f * std::pow (1000.0f, t);
        const float v = finite (imagerValue (f, sub, low, high, glow), 1.0f);
        // A width of 1 lies at half height, on the "100 %" line, and 2 at the top; anything beyond
        // is clamped to the screen.
        const juce::Point<float> p (px, y1 - ih * juce::jlimit (0.0f, 1.0f, v / 2.0f));
        area.lineTo (p);
        if (k == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }
    area.lineTo (x1, y1);
    area.closeSubPath();

    const auto lineColour = on ? th.accentColour : th.textDim;
    g.setGradientFill (juce::ColourGradient::vertical (alpha (th.accent2, on ? 0x4C : 0x0D), y0, alpha (lineColour, 0x0D), y1));
    g.fillPath (area);
    g.setColour (alpha (lineColour, 0x4C));
    // The wide faint stroke goes first and forms a glow beneath the thin one.
    g.strokePath (line, juce::PathStrokeType (4.0f));
    g.setColour (lineColour);
    g.strokePath (line, juce::PathStrokeType (1.7f));

    const auto font = Fonts::monoF (10.5f);
    drawLine (g, "MONO", { x0 + 2.0f, y1 - 12.0f, 40.0f, 11.0f }, font, th.textDim, centredLeft);
    drawLine (g, "100 %", { x0 + 2.0f, y1 - ih / 2.0f - 12.0f, 40.0f, 11.0f }, font, th.textDim, centredLeft);
    drawLine (g, "WIDE", { x0 + 2.0f, y0, 40.0f, 11.0f }, font, th.textDim, centredLeft);
    drawLine (g, "120 Hz", { xOf (120.0f) - 22.0f, y0, 44.0f, 11.0f }, font, th.textDim, centred);
    drawLine (g, "2 kHz", { xOf (2000.0f) - 22.0f, y0, 44.0f, 11.0f }, font, th.textDim, centred);
}

void paintTransient (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    drawScreen (g, r, th, 5.0f);
    constexpr int kSamples = 4096;
    // One column per unit of width, less a margin of 4 on both sides; a display too narrow for
    // that shows an empty screen.
    const int n = (int) r.getWidth() - 8;
    if (n <= 0)
        return;

    std::vector<float> samples ((size_t) kSamples);
    panel.engine.outputTap.copyLatest (samples.data(), kSamples);
    std::vector<float> env ((size_t) n, 0.0f);
    // A floor above zero, so that silence is not divided by zero and draws as a flat line.
    float norm = 0.0001f;
    for (int j = 0; j < n; ++j)
    {
        // Each column ends where the next begins, so no sample is skipped or counted twice. With
        // 84 columns, the first covers samples 0 to 47 and the second 48 to 96.
        const int from = (int) ((std::int64_t) kSamples * j / n), to = (int) ((std::int64_t) kSamples * (j + 1) / n);
        float e = 0.0f;
        for (int k = from; k < to; ++k)
            e = juce::jmax (e, std::abs (finite (samples[(size_t) k])));
        env[(size_t) j] = e;
        norm = juce::jmax (norm, e);
    }

    const float x = r.getX(), yc = r.getY() + r.getHeight() / 2.0f, a = 0.42f * r.getHeight();
    juce::Path p;
    p.startNewSubPath (x + 4.0f, yc);
    // Goes along the upper half and back along the lower one, forming a mirrored shape. Division
    // by norm makes the loudest column 0.42 of the height, so the picture shows the shape of the
    // signal and not its level.
    for (int j = 0; j < n; ++j)
        p.lineTo (x + 4.0f + (float) j, yc - a * env[(size_t) j] / norm);
    for (int j = n - 1; j >= 0; --j)
        p.lineTo (x + 4.0f + (float) j, yc + a * env[(size_t) j] / norm);
    p.closeSubPath();

    const auto c = panel.raw ("teon") > 0.5f ? th.accentColour : th.textDim;
    g.setColour (alpha (c, 0x59));
    g.fillPath (p);
    g.setColour (c);
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

void paintLoudness (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    const auto& e = panel.engine;
    g.setColour (black (0x4C));
    g.fillRoundedRectangle (r, 4.0f);

    const float tp = finite (e.outTruePeak.load (std::memory_order_relaxed), -70.0f);
    const float ceiling = panel.raw ("lmceiling");
    const float integrated = finite (e.outIntegrated.load (std::memory_order_relaxed), -70.0f);
    const float shortTerm = finite (e.outShortTerm.load (std::memory_order_relaxed), -70.0f);
    const float range = finite (e.outRange.load (std::memory_order_relaxed));

    // Captions and values are paired by index, and the true peak must stay at index 2 for the
    // alarm test in the loop.
    const char* captions[4] { "INTEGRATED:", "SHORT-TERM:", "TRUE PEAK:", "LRA:" };
    const juce::String values[4] { loudnessText (integrated, "LUFS"), loudnessText (shortTerm, "LUFS"),
                                   loudnessText (tp, "dBTP"), rangeText (range) };
    const auto captionFont = Fonts::boldF (13.0f, 0.08f);
    const auto valueFont = Fonts::monoF (14.5f);
    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<float> row (r.getX() + 8.0f, r.getY() + 6.0f + 24.0f * (float) i, r.getWidth() - 16.0f, 22.0f);
        drawLine (g, captions[i], row, captionFont, th.textDim, centredLeft);
        // The margin of 0.05 dB keeps a peak that sits at the ceiling from turning red: with a
        // ceiling of -1.0, -0.94 does and -0.96 does not.
        const bool over = i == 2 && tp > ceiling + 0.05f;
        glowText (g, values[i], row, valueFont, over ? th.alarm : th.accent2, centredRight, 0.5f);
    }
}

void paintAnalyzeButton (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    const bool learning = panel.engine.learning.load();
    // Clamped once for both uses, so the bar cannot leave the button and the text stays within 0
    // to 100 %.
    const float progress = juce::jlimit (0.0f, 1.0f, finite (panel.engine.learnProgress.load()));
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    const auto b = buttonBody (g, th, r);
    // The progress fill lies over the body but under outline, lamp and text, which are drawn
    // afterwards and stay readable.
    if (learning)
    {
        g.setColour (alpha (th.accent2, 0x47));
        g.fillRoundedRectangle ({ x + 2.0f, y + 2.0f, juce::jmax ((w - 4.0f) * progress, 0.0f), juce::jmax (0.0f, h - 4.0f) },
                                6.0f);
    }
    const auto c = learning ? th.accent2 : th.accentColour;
    g.setColour (alpha (c, 0xB2));
    g.drawRoundedRectangle (b, 6.0f, 1.2f);
    drawLamp (g, { x + 16.0f, y + h / 2.0f - 7.0f, 14.0f, 14.0f }, c, true);
    glowText (g, analyzeText (learning, progress), { x + 36.0f, y + 2.0f, w - 38.0f, h - 4.0f }, Fonts::boldF (16.0f, 0.1f),
              learning ? th.accent2 : th.textColour, centred, learning ? 0.6f : 0.0f);
}

void paintMeterModeButton (OrbelPanel& panel, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& th = panel.theme;
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto b = buttonBody (g, th, r);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1F));
    g.drawRoundedRectangle (b, 6.0f, 1.0f);
    // Only the IN view is marked with accent2; OUT and IN+OUT share the accent colour.
    const auto c = panel.viewMode == 1 ? th.accent2 : th.accentColour;
    drawLamp (g, { x + 14.0f, y + h / 2.0f - 6.0f, 12.0f, 12.0f }, c, true);
    drawLine (g, "METERING", { x + 30.0f, y + 2.0f, w - 32.0f, 0.55f * (h - 4.0f) }, Fonts::boldF (14.0f, 0.1f), th.textColour,
              centred);
    drawLine (g, viewText (panel.viewMode), { x + 30.0f, y + h / 2.0f, w - 32.0f, (h - 4.0f) / 2.0f }, Fonts::monoF (12.0f), c,
              centred);
}
} // namespace orbelmeters
} // namespace zui
