// Editing on the BRASK EQ screen and the band tabs: hit test, drag factors
// and the 0 dB snap, double-click, wheel, band menu, new band placement and
// the tabs, each edit with one gesture per parameter it touches; the menu
// handler and the drag when the screen goes or the band count shrinks.
#include "tests/editors/BraskEqRig.h"
#include "ui/Cursors.h"
#include <gtest/gtest.h>

using namespace braskeq;

namespace
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                         | juce::ModifierKeys::shiftModifier);

/** Six Bells spread out at 0 dB, except band 2 (index 1) at +6 dB. */
void sixBands (Rig& rig)
{
    // The nodes end up at least 87 units apart, far more than the 18 unit hit radius, so a
    // position near one of them can mean no other band.
    rig.set ("bands", 6);
    const float freqs[6] { 60.0f, 200.0f, 1000.0f, 3000.0f, 8000.0f, 15000.0f };
    for (int b = 0; b < 6; ++b)
        setBand (rig, b, 0, freqs[b], b == 1 ? 6.0f : 0.0f, 0.9f);
}

juce::MouseWheelDetails wheel (float dy, float dx = 0.0f)
{
    // Value-initialised so that the fields not set here are zero or false instead of
    // indeterminate.
    juce::MouseWheelDetails w {};
    w.deltaX = dx;
    w.deltaY = dy;
    return w;
}

TEST (BraskEqHit, NearestNodeStrictlyWithinEighteenUnitsAmongTheCurrentBands)
{
    Rig rig;
    sixBands (rig);
    setBand (rig, 6, 0, 1000.0f, 0.0f, 0.9f);  // band 7 on band 3's node, but above the count
    setBand (rig, 5, 0, 1000.0f, 0.0f, 0.9f);  // band 6 on band 3's node too: the earlier band wins
    auto& eq = *rig.panel->eq;
    const auto p = eq.nodePos (2);
    // The radius is a true distance and its limit is excluded: (12.7, 12.7) is 17.96 units away
    // and hits, (12.8, 12.8) is 18.10 away and misses, and so does exactly 18.
    const struct
    {
        juce::Point<float> offset;
        int band;
    } rows[] {
        { { 0.0f, 0.0f }, 2 },    { { 17.9f, 0.0f }, 2 },  { { 0.0f, -17.9f }, 2 }, { { 12.7f, 12.7f }, 2 },
        { { 18.0f, 0.0f }, -1 },  { { 0.0f, 18.0f }, -1 }, { { 12.8f, 12.8f }, -1 },
    };
    for (const auto& r : rows)
        EXPECT_EQ (eq.bandUnder (p + r.offset), r.band) << r.offset.toString();
    EXPECT_EQ (eq.bandUnder (eq.nodePos (1) + juce::Point<float> (3.0f, 4.0f)), 1);
    EXPECT_EQ (eq.bandUnder ({ 600.0f, 40.0f }), -1);

    // Mouse positions are divided by the scale first.
    rig.panel->setSize (672, 378);
    ASSERT_FLOAT_EQ (eq.scaleFactor(), 0.5f);
    // The helper takes design units, so at half scale 10 units are 5 pixels and 20 units are 10
    // pixels. Comparing raw pixels with the radius would wrongly accept the second position.
    eq.mouseMove (at (eq, eq.nodePos (1) + juce::Point<float> (10.0f, 0.0f)));
    EXPECT_EQ (eq.hoverBand, 1);
    eq.mouseMove (at (eq, eq.nodePos (1) + juce::Point<float> (20.0f, 0.0f)));
    EXPECT_EQ (eq.hoverBand, -1);
    EXPECT_TRUE (eq.showHint);
}

TEST (BraskEqHover, HintInsideThePlotOverNoNodeAndClearedOnExit)
{
    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    // The plot includes its left and top edges and excludes the right and bottom ones: x runs from
    // 52 to below 1008, y from 14 to below 320.
    const struct
    {
        juce::Point<float> p;
        bool hint;
    } rows[] { { { 52.0f, 14.0f }, true },  { { 51.9f, 100.0f }, false }, { { 1007.9f, 319.9f }, true },
               { { 1008.0f, 100.0f }, false }, { { 500.0f, 320.0f }, false }, { { 500.0f, 13.9f }, false } };
    for (const auto& r : rows)
    {
        eq.mouseMove (at (eq, r.p));
        EXPECT_EQ (eq.showHint, r.hint) << r.p.toString();
    }
    // A node under the mouse takes precedence over the hint, though the position is inside the
    // plot as well.
    eq.mouseMove (at (eq, eq.nodePos (3)));
    EXPECT_EQ (eq.hoverBand, 3);
    EXPECT_FALSE (eq.showHint);
    EXPECT_EQ (eq.getMouseCursor(), zui::dragCursor());
    eq.mouseExit (at (eq, { 0.0f, 0.0f }));
    EXPECT_EQ (eq.hoverBand, -1);
    EXPECT_FALSE (eq.showHint);
}

