/*
 * Turns mouse input on the EQ screen into parameter changes: node drags, wheel moves,
 * double-clicks and choices from the band menu. Handlers that need a position convert it to design
 * units first, the unit in which nodes are hit-tested. A drag keeps its start values from press to
 * release with the frequency and gain gestures open in between, and dragBand says which band they
 * belong to. The menu answers later through a callback, so its band is checked against the count
 * again. Where bands are added or removed, the count is written last.
 */
#include "core/params/ParamText.h"
#include "ui/Cursors.h"
#include "editors/BraskPanel.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace zui
{
namespace
{
constexpr float kHitRadius = 18.0f;
constexpr float kFineFactor = 0.2f;
constexpr float kSnapDb = 0.25f;
// Used by the menu's Q reset and by setCount; a band added with a double-click starts at kNewBandQ
// instead.
constexpr float kDefaultQ = 0.9f;
constexpr float kNewBandQ = 1.0f;

enum MenuId
{
    // Type entries take consecutive ids from 1 up, since a menu closed without a choice reports 0.
    // At most 19 types fit before their ids run into switchOnOff.
    firstType = 1,
    switchOnOff = 20,
    resetGain = 21,
    resetQ = 22,
    deleteBand = 23
};

// Types for which a vertical drag changes the gain; with the others a drag moves the frequency
// only.
bool movesGain (int type) noexcept
{
    return type == zbrask::bell || type == zbrask::lowShelf || type == zbrask::highShelf || type == zbrask::tilt;
}

bool insidePlot (juce::Point<float> p, float w, float h) noexcept
{
    // The left and top edges count as inside, the right and bottom ones do not. At 1060 x 348 that
    // is x from 52 to below 1008 and y from 14 to below 320.
    return p.x >= 52.0f && p.x < w - 52.0f && p.y >= 14.0f && p.y < h - 28.0f;
}
} // namespace

juce::Point<float> BraskPanel::EqDisplay::toDesign (juce::Point<float> pixels) const noexcept
{
    // At a scale factor of 1.5, pixel 150 becomes design unit 100.
    return pixels / scaleFactor();
}

int BraskPanel::EqDisplay::bandUnder (juce::Point<float> p) const
{
    int best = -1;
    // Starting from the radius makes one comparison do two jobs: a node exactly 18 units away is
    // already a miss, and of two equally near nodes the lower index wins. Bands that are switched
    // off are found too.
    float bestDistance = kHitRadius;
    for (int b = 0, n = bandCount(); b < n; ++b)
    {
        const float d = nodePos (b).getDistanceFrom (p);
        if (d < bestDistance)
        {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

void BraskPanel::EqDisplay::endDrag()
{
    // dragBand is the only record of open gestures. The early return lets press and release both
    // call this freely, and each begin still gets one end.
    if (dragBand < 0)
        return;
    field (dragBand, ZBraskEngine::bandFreq).endGesture();
    field (dragBand, ZBraskEngine::bandGain).endGesture();
    dragBand = -1;
}

//==============================================================================
void BraskPanel::EqDisplay::mouseMove (const juce::MouseEvent& e)
{
    const auto p = toDesign (e.position);
    const int hit = bandUnder (p);
    showHint = hit < 0 && insidePlot (p, designWidth, designHeight);
    // Repaints on a change of hovered band only, not on every pointer move.
    if (hit != hoverBand)
    {
        hoverBand = hit;
        repaint();
    }
    setMouseCursor (hit >= 0 ? dragCursor() : juce::MouseCursor::CrosshairCursor);
}

void BraskPanel::EqDisplay::mouseExit (const juce::MouseEvent&)
{
    hoverBand = -1;
    showHint = false;
    repaint();
}

void BraskPanel::EqDisplay::mouseDown (const juce::MouseEvent& e)
{
    // A press without the release of the last one (a window that lost the
    // mouse) closes that drag first, so no gesture stays open.
    endDrag();

    const auto p = toDesign (e.position);
    const int hit = bandUnder (p);
    // The menu path returns before dragBand is set, so opening a menu never opens a gesture.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        if (hit >= 0)
            bandMenu (hit);
        return;
    }
    dragBand = hit;
    if (hit < 0)
        return;
    // The drag is computed from these start values, not from the last move, so rounding does not
    // add up over a long drag.
    pressPos = p;
    pressFreq = field (hit, ZBraskEngine::bandFreq).value();
    pressGain = field (hit, ZBraskEngine::bandGain).value();
    field (hit, ZBraskEngine::bandFreq).beginGesture();
    field (hit, ZBraskEngine::bandGain).beginGesture();
}

void BraskPanel::EqDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (dragBand < 0)
        return;
    const bool fine = e.mods.isShiftDown();
    const float factor = fine ? kFineFactor : 1.0f;
    const auto p = toDesign (e.position);

    // Offsets count from the press point, so a node grabbed off its centre does not jump to the
    // pointer. Moving 50 units right shifts the node by 50, or by 10 with Shift.
    const float x = xOf (pressFreq) + (p.x - pressPos.x) * factor;
    field (dragBand, ZBraskEngine::bandFreq).setInGesture (juce::jlimit (20.0f, 20000.0f, freqAt (x)));

    if (movesGain (field (dragBand, ZBraskEngine::bandType).index()))
    {
        // Gains closer to 0 than 0.25 dB snap to exactly 0, so 0.2 becomes 0. Shift turns the snap
        // off, which keeps such small gains reachable.
        float g = gainAt (yOf (pressGain) + (p.y - pressPos.y) * factor);
        if (std::abs (g) < kSnapDb && ! fine)
            g = 0.0f;
        field (dragBand, ZBraskEngine::bandGain).setInGesture (g);
    }
    repaint();
}

void BraskPanel::EqDisplay::mouseUp (const juce::MouseEvent&)
{
    endDrag();
    repaint();
}

void BraskPanel::EqDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto p = toDesign (e.position);
    const int hit = bandUnder (p);
    if (hit >= 0)
    {
        field (hit, ZBraskEngine::bandGain).setValue (0.0f);
        repaint();
        return;
    }
    if (! insidePlot (p, designWidth, designHeight) || juce::roundToInt (countParam.value()) > 11)
        return;
    // k is both the current count and the index of the first free slot, at most 11 after the check
    // above. The slot is filled before the count takes it in, so the band does not show up with
    // old values.
    const int k = bandCount();
    field (k, ZBraskEngine::bandOn).setValue (1.0f);
    field (k, ZBraskEngine::bandType).setValue ((float) zbrask::bell);
    field (k, ZBraskEngine::bandFreq).setValue (juce::jlimit (20.0f, 20000.0f, freqAt (p.x)));
    field (k, ZBraskEngine::bandGain).setValue (juce::jlimit (-18.0f, 18.0f, gainAt (p.y)));
    field (k, ZBraskEngine::bandQ).setValue (kNewBandQ);
    countParam.setValue ((float) (k + 1));
    repaint();
}

// The hovered band goes before a new hit test because the node of a cut or notch sits on its own
// response and can move away from the pointer as Q changes.
void BraskPanel::EqDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Never passed on to the parent: the wheel over the screen is Q only.
    int band = hoverBand >= 0 ? hoverBand : bandUnder (toDesign (e.position));
    if (band < 0 || band >= bandCount()) // the hovered band may be gone since the last move
        return;
    // Some systems turn a wheel move with Shift into a horizontal one, which leaves deltaY at 0.
    float d = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
    d *= e.mods.isShiftDown() ? 1.5f : 6.0f;
    const auto& q = field (band, ZBraskEngine::bandQ);
    // Equal wheel steps change Q by equal ratios. A delta of 0.1 gives d = 0.6 and a factor of
    // about 1.10, taking Q from 0.9 to 0.99; with Shift the factor is about 1.03.
    q.setValue (juce::jlimit (0.1f, 18.0f, q.value() * std::pow (1.18f, d)));
    repaint();
}

