/*
 * Exercises the two modal overlays, a text prompt and a confirmation card, through keys, button
 * clicks and mouse releases, and checks their layout and painted pixels. Confirming follows one
 * path: the overlay hides, reports its dismissal and, for the card, then runs its action; the
 * prompt first asks a validator, whose message keeps it open. The fixtures put an overlay in a
 * window and log its callbacks, while the layout and paint tests use bare components without a
 * window. Button clicks are delivered asynchronously, so pump() has to run before their results
 * are checked.
 */
#include "tests/ui/EventRig.h"
#include "ui/Confirm.h"
#include "ui/LookAndFeel.h"
#include "ui/TextPrompt.h"
#include <gtest/gtest.h>

using namespace eventrig;

namespace
{
/** A text prompt open in a desktop window, counting dismissals and
    submissions; the validator rejects "bad". */
struct PromptRig : ::testing::Test
{
    zui::TextPrompt prompt;
    // Declared after the prompt it shows, so the window is built later and destroyed earlier than
    // its content; the confirm fixture keeps the same order.
    Window window { prompt, 1344, 756 };
    int dismissed = 0;
    // The texts handed to the validator, in order; its size tells how often a submit got as far as
    // being judged.
    juce::StringArray judged;

    void SetUp() override
    {
        prompt.onDismiss = [this] { ++dismissed; };
        open ("Preset");
    }

    // Opens or reopens the prompt with the recording validator. An empty return value accepts the
    // text, anything else is the message to show while the prompt stays open.
    void open (const juce::String& text)
    {
        prompt.open ("SPEICHERN", text, "OK", [this] (const juce::String& t)
                     {
                         judged.add (t);
                         return t == "bad" ? juce::String ("Nein.") : juce::String();
                     });
    }
};

// A confirmation card open in a desktop window, writing dismissals and actions into one list so
// that their order can be checked.
struct ConfirmRig : ::testing::Test
{
    zui::Confirm confirm;
    Window window { confirm, 1344, 756 };
    juce::StringArray events;

    void SetUp() override
    {
        // Notes whether the card is still showing when the callback runs, so a plain
        // "dismiss|action" proves both that order and that hiding came before either.
        confirm.onDismiss = [this] { events.add (confirm.isVisible() ? "dismiss (visible)" : "dismiss"); };
        confirm.open ("Ersetzen?", "OK", [this] { events.add (confirm.isVisible() ? "action (visible)" : "action"); });
    }
};
} // namespace

TEST_F (PromptRig, OpeningSelectsTheTextAndFocusesTheField)
{
    EXPECT_TRUE (prompt.isVisible());
    EXPECT_TRUE (prompt.editor.hasKeyboardFocus (false));
    EXPECT_EQ (prompt.editor.getHighlightedText(), "Preset");
    EXPECT_EQ (prompt.okButton.getButtonText(), "OK");
    EXPECT_EQ (prompt.cancelButton.getButtonText(), "ABBRECHEN");
}