TEST (BraskEqDrag, FactorsSnapAndTypesWithOneGesturePairOnFrequencyAndGain)
{
    // plotW = 956 units span 1000:1 in frequency; plotH / 2 = 153 units span 18 dB.
    const struct
    {
        // A tenth of the width multiplies the frequency by 1000 ^ 0.1 = 1.9953, and 51 units up
        // add 51 / 153 * 18 = 6 dB. Shift divides the movement by five, giving 1000 ^ 0.02 =
        // 1.1482 and 1.2 dB.
        const char* what;
        int type;
        float gain0;
        juce::Point<float> move;
        bool shift;
        // The snap is decided on the resulting gain, not on the movement: 2 units give 0.2353 dB
        // and become 0, 2.2 units give 0.2588 dB and stay. From 0.3 dB, 4 units down lead to -0.17
        // dB, which snaps as well. With shift 0.2353 dB is kept.
        float freq, gain;
    } rows[] {
        { "right a tenth", 0, 0.0f, { 95.6f, 0.0f }, false, 1995.262f, 0.0f },
        { "fine right", 0, 0.0f, { 95.6f, 0.0f }, true, 1148.154f, 0.0f },
        { "up 6 dB", 0, 0.0f, { 0.0f, -51.0f }, false, 1000.0f, 6.0f },
        { "fine up", 0, 0.0f, { 0.0f, -51.0f }, true, 1000.0f, 1.2f },
        { "snap", 1, 0.0f, { 0.0f, -2.0f }, false, 1000.0f, 0.0f },
        { "snap from below", 2, 0.3f, { 0.0f, 4.0f }, false, 1000.0f, 0.0f },
        { "just outside snap", 6, 0.0f, { 0.0f, -2.2f }, false, 1000.0f, 0.2588f },
        { "fine never snaps", 0, 0.0f, { 0.0f, -10.0f }, true, 1000.0f, 0.2353f },
        { "low cut: frequency only", 3, 3.0f, { -95.6f, -51.0f }, false, 501.187f, 3.0f },
        { "high cut: frequency only", 4, 3.0f, { 0.0f, 60.0f }, false, 1000.0f, 3.0f },
        { "notch: frequency only", 5, -2.0f, { 95.6f, 60.0f }, false, 1995.262f, -2.0f },
        { "held at 20 kHz", 0, 0.0f, { 900.0f, 0.0f }, false, 20000.0f, 0.0f },
        { "held at 20 Hz and -18 dB", 0, 0.0f, { -900.0f, 400.0f }, false, 20.0f, -18.0f },
    };
    for (const auto& r : rows)
    {
        // A new rig for each row, so no gain, frequency or open gesture carries over from the one
        // before.
        Rig rig;
        sixBands (rig);
        setBand (rig, 2, r.type, 1000.0f, r.gain0, 0.9f);
        auto& eq = *rig.panel->eq;
        const auto from = eq.nodePos (2);
        const auto mods = r.shift ? shiftLeft : left;
        Gestures gestures (rig);
        eq.mouseDown (at (eq, from, mods, from));
        EXPECT_EQ (eq.dragBand, 2) << r.what;
        // The movement arrives in four parts, and the result has to depend on the distance from
        // the press, not on the sum of the steps. In the row just outside the snap each part is
        // worth about 0.065 dB; added to a snapped value, they would stay at 0 for ever.
        for (int step = 1; step <= 4; ++step)
            eq.mouseDrag (at (eq, from + r.move * ((float) step / 4.0f), mods, from));
        eq.mouseUp (at (eq, from + r.move, mods.withoutMouseButtons(), from));
        EXPECT_EQ (eq.dragBand, -1) << r.what;
        EXPECT_NEAR (value (rig, "b3freq"), r.freq, r.freq * 2e-4f) << r.what;
        EXPECT_NEAR (value (rig, "b3gain"), r.gain, 2e-3f) << r.what;
        // Both parameters get their gesture even for the cuts and the notch, whose gain is left
        // alone by the drag.
        EXPECT_TRUE (gestures.onePairEach ({ "b3freq", "b3gain" })) << r.what;
    }
}

