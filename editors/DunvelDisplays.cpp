/*
 * Drives the panel's meters, lamps and scope from values the engine publishes through atomics.
 * buildDisplays hands out paint callbacks and, for displays with moving values, tick callbacks.
 * The ticks read the atomics, apply rise and fall behaviour and keep the results in panel fields
 * that the needle, the ladders and the scope's readout are drawn from; the lamps and the scope
 * trace read the current state while painting. Small static functions turn peaks and decibels into
 * positions from 0 to 1. Floats from the engine pass through finite first, so NaN or infinity
 * counts as 0.
 */
#include "editors/DunvelPanel.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>
#include <vector>

// The panel's seven displays: VU meter, Pumper 2 ladders, walker scope and
// lamps. All their state lives in the panel's fields.
namespace zui
{
namespace
{
constexpr float kVuMin = 0.007079456f; // 10^(-43/20): the input scale's left end (-40)
// segmentLit and drawLadders write one segment's share as 0.0625, which is 1/16, so that literal
// has to change together with this count.
constexpr int kSegments = 16;
constexpr int kTracePoints = 300;

/** A published value as the drawing may use it: 0 when not finite. */
float finite (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

float load (const std::atomic<float>& a) noexcept
{
    return finite (a.load (std::memory_order_relaxed));
}

// Reads a peak and sets it to 0 in one atomic step, so nothing written in between is lost. The
// call consumes the value: a second reader of the same field would miss that peak.
float take (std::atomic<float>& a) noexcept
{
    return finite (a.exchange (0.0f));
}

// Linear level to dB: 0.1 gives -20, and 0.00001 would be -100 but stops at -80. Zero and negative
// input skip the logarithm, which has no finite result there.
float dbFloor80 (float v) noexcept
{
    return v > 0.0f ? juce::jmax (20.0f * std::log10 (v), -80.0f) : -80.0f;
}

// The cast selects the withAlpha overload that takes 0 to 255, not the float one that takes 0 to
// 1.
juce::Colour alpha (juce::Colour c, int a)
{
    return c.withAlpha ((juce::uint8) a);
}

void rounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}

/** The point at distance rho from the pivot along angle a (0 up, clockwise). */
juce::Point<float> along (juce::Point<float> pivot, float rho, float a) noexcept
{
    // Screen y grows downward, hence the minus. The angles follow addCentredArc's convention, so
    // these points lie on the strokes made by arc.
    return { pivot.x + rho * std::sin (a), pivot.y - rho * std::cos (a) };
}

float vuAngle (float q) noexcept
{
    return -0.78f + 1.56f * q;
}

juce::Path arc (juce::Point<float> pivot, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, from, to, true);
    return p;
}
} // namespace

//==============================================================================
float DunvelPanel::vuInputPosition (float d) noexcept
{
    // The scale is linear in amplitude with +3 at the right end: 3 gives 1.0, 0 gives 10^(-3/20) =
    // 0.708 and -20 gives 0.071, which crowds the low marks on the left.
    if (d < -40.0f)
        return kVuMin;
    return juce::jmin (1.0f, std::pow (10.0f, (juce::jmin (d, 3.0f) - 3.0f) / 20.0f));
}

// The added 18 dB makes a peak of -18 dB (about 0.126) read 0 on the scale, position 0.708. A peak
// of 1.0 comes to +18 and is clamped to +3, the right stop. For silence, -62 is the -80 floor plus
// 18, which the clamp lifts to -40.
float DunvelPanel::vuInputTarget (float peak) noexcept
{
    const float p = finite (peak);
    const float d = p > 0.0f ? juce::jmax (20.0f * std::log10 (p), -80.0f) + 18.0f : -62.0f;
    return std::pow (10.0f, (juce::jlimit (-40.0f, 3.0f, d) - 3.0f) / 20.0f);
}