//==============================================================================
juce::PopupMenu BraskPanel::EqDisplay::makeBandMenu (int band) const
{
    const auto set = bandAt (band, false);
    juce::PopupMenu menu;
    menu.addSectionHeader ("Band " + juce::String (band + 1));
    int id = firstType;
    for (const char* name : ptypes::choices (PKind::bandType))
    {
        // Types count from 0 and ids from 1, so type 2 is ticked at id 3. menuAction subtracts
        // firstType again, which needs the choices in the order of the type values.
        menu.addItem (id, juce::String::fromUTF8 (name), true, id == set.type + 1);
        ++id;
    }
    menu.addSeparator();
    menu.addItem (switchOnOff, set.on ? "Band ausschalten" : "Band einschalten");
    menu.addItem (resetGain, juce::String::fromUTF8 ("Gain zurücksetzen (0 dB)"));
    menu.addItem (resetQ, juce::String::fromUTF8 ("Q zurücksetzen"));
    menu.addItem (deleteBand, juce::String::fromUTF8 ("Band löschen"), juce::roundToInt (countParam.value()) > 3);
    return menu;
}

void BraskPanel::EqDisplay::bandMenu (int band)
{
    // Kept from the moment of opening, so the on/off entry does what its text said even if the
    // band is switched by other means meanwhile.
    const bool wasOn = bandAt (band, false).on;
    auto menu = makeBandMenu (band);
    menu.setLookAndFeel (&getLookAndFeel()); // a menu window has no parent to take the panel's look from
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        menuHandler (*this, band, wasOn));
}

