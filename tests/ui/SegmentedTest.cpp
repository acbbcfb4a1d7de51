/*
 * Drives Segmented through a Rig's parameter tree and reads the result back from the parameter,
 * the widget and its rendered pixels. A press goes from a point to a segment index, to that
 * segment's value, to the parameter as one gesture; the other way round, a parameter change
 * selects the segment whose value is nearest. Both directions are tested, then a widget without a
 * parameter and one without labels, and last the drawing under several themes. Widgets are
 * declared after their rig, so they are destroyed first.
 */
#include "tests/ui/WidgetProbe.h"
#include "ui/LookAndFeel.h"
#include "ui/Segmented.h"
#include <limits>

using widgetprobe::distance;
using widgettest::click;
using widgettest::GestureCount;
using widgettest::render;
using widgettest::Rig;
using zui::Segmented;
using zui::Theme;

namespace
{
// Binds to the parameter "x_" + id. With an empty values list the segments stand for their own
// indices. The rig has to outlive the widget returned.
std::unique_ptr<Segmented> makeSegmented (Rig& rig, const char* id, Segmented::Look look,
                                          std::vector<float> values, int w, int h)
{
    auto s = std::make_unique<Segmented> (rig.apvts, "x_", id, juce::StringArray { "1X", "2X", "4X" },
                                          look, std::move (values));
    s->setSize (w, h);
    s->setVisible (true);
    return s;
}
} // namespace

TEST (Segmented, APressSetsItsSegmentsValueAsOneGestureColumnsOrRowsByLook)
{
    // 3 segments over 90 pixels: edges at 30 and 60 belong to the segment
    // they start; a press outside every segment does nothing (-1).
    struct Case
    {
        Segmented::Look look;
        // Position on the axis the segments are laid along: x for screen and bar, y for list.
        float along;
        int segment;
    };
    const Case cases[] {
        { Segmented::Look::screen, 0.0f, 0 },  { Segmented::Look::screen, 29.9f, 0 },
        { Segmented::Look::screen, 30.0f, 1 }, { Segmented::Look::screen, 60.0f, 2 },
        { Segmented::Look::screen, 89.9f, 2 }, { Segmented::Look::screen, 90.0f, -1 },
        { Segmented::Look::bar, 45.0f, 1 },    { Segmented::Look::bar, -0.5f, -1 },
        { Segmented::Look::list, 0.0f, 0 },    { Segmented::Look::list, 30.0f, 1 },
        { Segmented::Look::list, 59.9f, 1 },   { Segmented::Look::list, 60.0f, 2 },
        { Segmented::Look::list, 90.0f, -1 },
    };
    // The same numbers as the list given to makeSegmented below, indexed here by the expected
    // segment.
    const float values[] { 3.0f, 6.0f, 12.0f };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.look) + " at " + juce::String (c.along));
        Rig rig;
        rig.set ("x_bands", 9.0f); // none of the segments' values
        const bool rows = c.look == Segmented::Look::list;
        auto s = makeSegmented (rig, "bands", c.look, { 3.0f, 6.0f, 12.0f }, rows ? 40 : 90, rows ? 90 : 20);
        // Attached after the set above, which is a change outside any gesture and would make
        // pairs() false.
        GestureCount count (rig.param ("x_bands"));

        // The cross axis sits in the middle of the widget.
        const juce::Point<float> p = rows ? juce::Point<float> (20.0f, c.along) : juce::Point<float> (c.along, 10.0f);
        EXPECT_EQ (s->segmentAt (p), c.segment);
        click (*s, p);
        if (c.segment < 0)
        {
            // The 9 still standing shows that a miss does not snap the parameter to a neighbouring
            // segment's value.
            EXPECT_EQ (rig.get ("x_bands"), 9.0f);
            EXPECT_TRUE (count.pairs (0));
        }
        else
        {
            EXPECT_EQ (rig.get ("x_bands"), values[c.segment]);
            EXPECT_EQ (s->selectedIndex(), c.segment);
            EXPECT_TRUE (count.pairs (1));
        }
    }
}