// The needle rests at the right and swings left as reduction grows: 0 dB gives 1.0, 5 dB gives 1 -
// sqrt(0.25) = 0.5, and 20 dB or more gives 0. Negative input is drawn as no reduction.
float DunvelPanel::vuReductionTarget (float dB) noexcept
{
    const float g = finite (dB);
    return g >= 0.0f ? 1.0f - std::sqrt (juce::jmin (1.0f, g / 20.0f)) : 1.0f;
}

float DunvelPanel::grLadderFill (float dB) noexcept
{
    return juce::jlimit (0.0f, 1.0f, finite (dB) / 24.0f);
}

// Shows the top 30 dB: -30 dB and below is empty, -15 dB gives 0.5, and 0 dB or more is full.
float DunvelPanel::outLadderFill (float level) noexcept
{
    const float m = finite (level);
    if (m <= 0.0f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (juce::jmax (20.0f * std::log10 (m), -60.0f) + 30.0f) / 30.0f);
}

// Segment i lights once the fill covers it whole, so 0.5 lights segments 0 to 7. The 0.001 keeps
// float rounding from dropping a segment whose edge is just reached.
bool DunvelPanel::segmentLit (float fill, int i) noexcept
{
    return fill + 0.001f >= (float) (i + 1) * 0.0625f;
}

// One tick of the output meter: a louder peak is taken over at once, anything else lowers the
// stored level by 0.65 dB, so 1.0 becomes 0.928. The fall ends at -80 dB, so the level settles at
// 0.0001, not 0, which outLadderFill still shows as empty.
float DunvelPanel::outLevelStep (float level, float peak) noexcept
{
    const float old = dbFloor80 (finite (level));
    const float p = finite (peak);
    if (dbFloor80 (p) > old)
        return p;
    return std::pow (10.0f, juce::jmax (old - 0.65f, -80.0f) / 20.0f);
}

//==============================================================================
void DunvelPanel::buildDisplays()
{
    vuMeter.setTooltip ("Klick: zwischen Gain Reduction und Eingangspegel umschalten");
    vuMeter.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { drawVu (g, r); };
    vuMeter.tickFn = [this] { tickVu(); };
    vuMeter.onClick = [this] {
        vuShowsInput = ! vuShowsInput;
        // The whole panel repaints, not just the meter, because paintBase picks the caption under
        // it from vuShowsInput.
        repaint();
    };

    pump2Meters.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { drawLadders (g, r); };
    pump2Meters.tickFn = [this] { tickLadders(); };

    driveClipLamp.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) {
        const bool on = engine.driveClip.load (std::memory_order_relaxed) && raw ("p2on") > 0.5f;
        drawLamp (g, { r.getX() + 3, r.getY() + 3, juce::jmax (0.0f, r.getWidth() - 6), juce::jmax (0.0f, r.getHeight() - 6) },
                  theme.accent2, on);
    };

    // The lamp takes the pointer (without any click action) so that its
    // tooltip shows.
    limiterLamp.setInterceptsMouseClicks (true, false);
    limiterLamp.setTooltip ("Leuchtet, wenn der Limiter eingreift");
    limiterLamp.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) {
        const bool on = engine.limiterActive.load (std::memory_order_relaxed) && raw ("limiter") > 0.5f;
        drawLamp (g, { r.getX() + 2, r.getY() + 2, juce::jmax (0.0f, r.getWidth() - 4), juce::jmax (0.0f, r.getHeight() - 4) },
                  theme.alarm, on);
    };

    overloadLamp.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { drawOverload (g, r); };
    walkerModeDisplay.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { drawModeLamps (g, r); };

    walkerScope.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { drawScope (g, r); };
    walkerScope.tickFn = [this] {
        // Jumps up to a larger reduction and otherwise falls by 10% per tick: 10 dB goes to 9,
        // then 8.1. drawScope prints this value.
        walkerGrHold = juce::jmax (finite (walkerGrHold) * 0.9f, load (engine.walkerGr));
    };
}