TEST (BraskEqDrag, SameResultAtAnotherScale)
{
    Rig rig;
    sixBands (rig);
    rig.panel->setSize (672, 378);
    auto& eq = *rig.panel->eq;
    const auto from = eq.nodePos (2);
    eq.mouseDown (at (eq, from, left, from));
    // The same design distance is now 47.8 by 25.5 pixels. Frequency and gain must come out as at
    // full scale, so the drag has to convert its offset too.
    eq.mouseDrag (at (eq, from + juce::Point<float> (95.6f, -51.0f), left, from));
    eq.mouseUp (at (eq, from + juce::Point<float> (95.6f, -51.0f), {}, from));
    EXPECT_NEAR (value (rig, "b3freq"), 1995.262f, 1.0f);
    EXPECT_NEAR (value (rig, "b3gain"), 6.0f, 2e-3f);
}

TEST (BraskEqDrag, PressOnEmptySpaceDragsNothing)
{
    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    Gestures gestures (rig);
    // No node is near this point, so the press takes hold of no band, and the drag that follows
    // must not pick one up on its way.
    eq.mouseDown (at (eq, { 600.0f, 40.0f }, left, { 600.0f, 40.0f }));
    eq.mouseDrag (at (eq, { 700.0f, 60.0f }, left, { 600.0f, 40.0f }));
    eq.mouseUp (at (eq, { 700.0f, 60.0f }, {}, { 600.0f, 40.0f }));
    EXPECT_TRUE (gestures.none());
    EXPECT_EQ (eq.dragBand, -1);
}

TEST (BraskEqDrag, GesturesEndWhenANewPressArrivesOrTheScreenGoes)
{
    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    Gestures gestures (rig);
    const auto a = eq.nodePos (1), b = eq.nodePos (3);
    eq.mouseDown (at (eq, a, left, a));
    eq.mouseDrag (at (eq, a + juce::Point<float> (10.0f, 0.0f), left, a));
    // The second press has to close the gestures on band 2 before it opens those on band 4;
    // otherwise a host would see band 2 as held from then on.
    eq.mouseDown (at (eq, b, left, b)); // the release of the first press never came
    EXPECT_EQ (eq.dragBand, 3);
    eq.mouseDrag (at (eq, b + juce::Point<float> (10.0f, 0.0f), left, b));
    // Destroying the panel has to end the open gestures on band 4. The references to the screen
    // dangle from here on, so only the recorder is used afterwards.
    rig.panel.reset(); // the editor closes mid-drag
    EXPECT_TRUE (gestures.onePairEach ({ "b2freq", "b2gain", "b4freq", "b4gain" }));
}