TEST_F (PromptRig, KeysFromTheFieldSubmitCancelOrAreLeftAlone)
{
    struct Row
    {
        const char* what;
        juce::KeyPress key;
        bool staysOpen;
        int dismissals;
        int judgements;
    };
    const Row rows[] {
        { "Return submits", juce::KeyPress (juce::KeyPress::returnKey), false, 1, 1 },
        { "Escape cancels", escape(), false, 1, 0 },
        { "Shift+Escape", escape (juce::ModifierKeys::shiftModifier), true, 0, 0 },
        { "Ctrl+Escape", escape (juce::ModifierKeys::ctrlModifier), true, 0, 0 },
        { "Alt+Escape", escape (juce::ModifierKeys::altModifier), true, 0, 0 },
        { "Command+Escape", escape (juce::ModifierKeys::commandModifier), true, 0, 0 },
        { "Tab moves the focus", juce::KeyPress (juce::KeyPress::tabKey), true, 0, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        dismissed = 0;
        judged.clear();
        // Reopening restores the text, visibility and focus that the previous row may have
        // changed; the counters are cleared first so that they cover this row alone.
        open ("Preset");
        ASSERT_TRUE (prompt.editor.hasKeyboardFocus (false));
        window.press (row.key);
        pump();
        EXPECT_EQ (prompt.isVisible(), row.staysOpen);
        EXPECT_EQ (dismissed, row.dismissals);
        EXPECT_EQ (judged.size(), row.judgements);
        // Also shows that none of the keys typed a character into the field or replaced the
        // selected text.
        EXPECT_EQ (prompt.editor.getText(), "Preset");
    }
    // Tab took the focus to one of the prompt's buttons.
    EXPECT_FALSE (prompt.editor.hasKeyboardFocus (false));
    // Passing true counts focus held by a child as well. Both checks look at the state left by the
    // last row, so Tab has to stay at the end of the table.
    EXPECT_TRUE (prompt.hasKeyboardFocus (true));
}

TEST_F (PromptRig, ARejectedNameKeepsThePromptOpenWithItsMessageUntilAccepted)
{
    prompt.editor.setText ("bad", false);
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    EXPECT_TRUE (prompt.isVisible());
    EXPECT_EQ (prompt.errorText, "Nein.");
    EXPECT_EQ (prompt.editor.getText(), "bad");
    EXPECT_EQ (dismissed, 0);

    prompt.editor.setText ("good", false);
    // Goes through the button instead of Return; both routes must reach the same validator.
    prompt.okButton.triggerClick();
    pump();
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_EQ (judged.joinIntoString ("|"), "bad|good");
    EXPECT_EQ (dismissed, 1);
    EXPECT_TRUE (prompt.errorText.isEmpty());

    // Leaves a rejected text in the field, which open must replace: had "bad" survived, submitting
    // would produce a message.
    prompt.editor.setText ("bad", false);
    open ("x");
    prompt.submit();
    EXPECT_TRUE (prompt.errorText.isEmpty()); // "x" was accepted
    open ("bad");
    prompt.submit();
    open ("again");
    EXPECT_TRUE (prompt.errorText.isEmpty()) << "reopening shows no old message";
}

TEST (PromptPaint, TheMessageOfARejectedNameStandsBelowTheFieldInTheAlarmColour)
{
    const auto theme = zui::Theme::dunvel();
    zui::LookAndFeel lnf (theme);
    zui::TextPrompt prompt;
    prompt.setLookAndFeel (&lnf);
    prompt.setSize (1344, 756);
    // Paints the prompt into a blank image and counts strongly red pixels in the row reserved for
    // the message. The inner top is 213 + 30 = 243, so the row runs from 351 up to 377; the
    // columns 428 to 916 are the card's 392 to 952 less 36 on either side.
    const auto alarmPixels = [&]
    {
        juce::Image image (juce::Image::ARGB, 1344, 756, true);
        {
            juce::Graphics g (image);
            prompt.paintEntireComponent (g, true);
        }
        // The error row: 108 .. 134 units below the inner area's top (243).
        int n = 0;
        for (int y = 351; y < 377; ++y)
            for (int x = 428; x < 916; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                n += (p.getRed() > 200 && p.getGreen() < 110 && p.getBlue() < 90) ? 1 : 0;
            }
        return n;
    };
    prompt.open ("T", "bad", "OK", [] (const juce::String&) { return juce::String ("Dieser Name ist schon vergeben."); });
    EXPECT_EQ (alarmPixels(), 0);
    prompt.submit();
    // The threshold only asks for visible lettering, so the test does not depend on the exact
    // shape of the glyphs.
    EXPECT_GT (alarmPixels(), 50);
    prompt.open ("T", "bad", "OK", nullptr);
    EXPECT_EQ (alarmPixels(), 0);
    prompt.setLookAndFeel (nullptr);
}

TEST_F (PromptRig, WithoutAValidatorSubmittingJustCloses)
{
    prompt.open ("T", "n", "OK", nullptr);
    prompt.submit();
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_EQ (dismissed, 1);
}

TEST_F (PromptRig, CancelCloses_AClickBesideTheCardDoesNothing)
{
    // The same release closes the confirmation card; the prompt ignores it, so a stray click does
    // not throw away typed text.
    prompt.mouseUp (release (prompt, { 10.0f, 10.0f }));
    EXPECT_TRUE (prompt.isVisible());
    EXPECT_EQ (dismissed, 0);

    prompt.cancelButton.triggerClick();
    pump();
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_EQ (dismissed, 1);
    // Cancelling must bypass the validator altogether.
    EXPECT_TRUE (judged.isEmpty());
}

TEST_F (ConfirmRig, ConfirmingHidesThenDismissesThenActs)
{
    EXPECT_TRUE (confirm.isVisible());
    confirm.okButton.triggerClick();
    pump();
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_EQ (events.joinIntoString ("|"), "dismiss|action");
}

TEST_F (ConfirmRig, AnActionMayReopenTheCardWithNewContent)
{
    // The action replaces the card's content and stored action while it is itself running. Hiding
    // has to come before it: hiding afterwards would close the second question as soon as it
    // opened.
    confirm.open ("Erste Frage", "JA", [this]
                  {
                      events.add ("first");
                      confirm.open ("Zweite Frage", "WEITER", [this] { events.add ("second"); });
                  });
    confirm.okButton.triggerClick();
    pump();
    EXPECT_TRUE (confirm.isVisible());
    EXPECT_EQ (confirm.message, "Zweite Frage");
    EXPECT_EQ (confirm.okButton.getButtonText(), "WEITER");

    confirm.okButton.triggerClick();
    pump();
    EXPECT_FALSE (confirm.isVisible());
    // Each confirmation reports a dismissal of its own, and the second runs only the new action.
    EXPECT_EQ (events.joinIntoString ("|"), "dismiss|first|dismiss|second");
}

TEST_F (ConfirmRig, WithoutAnActionConfirmingOnlyHides)
{
    confirm.open ("Frage", "OK", nullptr);
    confirm.okButton.triggerClick();
    pump();
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_EQ (events.joinIntoString ("|"), "dismiss");
}

TEST_F (ConfirmRig, ReleasesOutsideTheHalfOpenCardCancel)
{
    // 1344 x 756: the card spans x 392 .. 952, y 213 .. 543.
    struct Row
    {
        float x, y;
        bool closes;
    };
    // The card is 560 x 330 and centred, so its left edge is (1344 - 560) / 2 = 392. Left and top
    // edges belong to it, right and bottom do not: x 392 stays open while 952 closes.
    const Row rows[] {
        { 392.0f, 213.0f, false }, { 951.9f, 542.9f, false }, { 672.0f, 378.0f, false },
        { 952.0f, 300.0f, true },  { 600.0f, 543.0f, true },  { 391.9f, 300.0f, true },
        { 600.0f, 212.9f, true },  { 5.0f, 5.0f, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.x) + ", " + juce::String (row.y));
        events.clear();
        confirm.open ("Frage", "OK", [this] { events.add ("action"); });
        confirm.mouseUp (release (confirm, { row.x, row.y }));
        EXPECT_EQ (confirm.isVisible(), ! row.closes);
        EXPECT_EQ (events.joinIntoString ("|"), row.closes ? "dismiss" : "");
    }

    confirm.open ("Frage", "OK", nullptr);
    // Set after opening, so the flag must be read at the time of the release.
    confirm.dismissOnOutsideClick = false;
    confirm.mouseUp (release (confirm, { 5.0f, 5.0f }));
    EXPECT_TRUE (confirm.isVisible());
}