//==============================================================================
void DunvelPanel::tickVu()
{
    float t;
    if (vuShowsInput)
    {
        // Both channels are taken before the comparison, so each starts again from 0 after the
        // tick.
        const float l = take (engine.inPeakL);
        const float r = take (engine.inPeakR);
        t = vuInputTarget (juce::jmax (l, r));
    }
    else
    {
        t = vuReductionTarget (load (engine.pump1Gr));
    }
    // A NaN would feed itself through the next line for good, so it is cleared first.
    vuNeedle = finite (vuNeedle);
    // Covers 28% of the remaining distance per tick: from 1.0 towards 0 the needle passes 0.72,
    // then 0.518. Its speed therefore depends on the tick rate.
    vuNeedle += (t - vuNeedle) * 0.28f;
}

void DunvelPanel::drawVu (juce::Graphics& g, juce::Rectangle<float> r)
{
    rounded (g, r, 8.0f, alpha (juce::Colours::black, 0xB2));
    const juce::Rectangle<float> f (r.getX() + 6, r.getY() + 6, juce::jmax (0.0f, r.getWidth() - 12),
                                    juce::jmax (0.0f, r.getHeight() - 12));
    const float cx = f.getCentreX(), fb = f.getBottom(), fy = f.getY(), fh = f.getHeight();
    const bool lit = raw ("p1on") > 0.5f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (lit ? 0xFFFFB26B : 0xFF6B5A4A), cx, fb + 30.0f,
                                             juce::Colour (lit ? 0xFF3A1A08 : 0xFF1C1612), cx, fy - 40.0f, true));
    g.fillRoundedRectangle (f, 5.0f);

    // The pivot lies 46 below the face. In a 260 by 124 display the face is 112 high and the
    // radius 128, which puts the top of the arc 30 below the face's upper edge.
    const juce::Point<float> pivot (cx, fb + 46.0f);
    const float R = fh + 16.0f;
    const juce::PathStrokeType thin (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    g.setColour (juce::Colour (0xD91A0D05));
    g.strokePath (arc (pivot, R, -0.78f, 0.78f), thin);

    g.setColour (alpha (theme.alarm, 0xE6));
    const juce::PathStrokeType zone (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // The zone's inner edges are precomputed mark angles: 0.3243954 is vuAngle at the 0 mark
    // (0.708), -0.3230866 is vuAngle at the -10 mark (0.2929). They must follow any change to
    // vuAngle or the two curves.
    if (vuShowsInput)
        g.strokePath (arc (pivot, R + 4.0f, 0.3243954f, 0.78f), zone);
    else
        g.strokePath (arc (pivot, R + 4.0f, -0.78f, -0.3230866f), zone);

    struct Mark
    {
        float q;
        const char* text;
    };
    std::vector<float> minor;
    std::vector<Mark> major;
    if (vuShowsInput)
    {
        for (float d : { -15.0f, -6.0f, -4.0f, -2.0f, -1.0f, 1.0f, 2.0f })
            minor.push_back (vuInputPosition (d));
        const float d[] { -20, -10, -7, -5, -3, 0, 3 };
        const char* t[] { "-20", "-10", "-7", "-5", "-3", "0", "+3" };
        for (int i = 0; i < 7; ++i)
            major.push_back ({ vuInputPosition (d[i]), t[i] });
    }
    else
    {
        // Results of vuReductionTarget for 15, 8, 5, 4 and 2 dB, for example 1 - sqrt(15/20) =
        // 0.134. If that curve changes and these do not, needle and marks disagree.
        for (float q : { 0.1339746f, 0.3675445f, 0.5f, 0.5527864f, 0.6837722f })
            minor.push_back (q);
        major = { { 0.0f, "-20" }, { 0.2928932f, "-10" }, { 0.4522774f, "-6" },
                  { 0.6127017f, "-3" }, { 0.7763932f, "-1" }, { 1.0f, "0" } };
    }
    g.setColour (juce::Colour (0xE61A0D05));
    for (float q : minor)
        g.drawLine (juce::Line<float> (along (pivot, R, vuAngle (q)), along (pivot, R - 5.0f, vuAngle (q))), 1.0f);
    g.setFont (Fonts::boldF (13.0f, 0.0f));
    for (const auto& m : major)
    {
        const float a = vuAngle (m.q);
        g.drawLine (juce::Line<float> (along (pivot, R, a), along (pivot, R - 9.0f, a)), 1.6f);
        const auto p = along (pivot, R + 13.0f, a);
        g.drawText (m.text, juce::Rectangle<float> (p.x - 16.0f, p.y - 7.0f, 32.0f, 14.0f),
                    juce::Justification::centred, true);
    }

    g.setColour (juce::Colour (0xB21A0D05));
    g.setFont (Fonts::boldF (13.0f, 0.12f));
    g.drawText (vuShowsInput ? "VU" : "GR dB", juce::Rectangle<float> (cx - 40.0f, fb - 40.0f, 80.0f, 16.0f),
                juce::Justification::centred, true);

    {
        juce::Graphics::ScopedSaveState save (g);
        // The needle starts 40 from the pivot, which is below the face, so the clip trims its
        // lower end. Leaving the scope lifts the clip before the gloss is drawn.
        g.reduceClipRegion (f.toNearestInt());
        const float needle = finite (vuNeedle);
        const float a = needle < 0.0f ? -0.78f : vuAngle (juce::jmin (1.0f, needle));
        const juce::Line<float> line (along (pivot, 40.0f, a), along (pivot, R + 2.0f, a));
        g.setColour (alpha (juce::Colours::black, 0x40));
        g.drawLine (juce::Line<float> (line.getStart() + juce::Point<float> (3, 3), line.getEnd() + juce::Point<float> (3, 3)),
                    2.0f);
        g.setColour (juce::Colour (0xFF1A0D05));
        g.drawLine (line, 1.8f);
    }

    g.setGradientFill (juce::ColourGradient (alpha (juce::Colours::white, 0x29), f.getX(), fy,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), f.getX(), fy + fh / 2.0f,
                                             false));
    g.fillRoundedRectangle ({ f.getX(), fy, f.getWidth(), juce::jmax (0.0f, 0.45f * fh) }, 5.0f);
}

