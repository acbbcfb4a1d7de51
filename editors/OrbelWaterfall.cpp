/*
 * Collects spectrum, stereo and goniometer data in tick() and draws it in paintScaled(). Both
 * analysers follow the engine's taps on each tick, while every second tick condenses their bins
 * into history rows, rebuilds the scope points and smooths correlation and balance. Painting
 * changes none of this and reads the stored rows, points and smoothed values; the loudness bars
 * use the two values written by the panel. The static mapping functions are shared by curves,
 * grid, labels and marker, which keeps them aligned.
 */
#include "editors/OrbelWaterfall.h"
#include "core/host/ZProcessorBase.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>

namespace zui
{
namespace
{
constexpr float kFrontX = 20.0f;        // front row's left end
constexpr float kRowWidth = 280.8f;     // front row's width, band 0 to band 109
constexpr float kFrontBase = 204.0f;    // front row's baseline
// Over the 25 steps to the oldest of 26 rows these offsets add up to 105 units right and 65 up.
constexpr float kStepX = 4.2f;          // each older row steps right ...
constexpr float kStepY = 2.6f;          // ... and up
constexpr float kRowHeight = 96.0f;
// Centre of the goniometer; paintStereo repeats it as literal coordinates for the ellipses and
// axes, so move both together.
constexpr float kScopeX = 310.0f, kScopeY = 270.0f, kScopeRadius = 52.0f;

/** A ring sample as the drawing may use it: 0 when not finite. */
float finiteSample (const std::atomic<float>& a) noexcept
{
    const float v = a.load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : 0.0f;
}

juce::Colour alpha (juce::Colour c, int a)
{
    // a must lie in 0..255, as the cast keeps just the low eight bits. The new alpha replaces the
    // one c already had.
    return c.withAlpha ((juce::uint8) a);
}

void label (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, const juce::Font& f,
            juce::Colour c, juce::Justification j)
{
    g.setColour (c);
    g.setFont (f);
    g.drawText (s, r, j, false);
}
} // namespace

OrbelPanel::Waterfall::Waterfall (OrbelPanel& owner) : panel (owner) {}
OrbelPanel::Waterfall::~Waterfall() = default;

float OrbelPanel::Waterfall::bandHz (int k) noexcept
{
    // Neighbouring bands differ by a factor of 800^(1/109), about 1.063 or 0.088 octave.
    return 25.0f * std::pow (800.0f, (float) k / (float) (kBands - 1));
}

float OrbelPanel::Waterfall::bandX (int k) noexcept
{
    return kFrontX + (float) k * kRowWidth / (float) (kBands - 1);
}

float OrbelPanel::Waterfall::levelHeight (float db) noexcept
{
    // NaN is caught first because limiting would not remove it. Otherwise 100 dB span the full
    // height: -46 dB gives 0.5 * 96 = 48 units.
    if (std::isnan (db))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (db + 96.0f) / 100.0f) * kRowHeight;
}

float OrbelPanel::Waterfall::loudnessY (float lufs) noexcept
{
    const float q = std::isnan (lufs) ? 0.0f : juce::jlimit (0.0f, 1.0f, (lufs + 36.0f) / 36.0f);
    // y grows downwards, so louder values give smaller results: -18 LUFS is halfway and gives 200
    // - 84 = 116.
    return 200.0f - 168.0f * q;
}