TEST (BraskEqDoubleClick, NodeResetsItsGainAndEmptySpaceAddsTheNextBand)
{
    {
        Rig rig;
        sixBands (rig);
        rig.set ("b2q", 3.0f);
        auto& eq = *rig.panel->eq;
        // The recorder is created after the setup, so that it sees the edit alone.
        Gestures gestures (rig);
        // The offset of (5, 5) is about 7.1 units, inside the hit radius, so this counts as a
        // double-click on the node.
        eq.mouseDoubleClick (at (eq, eq.nodePos (1) + juce::Point<float> (5.0f, 5.0f), left, {}, 2));
        EXPECT_FLOAT_EQ (value (rig, "b2gain"), 0.0f);
        EXPECT_FLOAT_EQ (value (rig, "b2q"), 3.0f);
        EXPECT_TRUE (gestures.onePairEach ({ "b2gain" }));
    }
    {
        Rig rig;
        sixBands (rig);
        rig.set ("bands", 11);
        // The band just above the count is left off, as a High Cut with its own gain and Q. Adding
        // it must overwrite these leftovers and not bring the old band back.
        setBand (rig, 11, 4, 15000.0f, -5.0f, 7.0f, false);
        auto& eq = *rig.panel->eq;
        Gestures gestures (rig);
        // x = 52 + 956 / 2 is 632.5 Hz, y = 14 + 153 - 51 is +6 dB.
        eq.mouseDoubleClick (at (eq, { 530.0f, 116.0f }, left, {}, 2));
        EXPECT_FLOAT_EQ (value (rig, "bands"), 12.0f);
        EXPECT_FLOAT_EQ (value (rig, "b12on"), 1.0f);
        EXPECT_FLOAT_EQ (value (rig, "b12type"), 0.0f);
        EXPECT_NEAR (value (rig, "b12freq"), 632.456f, 0.1f);
        EXPECT_NEAR (value (rig, "b12gain"), 6.0f, 1e-3f);
        // A band placed by double-click starts with a Q of 1.0, unlike the 0.9 that setCount() and
        // the menu's reset give.
        EXPECT_FLOAT_EQ (value (rig, "b12q"), 1.0f);
        EXPECT_TRUE (gestures.onePairEach ({ "b12on", "b12type", "b12freq", "b12gain", "b12q", "bands" }));

        // Full: nothing more, nor outside the plot with room.
        {
            Gestures more (rig);
            eq.mouseDoubleClick (at (eq, { 300.0f, 250.0f }, left, {}, 2));
            EXPECT_TRUE (more.none());
        }
        rig.set ("bands", 6);
        Gestures outside (rig);
        // The first point is left of the plot, which begins at x = 52, the second below it, as it
        // ends at y = 320. There is room for more bands, so only the position can stop the edit.
        eq.mouseDoubleClick (at (eq, { 40.0f, 250.0f }, left, {}, 2));
        eq.mouseDoubleClick (at (eq, { 300.0f, 330.0f }, left, {}, 2));
        EXPECT_TRUE (outside.none());
    }
}

TEST (BraskEqWheel, QStepsByTheWheelWithOneGestureAndNeverForAGoneBand)
{
    const struct
    {
        // Q is multiplied by 1.18 ^ (6 * delta), so 0.1 gives 1.18 ^ 0.6, and shift takes a
        // quarter of the exponent, 0.15. The horizontal delta is used when the vertical one is
        // zero; with 0.05 and 0.5 the vertical one counts although it is smaller.
        float dy, dx;
        bool shift;
        // The result is held to 0.1..18: a full step up from 10 would be about 27, a full step
        // down from 0.2 about 0.074.
        float q0, q;
    } rows[] {
        { 0.1f, 0.0f, false, 1.0f, std::pow (1.18f, 0.6f) },
        { 0.1f, 0.0f, true, 1.0f, std::pow (1.18f, 0.15f) },
        { -0.25f, 0.0f, false, 2.0f, 2.0f * std::pow (1.18f, -1.5f) },
        { 0.0f, -0.2f, false, 2.0f, 2.0f * std::pow (1.18f, -1.2f) },
        { 0.05f, 0.5f, false, 1.0f, std::pow (1.18f, 0.3f) },
        { 1.0f, 0.0f, false, 10.0f, 18.0f },
        { -1.0f, 0.0f, false, 0.2f, 0.1f },
    };
    for (const auto& r : rows)
    {
        Rig rig;
        sixBands (rig);
        rig.set ("b4q", r.q0);
        auto& eq = *rig.panel->eq;
        Gestures gestures (rig);
        eq.mouseWheelMove (at (eq, eq.nodePos (3), r.shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys()),
                           wheel (r.dy, r.dx));
        EXPECT_NEAR (value (rig, "b4q"), r.q, r.q * 1e-4f) << r.dy << " " << r.dx;
        EXPECT_TRUE (gestures.onePairEach ({ "b4q" }));
    }

    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    eq.mouseMove (at (eq, eq.nodePos (5)));
    ASSERT_EQ (eq.hoverBand, 5);
    Gestures gestures (rig);
    eq.mouseWheelMove (at (eq, { 600.0f, 40.0f }), wheel (0.1f)); // the hovered band, wherever the event is
    EXPECT_TRUE (gestures.onePairEach ({ "b6q" }));

    rig.set ("bands", 3); // band 6 is gone while still hovered
    Gestures after (rig);
    // The hover still names band 6, which the count no longer holds. The wheel must neither change
    // that hidden band nor switch to band 1 under the mouse.
    eq.mouseWheelMove (at (eq, eq.nodePos (0)), wheel (0.1f));
    eq.mouseExit (at (eq, {}));
    eq.mouseWheelMove (at (eq, { 600.0f, 40.0f }), wheel (0.1f)); // over no node
    EXPECT_TRUE (after.none());
}

