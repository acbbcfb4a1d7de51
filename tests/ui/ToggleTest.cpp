/*
 * Puts Toggle through its latching and momentary modes and its looks, using a Rig's parameters and
 * rendered pixels. A latching toggle flips its parameter on a complete click; a momentary one
 * writes 1 on the press and 0 on the release, with one gesture open in between. GestureCount
 * listens to the parameter and shows whether begins and ends match and whether a change fell
 * outside them, also when the toggle is disabled or destroyed while held. Drawing tests that need
 * both states start from "on", whose default is 1, and click once to reach the off state.
 */
#include "tests/ui/WidgetProbe.h"
#include "ui/LookAndFeel.h"
#include "ui/Toggle.h"

using widgetprobe::brightness;
using widgetprobe::distance;
using widgetprobe::press;
using widgetprobe::release;
using widgettest::click;
using widgettest::GestureCount;
using widgettest::render;
using widgettest::Rig;
using zui::Theme;
using zui::Toggle;

namespace
{
// Binds to the parameter "x_" + id, with the caption "ON". The default 42 x 20 is the size the
// pill test's pixel positions are worked out for.
std::unique_ptr<Toggle> makeToggle (Rig& rig, const char* id, Toggle::Look look, bool momentary,
                                    int w = 42, int h = 20)
{
    auto t = std::make_unique<Toggle> (rig.apvts, "x_", id, look, "ON", momentary);
    t->setSize (w, h);
    t->setVisible (true);
    return t;
}

// Pairs a theme with the name that a failure message prints.
struct NamedTheme
{
    const char* name;
    Theme theme;
};

const std::vector<NamedTheme>& themes()
{
    static const std::vector<NamedTheme> all { { "brask", Theme::brask() }, { "orbel", Theme::orbel() },
                                               { "dunvel", Theme::dunvel() }, { "rosta", Theme::rosta() } };
    return all;
}
} // namespace

TEST (Toggle, LatchingClickFlipsTheParameterAsOneCompleteGestureInEveryLook)
{
    // Looks are walked by number, so one numbered above 4 would not be reached here.
    for (int look = 0; look <= 4; ++look)
    {
        SCOPED_TRACE (look);
        Rig rig;
        auto t = makeToggle (rig, "on", (Toggle::Look) look, false);
        // Declared after the rig, so it stops listening before the parameter is destroyed.
        GestureCount count (rig.param ("x_on"));
        ASSERT_TRUE (t->isBound());
        EXPECT_TRUE (t->getToggleState()); // "on" defaults to 1

        click (*t, {});
        EXPECT_EQ (rig.get ("x_on"), 0.0f);
        EXPECT_FALSE (t->getToggleState());
        EXPECT_TRUE (count.pairs (1));

        click (*t, {});
        EXPECT_EQ (rig.get ("x_on"), 1.0f);
        EXPECT_TRUE (t->getToggleState());
        // The counts add up over both clicks: two begins and two ends.
        EXPECT_TRUE (count.pairs (2));
    }
}

TEST (Toggle, FollowsTheParameterWithoutAClick)
{
    for (bool momentary : { false, true })
    {
        SCOPED_TRACE (momentary);
        Rig rig;
        auto t = makeToggle (rig, "bypass", Toggle::Look::text, momentary);
        EXPECT_FALSE (t->getToggleState());
        rig.set ("x_bypass", 1.0f);
        // Read straight after the set with no message loop run in between, so the widget has to
        // follow synchronously.
        EXPECT_TRUE (t->getToggleState());
        rig.set ("x_bypass", 0.0f);
        EXPECT_FALSE (t->getToggleState());
    }
}

TEST (Toggle, MomentaryHoldsTheParameterAtOneInsideOneGesturePerPress)
{
    Rig rig;
    auto t = makeToggle (rig, "bypass", Toggle::Look::text, true);
    GestureCount count (rig.param ("x_bypass"));

    for (int n = 1; n <= 2; ++n)
    {
        press (*t);
        EXPECT_EQ (rig.get ("x_bypass"), 1.0f);
        EXPECT_TRUE (t->getToggleState());
        // While the button is held the gesture stays open: on the second press there are 2 begins
        // but only 1 end.
        EXPECT_EQ (count.begins, n);
        EXPECT_EQ (count.ends, n - 1);

        release (*t);
        EXPECT_EQ (rig.get ("x_bypass"), 0.0f);
        EXPECT_FALSE (t->getToggleState()); // the click itself never latches
        EXPECT_TRUE (count.pairs (n));
    }
    // Two presses, each writing 1 and then 0.
    EXPECT_EQ (count.changes, 4);

    // A release without a press (the press went elsewhere) sends nothing.
    release (*t);
    EXPECT_TRUE (count.pairs (2));
}