//==============================================================================
void OrbelPanel::Waterfall::tick()
{
    // A rate that is not a usable number keeps the analysers' last one.
    double rate = panel.processor.sampleRate.load (std::memory_order_relaxed);
    if (! (std::isfinite (rate) && rate > 0.0))
        rate = outAnalyzer.sampleRate;
    outAnalyzer.update (panel.engine.outputTap, rate, 0.7f);
    inAnalyzer.update (panel.engine.inputTap, rate, 0.7f);

    // The counter starts at 0, so the first call returns here and the second adds the first row.
    // The smoothing factors below work per row, not per call; changing this divider changes their
    // speed too.
    if ((tickCount++ & 1) == 0)
        return;

    // Both histories grow whatever the view mode, so switching the view shows past rows at once.
    // New rows enter at the front, which makes a row's index its age in paintHistory.
    outRows.push_front (bandRow (outAnalyzer));
    inRows.push_front (bandRow (inAnalyzer));
    while (outRows.size() > (size_t) kMaxRows)
        outRows.pop_back();
    while (inRows.size() > (size_t) kMaxRows)
        inRows.pop_back();

    updateScope();

    // A reading that is not finite is skipped: it would stay in the smoothed
    // value for good.
    const float corr = panel.engine.correlation.load (std::memory_order_relaxed);
    // Each update keeps 80 % of the old value: from 1, a steady reading of 0 gives 0.8, 0.64,
    // 0.512 and so on.
    if (std::isfinite (corr))
        corrSmoothed = 0.8f * corrSmoothed + 0.2f * corr;
    const float bal = panel.engine.balance.load (std::memory_order_relaxed);
    if (std::isfinite (bal))
        balanceSmoothed = 0.8f * balanceSmoothed + 0.2f * bal;
}

// Each band takes the loudest bin within a tenth of an octave either side of its centre. These
// windows are wider than the band spacing, so neighbours overlap and a narrow peak between two
// centres still shows.
OrbelPanel::Waterfall::Row OrbelPanel::Waterfall::bandRow (const SpectrumAnalyzer& a) noexcept
{
    constexpr int top = SpectrumAnalyzer::numBins - 1;
    const double binHz = (double) a.sampleRate / (double) SpectrumAnalyzer::size;
    const double below = std::pow (2.0, -0.1), above = std::pow (2.0, 0.1);
    // Clamped while still a floating value: an index far out of range must
    // not reach the integer conversion.
    const auto bin = [binHz, top] (double hz, int lo)
    { return (int) std::trunc (juce::jlimit ((double) lo, (double) top, hz / binHz)); };

    Row row {};
    for (int k = 0; k < kBands; ++k)
    {
        const double f = bandHz (k);
        // Starting at bin 1 leaves out the DC bin. Using lo as the lower limit of hi guarantees at
        // least one bin, even where the window is narrower than a bin.
        const int lo = bin (f * below, 1);
        const int hi = bin (f * above, lo);
        float m = SpectrumAnalyzer::floorDb;
        for (int i = lo; i <= hi; ++i)
            m = juce::jmax (m, a.bins[(size_t) i]);
        // The tilt adds 4.5 dB per octave above 1 kHz and takes off as much below: 2 kHz gets +4.5
        // dB, 500 Hz gets -4.5 dB. It is applied to the floor as well, and levelHeight limits what
        // results.
        row[(size_t) k] = m + 4.5f * std::log2 (juce::jmax ((float) f, 10.0f) / 1000.0f);
    }
    return row;
}

void OrbelPanel::Waterfall::updateScope() noexcept
{
    constexpr int ring = ZOrbelEngine::kOutRingSize;
    static_assert (ring >= kScopePoints, "the rings must hold the scope's samples");
    auto& e = panel.engine;
    // Index of the sample 1024 places before the ring position. The second modulo brings a
    // negative remainder back into range. In a ring of 4096, position 100 gives 3172, and the
    // window then wraps round to end at 99.
    const auto start = [] (const std::atomic<std::int32_t>& pos)
    { return ((pos.load (std::memory_order_relaxed) + ring - kScopePoints) % ring + ring) % ring; };
    // Each channel has its own position, so each window is found separately.
    const int startL = start (e.outRingPosL), startR = start (e.outRingPosR);

    float left[kScopePoints], right[kScopePoints];
    // The small starting peak bounds the gain during silence: the division below then gives 9000
    // and not infinity.
    float peak = 0.0001f;
    for (int i = 0; i < kScopePoints; ++i)
    {
        left[i] = finiteSample (e.outRingL[(size_t) ((startL + i) % ring)]);
        right[i] = finiteSample (e.outRingR[(size_t) ((startR + i) % ring)]);
        peak = juce::jmax (peak, std::abs (left[i]), std::abs (right[i]));
    }

    // The gain moves 15 % of the way towards the value that puts the peak at 0.9. With a peak of
    // 0.45 the goal is 2, so a gain of 1 becomes 1.15.
    scopeGain = 0.85f * scopeGain + 0.15f * (0.9f / peak);
    // 0.7071 is 1/sqrt(2), which makes the sum and difference a rotation by 45 degrees. Equal
    // channels give x = 0 and a vertical trace, opposite ones a horizontal trace, and a signal in
    // the left channel alone leans to the upper left, where the L label stands.
    const float g = 0.7071f * scopeGain;
    for (int i = 0; i < kScopePoints; ++i)
        scopePoints[(size_t) i] = { (right[i] - left[i]) * g, (right[i] + left[i]) * g };
}