TEST (BraskEqMenu, ItemsForTheBandAsItIs)
{
    Rig rig;
    sixBands (rig);
    setBand (rig, 2, 5, 1000.0f, 0.0f, 3.0f, false);
    auto& eq = *rig.panel->eq;
    // Deleting is offered only above the minimum of three bands, so the same menu is built once
    // with room to delete and once without.
    for (const int count : { 6, 3 })
    {
        rig.set ("bands", (float) count);
        const auto menu = eq.makeBandMenu (2);
        std::vector<juce::PopupMenu::Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.push_back (it.getItem());
        // One header, seven types, a separator and four actions.
        ASSERT_EQ (items.size(), 13u);
        EXPECT_TRUE (items[0].isSectionHeader);
        EXPECT_EQ (items[0].text, "Band 3");
        const char* types[] { "Bell", "Low Shelf", "High Shelf", "Low Cut", "High Cut", "Notch", "Tilt" };
        for (int t = 0; t < 7; ++t)
        {
            // The IDs start at one because a popup menu reports 0 when it is dismissed;
            // menuAction() takes the one off again to get the type.
            EXPECT_EQ (items[(size_t) t + 1].itemID, t + 1);
            EXPECT_EQ (items[(size_t) t + 1].text, types[t]);
            EXPECT_TRUE (items[(size_t) t + 1].isEnabled);
            EXPECT_EQ (items[(size_t) t + 1].isTicked, t == 5) << t;
        }
        EXPECT_TRUE (items[8].isSeparator);
        const struct
        {
            int id;
            // The literals are split after the escaped bytes because c is a hexadecimal digit:
            // unsplit, the compiler would read it as part of the escape.
            const char* text;
            bool enabled;
        } actions[] {
            { 20, "Band einschalten", true },
            { 21, "Gain zur\xc3\xbc" "cksetzen (0 dB)", true },
            { 22, "Q zur\xc3\xbc" "cksetzen", true },
            { 23, "Band l\xc3\xb6schen", count > 3 },
        };
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (items[9 + i].itemID, actions[i].id);
            EXPECT_EQ (items[9 + i].text, juce::String::fromUTF8 (actions[i].text));
            EXPECT_EQ (items[9 + i].isEnabled, actions[i].enabled) << count;
            EXPECT_FALSE (items[9 + i].isTicked);
        }
    }
    rig.set ("b3on", 1.0f);
    const auto menu = eq.makeBandMenu (2);
    juce::PopupMenu::MenuItemIterator it (menu);
    // Ten steps from before the first item reach index 9, the on/off entry. Its text names what a
    // click will do, so a band that is on offers switching off.
    for (int i = 0; i < 10; ++i)
        it.next();
    EXPECT_EQ (it.getItem().text, "Band ausschalten");
}

TEST (BraskEqMenu, EachResultWritesItsParameterInOneGesture)
{
    const struct
    {
        int result;
        // The state the band had when the menu opened, handed to menuAction(). The band itself is
        // on in each row, yet with false here the result 20 writes 1: the action inverts the state
        // it was given, not the current one.
        bool wasOn;
        const char* id;
        float value;
    } rows[] {
        { 1, true, "b3type", 0.0f },  { 4, true, "b3type", 3.0f },   { 7, true, "b3type", 6.0f },
        { 20, true, "b3on", 0.0f },   { 20, false, "b3on", 1.0f },   { 21, true, "b3gain", 0.0f },
        { 22, true, "b3q", 0.9f },
    };
    for (const auto& r : rows)
    {
        Rig rig;
        sixBands (rig);
        setBand (rig, 2, 2, 1000.0f, -7.0f, 4.0f, true);
        auto& eq = *rig.panel->eq;
        Gestures gestures (rig);
        eq.menuAction (2, r.wasOn, r.result);
        EXPECT_FLOAT_EQ (value (rig, r.id), r.value) << r.result;
        EXPECT_TRUE (gestures.onePairEach ({ r.id })) << r.result;
    }

    // Dismissed, unknown, or for a band the count no longer holds: nothing.
    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    {
        Gestures gestures (rig);
        // Zero is a dismissed menu; 8, 19 and 24 lie just outside the valid ranges 1 to 7 and 20
        // to 23.
        for (int result : { 0, 8, 19, 24 })
            eq.menuAction (2, true, result);
        EXPECT_TRUE (gestures.none());
    }
    rig.set ("bands", 3);
    Gestures after (rig);
    // The band count may shrink while a menu is open, so type, switch, resets and delete are each
    // tried on band 5 with three bands left.
    for (int result : { 1, 20, 21, 22, 23 })
        eq.menuAction (4, true, result);
    EXPECT_TRUE (after.none());
}