TEST (Toggle, MomentaryDestroyedWhileHeldEndsItsGestureAtZero)
{
    Rig rig;
    GestureCount count (rig.param ("x_bypass"));
    {
        // The inner scope destroys the toggle between press and release. Its destructor has to
        // write 0 and end the gesture, or the parameter would stay at 1 with the gesture open; rig
        // and count outlive it to see this.
        auto t = makeToggle (rig, "bypass", Toggle::Look::pill, true);
        press (*t);
        ASSERT_EQ (rig.get ("x_bypass"), 1.0f);
    }
    EXPECT_EQ (rig.get ("x_bypass"), 0.0f);
    EXPECT_TRUE (count.pairs (1));
}

TEST (Toggle, DisabledMomentaryPressSendsNothing)
{
    Rig rig;
    auto t = makeToggle (rig, "bypass", Toggle::Look::text, true);
    GestureCount count (rig.param ("x_bypass"));
    t->setEnabled (false);
    // click() calls the mouse handlers directly, so nothing ahead of the widget filters the press
    // out.
    click (*t, {});
    EXPECT_EQ (rig.get ("x_bypass"), 0.0f);
    EXPECT_TRUE (count.pairs (0));
}

TEST (Toggle, AnIdTheTreeLacksLeavesItUnbound)
{
    Rig rig;
    auto latching = makeToggle (rig, "missing", Toggle::Look::pill, false);
    auto momentary = makeToggle (rig, "missing", Toggle::Look::lever, true);
    EXPECT_FALSE (latching->isBound());
    EXPECT_FALSE (momentary->isBound());

    click (*latching, {});
    EXPECT_TRUE (latching->getToggleState()); // flips only its own state
    // Held without a parameter: the destructor's release must also cope with being unbound.
    press (*momentary);
    momentary.reset(); // destroyed while held, nothing to release
    EXPECT_TRUE (render (*latching).isValid());
}

TEST (Toggle, PillLedSitsAtTheLeftEndDimWhenOffAndAtTheRightEndInTheAccentWhenOn)
{
    // 42 x 20: pill (1, 1, 40, 18), radius 9, LED 12 across at (10, 10) or (32, 10).
    for (const auto& [name, theme] : themes())
    {
        SCOPED_TRACE (name);
        Rig rig;
        zui::LookAndFeel laf (theme);
        auto t = makeToggle (rig, "on", Toggle::Look::pill, false);
        t->setLookAndFeel (&laf);

        // The LED's centre is one radius in from the pill's end: 41 - 9 = 32 when on, 1 + 9 = 10
        // when off.
        const auto on = render (*t);
        EXPECT_LT (distance (on.getPixelAt (32, 10), theme.accentColour),
                   distance (on.getPixelAt (32, 10), theme.textDim));
        EXPECT_GT (brightness (on.getPixelAt (32, 10)), 0xb0);
        EXPECT_LT (brightness (on.getPixelAt (10, 10)), 0x70); // the pill's tinted inside, no LED

        click (*t, {});
        const auto off = render (*t);
        EXPECT_LT (brightness (off.getPixelAt (10, 10)), 0x60); // unlit LED
        // Unlit is not invisible: the LED must still stand out from the pill's inside at the other
        // end.
        EXPECT_GT (brightness (off.getPixelAt (10, 10)), brightness (off.getPixelAt (32, 10)));
        EXPECT_GT (brightness (off.getPixelAt (2, 10)), 0); // pill painted at its left end
        t->setLookAndFeel (nullptr);
    }
}

