/*
 * Drives real LinSlider objects with synthetic mouse events and checks what reaches the parameters
 * behind them. A test builds a Rig, binds a slider to its tree under the prefix plus a table id,
 * sends events, then reads the value back through the rig. GestureCount listens to the same
 * parameter, which lets a test check the begin and end pairs as well as the final value. A slider
 * needs its size before it is dragged, because pointer positions become values over its length.
 */
#include "tests/ui/WidgetRig.h"
#include "ui/LinSlider.h"

using namespace widgettest;
using zui::LinSlider;

namespace
{
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Gives a lin 2 slider 240 wide, so x 120 is its middle and y 12 lies on its centre line. Callers
// declare the rig first, so the slider is destroyed before the tree it is attached to.
std::unique_ptr<LinSlider> horizontal (Rig& rig, const char* id)
{
    auto s = std::make_unique<LinSlider> (rig.apvts, "x_", table(), id, 2, false);
    s->setSize (240, 24);
    return s;
}
} // namespace

TEST (LinSlider, BipolarFollowsTheBipolarPercentKindOnlyAndLinAndOrientationAreKept)
{
    Rig rig;
    struct Case
    {
        const char* id;
        int lin;
        bool vertical, bipolar;
    };
    // "pan" and "extra" share lin 1 but differ in bipolar, so the flag can't be derived from lin.
    // The same pairing of "gain" and "extra" keeps it apart from the orientation.
    const Case cases[] {
        { "pan", 1, false, true },
        { "gain", 2, true, false }, // a dB range across 0 stays unipolar on a linear slider
        { "mix", 0, false, false },
        { "extra", 1, true, false },
    };
    for (const auto& c : cases)
    {
        LinSlider s (rig.apvts, "x_", table(), c.id, c.lin, c.vertical);
        EXPECT_EQ ((bool) s.getProperties()["bipolar"], c.bipolar) << c.id;
        EXPECT_EQ ((int) s.getProperties()["lin"], c.lin) << c.id;
        EXPECT_EQ (s.getSliderStyle(), c.vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
    }
}

TEST (LinSlider, DragsAcrossTheWholeRangeInOneGesturePerDrag)
{
    Rig rig;
    auto s = horizontal (rig, "gain");
    GestureCount count (rig.param ("x_gain"));
    const float y = 12.0f;

    // The pointer ends 160 px past the right edge, so the value has to stop at the range's end.
    // The four steps still count as one gesture.
    drag (*s, { 120.0f, y }, { 400.0f, y }, 4);
    EXPECT_FLOAT_EQ (rig.get ("x_gain"), 24.0f);
    drag (*s, { 120.0f, y }, { -300.0f, y }, 4);
    EXPECT_FLOAT_EQ (rig.get ("x_gain"), -24.0f);
    EXPECT_TRUE (count.pairs (2));
    EXPECT_GT (count.changes, 0);

    auto v = std::make_unique<LinSlider> (rig.apvts, "x_", table(), "mix", 0, true);
    v->setSize (24, 240);
    // Ends 50 px above the top edge, as y grows downwards.
    drag (*v, { 12.0f, 120.0f }, { 12.0f, -50.0f }, 2); // up raises
    EXPECT_FLOAT_EQ (rig.get ("x_mix"), 1.0f);
    drag (*v, { 12.0f, 120.0f }, { 12.0f, 400.0f }, 2);
    EXPECT_FLOAT_EQ (rig.get ("x_mix"), 0.0f);
}

TEST (LinSlider, ShiftDragIsVelocityBasedSoASlowDragMovesLessThanAFastOne)
{
    Rig rig;
    auto s = horizontal (rig, "mix");
    rig.set ("x_mix", 0.0f);
    GestureCount count (rig.param ("x_mix"));

    drag (*s, { 10.0f, 12.0f }, { 130.0f, 12.0f }, 60, shiftLeft); // 2 px per event
    const float slow = rig.get ("x_mix");
    // Both drags must start from the same value, or the comparison would measure the starting
    // point instead of the speed.
    rig.set ("x_mix", 0.0f);
    drag (*s, { 10.0f, 12.0f }, { 130.0f, 12.0f }, 1, shiftLeft);
    const float fast = rig.get ("x_mix");

    // Both drags cover the same 120 px, so a position-based slider would give equal results. It
    // would also reach about 130 / 240 = 0.54, which is why 0.5 is the upper bound.
    EXPECT_GT (slow, 0.0f);
    EXPECT_LT (slow, fast);
    EXPECT_LT (fast, 0.5f); // a plain drag to 130 px would land near the middle
    EXPECT_TRUE (s->getVelocityModeIsSwappable());
    EXPECT_EQ (count.begins, 2);
    EXPECT_EQ (count.ends, 2);
    EXPECT_FALSE (count.nested);
}

TEST (LinSlider, DoubleClickAndAltClickReturnToTheTableDefaultWithOneGestureEach)
{
    Rig rig;
    auto s = horizontal (rig, "ceil");
    const juce::Point<float> p (60.0f, 12.0f);
    rig.set ("x_ceil", -40.0f);
    GestureCount count (rig.param ("x_ceil"));

    s->mouseDown (mouseEvent (*s, p, altLeft, p));
    s->mouseUp (mouseEvent (*s, p, juce::ModifierKeys::altModifier, p));
    EXPECT_NEAR (rig.get ("x_ceil"), -1.0f, 1e-4f);
    EXPECT_TRUE (count.pairs (1));

    // A real double-click: press, release, press, double-click, release.
    rig.set ("x_ceil", -40.0f);
    // The rig.set just above changes the value outside a gesture, so the counter is cleared after
    // it. Begins and ends still hold the alt-click's pair, hence the check for balance, not for a
    // fixed number.
    count.changesOutside = 0;
    s->mouseDown (mouseEvent (*s, p, left, p, 1));
    s->mouseUp (mouseEvent (*s, p, {}, p, 1));
    s->mouseDown (mouseEvent (*s, p, left, p, 2));
    s->mouseDoubleClick (mouseEvent (*s, p, left, p, 2));
    s->mouseUp (mouseEvent (*s, p, {}, p, 2));
    EXPECT_NEAR (rig.get ("x_ceil"), -1.0f, 1e-4f);
    EXPECT_FALSE (count.nested);
    EXPECT_EQ (count.begins, count.ends);
    EXPECT_EQ (count.changesOutside, 0);
}

TEST (LinSlider, PopUpShowsTheValueWithItsUnitWhileDraggingAndNothingOnHover)
{
    Rig rig;
    auto s = horizontal (rig, "freq");
    EXPECT_EQ (s->getTextFromValue (2500.0), "2.50 kHz");
    EXPECT_EQ (horizontal (rig, "pan")->getTextFromValue (-0.5), "-50 %");

    const juce::Point<float> p (120.0f, 12.0f);
    s->mouseEnter (mouseEvent (*s, p, {}, p));
    s->mouseMove (mouseEvent (*s, p, {}, p));
    EXPECT_EQ (s->getCurrentPopupDisplay(), nullptr);

    s->mouseDown (mouseEvent (*s, p, left, p));
    // Asserted because the next line dereferences the display. The hover check has to come before
    // this press, which is what brings the pop-up up.
    ASSERT_NE (s->getCurrentPopupDisplay(), nullptr);
    EXPECT_TRUE (s->getCurrentPopupDisplay()->isOnDesktop());
    s->mouseUp (mouseEvent (*s, p, {}, p));
    EXPECT_EQ (s->getCurrentPopupDisplay(), nullptr);
}

TEST (LinSlider, AnIdTheTreeLacksLeavesItUnboundAndDraggable)
{
    Rig rig;
    // The table knows "gain" but the tree has no "nope_gain". The unit text therefore still works,
    // while the drag and the double-click only have to return without a parameter behind them.
    LinSlider s (rig.apvts, "nope_", table(), "gain", 0, false);
    s.setSize (240, 24);
    EXPECT_FALSE (s.handle.isBound());
    drag (s, { 10.0f, 12.0f }, { 200.0f, 12.0f }, 3);
    s.mouseDoubleClick (mouseEvent (s, { 10.0f, 12.0f }, left, { 10.0f, 12.0f }, 2));
    EXPECT_EQ (s.getTextFromValue (3.0), "+3.0 dB");
}