TEST (BraskEqMenu, DeleteMovesTheBandsAboveDownAndKeepsTheLastBandsSettings)
{
    Rig rig;
    rig.set ("bands", 5);
    for (int b = 0; b < 5; ++b)
        setBand (rig, b, b % 7, 100.0f * (float) (b + 1), (float) b - 2.0f, 0.5f + (float) b, b != 3);
    auto& eq = *rig.panel->eq;
    Gestures gestures (rig);
    eq.menuAction (1, true, 23); // band 2 of 5
    EXPECT_FLOAT_EQ (value (rig, "bands"), 4.0f);
    // Each band from the deleted one on now holds what its upper neighbour had: band 2 has type 2,
    // 300 Hz, 0 dB and Q 2.5, and band 3 has taken over the off state of band 4.
    for (int b = 1; b < 4; ++b)
    {
        const int from = b + 1;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "on")), from != 3 ? 1.0f : 0.0f) << b;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "type")), (float) (from % 7)) << b;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "freq")), 100.0f * (float) (from + 1)) << b;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "gain")), (float) from - 2.0f) << b;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "q")), 0.5f + (float) from) << b;
    }
    // Band 5 was copied down to band 4 but is not cleared, so both now read 500 Hz; band 5 merely
    // lies above the count. Band 1, below the deleted one, is untouched.
    EXPECT_FLOAT_EQ (value (rig, "b5freq"), 500.0f);
    EXPECT_FLOAT_EQ (value (rig, "b1freq"), 100.0f);
    std::vector<juce::String> touched { "bands" };
    for (int b = 1; b < 4; ++b)
        for (const char* f : { "on", "type", "freq", "gain", "q" })
            touched.push_back (bandId (b, f));
    EXPECT_TRUE (gestures.onePairEach (touched));

    Gestures last (rig);
    // Nothing lies above the top band, so there is nothing to copy.
    eq.menuAction (3, true, 23); // the top band: only the count
    EXPECT_FLOAT_EQ (value (rig, "bands"), 3.0f);
    EXPECT_TRUE (last.onePairEach ({ "bands" }));

    Gestures atThree (rig);
    // The menu greys out this entry at three bands, but the action holds the minimum itself,
    // whoever calls it.
    eq.menuAction (0, true, 23);
    EXPECT_FLOAT_EQ (value (rig, "bands"), 3.0f);
    EXPECT_TRUE (atThree.none());
}

TEST (BraskEqMenu, HandlerDoesNothingOnceTheScreenIsGone)
{
    Rig rig;
    sixBands (rig);
    auto& eq = *rig.panel->eq;
    // Called first while the screen exists, to show that the handler does work; otherwise the
    // silence after the reset below would prove nothing.
    auto live = zui::BraskPanel::EqDisplay::menuHandler (eq, 1, true);
    live (21);
    EXPECT_FLOAT_EQ (value (rig, "b2gain"), 0.0f);

    rig.set ("b2gain", 6.0f);
    // Built while the screen is alive and called after it has gone, as when the editor closes
    // under an open menu. The handler has to notice this before it touches the screen.
    auto handler = zui::BraskPanel::EqDisplay::menuHandler (eq, 1, true);
    rig.panel.reset();
    // Created after the panel is gone, so that its teardown is not recorded.
    Gestures gestures (rig);
    for (int result : { 21, 20, 23, 0 })
        handler (result);
    EXPECT_FLOAT_EQ (value (rig, "b2gain"), 6.0f);
    EXPECT_TRUE (gestures.none());
}