TEST (Segmented, TheSegmentNearestTheParameterIsSelectedTheLowerOneOnATie)
{
    // "1X", "2X", "4X" without values stand for 0, 1, 2.
    struct Case
    {
        float value;
        int selected;
    };
    // The halfway points 0.5 and 1.5 go down, to 0 and 1; values beyond the ends, -5 and 5, go to
    // the end segments.
    const Case cases[] { { -5.0f, 0 }, { 0.5f, 0 }, { 0.51f, 1 }, { 1.5f, 1 }, { 1.6f, 2 }, { 5.0f, 2 } };
    Rig rig;
    auto s = makeSegmented (rig, "extra", Segmented::Look::screen, {}, 90, 20);
    EXPECT_EQ (s->selectedIndex(), 2); // "extra" starts at 2
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        rig.set ("x_extra", c.value);
        // The value travels through the normalised 0 to 1 range and back, so its last digits may
        // differ.
        EXPECT_NEAR (s->currentValue(), c.value, 1e-5f);
        EXPECT_EQ (s->selectedIndex(), c.selected);
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 9 is 3 away from both 6 and 12, so the tie gives index 1. NaN and infinity are nearest to
    // nothing and give 0, as an empty list does; a result of 0 is therefore no proof that a
    // segment exists.
    EXPECT_EQ (Segmented::nearestIndex ({ 3.0f, 6.0f, 12.0f }, 9.0f), 1);
    EXPECT_EQ (Segmented::nearestIndex ({ 3.0f, 6.0f, 12.0f }, nan), 0);
    EXPECT_EQ (Segmented::nearestIndex ({ 3.0f, 6.0f, 12.0f }, inf), 0);
    EXPECT_EQ (Segmented::nearestIndex ({}, 1.0f), 0);
}

TEST (Segmented, AnIdTheTreeLacksLeavesItUnboundAndAPressMovesOnlyItsOwnSelection)
{
    Rig rig;
    auto s = std::make_unique<Segmented> (rig.apvts, "x_", "missing", juce::StringArray { "A", "B", "C" },
                                          Segmented::Look::bar);
    s->setSize (90, 20);
    EXPECT_FALSE (s->isBound());
    EXPECT_EQ (s->selectedIndex(), 0);
    // 75 of 90 pixels lies in the third segment (60 to 90). With no parameter to write, the widget
    // has to keep the selection itself.
    click (*s, { 75.0f, 10.0f });
    EXPECT_EQ (s->selectedIndex(), 2);
    EXPECT_TRUE (render (*s).isValid());

    // No labels: nothing to hit, nothing to draw, no crash.
    Segmented empty (rig.apvts, "x_", "bands", {}, Segmented::Look::list);
    // "bands" does exist in the tree, so this widget lacks only its segments.
    empty.setSize (40, 40);
    click (empty, { 10.0f, 10.0f });
    EXPECT_TRUE (render (empty).isValid());
}

TEST (Segmented, TheSelectedSegmentIsDrawnInTheAccentAndTheOthersAreNot)
{
    // Probe points clear of the captions: the top strip of a column, the dot
    // of a row. Segment 1 is selected ("extra" = 1).
    struct Case
    {
        Segmented::Look look;
        int w, h;
        // One point per segment, in order; index 1 is the selected one.
        juce::Point<int> probe[3];
        float margin; // the strip's selection tint is faint (alpha 0x26)
    };
    const Case cases[] {
        { Segmented::Look::screen, 180, 30, { { 30, 4 }, { 90, 4 }, { 150, 4 } }, 15.0f },
        { Segmented::Look::bar, 180, 30, { { 30, 2 }, { 90, 2 }, { 150, 2 } }, 40.0f },
        // rows of 30: dot diameter 12.6 at x = 2, centred in the row
        { Segmented::Look::list, 120, 90, { { 8, 15 }, { 8, 45 }, { 8, 75 } }, 40.0f },
    };
    const juce::Colour own (0xffff2020);
    for (const auto& theme : { Theme::brask(), Theme::orbel(), Theme::dunvel(), Theme::rosta() })
        for (bool useOwn : { false, true })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String ((int) c.look) + " " + theme.accentColour.toDisplayString (true)
                              + (useOwn ? " own" : ""));
                Rig rig;
                zui::LookAndFeel laf (theme);
                auto s = makeSegmented (rig, "extra", c.look, {}, c.w, c.h);
                // A component does not own its look and feel, so laf is declared before the widget
                // and detached at the end of the pass.
                s->setLookAndFeel (&laf);
                if (useOwn)
                    s->setOwnAccent (own);
                rig.set ("x_extra", 1.0f);
                const auto accent = useOwn ? own : theme.accentColour;
                const auto image = render (*s, theme.background);
                // Measured against the other segments instead of a fixed colour: the selected
                // pixel must be nearer the accent by more than the margin, so a faint tint counts
                // as well.
                const float selected = distance (image.getPixelAt (c.probe[1].x, c.probe[1].y), accent);
                for (int i : { 0, 2 })
                    EXPECT_LT (selected + c.margin, distance (image.getPixelAt (c.probe[i].x, c.probe[i].y), accent)) << i;
                s->setLookAndFeel (nullptr);
            }
}