//==============================================================================
void DunvelPanel::tickLadders()
{
    pump2GrHold = juce::jmax (finite (pump2GrHold) * 0.86f, load (engine.pump2Gr));
    pump2OutLevel[0] = outLevelStep (pump2OutLevel[0], take (engine.pump2PeakL));
    pump2OutLevel[1] = outLevelStep (pump2OutLevel[1], take (engine.pump2PeakR));
}

void DunvelPanel::drawLadders (juce::Graphics& g, juce::Rectangle<float> r)
{
    drawScreen (g, r, theme, 6.0f);
    const float top = r.getY() + 12.0f, lb = r.getBottom() - 26.0f;
    const float H = lb - top, s = H / (float) kSegments;
    const bool on = raw ("p2on") > 0.5f;

    auto segment = [&] (float x0, float yi, juce::Colour c, bool lit) {
        if (! lit)
        {
            rounded (g, { x0, yi + 1.0f, 22.0f, s - 2.0f }, 1.0f, alpha (c, 0x17));
            return;
        }
        rounded (g, { x0, yi + 1.0f, 22.0f, s - 2.0f }, 1.0f, c);
        // A larger translucent copy makes the glow and reaches half a pixel into the neighbouring
        // slots.
        rounded (g, { x0 - 2.0f, yi - 0.5f, 26.0f, s + 1.0f }, 2.0f, alpha (c, 0x2E));
    };

    const float grFill = grLadderFill (pump2GrHold);
    const float outFill = outLadderFill (juce::jmax (finite (pump2OutLevel[1]), finite (pump2OutLevel[0])));
    for (int i = 0; i < kSegments; ++i)
    {
        // Colour depends on the segment's place. Counting from 1, GR turns to alarm at segment 11
        // (16.5 dB); OUT turns to accent2 at segment 12 (-7.5 dB) and to alarm at segment 15
        // (about -1.9 dB).
        const float f = (float) (i + 1) * 0.0625f;
        // GR grows down from the top and OUT up from the bottom. With Pumper 2 off, both ladders
        // are drawn unlit.
        segment (r.getX() + 14.0f, top + s * (float) i, f > 0.66f ? theme.alarm : theme.accentColour,
                 on && segmentLit (grFill, i));
        const auto outColour = f > 0.9f ? theme.alarm : (f > 0.7f ? theme.accent2 : theme.accentColour);
        segment (r.getRight() - 36.0f, lb - s * (float) (i + 1), outColour, on && segmentLit (outFill, i));
    }

    g.setColour (theme.textDim);
    g.setFont (Fonts::monoF (11.0f));
    // These steps of 4 dB match the GR ladder's 24 dB range: k = 3 is -12 at half height, as
    // grLadderFill gives 0.5 for 12.
    const char* scale[] { "0", "-4", "-8", "-12", "-16", "-20", "-24" };
    for (int k = 0; k < 7; ++k)
        g.drawText (scale[k], juce::Rectangle<float> (r.getX() + r.getWidth() / 2.0f - 16.0f, top + (float) k * H / 6.0f - 6.0f, 32.0f, 12.0f),
                    juce::Justification::centred, true);

    g.setColour (alpha (theme.textColour, 0xD9));
    g.setFont (Fonts::boldF (12.5f, 0.1f));
    g.drawText ("GR", juce::Rectangle<float> (r.getX() + 4.0f, lb + 6.0f, 42.0f, 16.0f), juce::Justification::centred, true);
    g.drawText ("OUT", juce::Rectangle<float> (r.getRight() - 46.0f, lb + 6.0f, 42.0f, 16.0f), juce::Justification::centred,
                true);
}