TEST (BraskEqStation, EditsTheStationsPrefixedParameters)
{
    Rig rig (true);
    auto& eq = *rig.panel->eq;
    // The real parameter IDs carry the prefix, while the rig's helpers go on taking the plain
    // names, which lets the edits below read like those on the plain rig.
    EXPECT_EQ (eq.countParam.param->getParameterID(), "b_bands");
    EXPECT_EQ (eq.bandParams[11][4].param->getParameterID(), "b_b12q");
    rig.set ("bands", 6);
    Gestures gestures (rig);
    eq.mouseDoubleClick (at (eq, { 530.0f, 116.0f }, left, {}, 2));
    EXPECT_FLOAT_EQ (value (rig, "bands"), 7.0f);
    EXPECT_NEAR (value (rig, "b7gain"), 6.0f, 1e-3f);
    EXPECT_TRUE (gestures.onePairEach ({ "b7on", "b7type", "b7freq", "b7gain", "b7q", "bands" }));
    auto& tabs = *rig.panel->bandTabs;
    tabs.mouseUp (widgettest::mouseEvent (tabs, { 100.0f, 15.0f }, {}));
    EXPECT_FLOAT_EQ (value (rig, "bands"), 3.0f);
}

TEST (BraskEqCount, NewBandsGoIntoTheWidestGapWithNeutralSettings)
{
    Rig rig;
    rig.set ("bands", 3);
    setBand (rig, 0, 1, 100.0f, 2.0f, 0.7f);
    setBand (rig, 1, 0, 800.0f, -3.0f, 2.0f);
    setBand (rig, 2, 2, 5000.0f, 1.0f, 0.8f);
    // The bands above the count get settings a new band must not inherit: off, Notch, 9 dB and a Q
    // of 12.
    for (int b = 3; b < 12; ++b)
        setBand (rig, b, 5, 1234.0f, 9.0f, 12.0f, false);
    auto& eq = *rig.panel->eq;
    Gestures gestures (rig);
    // A new band goes to the geometric middle of its gap, sqrt (100 * 800) = 282.84 Hz for the
    // first, and bounds the gaps for the next one. The two halves are 1.5 octaves each, less than
    // the 1.85 from 5000 to 18000 Hz, so that gap still gets the fourth band.
    eq.setCount (7);
    // Gaps in octaves between 25 Hz, the bands and 18 kHz: 100..800 first,
    // then 800..5000, then 25..100, then 5000..18000.
    const float expected[4] { 282.8427f, 2000.0f, 50.0f, 9486.833f };
    std::vector<juce::String> touched { "bands" };
    for (int k = 0; k < 4; ++k)
    {
        const int b = 3 + k;
        EXPECT_NEAR (value (rig, bandId (b, "freq")), expected[k], expected[k] * 1e-4f) << b;
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "on")), 1.0f);
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "type")), 0.0f);
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "gain")), 0.0f);
        EXPECT_FLOAT_EQ (value (rig, bandId (b, "q")), 0.9f);
        for (const char* f : { "on", "type", "freq", "gain", "q" })
            touched.push_back (bandId (b, f));
    }
    EXPECT_FLOAT_EQ (value (rig, "bands"), 7.0f);
    EXPECT_TRUE (gestures.onePairEach (touched));

    // Shrinking only sets the count; the bands above keep their settings.
    Gestures shrink (rig);
    eq.setCount (4);
    EXPECT_FLOAT_EQ (value (rig, "bands"), 4.0f);
    // Band 6 was the third one added, at 50 Hz, and now lies above the count of four.
    EXPECT_NEAR (value (rig, "b6freq"), 50.0f, 0.01f);
    EXPECT_TRUE (shrink.onePairEach ({ "bands" }));

    // Held to 3..12.
    eq.setCount (1);
    EXPECT_FLOAT_EQ (value (rig, "bands"), 3.0f);
}