TEST_F (ConfirmRig, WhileOpenNoClickReachesThePanelBelow)
{
    juce::TextButton below;
    window.top.addAndMakeVisible (below);
    below.setBounds (10, 10, 100, 30);
    // `below` was added last and would lie above the card, so the card is raised first; false
    // keeps the focus where it is.
    confirm.toFront (false);
    // The point lies far outside the card itself, so it is the overlay's full-size backdrop that
    // takes the click.
    EXPECT_EQ (window.top.getComponentAt (juce::Point<int> (20, 20)), &confirm);
    confirm.cancelButton.triggerClick();
    pump();
    EXPECT_EQ (window.top.getComponentAt (juce::Point<int> (20, 20)), &below);
    // The button ends with this test body, before the fixture's window, so it is taken out while
    // both still exist.
    window.top.removeChildComponent (&below);
}

TEST_F (ConfirmRig, OpeningLeavesTheFocus_EscapeReachesTheCardThroughItsButtons)
{
    juce::TextEditor elsewhere;
    window.top.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, 50, 20);
    elsewhere.grabKeyboardFocus();
    confirm.toFront (false);
    confirm.open ("Frage", "OK", nullptr);
    EXPECT_TRUE (elsewhere.hasKeyboardFocus (false));

    // JUCE offers a key to the focused component and then to its parents, so with the focus on a
    // button Escape travels up to the card.
    confirm.cancelButton.grabKeyboardFocus();
    ASSERT_TRUE (confirm.cancelButton.hasKeyboardFocus (false));
    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        // A modified Escape must be left unused, not just ignored, so that other key handlers can
        // still receive it.
        EXPECT_FALSE (window.press (escape (mods)));
        EXPECT_TRUE (confirm.isVisible());
    }
    EXPECT_TRUE (window.press (escape()));
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_EQ (events.joinIntoString ("|"), "dismiss");
    window.top.removeChildComponent (&elsewhere);
}