TEST (Toggle, LedLooksLightTheirCentreAndOnlyTheSquareOneFillsItsCorner)
{
    const auto theme = Theme::brask(); // no toolkit look and feel: the BRASK fallback
    const juce::Colour backdrop (0xff101010);
    for (auto look : { Toggle::Look::ledSquare, Toggle::Look::ledRound })
    {
        SCOPED_TRACE ((int) look);
        Rig rig;
        auto t = makeToggle (rig, "on", look, false, 40, 40);
        // LED side 24.8 centred: (7.6, 7.6) .. (32.4, 32.4).
        const auto on = render (*t, backdrop);
        EXPECT_LT (distance (on.getPixelAt (20, 20), theme.accentColour), 90.0f);

        click (*t, {});
        const auto off = render (*t, backdrop);
        EXPECT_LT (brightness (off.getPixelAt (20, 20)), 0x60);
        EXPECT_EQ (off.getPixelAt (2, 2), backdrop); // no glow when off
        // The corner pixel (9, 9) lies inside the square, which starts at 7.6. Its centre is about
        // 14.8 from the middle (20, 20), beyond the round LED's radius of 12.4, so there the
        // backdrop must show.
        const bool cornerCovered = off.getPixelAt (9, 9) != backdrop;
        EXPECT_EQ (cornerCovered, look == Toggle::Look::ledSquare);
    }
}

TEST (Toggle, LeverTipMovesBelowTheBushingWhenOnAndKeepsTheAccent)
{
    // 30 x 50: plate (2, 11.25, 26, 27.5), centre (15, 25), tip at 25 +- 11.55.
    struct Case
    {
        bool on;
        // The pixel row where the tip is expected, and its mirror row about the centre y = 25,
        // where the accent must be absent.
        int tipY, otherY;
    };
    const Case cases[] { { true, 37, 13 }, { false, 13, 37 } };
    const auto theme = Theme::brask();
    for (bool own : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (own ? " own accent" : ""));
            Rig rig;
            auto t = makeToggle (rig, "on", Toggle::Look::lever, false, 30, 50);
            const auto accent = own ? juce::Colour (0xffff2020) : theme.accentColour;
            if (own)
                t->setOwnAccent (accent);
            if (! c.on)
                click (*t, {});
            const auto image = render (*t);
            // The bounds 100 and 150 leave a gap, so no single colour can pass as both tip and
            // empty row.
            EXPECT_LT (distance (image.getPixelAt (15, c.tipY), accent), 100.0f);
            EXPECT_GT (distance (image.getPixelAt (15, c.otherY), accent), 150.0f);
        }
}

TEST (Toggle, TextLookFillsWithTheAccentWhenOnUnlessItsKindIsPlain)
{
    const auto theme = Theme::dunvel();
    zui::LookAndFeel laf (theme);
    // Renders a fresh toggle of the given kind and state and returns one pixel of its fill. Each
    // call has its own rig, so no state carries over between the measurements.
    auto background = [&] (const char* kind, bool on)
    {
        Rig rig;
        auto t = makeToggle (rig, "on", Toggle::Look::text, false, 80, 24);
        t->setLookAndFeel (&laf);
        // The property is set before the render, since the look is chosen from it while painting;
        // without a kind it is left unset.
        if (*kind != 0)
            t->getProperties().set ("kind", kind);
        if (! on)
            click (*t, {});
        const auto px = render (*t).getPixelAt (5, 12); // left of the caption
        t->setLookAndFeel (nullptr);
        return px;
    };
    const auto off = background ("", false);
    // The on fill must be nearer the accent than the off fill by more than 40, so a slight tint
    // would not pass.
    EXPECT_LT (distance (background ("", true), theme.accentColour) + 40.0f, distance (off, theme.accentColour));
    // "plain" keeps the normal fill when on (only its outline shows the state).
    EXPECT_LT (distance (background ("plain", true), off), 6.0f);
    EXPECT_LT (distance (background ("plain", false), off), 6.0f);
}

TEST (Toggle, TextLookDimsItsCaptionWhenDisabled)
{
    Rig rig;
    zui::LookAndFeel laf (Theme::orbel());
    // "bypass" starts at 0, so the caption is drawn in the off state, without the accent fill
    // behind it.
    auto t = makeToggle (rig, "bypass", Toggle::Look::text, false, 80, 24);
    t->setLookAndFeel (&laf);

    // Largest channel value in a box around the centre (40, 12), where the caption sits. Taking
    // the maximum makes the result independent of which exact pixels the glyphs cover.
    auto brightest = [] (const juce::Image& image)
    {
        int best = 0;
        for (int y = 6; y < 18; ++y)
            for (int x = 25; x < 55; ++x)
                best = juce::jmax (best, brightness (image.getPixelAt (x, y)));
        return best;
    };
    const int enabled = brightest (render (*t));
    t->setEnabled (false);
    const int disabled = brightest (render (*t));
    // Dimming has to cost the brightest caption pixel more than 0x30 (48) of 255 steps.
    EXPECT_GT (enabled, disabled + 0x30);
    t->setLookAndFeel (nullptr);
}