TEST (BraskEqCount, GrowingToTwelveFillsTheWidestRemainingGapEachTime)
{
    Rig rig;
    rig.set ("bands", 3);
    setBand (rig, 0, 0, 60.0f, 0.0f, 0.9f);
    setBand (rig, 1, 0, 250.0f, 0.0f, 0.9f);
    setBand (rig, 2, 0, 1200.0f, 0.0f, 0.9f);
    auto& tabs = *rig.panel->bandTabs;
    // A click on the tab for twelve adds nine bands in one go.
    tabs.mouseUp (widgettest::mouseEvent (tabs, { 440.0f, 15.0f }, {}));
    ASSERT_FLOAT_EQ (value (rig, "bands"), 12.0f);
    // Replays the placement: band k was chosen with just the bands below it present, and later
    // additions do not move earlier bands, so the gaps of that moment can be rebuilt from the
    // final values.
    for (int k = 3; k < 12; ++k)
    {
        // The outer limits take part as gap ends. At first the widest gap is 1200 to 18000 Hz with
        // 3.9 octaves, so band 4 belongs at about 4648 Hz.
        std::vector<float> logs { std::log2 (25.0f), std::log2 (18000.0f) };
        for (int b = 0; b < k; ++b)
            logs.push_back (std::log2 (value (rig, bandId (b, "freq"))));
        std::sort (logs.begin(), logs.end());
        float widest = 0.0f;
        for (size_t i = 0; i + 1 < logs.size(); ++i)
            widest = std::max (widest, logs[i + 1] - logs[i]);
        // The new band halves a gap as wide as the widest.
        const float f = std::log2 (value (rig, bandId (k, "freq")));
        // When gaps are equally wide, the middle of either is accepted, since the order among them
        // is not laid down here. The tolerance of a thousandth of an octave absorbs rounding.
        bool halves = false;
        for (size_t i = 0; i + 1 < logs.size(); ++i)
            halves = halves
                     || (std::abs (f - (logs[i] + logs[i + 1]) / 2.0f) < 1e-3f
                         && logs[i + 1] - logs[i] > widest - 1e-3f);
        EXPECT_TRUE (halves) << k;
        EXPECT_FLOAT_EQ (value (rig, bandId (k, "gain")), 0.0f);
        EXPECT_FLOAT_EQ (value (rig, bandId (k, "q")), 0.9f);
    }
}

TEST (BraskEqTabs, ClicksSetTheCountsAndStepByOne)
{
    const struct
    {
        // From left to right the strip has a step down below x = 36, a gap up to 44, the tabs for
        // 3, 6, 9 and 12 with a gap from 157 to 159, and a step up from 502. Only y from 0 to
        // below 30 counts, and the steps stop at 3 and 12.
        int from;
        juce::Point<float> p;
        int to;
    } rows[] {
        { 7, { 44.0f, 15.0f }, 3 },   { 7, { 156.9f, 15.0f }, 3 }, { 7, { 159.0f, 1.0f }, 6 },
        { 7, { 300.0f, 29.9f }, 9 },  { 7, { 501.9f, 15.0f }, 12 }, { 3, { 0.0f, 15.0f }, 3 },
        { 7, { 35.9f, 15.0f }, 6 },   { 7, { 500.0f, 15.0f }, 12 }, { 7, { 502.0f, 15.0f }, 8 },
        { 12, { 535.9f, 15.0f }, 12 }, { 7, { 157.5f, 15.0f }, 7 }, { 7, { 40.0f, 15.0f }, 7 },
        { 7, { 100.0f, -0.1f }, 7 },  { 7, { 100.0f, 30.0f }, 7 },  { 7, { 20.0f, 30.0f }, 7 },
    };
    for (const auto& r : rows)
    {
        Rig rig;
        rig.set ("bands", (float) r.from);
        auto& tabs = *rig.panel->bandTabs;
        Gestures gestures (rig);
        tabs.mouseUp (widgettest::mouseEvent (tabs, r.p, {}));
        EXPECT_FLOAT_EQ (value (rig, "bands"), (float) r.to) << r.from << " " << r.p.toString();
        // An unchanged count has two causes. Positions in a gap or outside the strip must not open
        // a gesture at all; for a step already at its limit only the value is checked.
        if (r.to == r.from && (r.p.y < 0.0f || r.p.y >= 30.0f || (r.p.x >= 36.0f && r.p.x < 44.0f)
                               || (r.p.x >= 157.0f && r.p.x < 159.0f)))
        {
            EXPECT_TRUE (gestures.none()) << r.p.toString();
        }
    }
}

TEST (BraskEqTabs, TheLitTabHasTheLargestCountNotAboveTheBands)
{
    using Tabs = zui::BraskPanel::BandTabs;
    // Indexed by the band count; the first three entries are filler, as counts start at three.
    // With 7 bands the entry is 1, the tab for six.
    const int lit[13] { -1, -1, -1, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3 };
    // Asking all four tabs for each count also shows that exactly one of them is lit.
    for (int d = 3; d <= 12; ++d)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (Tabs::isActive (i, d), i == lit[d]) << d << " " << i;
}
} // namespace