std::function<void (int)> BraskPanel::EqDisplay::menuHandler (EqDisplay& display, int band, bool wasOn)
{
    // The menu is asynchronous and can outlive the display; the SafePointer then yields null and
    // the result is dropped.
    return [safe = juce::Component::SafePointer<EqDisplay> (&display), band, wasOn] (int result)
    {
        if (auto* d = safe.getComponent())
            d->menuAction (band, wasOn, result);
    };
}

void BraskPanel::EqDisplay::menuAction (int band, bool wasOn, int result)
{
    const int numTypes = (int) ptypes::choices (PKind::bandType).size();
    if (band >= 0 && band < bandCount())
    {
        if (result >= firstType && result < firstType + numTypes)
            field (band, ZBraskEngine::bandType).setValue ((float) (result - firstType));
        else if (result == switchOnOff)
            field (band, ZBraskEngine::bandOn).setValue (wasOn ? 0.0f : 1.0f);
        else if (result == resetGain)
            field (band, ZBraskEngine::bandGain).setValue (0.0f);
        else if (result == resetQ)
            field (band, ZBraskEngine::bandQ).setValue (kDefaultQ);
        else if (result == deleteBand)
        {
            const int m = juce::jmin (juce::roundToInt (countParam.value()), 12);
            if (m >= 4)
            {
                // Closes the gap by copying each later band one slot down, in rising order so that
                // no source is overwritten before it is read. Deleting band 2 of 6 copies 3 to 2,
                // 4 to 3 and 5 to 4, then sets the count to 5.
                for (int k = band; k < m - 1; ++k)
                    for (auto f : { ZBraskEngine::bandOn, ZBraskEngine::bandType, ZBraskEngine::bandFreq,
                                    ZBraskEngine::bandGain, ZBraskEngine::bandQ })
                        field (k, f).setValue (field (k + 1, f).value());
                countParam.setValue ((float) (m - 1));
            }
        }
    }
    repaint();
}

void BraskPanel::EqDisplay::setCount (int n)
{
    const int target = juce::jlimit (3, 12, n);
    // Going down skips the loop and writes the count only; the dropped slots keep their values
    // until a later increase overwrites them.
    const int current = juce::jmax (3, juce::roundToInt (countParam.value()));
    std::vector<float> logs;
    for (int k = current; k < target; ++k)
    {
        // Rebuilt on each pass so that the band placed just before counts as well.
        logs.clear();
        for (int b = 0; b < k; ++b)
            logs.push_back (std::log2 (field (b, ZBraskEngine::bandFreq).value()));
        logs.push_back (std::log2 (25.0f));
        logs.push_back (std::log2 (18000.0f));
        std::sort (logs.begin(), logs.end());
        // Compares gaps in octaves, with 25 Hz and 18 kHz as extra marks. Bands at 100, 1000 and
        // 8000 Hz leave gaps of 2, 3.3, 3 and 1.2 octaves, so the new one lands in the middle of
        // the second, near 316 Hz. Equal gaps go to the lowest.
        size_t widest = 0;
        for (size_t i = 1; i + 1 < logs.size(); ++i)
            if (logs[i + 1] - logs[i] > logs[widest + 1] - logs[widest])
                widest = i;
        const float freq = std::exp2 ((logs[widest] + logs[widest + 1]) / 2.0f);

        field (k, ZBraskEngine::bandOn).setValue (1.0f);
        field (k, ZBraskEngine::bandType).setValue ((float) zbrask::bell);
        field (k, ZBraskEngine::bandFreq).setValue (freq);
        field (k, ZBraskEngine::bandGain).setValue (0.0f);
        field (k, ZBraskEngine::bandQ).setValue (kDefaultQ);
    }
    countParam.setValue ((float) target);
}
} // namespace zui