//==============================================================================
void OrbelPanel::Waterfall::paintScaled (juce::Graphics& g)
{
    const auto& t = panel.theme;
    const int mode = panel.viewMode;
    const juce::Colour c = mode == 1 ? t.accent2 : t.accentColour;

    drawScreen (g, { 0.0f, 0.0f, 584.0f, 328.0f }, t, 10.0f);

    // The clip holds the history inside x 14..414 and y 12..212. It must be restored before the
    // next two calls, whose bars and scope lie outside that area.
    g.saveState();
    g.reduceClipRegion (14, 12, 400, 200);
    paintHistory (g, c);
    const char* title = mode == 1 ? "INPUT" : (mode == 2 ? "OUTPUT + INPUT" : "OUTPUT");
    label (g, title, { 22.0f, 18.0f, 160.0f, 14.0f }, Fonts::boldF (12.0f, 0.12f), alpha (c, 0xCC),
           juce::Justification::centredLeft);
    g.restoreState();

    paintLoudness (g);
    paintStereo (g);
}

void OrbelPanel::Waterfall::paintHistory (juce::Graphics& g, juce::Colour c)
{
    const auto& t = panel.theme;
    const int mode = panel.viewMode;

    g.setColour (alpha (t.accentDark, 0x8C));
    // The far end, 105 units right at y 139, is the baseline of row 25, so these literals depend
    // on kStepX, kStepY and kMaxRows.
    for (int k : kGridBands)
        g.drawLine (bandX (k), kFrontBase, bandX (k) + 105.0f, 139.0f, 0.8f);
    for (int d = 0; d <= 25; d += 5)
    {
        const float y = kFrontBase - kStepY * (float) d;
        g.drawLine (kFrontX + kStepX * (float) d, y, kFrontX + kRowWidth + kStepX * (float) d, y, 0.8f);
    }

    const auto& rows = mode == 1 ? inRows : outRows;
    // Oldest first, so that each newer row's fill covers the ones behind it.
    for (int r = (int) rows.size() - 1; r >= 0; --r)
    {
        const auto& v = rows[(size_t) r];
        const float dx = kStepX * (float) r;
        const float base = kFrontBase - kStepY * (float) r;
        juce::Path area, line;
        area.startNewSubPath (kFrontX + dx, base);
        for (int k = 0; k < kBands; ++k)
        {
            const juce::Point<float> p { bandX (k) + dx, base - levelHeight (v[(size_t) k]) };
            area.lineTo (p);
            if (k == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        area.lineTo (kFrontX + kRowWidth + dx, base);
        area.closeSubPath();

        // Falls from 1 at the front to about 0.04 for row 25. The line's opacity uses its square
        // and so drops from 0.82 to about 0.12, faster than the fill's.
        const float depth = 1.0f - (float) r / (float) kMaxRows;
        g.setColour (alpha (t.screen, 0xD9)); // hides the rows behind
        g.fillPath (area);
        g.setColour (withAlpha (c, 0.18f * depth + 0.05f));
        g.fillPath (area);
        g.setColour (withAlpha (c, 0.7f * depth * depth + 0.12f));
        g.strokePath (line, juce::PathStrokeType (r == 0 ? 1.8f : 1.0f));
    }

    // In the combined view the history rows are the output's, and just the newest input row is
    // laid over them. The empty check matters because front() on an empty deque is undefined, and
    // no row exists before the second tick.
    if (mode == 2 && ! inRows.empty())
    {
        const auto& v = inRows.front();
        juce::Path line;
        for (int k = 0; k < kBands; ++k)
        {
            const juce::Point<float> p { bandX (k), kFrontBase - levelHeight (v[(size_t) k]) };
            if (k == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        g.setColour (alpha (t.accent2, 0x4C));
        g.strokePath (line, juce::PathStrokeType (4.0f));
        g.setColour (t.accent2);
        g.strokePath (line, juce::PathStrokeType (1.5f));
    }

    struct FreqLabel
    {
        const char* text;
        float hz;
    };
    // "16k" stands at 15 kHz, where it fits inside the screen.
    for (const auto& l : { FreqLabel { "50", 50.0f }, FreqLabel { "200", 200.0f }, FreqLabel { "1k", 1000.0f },
                           FreqLabel { "5k", 5000.0f }, FreqLabel { "16k", 15000.0f } })
    {
        // Inverse of bandHz, rounded to the nearest band: 1000 Hz gives 60.15 and so band 60. The
        // 109 is kBands - 1 and must follow it.
        const int k = juce::roundToInt (109.0 * std::log (l.hz / 25.0) / std::log (800.0));
        label (g, l.text, { bandX (k) - 14.0f, 192.0f, 28.0f, 11.0f }, Fonts::monoF (10.5f), t.textDim,
               juce::Justification::centred);
    }
}

void OrbelPanel::Waterfall::paintLoudness (juce::Graphics& g)
{
    const auto& t = panel.theme;

    for (int l = 0; l >= -35; l -= 5)
        label (g, juce::String (l), { 486.0f, loudnessY ((float) l) - 6.0f, 28.0f, 12.0f }, Fonts::monoF (10.5f),
               t.textDim, juce::Justification::centred);

    const auto loudnessBar = [&g, &t] (float x, float value, juce::Colour colour, const char* caption)
    {
        g.setColour (alpha (juce::Colours::black, 0x99));
        g.fillRoundedRectangle ({ x - 1.5f, 30.5f, 25.0f, 171.0f }, 2.0f);
        // NaN compares false everywhere, so a value that is not finite lights nothing.
        for (int i = 0; i < 36; ++i)
        {
            // Centre of a segment one loudness unit high, from -35.5 to -0.5. A value of -14
            // lights the 22 segments up to -14.5; the 5 above them use accent2 and the top 9 the
            // alarm colour.
            const float li = (float) i + 0.5f - 36.0f;
            const juce::Colour seg = li > -9.0f ? t.alarm : (li > -14.0f ? t.accent2 : colour);
            g.setColour (value >= li ? seg : alpha (seg, 0x14));
            g.fillRect (juce::Rectangle<float> (x + 2.0f, loudnessY (li) - 1.5f, 18.0f, 2.6f));
        }
        label (g, caption, { x - 6.0f, 203.0f, 34.0f, 13.0f }, Fonts::boldF (12.0f, 0.1f), alpha (t.textColour, 0xD9),
               juce::Justification::centred);
    };
    loudnessBar (442.0f, inLoudness, alpha (t.accentColour, 0xCC), "A");
    loudnessBar (536.0f, outLoudness, t.accentColour, "B");

    const auto& defs = ZOrbelEngine::paramDefs();
    // Going through loudnessY puts the marker's tip level with the same loudness on the bars.
    const float y = loudnessY (readParam (panel.engine.cache, defs[zorbel::kAmTarget], zorbel::kAmTarget));
    juce::Path marker;
    marker.addTriangle (564.0f, y, 572.0f, y - 5.0f, 572.0f, y + 5.0f);
    g.setColour (t.accent2);
    g.fillPath (marker);

    label (g, "IN    LUFS    OUT", { 430.0f, 14.0f, 140.0f, 14.0f }, Fonts::boldF (11.0f, 0.12f), t.textDim,
           juce::Justification::centred);
}

void OrbelPanel::Waterfall::paintStereo (juce::Graphics& g)
{
    const auto& t = panel.theme;

    // Draws 30 segments in one of two ways: bipolar fills from the left end up to the value, with
    // colours by zone, while the other lights a short group around the value.
    const auto scaleBar = [&g, &t] (float x, float y, float value, const char* left, const char* middle,
                                    const char* right, bool bipolar)
    {
        g.setColour (alpha (juce::Colours::black, 0x8C));
        g.fillRoundedRectangle ({ x, y, 180.0f, 16.0f }, 3.0f);
        for (int i = 0; i < 30; ++i)
        {
            const float vi = ((float) i + 0.5f) * 2.0f / 30.0f - 1.0f;
            juce::Colour seg = t.accentColour;
            // Segment centres are about 0.067 apart, so a value of 0 lights four of them and a
            // value at either end two.
            bool lit = std::abs (vi - value) < 0.12f;
            if (bipolar)
            {
                seg = vi < 0.0f ? t.alarm : (vi < 0.3f ? t.accent2 : t.accentColour);
                lit = value >= vi;
            }
            g.setColour (lit ? seg : alpha (seg, 0x1A));
            g.fillRect (juce::Rectangle<float> (x + 3.0f + (float) i * 174.0f / 30.0f, y + 3.0f, 4.6f, 10.0f));
        }
        const auto f = Fonts::monoF (10.5f);
        label (g, left, { x, y + 18.0f, 30.0f, 12.0f }, f, t.textDim, juce::Justification::centredLeft);
        label (g, middle, { x + 75.0f, y + 18.0f, 30.0f, 12.0f }, f, t.textDim, juce::Justification::centred);
        label (g, right, { x + 150.0f, y + 18.0f, 30.0f, 12.0f }, f, t.textDim, juce::Justification::centredRight);
    };

    orbelText (g, "CORRELATION", { 16.0f, 220.0f, 180.0f, 14.0f }, t.textDim, 12.0f, juce::Justification::centredLeft);
    scaleBar (16.0f, 236.0f, corrSmoothed, "-1", "0", "+1", true);
    orbelText (g, "BALANCE", { 16.0f, 270.0f, 180.0f, 14.0f }, t.textDim, 12.0f, juce::Justification::centredLeft);
    scaleBar (16.0f, 286.0f, balanceSmoothed, "L", "C", "R", false);

    // Three ellipses around (310, 270) at full, 0.66 and 0.33 size. They are 98 units wide to each
    // side but 52 high, so the scope's 52-unit radius reaches their top and bottom, not their
    // sides.
    g.setColour (alpha (t.accentDark, 0xB2));
    g.drawEllipse ({ 212.0f, 218.0f, 196.0f, 104.0f }, 0.8f);
    g.drawEllipse ({ 245.32f, 235.68f, 129.36f, 68.64f }, 0.8f);
    g.drawEllipse ({ 277.66f, 252.84f, 64.68f, 34.32f }, 0.8f);
    g.drawLine (212.0f, 270.0f, 408.0f, 270.0f, 0.8f);
    g.drawLine (310.0f, 218.0f, 310.0f, 322.0f, 0.8f);
    g.drawLine (258.0f, 218.0f, 362.0f, 322.0f, 0.6f);
    g.drawLine (362.0f, 218.0f, 258.0f, 322.0f, 0.6f);

    g.setColour (alpha (t.accentColour, 0x73));
    for (const auto& p : scopePoints)
    {
        // The stored points are unclamped and overshoot when the signal rises faster than the gain
        // can follow. Limiting each axis holds such points on the edge of a square; y is
        // subtracted because screen y grows downwards.
        const float x = juce::jlimit (-1.0f, 1.0f, p.x), y = juce::jlimit (-1.0f, 1.0f, p.y);
        g.fillRect (juce::Rectangle<float> (kScopeX + kScopeRadius * x, kScopeY - kScopeRadius * y, 1.4f, 1.4f));
    }

    const auto f = Fonts::monoF (10.0f);
    label (g, "L", { 246.0f, 216.0f, 10.0f, 10.0f }, f, t.textDim, juce::Justification::centred);
    label (g, "R", { 364.0f, 216.0f, 10.0f, 10.0f }, f, t.textDim, juce::Justification::centred);
    label (g, "M", { 313.0f, 216.0f, 10.0f, 10.0f }, f, t.textDim, juce::Justification::centredLeft);
}
} // namespace zui
