/*
 * Drives a rotary knob with made-up mouse events and typed text, then checks the parameter, the
 * gestures sent, the caption, the layout and the painted pixels. Each test makes a Rig first and
 * builds its knobs on the rig's parameters, so the rig outlives them. Where a GestureCount is
 * used, it is created after the parameter has been set up, so that only the knob's own changes are
 * counted. The value entry opens in a modal call-out box that closes through posted messages,
 * which is why some tests run the message loop before looking at the result.
 */
#include "tests/ui/WidgetRig.h"
#include "ui/Knob.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

using namespace widgettest;
using zui::Knob;
using zui::KnobStyle;

namespace
{
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// The prefix and id together name the parameter: "x_" and "gain" give "x_gain". At the default 100
// x 100 the slider is 83 high, or 64 with a value box, so the point (50, 40) used by most tests
// lies on it.
std::unique_ptr<Knob> knob (Rig& rig, const char* id, KnobStyle style = KnobStyle::standard, bool box = false,
                            int w = 100, int h = 100, const char* prefix = "x_")
{
    auto k = std::make_unique<Knob> (rig.apvts, prefix, table(), id, "DRIVE", style, box);
    k->setSize (w, h);
    return k;
}

/** Runs posted messages (the call-out box dismisses itself through one). */
void pump()
{
    // Blocks for about 20 ms while the messages are handled, so it has to run on the message
    // thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

TEST (Knob, CaptionSliderAndValueBoxBandsFollowTheStyleAndHeight)
{
    Rig rig;
    struct Case
    {
        KnobStyle style;
        bool box;
        int h;
        int caption, sliderH;
    };
    // Caption and value box both come off the bottom of the slider: 100 - 17 - 19 = 64. The box is
    // 2 higher than the caption in each of these rows, so a bare knob, with no caption, still
    // gives up 2 pixels. At height 12 the caption's 10 and the box's 12 exceed the knob, and the
    // slider height stops at 0 instead of going negative.
    const Case cases[] {
        { KnobStyle::standard, false, 100, 17, 83 },
        { KnobStyle::standard, true, 100, 17, 64 }, // caption 17, box 19 under it
        { KnobStyle::compact, false, 40, 10, 30 },  // the minimum caption, not 8
        { KnobStyle::compact, false, 100, 21, 79 },
        { KnobStyle::large, false, 200, 26, 174 },
        { KnobStyle::large, true, 60, 10, 38 },
        { KnobStyle::bare, false, 60, 0, 60 },
        { KnobStyle::bare, true, 60, 0, 58 },
        { KnobStyle::standard, true, 12, 10, 0 }, // too small: the slider gets nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.style) + (c.box ? " box h " : " h ") + juce::String (c.h));
        auto k = knob (rig, "gain", c.style, c.box, 70, c.h);
        EXPECT_EQ (Knob::captionHeight (c.style, c.h), c.caption);
        EXPECT_EQ (k->slider.getBounds(), juce::Rectangle<int> (0, 0, 70, c.sliderH));
    }
}

TEST (Knob, ValueBoxIsAScreenBoxAtTheBottomAtMostFourPointTwoCaptionsWide)
{
    Rig rig;
    const auto screen = zui::Theme::brask().screen; // no toolkit look and feel: the BRASK theme
    const juce::Colour backdrop (0xff808080);
    // 100 x 100, standard: caption 17, box (14.3, 81, 71.4, 19).
    auto k = knob (rig, "gain", KnobStyle::standard, true, 100, 100);
    const auto image = render (*k, backdrop);
    // The box spans x 14.3 to 85.7 and y 81 to 100. The sample points keep about 3 pixels away
    // from its edges, so anti-aliasing and the outline cannot upset the exact colour match, and
    // they stay clear of the value text in the middle.
    EXPECT_EQ (image.getPixelAt (17, 84), screen);
    EXPECT_EQ (image.getPixelAt (83, 97), screen);
    EXPECT_EQ (image.getPixelAt (11, 90), backdrop);
    EXPECT_EQ (image.getPixelAt (89, 90), backdrop);
    EXPECT_EQ (image.getPixelAt (17, 78), backdrop); // the caption band above holds only text

    // Narrower than 4.2 captions: the box spans the whole width.
    auto narrow = knob (rig, "gain", KnobStyle::standard, true, 50, 100);
    const auto n = render (*narrow, backdrop);
    EXPECT_EQ (n.getPixelAt (2, 90), screen);
    EXPECT_EQ (n.getPixelAt (47, 90), screen);
}

TEST (Knob, SliderPropertiesFollowKindAndRangeAndTheStyle)
{
    Rig rig;
    struct Case
    {
        const char* id;
        KnobStyle style;
        bool bipolar;
        int dragPx;
    };
    // The drag distance follows the style, 320 pixels for large and 240 for the others, and
    // bipolar follows the parameter: "gain" and "ceil" are both in dB, but only "gain" has values
    // on both sides of 0.
    const Case cases[] {
        { "gain", KnobStyle::standard, true, 240 }, // dB across 0
        { "ceil", KnobStyle::compact, false, 240 }, // dB below 0 only
        { "pan", KnobStyle::large, true, 320 },
        { "mix", KnobStyle::bare, false, 240 },
        { "extra", KnobStyle::standard, false, 240 },
    };
    for (const auto& c : cases)
    {
        auto k = knob (rig, c.id, c.style);
        EXPECT_EQ ((bool) k->slider.getProperties()["bipolar"], c.bipolar) << c.id;
        EXPECT_EQ ((int) k->slider.getProperties()["zstyle"], (int) c.style) << c.id;
        EXPECT_EQ (k->slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k->slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        const auto rotary = k->slider.getRotaryParameters();
        // From 1.25 pi to 2.75 pi is a sweep of 1.5 pi, or 270 degrees, with the gap at the
        // bottom.
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
        EXPECT_TRUE (rotary.stopAtEnd);

        // Drag distance: half the pixels for the full range move half-way.
        rig.set ("x_mix", 0.0f);
        rig.set ("x_pan", -1.0f);
        if (juce::String (c.id) == "mix" || juce::String (c.id) == "pan")
        {
            const float half = (float) c.dragPx / 2.0f;
            // Movement to the right and upwards adds up. For "mix" that is 60 + 60 = 120 of 240
            // pixels, for "pan" 80 + 80 = 160 of 320.
            drag (k->slider, { 50.0f, 40.0f }, { 50.0f + half / 2.0f, 40.0f - half / 2.0f }, 4); // right + up
            EXPECT_NEAR (rig.param (juce::String ("x_") + c.id).getValue(), 0.5f, 0.01f) << c.id;
        }
    }
}

TEST (Knob, DragsCoverTheRangeAndStopAtBothEndsInOneGestureEach)
{
    Rig rig;
    auto k = knob (rig, "freq");
    GestureCount count (rig.param ("x_freq"));
    // 440 pixels up is well past the 240 of the full range, so the value must stop at the maximum.
    // The next drag goes 350 left and 360 down and must stop at the minimum.
    drag (k->slider, { 50.0f, 40.0f }, { 50.0f, -400.0f }, 5);
    EXPECT_FLOAT_EQ (rig.get ("x_freq"), 20000.0f);
    drag (k->slider, { 50.0f, 40.0f }, { -300.0f, 400.0f }, 5); // left and down lower
    EXPECT_FLOAT_EQ (rig.get ("x_freq"), 20.0f);
    // One begin and one end for each of the two drags, however many steps a drag has.
    EXPECT_TRUE (count.pairs (2));
    EXPECT_FALSE (k->isDragging());
}

TEST (Knob, ShiftDragIsVelocityBasedAndFinerThanAPlainDragAtLowSpeed)
{
    Rig rig;
    auto k = knob (rig, "mix");
    // Starts from 0 each time and covers the same 60 pixels, so only the number of steps differs:
    // 30 steps move 2 pixels each, a single step moves all 60 at once and counts as fast.
    auto moved = [&] (int steps, juce::ModifierKeys mods)
    {
        rig.set ("x_mix", 0.0f);
        drag (k->slider, { 50.0f, 60.0f }, { 50.0f, 0.0f }, steps, mods);
        return rig.get ("x_mix");
    };
    EXPECT_NEAR (moved (30, left), 0.25f, 0.005f); // 60 px of 240
    EXPECT_NEAR (moved (1, left), 0.25f, 0.005f);  // plain drags ignore the speed
    const float slow = moved (30, shiftLeft);
    const float fast = moved (1, shiftLeft);
    EXPECT_GT (slow, 0.0f);
    EXPECT_LT (slow, fast);
    // The plain drag gave 0.25 over the same path, so a slow shift drag is at least five times
    // finer.
    EXPECT_LT (slow, 0.05f);
}

TEST (Knob, DoubleClickAndAltClickSetTheTableDefaultWhateverThePresetLoaded)
{
    Rig rig;
    auto k = knob (rig, "ceil");
    const juce::Point<float> p (50.0f, 40.0f);

    // A value away from the default, as a loaded preset would leave it. The reset must go to the
    // table's -1, not back to this.
    rig.set ("x_ceil", -40.0f);
    {
        GestureCount count (rig.param ("x_ceil"));
        k->slider.mouseDown (mouseEvent (k->slider, p, altLeft, p));
        k->slider.mouseUp (mouseEvent (k->slider, p, juce::ModifierKeys::altModifier, p));
        EXPECT_NEAR (rig.get ("x_ceil"), -1.0f, 1e-4f);
        EXPECT_TRUE (count.pairs (1));
    }

    // Set before the second counter exists; otherwise this write would count as a change outside a
    // gesture.
    rig.set ("x_ceil", -40.0f);
    GestureCount count (rig.param ("x_ceil"));
    // The order in which a double-click arrives: press, release, second press, double-click,
    // release. The last argument is the click count.
    k->slider.mouseDown (mouseEvent (k->slider, p, left, p, 1));
    k->slider.mouseUp (mouseEvent (k->slider, p, {}, p, 1));
    k->slider.mouseDown (mouseEvent (k->slider, p, left, p, 2));
    k->slider.mouseDoubleClick (mouseEvent (k->slider, p, left, p, 2));
    k->slider.mouseUp (mouseEvent (k->slider, p, {}, p, 2));
    EXPECT_NEAR (rig.get ("x_ceil"), -1.0f, 1e-4f);
    EXPECT_FALSE (count.nested);
    // The two presses may open gestures of their own, so the total is left open. What counts is
    // that each one is closed, none lies inside another and no change falls outside.
    EXPECT_EQ (count.begins, count.ends);
    EXPECT_EQ (count.changesOutside, 0);
}

TEST (Knob, HoverAndDragShowTheValueInTheCaptionOnlyWithoutAValueBox)
{
    Rig rig;
    rig.set ("x_gain", 6.0f);
    for (bool box : { false, true })
    {
        SCOPED_TRACE (box ? "value box" : "no value box");
        auto k = knob (rig, "gain", KnobStyle::standard, box);
        // Pointer moves through a real window, so that the slider's enter
        // and exit reach the knob by the framework's own route.
        juce::Component window;
        window.setSize (300, 300);
        window.addAndMakeVisible (*k);
        k->setTopLeftPosition (100, 100);
        // Only a window on the desktop has a peer, and move() needs one to send its events
        // through.
        window.addToDesktop (0);
        window.setVisible (true);
        auto move = [&window] (float x, float y)
        {
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, {},
                                                juce::MouseInputSource::defaultPressure, 0.0f,
                                                juce::Time::currentTimeMillis());
        };

        EXPECT_EQ (k->captionText(), "DRIVE");
        // The knob's corner is at (100, 100) in the window, so this is the knob's own (50, 40).
        move (150.0f, 140.0f); // over the slider
        EXPECT_TRUE (k->isHovered());
        EXPECT_EQ (k->captionText(), box ? "DRIVE" : "+6.0 dB");
        // The knob's own (50, 95), below the slider in both layouts. Leaving the slider for the
        // knob must not end the hover.
        move (150.0f, 195.0f); // over the caption band, the knob itself
        EXPECT_TRUE (k->isHovered());
        move (20.0f, 20.0f);
        EXPECT_FALSE (k->isHovered());
        EXPECT_EQ (k->captionText(), "DRIVE");

        const juce::Point<float> p (50.0f, 40.0f);
        // The pointer has left by now, so the value can only appear in the caption because of the
        // drag.
        k->slider.mouseDown (mouseEvent (k->slider, p, left, p));
        EXPECT_TRUE (k->isDragging());
        EXPECT_EQ (k->captionText(), box ? "DRIVE" : "+6.0 dB");
        k->slider.mouseUp (mouseEvent (k->slider, p, {}, p));
        EXPECT_FALSE (k->isDragging());
        window.removeFromDesktop();
        window.removeChildComponent (k.get());
    }
}

TEST (Knob, CtrlClickAndRightClickOpenTheEntryAndNeverStartADrag)
{
    Rig rig;
    auto k = knob (rig, "gain");
    rig.set ("x_gain", 6.0f);
    {
        GestureCount count (rig.param ("x_gain"));
        drag (k->slider, { 50.0f, 40.0f }, { 50.0f, 10.0f }, 2); // a plain drag first
        // The range is 48 dB wide and 30 of 240 pixels are an eighth of it: 6 + 6 = 12 dB. This
        // shows that the path moves the value when no modifier is held.
        EXPECT_NEAR (rig.get ("x_gain"), 6.0f + 48.0f * 30.0f / 240.0f, 0.01f);
        EXPECT_TRUE (count.pairs (1));
    }
    rig.set ("x_gain", 6.0f);
    for (auto mods : { ctrlLeft, right })
    {
        GestureCount count (rig.param ("x_gain"));
        // 240 pixels upwards would take a plain drag to the maximum, so an unchanged 6 dB proves
        // that no drag began. On the second pass the entry from the first is still open.
        drag (k->slider, { 50.0f, 40.0f }, { 50.0f, -200.0f }, 3, mods);
        ASSERT_NE (k->entryBox(), nullptr);
        EXPECT_TRUE (k->entryBox()->isCurrentlyModal());
        ASSERT_NE (k->entryEditor(), nullptr);
        EXPECT_EQ (k->entryEditor()->getText(), "+6.0 dB");
        EXPECT_EQ (k->entryEditor()->getHighlightedRegion().getLength(), 7); // all selected
        EXPECT_FLOAT_EQ (rig.get ("x_gain"), 6.0f);
        // None of the counts can be negative, so a sum of 0 means that not even an empty gesture
        // was sent.
        EXPECT_EQ (count.begins + count.ends + count.changes, 0);
        EXPECT_FALSE (k->isDragging());
    }

    // A disabled knob must not open its entry by either route.
    auto off = knob (rig, "gain");
    off->setEnabled (false);
    click (off->slider, { 50.0f, 40.0f }, right);
    click (off->slider, { 50.0f, 40.0f }, ctrlLeft);
    EXPECT_EQ (off->entryBox(), nullptr);
}

TEST (Knob, TypedEntryParsesLimitsAndSetsInOneGesture)
{
    Rig rig;
    struct Case
    {
        const char* id;
        const char* typed;
        float stored;
    };
    // Values outside the range end at the nearest limit: "100" gives 24 dB and "5" gives 20 Hz.
    // "40" for "mix" is read as a percentage and stored as 0.4, "2.5k" as 2500, a choice by its
    // name as its index, and "4.4" bands as 4. Even "abc", which leaves "gain" at 0, goes through
    // one complete gesture.
    const Case cases[] {
        { "gain", "7.5", 7.5f },       { "gain", "+3 dB", 3.0f },   { "gain", "100", 24.0f },
        { "gain", "-99", -24.0f },     { "gain", "abc", 0.0f },     { "freq", "2.5k", 2500.0f },
        { "freq", "5", 20.0f },        { "mix", "40", 0.4f },       { "type", "high shelf", 2.0f },
        { "type", "12", 6.0f },        { "bands", "4.4", 4.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.typed + "'");
        auto k = knob (rig, c.id);
        // Starts from the table's default. The row number is used as an index straight away, so
        // each id in the cases must exist in the table.
        rig.set (juce::String ("x_") + c.id, table()[(size_t) findParamRow (table(), c.id)].def);
        GestureCount count (rig.param (juce::String ("x_") + c.id));
        k->editValue();
        ASSERT_NE (k->entryEditor(), nullptr);
        k->entryEditor()->setText (c.typed);
        // Calls the editor's return handler directly, so the test needs no keyboard focus.
        k->entryEditor()->onReturnKey();
        EXPECT_NEAR (rig.get (juce::String ("x_") + c.id), c.stored, 1e-3f);
        EXPECT_EQ (count.begins, 1);
        EXPECT_EQ (count.ends, 1);
        EXPECT_EQ (count.changesOutside, 0);
    }
}

TEST (Knob, ReturnClosesTheEntryAndAnUnboundKnobOnlyClosesIt)
{
    Rig rig;
    // "nope_gain" names no parameter, so that knob is unbound. Dragging, double-clicking and
    // typing must still work on it without one.
    for (const char* prefix : { "x_", "nope_" })
    {
        auto k = knob (rig, "gain", KnobStyle::standard, false, 100, 100, prefix);
        EXPECT_EQ (k->handle.isBound(), juce::String (prefix) == "x_");
        drag (k->slider, { 50.0f, 40.0f }, { 50.0f, 0.0f }, 2); // unbound: moves only the slider
        k->slider.mouseDoubleClick (mouseEvent (k->slider, { 50.0f, 40.0f }, left, { 50.0f, 40.0f }, 2));
        k->editValue();
        ASSERT_NE (k->entryEditor(), nullptr);
        k->entryEditor()->setText ("5");
        k->entryEditor()->onReturnKey();
        // Return only asks the box to close; it is gone once the posted message has run.
        pump();
        EXPECT_EQ (k->entryBox(), nullptr) << prefix;
        // A modal component left behind would go on blocking input to the components of later
        // tests.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
    EXPECT_FLOAT_EQ (rig.get ("x_gain"), 5.0f);
}

TEST (Knob, DestroyedWithItsEntryOpenTheKnobTakesTheCallOutBoxWithIt)
{
    Rig rig;
    auto k = knob (rig, "gain");
    k->slider.mouseDown (mouseEvent (k->slider, { 50.0f, 40.0f }, right, { 50.0f, 40.0f }));
    // Safe pointers turn null when their component is deleted, which is how the test sees the box
    // and the editor go without touching freed memory.
    juce::Component::SafePointer<juce::Component> box (k->entryBox());
    juce::Component::SafePointer<juce::Component> editor (k->entryEditor());
    ASSERT_NE (box, nullptr);
    k->editValue(); // a second opening replaces the first
    // Checked before pump(), so the first box must be deleted within editValue() itself and not by
    // a later message.
    EXPECT_EQ (box, nullptr);
    EXPECT_EQ (editor, nullptr);
    box = k->entryBox();
    pump(); // the first box's late modal callback must not close the second
    ASSERT_EQ (k->entryBox(), box.getComponent());

    k.reset();
    // Again before any message runs: the knob's destructor must delete the box, since a box left
    // open could call back into a knob that no longer exists.
    EXPECT_EQ (box, nullptr);
    pump();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (Knob, AccentAndTooltipReachTheSlider)
{
    Rig rig;
    auto k = knob (rig, "gain");
    k->setAccent (juce::Colour (0x80ff2bd6));
    // The colour is kept as an unsigned 32-bit number. With its alpha of 0x80 it is above the
    // signed 32-bit maximum, so it is compared in 64 bits, where it stays positive.
    EXPECT_EQ ((juce::int64) k->slider.getProperties()["accent"], (juce::int64) 0x80ff2bd6);
    const auto tip = juce::String::fromUTF8 ("Verst\xc3\xa4rkung");
    k->setTooltip (tip);
    EXPECT_EQ (k->getTooltip(), tip);
    EXPECT_EQ (k->slider.getTooltip(), tip);
}

TEST (Knob, EntryIsSizedFromTheKnobAndTheBoxTakesTheKnobsLookAndFeel)
{
    Rig rig;
    zui::LookAndFeel laf (zui::Theme::orbel());
    struct Case
    {
        int w, h;
        int editorW, editorH;
    };
    // The editor is as wide as the knob but at least 80, and a fifth of its height but at least
    // 22: 150 gives 30, while 70 and 90 would give 14 and 18 and are raised to 22.
    const Case cases[] { { 60, 70, 80, 22 }, { 100, 150, 100, 30 }, { 200, 90, 200, 22 } };
    for (const auto& c : cases)
    {
        auto k = knob (rig, "gain", KnobStyle::standard, false, c.w, c.h);
        // Set on the knob alone; the box opened below has to take it over from there.
        k->setLookAndFeel (&laf);
        k->editValue();
        ASSERT_NE (k->entryEditor(), nullptr);
        EXPECT_EQ (k->entryEditor()->getWidth(), c.editorW) << c.w << "x" << c.h;
        EXPECT_EQ (k->entryEditor()->getHeight(), c.editorH) << c.w << "x" << c.h;
        // Height 150 gives a 24 pixel font; height 70 would give 11.2 and is raised to 12.
        EXPECT_FLOAT_EQ (k->entryEditor()->getFont().getHeight(), juce::jmax (12.0f, 0.16f * (float) c.h));
        EXPECT_EQ (&k->entryBox()->getLookAndFeel(), &laf);
        k.reset(); // closes the box before the look and feel goes
    }
}

TEST (Knob, ValueBoxTakesTheScreenOfTheToolkitThemeItIsShownIn)
{
    Rig rig;
    const juce::Colour backdrop (0xff808080);
    for (const auto& theme : { zui::Theme::orbel(), zui::Theme::dunvel(), zui::Theme::rosta() })
    {
        zui::LookAndFeel laf (theme);
        juce::Component panel;
        panel.setLookAndFeel (&laf);
        panel.setSize (100, 100);
        auto k = knob (rig, "gain", KnobStyle::standard, true, 100, 100);
        // The knob has no look and feel of its own here and finds the theme through its parent, so
        // it must be added before it is rendered.
        panel.addAndMakeVisible (*k);
        const auto image = render (*k, backdrop);
        EXPECT_EQ (image.getPixelAt (17, 84), theme.screen);
        // The panel drops the look and feel before it is destroyed at the end of the pass.
        panel.removeChildComponent (k.get());
        panel.setLookAndFeel (nullptr);
    }
}