TEST (OverlayLayout, DialogsPlaceTheirControlsInTheCardAtEveryScale)
{
    // At 1344 x 756 the inner area spans x 428 to 916 and y 243 to 513: OK starts at 916 - 170 =
    // 746, Cancel 12 further left at 746 - 12 - 170 = 564, both at 513 - 42 = 471. Half size
    // halves these, with ties going to the even pixel: 152.5 becomes 152 and 235.5 becomes 236.
    struct Row
    {
        int w, h;
        juce::Rectangle<int> editor, ok, cancel;
    };
    // inner area: card less 36 / 30 units; editor 62 .. 106 units below its
    // top; the button row is the inner area's bottom 42 units.
    const Row rows[] {
        { 1344, 756, { 428, 305, 488, 44 }, { 746, 471, 170, 42 }, { 564, 471, 170, 42 } },
        { 672, 378, { 214, 152, 244, 22 }, { 373, 236, 85, 21 }, { 282, 236, 85, 21 } },
        { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.w);
        prompt.setSize (row.w, row.h);
        confirm.setSize (row.w, row.h);
        EXPECT_EQ (prompt.editor.getBounds(), row.editor);
        EXPECT_EQ (prompt.okButton.getBounds(), row.ok);
        EXPECT_EQ (prompt.cancelButton.getBounds(), row.cancel);
        EXPECT_EQ (confirm.okButton.getBounds(), row.ok);
        EXPECT_EQ (confirm.cancelButton.getBounds(), row.cancel);
        // Guards the zero-sized row, where subtracting margins must not leave a negative area.
        EXPECT_GE (prompt.innerBounds().getWidth(), 0.0f);
        EXPECT_GE (prompt.innerBounds().getHeight(), 0.0f);
    }
}

TEST (OverlayPaint, BackdropDimsAndTheCardRunsFromPlateToDarkenedBackground)
{
    const auto theme = zui::Theme::dunvel();
    zui::LookAndFeel lnf (theme);
    zui::Confirm confirm;
    confirm.setLookAndFeel (&lnf);
    confirm.setSize (1344, 756);
    juce::Image image (juce::Image::ARGB, 1344, 756, true);
    {
        juce::Graphics g (image);
        // A white ground makes the translucent backdrop measurable: black at alpha 0xB8 (184)
        // leaves 255 - 184 = 71.
        g.fillAll (juce::Colours::white);
        confirm.paintEntireComponent (g, true);
    }
    // White under black at 0xB8.
    const auto backdrop = image.getPixelAt (20, 20);
    EXPECT_NEAR (backdrop.getRed(), 255 - 0xB8, 2);

    // Samples on the centre line, 7 pixels below the card's top and 11 above its bottom. They sit
    // slightly inside the gradient, which is why the comparisons allow a difference of 3.
    const auto top = image.getPixelAt (672, 220);
    const auto bottom = image.getPixelAt (672, 532);
    const auto darkBg = juce::Colour ((juce::uint8) (theme.background.getRed() / 1.3f),
                                      (juce::uint8) (theme.background.getGreen() / 1.3f),
                                      (juce::uint8) (theme.background.getBlue() / 1.3f));
    EXPECT_NEAR (top.getRed(), theme.plateLight.getRed(), 3);
    EXPECT_NEAR (top.getBlue(), theme.plateLight.getBlue(), 3);
    EXPECT_NEAR (bottom.getRed(), darkBg.getRed(), 3);
    EXPECT_NEAR (bottom.getBlue(), darkBg.getBlue(), 3);

    // The rim on the card's left edge at mid height carries the accent.
    bool accentOnRim = false;
    // Searches four pixels to either side of the edge at x 392, so the exact width and
    // antialiasing of the rim do not matter.
    for (int x = 388; x <= 396; ++x)
    {
        const auto p = image.getPixelAt (x, 378);
        accentOnRim = accentOnRim || (p.getRed() > 150 && p.getGreen() > 60 && p.getBlue() < 60);
    }
    EXPECT_TRUE (accentOnRim);
    confirm.setLookAndFeel (nullptr);
}