//==============================================================================
void DunvelPanel::drawOverload (juce::Graphics& g, juce::Rectangle<float> r)
{
    const bool on = engine.chaosHeld.load (std::memory_order_relaxed);
    drawLamp (g, { r.getX(), r.getY() + 2.0f, 12.0f, 12.0f }, theme.alarm, on);
    g.setFont (Fonts::boldF (13.0f, 0.12f));
    g.setColour (on ? theme.alarm : alpha (theme.textDim, 0xB2));
    g.drawText ("OVERLOAD", juce::Rectangle<float> (r.getX() + 18.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 18.0f), r.getHeight()),
                juce::Justification::centredLeft, true);
}

void DunvelPanel::drawModeLamps (juce::Graphics& g, juce::Rectangle<float> r)
{
    const bool chaos = raw ("wkmode") > 0.5f;
    drawLamp (g, { r.getX(), r.getY() + 6.0f, 14.0f, 14.0f }, theme.accent2, ! chaos);
    drawLamp (g, { r.getX(), r.getY() + 38.0f, 14.0f, 14.0f }, theme.alarm, chaos);
    g.setFont (Fonts::boldF (15.0f, 0.06f));
    g.setColour (chaos ? theme.textDim : theme.accent2);
    g.drawText ("SYNC", juce::Rectangle<float> (r.getX() + 22.0f, r.getY(), r.getWidth() - 22.0f, 26.0f),
                juce::Justification::centredLeft, true);
    g.setColour (chaos ? theme.alarm : theme.textDim);
    g.drawText ("OUT OF CONTROL", juce::Rectangle<float> (r.getX() + 22.0f, r.getY() + 32.0f, r.getWidth() - 22.0f, 26.0f),
                juce::Justification::centredLeft, true);
}

