/*
 * Draws a logarithmic frequency response and lets the mouse move four bands on it, each node
 * setting a frequency by its x and a gain by its y. The set curve comes from the parameters, the
 * live one replaces their gains with those the engine currently reports, and both go through the
 * same filter maths. Painting, hit testing and dragging share one mapping in unscaled design
 * units, so a change to one direction of it needs the same change in its inverse. A press opens a
 * gesture on both parameters of a node, drags write inside it, and endDrag closes the pair.
 */
#include "editors/OrbelSculptDisplay.h"
#include "ui/Cursors.h"
#include "core/host/ZProcessorBase.h"
#include "engines/orbel/TonalSculpt.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <algorithm>
#include <cmath>

namespace zui
{
namespace
{
constexpr float kInset = 6.0f;
constexpr float kRangeDb = 12.0f;     // the inner height spans +-12 dB
// Slightly beyond the +-12 dB grid, so a clipped curve runs just outside the outer lines instead
// of on top of them.
constexpr float kCurveClampDb = 12.5f;
// In design units and larger than the drawn node (radius 8 at most), which makes nodes easier to
// grab.
constexpr float kHitRadius = 14.0f;
constexpr float kFineFactor = 0.2f;
constexpr float kSnapDb = 0.25f;
constexpr int kCurvePoints = 161;
} // namespace

float LogAxis::x (float f) const noexcept
{
    // Equal frequency ratios take equal widths: on a 20 Hz to 20 kHz axis, 200 Hz gives log 10 /
    // log 1000, a third of the way across.
    return xLow + (xHigh - xLow) * std::log (f / fLow) / std::log (fHigh / fLow);
}

void dbGrid (juce::Graphics& g, juce::Rectangle<float> r, const LogAxis& axis, const Theme& theme)
{
    static constexpr float lines[] = { 30.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f };
    if (r.getHeight() > 0.0f)
        for (float f : lines)
        {
            const float x = axis.x (f);
            if (! std::isfinite (x))
                continue;
            const bool decade = f == 100.0f || f == 1000.0f || f == 10000.0f;
            g.setColour (theme.accentDark.withAlpha ((juce::uint8) (decade ? 0xE6 : 0x73)));
            g.fillRect (std::trunc (x), r.getY(), 1.0f, r.getHeight());
        }

    if (r.getWidth() > 0.0f)
        for (int d = -12; d <= 12; d += 6)
        {
            // The full height is 24 dB, so +6 dB lies a quarter of the height above the centre.
            const float y = std::trunc (r.getCentreY() - (float) d * r.getHeight() / 24.0f);
            g.setColour (d == 0 ? theme.accentColour.withAlpha ((juce::uint8) 0x38)
                                : theme.accentDark.withAlpha ((juce::uint8) 0x8C));
            g.fillRect (r.getX(), y, r.getWidth(), 1.0f);
        }

    g.setFont (Fonts::monoF (10.5f));
    g.setColour (theme.textDim.withAlpha ((juce::uint8) 0xCC));
    g.drawText ("+12", juce::Rectangle<float> (r.getX() + 2.0f, r.getY() + 1.0f, 30.0f, 11.0f),
                juce::Justification::centredLeft, false);
    g.drawText ("-12", juce::Rectangle<float> (r.getX() + 2.0f, r.getBottom() - 12.0f, 30.0f, 11.0f),
                juce::Justification::centredLeft, false);
}

OrbelPanel::SculptDisplay::SculptDisplay (OrbelPanel& owner) : panel (owner)
{
    // The array position is the band number. It must agree with gainIds, the names in nodeLabel,
    // the engine's sculptGainNow and the band argument of sculptBandCoefs.
    static const char* const freqIds[kNodes] = { "tsf1", "tsf2", "tsf3", "tsf4" };
    static const char* const gainIds[kNodes] = { "tssub", "tslow", "tshigh", "tsair" };
    const auto& defs = ZOrbelEngine::paramDefs();
    for (int i = 0; i < kNodes; ++i)
    {
        freqParam[(size_t) i] = ParamHandle (panel.apvts, panel.prefix, defs, freqIds[i]);
        gainParam[(size_t) i] = ParamHandle (panel.apvts, panel.prefix, defs, gainIds[i]);
    }
}

// A drag still open here (the editor closed under the mouse) would leave the
// host waiting for the end of its gestures.
OrbelPanel::SculptDisplay::~SculptDisplay() { endDrag(); }

float OrbelPanel::SculptDisplay::innerW() const noexcept { return std::max (designWidth - 2.0f * kInset, 0.0f); }
float OrbelPanel::SculptDisplay::innerH() const noexcept { return std::max (designHeight - 2.0f * kInset, 0.0f); }
float OrbelPanel::SculptDisplay::zeroY() const noexcept { return kInset + innerH() / 2.0f; }

float OrbelPanel::SculptDisplay::xOf (float hz) const noexcept
{
    // The floor of 1 Hz keeps the logarithm finite for zero or negative input.
    return LogAxis { 20.0f, 20000.0f, kInset, kInset + innerW() }.x (std::max (hz, 1.0f));
}

float OrbelPanel::SculptDisplay::freqAt (float x) const noexcept
{
    // Inverse of xOf over three decades: the middle of the screen gives 20 * 1000^0.5, about 632
    // Hz.
    return 20.0f * std::pow (1000.0f, (x - kInset) / innerW());
}

float OrbelPanel::SculptDisplay::curveY (float db) const noexcept
{
    return zeroY() - (std::clamp (db, -kCurveClampDb, kCurveClampDb) / kRangeDb) * innerH() / 2.0f;
}

float OrbelPanel::SculptDisplay::liveGainDb (int band) const noexcept
{
    // Relaxed order is enough because each gain is a separate number used for display, with no
    // other data depending on it.
    const float v = panel.engine.sculptGainNow[band].load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : 0.0f;
}

juce::Point<float> OrbelPanel::SculptDisplay::nodePos (int n) const
{
    const auto i = (size_t) n;
    // Uses the set gain, not the live one, so a node stays where the user put it while the live
    // curve moves.
    return { xOf (freqParam[i].value()), zeroY() - (gainParam[i].value() / kRangeDb) * innerH() / 2.0f };
}

float OrbelPanel::SculptDisplay::curveDb (float frequencyHz, bool live) const
{
    const double sr = panel.processor.sampleRate.load (std::memory_order_relaxed);
    // Multiplying linear magnitudes equals adding decibels: bands of 2.0 and 0.5 give 1.0, which
    // is 0 dB.
    double product = 1.0;
    for (int i = 0; i < kNodes; ++i)
    {
        // Only the gain differs between the two curves; the band frequency is the set one in both.
        const float gain = live ? liveGainDb (i) : gainParam[(size_t) i].value();
        const auto c = zorbel::sculptBandCoefs (i, freqParam[(size_t) i].value(), gain, sr);
        product *= c.magnitude (frequencyHz, sr);
    }
    if (! std::isfinite (product))
        return 0.0f;
    // The logarithm of zero would be minus infinity, so silence gets the same -60 dB floor as very
    // small values.
    if (product <= 0.0)
        return -60.0f;
    const float db = (float) (20.0 * std::log10 (product));
    return std::max (db, -60.0f);
}

int OrbelPanel::SculptDisplay::hit (juce::Point<float> p) const
{
    int best = -1;
    float bestDistance = kHitRadius;
    for (int n = 0; n < kNodes; ++n)
    {
        const float d = nodePos (n).getDistanceFrom (p);
        // Strictly nearer wins: a point exactly 14 units away misses, and of two equally near
        // nodes the lower number is kept. A node with a NaN position never matches.
        if (d < bestDistance)
        {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

juce::String OrbelPanel::SculptDisplay::nodeLabel (int n) const
{
    static const char* const names[kNodes] = { "SUB", "LOW", "HIGH", "AIR" };
    return juce::String (names[n]) + "  " + freqParam[(size_t) n].text() + "  " + gainParam[(size_t) n].text();
}

juce::Point<float> OrbelPanel::SculptDisplay::toDesign (const juce::MouseEvent& e) const noexcept
{
    return e.position / scaleFactor();
}

void OrbelPanel::SculptDisplay::endDrag()
{
    // Makes repeated calls harmless, which the destructor, mouseDown and mouseDoubleClick rely on
    // when no drag is open.
    if (dragNode < 0)
        return;
    freqParam[(size_t) dragNode].endGesture();
    gainParam[(size_t) dragNode].endGesture();
    dragNode = -1;
}

void OrbelPanel::SculptDisplay::mouseMove (const juce::MouseEvent& e)
{
    const int n = hit (toDesign (e));
    setMouseCursor (n >= 0 ? dragCursor() : juce::MouseCursor::NormalCursor);
    if (n != hoverNode)
    {
        hoverNode = n;
        repaint();
    }
}

void OrbelPanel::SculptDisplay::mouseExit (const juce::MouseEvent&)
{
    hoverNode = -1;
    repaint();
}

void OrbelPanel::SculptDisplay::mouseDown (const juce::MouseEvent& e)
{
    // A press while a drag is open (a second button, a lost release) closes
    // that drag first, so no gesture is begun twice or left open.
    endDrag();
    const auto p = toDesign (e);
    const int n = hit (p);
    if (n < 0)
        return;
    dragNode = n;
    // Drags are measured from this snapshot rather than from the previous event, so rounding and
    // the snap to 0 dB don't build up.
    dragStart = p;
    dragStartFreq = freqParam[(size_t) n].value();
    dragStartGain = gainParam[(size_t) n].value();
    freqParam[(size_t) n].beginGesture();
    gainParam[(size_t) n].beginGesture();
}

void OrbelPanel::SculptDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (dragNode < 0)
        return;
    const auto p = toDesign (e);
    const bool fine = e.mods.isShiftDown();
    const float k = fine ? kFineFactor : 1.0f;
    const auto& freq = freqParam[(size_t) dragNode];
    const auto& gain = gainParam[(size_t) dragNode];

    // Works on the log axis, so moving right by a third of the inner width multiplies the
    // frequency by ten from any start.
    if (freq.isBound())
        freq.setInGesture (freqAt (xOf (dragStartFreq) + (p.x - dragStart.x) * k));

    if (gain.isBound())
    {
        const float startY = zeroY() - (dragStartGain / kRangeDb) * innerH() / 2.0f;
        const float y = startY + (p.y - dragStart.y) * k;
        // With an inner height of 120, 60 units are 12 dB: dragging up 20 units from 0 dB gives 4
        // dB. One unit gives 0.2 dB and snaps to zero, whereas with Shift it gives 0.04 dB and is
        // kept.
        float db = (zeroY() - y) / (innerH() / 2.0f) * kRangeDb;
        if (std::fabs (db) < kSnapDb && ! fine)
            db = 0.0f;
        gain.setInGesture (db);
    }
    repaint();
}

void OrbelPanel::SculptDisplay::mouseUp (const juce::MouseEvent&) { endDrag(); }

void OrbelPanel::SculptDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The double-click's own press has opened a drag on the node; close it so
    // the reset is a gesture of its own.
    endDrag();
    const int n = hit (toDesign (e));
    // Resets the gain only; the frequency stays.
    if (n >= 0)
        gainParam[(size_t) n].setValue (0.0f);
}

void OrbelPanel::SculptDisplay::paintScaled (juce::Graphics& g)
{
    const auto& theme = panel.theme;
    const float w = innerW(), h = innerH(), yc = zeroY();
    const auto& defs = ZOrbelEngine::paramDefs();
    // The switch changes only the colour; curves and nodes are still drawn and can be edited while
    // the module is off.
    const bool on = readParam (panel.engine.cache, defs[zorbel::kTsOn], zorbel::kTsOn) > 0.5f;
    const auto c = on ? theme.accentColour : theme.textDim;

    drawScreen (g, { 0.0f, 0.0f, designWidth, designHeight }, theme, 6.0f);
    dbGrid (g, { kInset, kInset, w, h }, LogAxis { 20.0f, 20000.0f, kInset, kInset + w }, theme);

    juce::Path set, live, area;
    // The area starts and ends on the 0 dB line, so the fill lies between that line and the live
    // curve for boosts and cuts alike.
    area.startNewSubPath (kInset, yc);
    for (int i = 0; i < kCurvePoints; ++i)
    {
        const float x = kInset + (float) i * w / (float) (kCurvePoints - 1);
        const float f = freqAt (x);
        const float ySet = curveY (curveDb (f, false));
        const float yLive = curveY (curveDb (f, true));
        if (i == 0)
        {
            set.startNewSubPath (x, ySet);
            live.startNewSubPath (x, yLive);
        }
        else
        {
            set.lineTo (x, ySet);
            live.lineTo (x, yLive);
        }
        area.lineTo (x, yLive);
    }
    area.lineTo (kInset + w, yc);
    area.closeSubPath();

    g.setGradientFill (juce::ColourGradient (c.withAlpha ((juce::uint8) 0x47), 0.0f, kInset,
                                             c.withAlpha ((juce::uint8) 0x05), 0.0f, kInset + h, false));
    g.fillPath (area);

    juce::Path dashed;
    const float dashes[] = { 4.0f, 3.0f };
    // The dashed stroke is already an outline, 4 units on and 3 off, so it is filled rather than
    // stroked.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, set, dashes, 2);
    g.setColour (theme.textColour.withAlpha ((juce::uint8) 0x4C));
    g.fillPath (dashed);

    // A wide translucent stroke under the narrow solid one gives the live curve its glow.
    g.setColour (c.withAlpha ((juce::uint8) 0x4C));
    g.strokePath (live, juce::PathStrokeType (4.5f));
    g.setColour (c);
    g.strokePath (live, juce::PathStrokeType (1.8f));

    for (int n = 0; n < kNodes; ++n)
        paintNode (g, n);
}

void OrbelPanel::SculptDisplay::paintNode (juce::Graphics& g, int n)
{
    const auto& theme = panel.theme;
    const auto p = nodePos (n);
    if (! std::isfinite (p.x) || ! std::isfinite (p.y))
        return;
    const bool active = n == hoverNode || n == dragNode;
    const float r = active ? 8.0f : 6.5f;

    g.setColour (theme.accent2.withAlpha ((juce::uint8) (active ? 0x59 : 0x2E)));
    g.fillEllipse (p.x - r - 4.0f, p.y - r - 4.0f, 2.0f * (r + 4.0f), 2.0f * (r + 4.0f));
    // Filling with the screen colour hides the curves behind the node before its ring is drawn.
    g.setColour (theme.screen);
    g.fillEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r);
    g.setColour (theme.accent2);
    g.drawEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r, 2.0f);

    if (! active)
        return;
    float left = p.x - 75.0f;
    // Keeps the label inside the right edge: with an inner width of 300, left stops at 156 and the
    // box ends at 306, where the inner area ends.
    left = left < kInset ? kInset : std::min (left, innerW() + kInset - 150.0f);
    // The label sits on the side facing the zero line, 14 units from the node centre, which clears
    // the halo of radius 12 and keeps it away from the top and bottom edges.
    const float top = p.y < zeroY() ? p.y + 14.0f : p.y - 34.0f;
    const juce::Rectangle<float> box (left, top, 150.0f, 20.0f);
    g.setColour (theme.background.withAlpha ((juce::uint8) 0xEB));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (theme.textColour);
    g.setFont (Fonts::monoF (12.0f));
    g.drawText (nodeLabel (n), box, juce::Justification::centred, false);
}
} // namespace zui