//==============================================================================
void DunvelPanel::drawScope (juce::Graphics& g, juce::Rectangle<float> r)
{
    drawScreen (g, r, theme, 6.0f);
    const float qx = r.getX() + 8.0f, qy = r.getY() + 8.0f;
    const float qw = juce::jmax (0.0f, r.getWidth() - 16.0f), qh = juce::jmax (0.0f, r.getHeight() - 16.0f);
    const float qr = qx + qw, qb = qy + qh;

    g.setColour (alpha (theme.alarm, 0x1A));
    if (qh > 0.0f)
        for (int k = 1; k <= 7; ++k)
            g.fillRect (juce::Rectangle<float> (std::trunc (qx + qw * (float) k / 8.0f), qy, 1.0f, qh));
    if (qw > 0.0f)
        for (int k = 1; k <= 3; ++k)
            g.fillRect (juce::Rectangle<float> (qx, std::trunc (qy + qh * (float) k / 4.0f), qw, 1.0f));

    const bool on = raw ("wkon") > 0.5f;
    juce::Path trace;
    const int n = engine.walkerHistoryPos.load (std::memory_order_relaxed);
    const int size = ZDunvelEngine::kHistorySize;
    for (int i = 0; i < kTracePoints; ++i)
    {
        const float x = qx + (float) i * qw / (float) (kTracePoints - 1);
        float y = qb - 0.12f * qh;
        if (on)
        {
            // The second modulo keeps the slot in 0 to size - 1 even if the sum is negative: -5 %
            // size is -5, and adding size gives size - 5.
            const int slot = (((n + 84 + i) % size) + size) % size;
            const float v = load (engine.walkerHistory[(size_t) slot]);
            // A value of 0 sits 12% above the bottom, the same height as the flat line drawn when
            // the Walker is off; 1.0 reaches 74%. The limits keep the trace within the inner area,
            // since 1.4 gives 98.8% and -0.2 about 0%.
            y = qb - qh * (juce::jlimit (-0.2f, 1.4f, v) * 0.62f + 0.12f);
        }
        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    const auto curved = juce::PathStrokeType::curved;
    const auto roundEnd = juce::PathStrokeType::rounded;
    // The same path is stroked three times, wide and faint first, so the thin bright line ends up
    // on top of its own glow.
    g.setColour (alpha (theme.alarm, on ? 0x1F : 0x0A));
    g.strokePath (trace, juce::PathStrokeType (9.0f, curved, roundEnd));
    g.setColour (alpha (theme.alarm, on ? 0x4C : 0x14));
    g.strokePath (trace, juce::PathStrokeType (4.0f, curved, roundEnd));
    g.setColour (on ? theme.alarm.brighter (0.3f) : alpha (theme.alarm, 0x4C));
    g.strokePath (trace, juce::PathStrokeType (1.6f, curved, roundEnd));

    const auto box = alpha (theme.screen, 0xD9);
    rounded (g, { qx + 2.0f, qy + 2.0f, 62.0f, 16.0f }, 3.0f, box);
    rounded (g, { qr - 90.0f, qy + 2.0f, 88.0f, 16.0f }, 3.0f, box);
    g.setFont (Fonts::monoF (12.0f));
    g.setColour (alpha (theme.alarm, 0xCC));
    g.drawText ("GR " + juce::String (finite (walkerGrHold), 1) + " dB",
                juce::Rectangle<float> (qr - 86.0f, qy + 2.0f, 80.0f, 16.0f), juce::Justification::centredRight, true);
    g.drawText (raw ("wkmode") > 0.5f ? "LORENZ" : "STEP", juce::Rectangle<float> (qx + 6.0f, qy + 2.0f, 54.0f, 16.0f),
                juce::Justification::centredLeft, true);
}
} // namespace zui
