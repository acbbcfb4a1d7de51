// The looks of the toolkit look and feel probed at known pixels: buttons,
// knobs per style and state, linear sliders, combo boxes, menu items and
// tooltips, drawn through real components.
#include "tests/ui/LafProbe.h"
#include "ui/Fonts.h"
#include <gtest/gtest.h>

using zui::Theme;
using namespace lafprobe;

// Runs with two themes, so the expected accent has to come from the theme in use. The button is 80
// x 28: x 40 is its middle column and row 0 holds the outline.
TEST (LookAndFeel, ToggledButtonsGlowInTheAccentAndPlainOnesOnlyGetAnAccentOutline)
{
    for (const auto& t : { Theme::brask(), Theme::dunvel() })
    {
        // The look is declared before the host and so outlives it and the components placed
        // inside.
        zui::LookAndFeel laf (t);
        Host host (laf);
        auto paint = [&] (bool on, const juce::String& kind) {
            juce::TextButton b;
            host.addAndMakeVisible (b);
            b.setBounds (0, 0, 80, 28);
            b.setClickingTogglesState (true);
            b.setToggleState (on, juce::dontSendNotification);
            b.getProperties().set ("kind", kind);
            auto image = renderComponent (b, kBlack);
            host.removeChildComponent (&b);
            return image;
        };
        const auto rest = paint (false, {}), toggled = paint (true, {}), plainOn = paint (true, "plain");

        // Top edge in the middle: the outline.
        EXPECT_TRUE (near (toggled, 40, 0, t.accentColour));
        EXPECT_TRUE (near (plainOn, 40, 0, t.accentColour));
        EXPECT_GT (channelDistance (rest.getPixelAt (40, 0), t.accentColour), 60);

        // Inside, left of the (empty) text: accent gradient only for the toggled normal button.
        const auto inside = toggled.getPixelAt (6, 8);
        // The fill is a gradient, so no exact colour is expected, only one closer to the accent
        // than at rest.
        EXPECT_LT (channelDistance (inside, t.accentColour), channelDistance (rest.getPixelAt (6, 8), t.accentColour));
        // Exact equality is meant here: a plain button that is switched on may differ from a
        // resting one in its outline, but not in its body.
        EXPECT_EQ (plainOn.getPixelAt (6, 8), rest.getPixelAt (6, 8)) << "plain keeps the normal gradient";
        EXPECT_EQ (plainOn.getPixelAt (40, 14), rest.getPixelAt (40, 14));
        EXPECT_NE (toggled.getPixelAt (40, 14), rest.getPixelAt (40, 14));
    }
}

TEST (LookAndFeel, KnobTicksFollowTheStyleProperty)
{
    zui::LookAndFeel laf (Theme::brask());
    Host host (laf);
    // On a 200 x 200 knob style 1's ticks start at 91.6 from the centre and
    // style 2's (31 of them) at 88, its minor ones ending at 92.8.
    auto countTicks = [] (const juce::Image& image, float radius) {
        // Walks along a circle around the knob's centre and counts the changes from dark to ink. A
        // tick several steps wide therefore still counts once.
        int runs = 0;
        bool inRun = false;
        const float s0 = 1.25f * juce::MathConstants<float>::pi, s1 = 2.75f * juce::MathConstants<float>::pi;
        // Angles run clockwise from twelve o'clock, over 270 degrees. The margin of 0.1 at both
        // ends lets the first and last tick be crossed completely. At radius 94.5 a step is about
        // 0.19 px, too short to jump over a tick.
        for (float phi = s0 - 0.1f; phi <= s1 + 0.1f; phi += 0.002f)
        {
            const auto p = juce::Point<float> (100.0f, 100.0f) + juce::Point<float> (std::sin (phi), -std::cos (phi)) * radius;
            // A thin line crossing a pixel only partly: take the brightest of a 2 x 2 block.
            const int px = (int) std::floor (p.x - 0.5f), py = (int) std::floor (p.y - 0.5f);
            const int peak = juce::jmax (juce::jmax (brightness (image.getPixelAt (px, py)), brightness (image.getPixelAt (px + 1, py))),
                                         juce::jmax (brightness (image.getPixelAt (px, py + 1)), brightness (image.getPixelAt (px + 1, py + 1))));
            const bool ink = peak > 24;
            runs += ink && ! inRun ? 1 : 0;
            inRun = ink;
        }
        return runs;
    };
    struct Row
    {
        const char* what;
        juce::var style;
        int ticks;
    };
    // A knob without the property looks like style 1, with 11 ticks, which is not the same as a
    // stored 0, with none. That is why the void row leaves the property unset instead of storing a
    // value.
    const Row rows[] = { { "absent", {}, 11 }, { "0", 0, 0 }, { "1", 1, 11 }, { "2", 2, 31 }, { "3", 3, 0 }, { "5", 5, 0 } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        host.addAndMakeVisible (s);
        s.setBounds (0, 0, 200, 200);
        if (! r.style.isVoid())
            s.getProperties().set ("zstyle", r.style);
        const auto image = render (200, 200, kBlack, [&] (juce::Graphics& g) {
            // Proportion 0 draws no value arc, so only ticks reach past the track.
            laf.drawRotarySlider (g, 0, 0, 200, 200, 0.0f, 1.25f * juce::MathConstants<float>::pi,
                                  2.75f * juce::MathConstants<float>::pi, s);
        });
        // No single circle suits both styles. Radius 90 runs inside the ticks of style 1, which
        // start at 91.6, but crosses all 31 of style 2. Radius 94.5 crosses those of style 1 but
        // passes outside style 2's minor ones, which end at 92.8. The larger count is the right
        // one for either.
        EXPECT_EQ (juce::jmax (countTicks (image, 90.0f), countTicks (image, 94.5f)), r.ticks);
        host.removeChildComponent (&s);
    }
}

TEST (LookAndFeel, DisabledKnobShowsNoValueArcAndDimTicksPointerAndHalo)
{
    const auto t = Theme::orbel();
    zui::LookAndFeel laf (t);
    Host host (laf);
    const float pi = juce::MathConstants<float>::pi;
    // The look's draw method is called directly, with the proportion as an argument; the slider's
    // own value plays no part. The slider is there to carry the style property and the enabled
    // state.
    auto paint = [&] (int style, bool enabled, float proportion) {
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        host.addAndMakeVisible (s);
        s.setBounds (0, 0, 200, 200);
        s.getProperties().set ("zstyle", style);
        s.setEnabled (enabled);
        auto image = render (200, 200, kBlack, [&] (juce::Graphics& g) {
            laf.drawRotarySlider (g, 0, 0, 200, 200, proportion, 1.25f * pi, 2.75f * pi, s);
        });
        host.removeChildComponent (&s);
        return image;
    };

    // Style 1 at full value: the arc passes twelve o'clock at radius 84, the
    // pointer runs towards half past four, the last major tick is lit.
    const auto on = paint (1, true, 1.0f), off = paint (1, false, 1.0f);
    // The arc's radius of 84 puts its centre line at y 16, so y 13 probes the outer part of the
    // stroke.
    EXPECT_TRUE (near (on, 100, 13, t.accentColour, 20));
    EXPECT_GT (channelDistance (off.getPixelAt (100, 13), t.accentColour), 100);
    // The end angle 2.75 pi is 135 degrees clockwise from twelve o'clock, where x and y grow by
    // the same amount. 29 * 0.707 = 20.5 gives the pixel (121, 121).
    const int p = 100 + juce::roundToInt (29.0f * std::sqrt (0.5f));
    EXPECT_TRUE (near (on, p, p, t.accentColour.brighter (0.4f), 20));
    EXPECT_TRUE (near (off, p, p, t.textDim.brighter (0.4f), 20));
    // The same diagonal further out: 96 * 0.707 = 67.9 gives (168, 168), on the last tick. Lit
    // ticks have the accent at alpha 0xD9, about 85 %, dim ones the dim text colour at 0x59, about
    // 35 %.
    const int q = 100 + juce::roundToInt (96.0f * std::sqrt (0.5f));
    EXPECT_TRUE (near (on, q, q, kBlack.overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0xD9)), 30));
    EXPECT_TRUE (near (off, q, q, kBlack.overlaidWith (t.textDim.withAlpha ((juce::uint8) 0x59)), 30));

    // Style 2's halo ring at 1.03 K (K = 59.2) above the knob.
    const auto haloOn = paint (2, true, 0.0f), haloOff = paint (2, false, 0.0f);
    // 1.03 * 59.2 = 61, and 100 - 61 = 39 is the row probed. The enabled halo is the accent at
    // about 18 %; on the disabled knob the pixel stays black.
    EXPECT_TRUE (near (haloOn, 100, 39, kBlack.overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0x2E)), 12));
    EXPECT_TRUE (near (haloOff, 100, 39, kBlack, 4));
}

TEST (LookAndFeel, BipolarKnobAtItsMiddleDrawsNoArcAndLightsOnlyTheMiddleTick)
{
    const auto t = Theme::brask();
    zui::LookAndFeel laf (t);
    Host host (laf);
    const float pi = juce::MathConstants<float>::pi, s0 = 1.25f * pi, s1 = 2.75f * pi;
    juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    host.addAndMakeVisible (s);
    s.setBounds (0, 0, 200, 200);
    // No style is set, so the knob gets the 11 ticks of the default.
    s.getProperties().set ("bipolar", true);
    const auto image = render (200, 200, kBlack, [&] (juce::Graphics& g) { laf.drawRotarySlider (g, 0, 0, 200, 200, 0.5f, s0, s1, s); });

    // On the track just right of twelve o'clock no accent arc.
    EXPECT_GT (channelDistance (image.getPixelAt (110, 17), t.accentColour), 100);
    // The ticks are 27 degrees apart, and i = 5 lands on 2 pi, which is twelve o'clock.
    for (int i = 0; i < 11; ++i)
    {
        const float phi = s0 + (float) i * (s1 - s0) / 10.0f;
        const auto at = juce::Point<float> (100.0f, 100.0f) + juce::Point<float> (std::sin (phi), -std::cos (phi)) * 94.0f;
        const auto pixel = image.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y));
        const auto lit = kBlack.overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0xD9));
        const auto dim = kBlack.overlaidWith (t.textDim.withAlpha ((juce::uint8) 0x59));
        SCOPED_TRACE (i);
        // A tick may cover its pixel only partly, so no fixed distance is demanded. The pixel must
        // be closer to the colour expected for it than to the other one.
        EXPECT_LT (channelDistance (pixel, i == 5 ? lit : dim), channelDistance (pixel, i == 5 ? dim : lit));
    }
    host.removeChildComponent (&s);
}

TEST (LookAndFeel, PillSliderThumbStopsItsHalfHeightInsideEitherEnd)
{
    zui::LookAndFeel laf (Theme::rosta());
    juce::Slider s (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    s.setLookAndFeel (&laf);
    s.setBounds (0, 0, 200, 20);
    s.getProperties().set ("lin", 1);
    // The position goes to the draw method unclamped, so values beyond either end show whether the
    // drawing itself limits the thumb.
    auto at = [&] (float pos) {
        return render (200, 20, kBlack, [&] (juce::Graphics& g) {
            laf.drawLinearSlider (g, 0, 0, 200, 20, pos, 0.0f, 0.0f, juce::Slider::LinearHorizontal, s);
        });
    };
    // Track (1, 1, 198, 18): k = 9, so the centre runs from 10 to 190.
    EXPECT_TRUE (sameImage (at (-60.0f), at (10.0f)));
    EXPECT_TRUE (sameImage (at (0.0f), at (10.0f)));
    EXPECT_TRUE (sameImage (at (260.0f), at (190.0f)));
    // Shows that the picture depends on the position at all; without it, the equal pictures above
    // would also pass if the thumb never moved.
    EXPECT_FALSE (sameImage (at (30.0f), at (10.0f)));
    const auto low = at (-60.0f);
    // Held at 10, the thumb covers x 9, while x 30 is more than its half height of 9 away and
    // shows the track.
    EXPECT_GT (brightness (low.getPixelAt (9, 10)), brightness (low.getPixelAt (30, 10)) + 60) << "the thumb is there";
    s.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, FadersFillFromTheirAnchorToTheThumbAndOnlyLinTwoHasAScale)
{
    const auto t = Theme::brask();
    zui::LookAndFeel laf (t);
    // The slider only carries the two properties. Size, position and style are passed to the draw
    // method, so it needs neither bounds nor a parent.
    auto fader = [&] (int lin, bool bipolar, float pos, juce::Slider::SliderStyle style, int w, int h) {
        juce::Slider s (style, juce::Slider::NoTextBox);
        s.getProperties().set ("lin", lin);
        s.getProperties().set ("bipolar", bipolar);
        return render (w, h, kBlack, [&] (juce::Graphics& g) { laf.drawLinearSlider (g, 0, 0, w, h, pos, 0.0f, 0.0f, style, s); });
    };
    const auto H = juce::Slider::LinearHorizontal;
    auto filled = [&] (const juce::Image& image, int x, int y) { return brightness (image.getPixelAt (x, y)) > 120; };

    // 220 x 30: the track runs from 7 to 213 around y = 15, its middle at 110;
    // the thumb at 50 covers about 43 .. 57.
    struct Row
    {
        int lin;
        bool bipolar;
        bool at30, at80, at140;
    };
    // The fill runs from an anchor to the thumb at 50. Unipolar, the anchor is the left end, so 7
    // to 50 is filled and of the three probes only x 30 is lit. Bipolar, the anchor is the middle,
    // so 50 to 110 is filled and only x 80 is lit. The probe at 140 stays dark in both cases.
    const Row rows[] = { { 0, false, true, false, false }, { 2, false, true, false, false },
                         { 0, true, false, true, false }, { 2, true, false, true, false } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.lin) + (r.bipolar ? " bipolar" : ""));
        const auto image = fader (r.lin, r.bipolar, 50.0f, H, 220, 30);
        EXPECT_EQ (filled (image, 30, 15), r.at30);
        EXPECT_EQ (filled (image, 80, 15), r.at80);
        EXPECT_EQ (filled (image, 140, 15), r.at140);
        // Probed 4 px left of the thumb's centre, beside its accent line, about a fifth of the way
        // down its gradient.
        EXPECT_TRUE (near (image, 46, 8, juce::Colour (0xFF6B7380).interpolatedWith (juce::Colour (0xFF22262C), 0.2f), 12)) << "thumb";
        EXPECT_TRUE (near (image, 50, 15, t.accentColour, 50)) << "the thumb's line";
        // Scale: a major tick at k = 5 (x = 110) below the track.
        EXPECT_EQ (brightness (image.getPixelAt (110, 23)) > 20, r.lin == 2);
    }

    // Vertical: filled from the thumb down to the track's bottom, never above it.
    const auto vertical = fader (0, true, 60.0f, juce::Slider::LinearVertical, 40, 160);
    // The fader was drawn with bipolar set, yet y 120 is filled although it lies well below the
    // middle of 160. A vertical fader fills from the bottom whatever that property says.
    EXPECT_TRUE (near (vertical, 20, 120, kBlack.overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0xBF)), 6));
    EXPECT_TRUE (near (vertical, 20, 30, kBlack, 4));
    EXPECT_TRUE (near (vertical, 20, 60, t.accentColour, 50)) << "the cap line, 1.6 high across two rows";

    // An accent property replaces the theme's accent.
    juce::Slider s (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    // Stored as a 64-bit integer because an opaque ARGB value does not fit into a signed 32-bit
    // one.
    s.getProperties().set ("accent", (juce::int64) 0xFFFF2BD6);
    const auto accented = render (40, 160, kBlack, [&] (juce::Graphics& g) {
        laf.drawLinearSlider (g, 0, 0, 40, 160, 60.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, s);
    });
    EXPECT_TRUE (near (accented, 20, 60, juce::Colour (0xFFFF2BD6), 50));
    EXPECT_GT (channelDistance (accented.getPixelAt (20, 60), t.accentColour), 150);
}

TEST (LookAndFeel, TooltipTextWrapsIntoAtMostThreeLines)
{
    zui::LookAndFeel laf (Theme::brask());
    juce::String text;
    // Makes 880 characters, far more than three lines of this width can hold, so the limit has to
    // take effect.
    for (int i = 0; i < 40; ++i)
        text << "Pegel vor dem Limiter ";
    const auto image = render (420, 200, kBlack, [&] (juce::Graphics& g) { laf.drawTooltip (g, text, 420, 200); });
    const auto fill = Theme::brask().background.darker (0.4f);
    // First and last row that hold text. The scan leaves out 4 px above and below and 8 px at the
    // sides, so that the box's outline is not taken for text.
    int first = -1, last = -1;
    for (int y = 4; y < 196; ++y)
        for (int x = 8; x < 412; ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (fill) + 60)
            {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    ASSERT_GE (first, 0);
    // Three lines of ink span two line steps plus the height of the glyphs, so the extent lies
    // above two line heights and stays below 3.2. A fourth line would add another whole step.
    const float line = zui::Fonts::labelF (14.0f, 0.02f).getHeight();
    EXPECT_GT ((float) (last - first), 2.0f * line) << "three lines";
    EXPECT_LT ((float) (last - first), 3.2f * line) << "not more";
    EXPECT_NEAR ((float) (first + last) / 2.0f, 100.0f, 6.0f) << "vertically centred";
}

TEST (LookAndFeel, LcdComboBoxesHaveAScreenBodyAccentArrowAndMonospacedAccentText)
{
    const auto t = Theme::orbel();
    zui::LookAndFeel laf (t);
    Host host (laf);
    for (const bool lcd : { true, false })
    {
        SCOPED_TRACE (lcd);
        juce::ComboBox box;
        box.getProperties().set ("lcd", lcd);
        host.addAndMakeVisible (box);
        box.setBounds (0, 0, 120, 24);
        const auto image = renderComponent (box, kBlack);
        // x 3 lies left of the label, which starts at 6, so only the body is seen. A normal box
        // leaves the black background visible there.
        EXPECT_TRUE (near (image, 3, 12, lcd ? t.screen : kBlack, 3));
        // The arrow's middle: (w - 0.55 h, 0.5 h).
        const auto arrowBase = lcd ? t.screen : kBlack;
        // 120 - 0.55 * 24 = 106.8, hence x 107. The arrow has alpha 0xE6, about 90 %, over
        // whichever body is behind it.
        EXPECT_TRUE (near (image, 107, 12, arrowBase.overlaidWith ((lcd ? t.accentColour : t.textDim).withAlpha ((juce::uint8) 0xE6)), 12));

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        // The label gives up 24 on the right, as much as the box is high, plus 4 more, and ends up
        // 92 wide. It keeps 1 px free above and below.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (6, 1, 120 - 24 - 4, 22));
        EXPECT_EQ (label->findColour (juce::Label::textColourId), lcd ? t.accentColour : t.textColour);
        const auto face = label->getFont().getTypefacePtr();
        // Compares the typeface objects themselves, so a different face with similar metrics would
        // not pass.
        EXPECT_EQ (face.get(), (lcd ? zui::Fonts::mono() : zui::Fonts::label()).get());
        host.removeChildComponent (&box);
    }
}

TEST (LookAndFeel, MenuItemsDrawOnlyWhatTheyHold)
{
    const auto t = Theme::brask();
    zui::LookAndFeel laf (t);
    const juce::Colour bg = t.background.darker (0.25f);
    auto item = [&] (bool separator, bool highlighted, bool ticked, const juce::String& shortcut) {
        return render (240, 24, bg, [&] (juce::Graphics& g) {
            laf.drawPopupMenuItem (g, { 0, 0, 240, 24 }, separator, true, highlighted, ticked, false, "Laden",
                                   shortcut, nullptr, nullptr);
        });
    };
    const auto blank = render (240, 24, bg, [] (juce::Graphics&) {});

    // Highlight, tick and shortcut are all switched on here to show that a separator ignores them.
    const auto separator = item (true, true, true, "Strg+S");
    // The row is 24 high and the line lies across its middle at y 12, so it marks rows 11 and 12.
    // It stops short of the sides, which leaves x 2 untouched.
    EXPECT_NE (separator.getPixelAt (120, 11), bg);
    EXPECT_NE (separator.getPixelAt (120, 12), bg);
    for (int y : { 0, 6, 17, 23 })
        EXPECT_EQ (separator.getPixelAt (120, y), bg) << "a separator draws only its line";
    EXPECT_EQ (separator.getPixelAt (2, 11), bg);

    const auto plain = item (false, false, false, {});
    EXPECT_EQ (inkColumns (plain, bg).getEnd() < 120, true) << "no shortcut text for an empty shortcut";
    EXPECT_GT (inkColumns (plain, bg).getStart(), 23) << "text starts 24 in";
    EXPECT_EQ (plain.getPixelAt (1, 12), bg);
    const auto withShortcut = item (false, false, false, "Strg+S");
    // The shortcut is set against the right side: its ink reaches past 200 but keeps at least 10
    // px off the edge at 240.
    EXPECT_GT (inkColumns (withShortcut, bg).getEnd(), 200);
    EXPECT_LE (inkColumns (withShortcut, bg).getEnd(), 230);

    const auto highlighted = item (false, true, true, {});
    EXPECT_TRUE (near (highlighted, 1, 12, t.accentColour, 3)) << "the highlight bar";
    // Taken right of the text and above the middle, where only the highlight's wash of about 18 %
    // accent lies over the background.
    EXPECT_TRUE (near (highlighted, 200, 3, bg.overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0x2E)), 3));
    EXPECT_TRUE (near (highlighted, 11, 11, t.accentColour, 12)) << "the tick dot";
    EXPECT_FALSE (sameImage (highlighted, blank));
}

TEST (LookAndFeel, TooltipWindowPaintsADarkBoxWithAnAccentOutline)
{
    const auto t = Theme::dunvel();
    zui::LookAndFeel laf (t);
    // The long delay keeps the window's own timer from bringing up a tip during the test. It is
    // painted directly and holds no text, so its centre shows the bare box.
    juce::TooltipWindow tip (nullptr, 100000);
    tip.setLookAndFeel (&laf);
    tip.setSize (200, 26);
    const auto image = renderComponent (tip, kBlack);
    EXPECT_TRUE (near (image, 100, 13, t.background.darker (0.4f), 2));
    EXPECT_TRUE (near (image, 100, 0, t.background.darker (0.4f).overlaidWith (t.accentColour.withAlpha ((juce::uint8) 0x99)), 30));
    // The corner pixel lies outside the rounding, so the black behind the window has to show
    // through.
    EXPECT_TRUE (near (image, 0, 0, kBlack, 20)) << "rounded corner";
    tip.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ResizerBubbleEditorFrameAndSectionHeaderDrawWhereTheyShould)
{
    const auto t = Theme::orbel();
    zui::LookAndFeel laf (t);

    // Resizer lines run from (w - d, h - 1) to (w - 1, h - d): the middle one crosses (29.5, 29.5).
    auto resizer = [&] (bool over) {
        return render (40, 40, kBlack, [&] (juce::Graphics& g) { laf.drawCornerResizer (g, 40, 40, over, false); });
    };
    const auto rest = resizer (false), hover = resizer (true);
    // The two states are compared with each other, and the next check makes sure that the grip is
    // visible at rest too.
    EXPECT_GT (brightness (hover.getPixelAt (29, 29)), brightness (rest.getPixelAt (29, 29)) + 40);
    EXPECT_GT (brightness (rest.getPixelAt (29, 29)), 20);
    EXPECT_EQ (rest.getPixelAt (12, 12), kBlack) << "nothing above the lines";

    // Bubble: dark body, accent outline, shadow 2 below; no arrow towards the tip.
    struct Bubble : juce::BubbleComponent
    {
        // Both methods are pure virtual in the base class. They can stay empty because the body
        // rectangle and the tip are handed to the draw method directly.
        void getContentSize (int& w, int& h) override { w = h = 0; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    // On black a shadow could not be seen, so this background is a mid grey.
    const juce::Colour grey (0xFF808080);
    const auto bubbleImage = render (120, 70, grey, [&] (juce::Graphics& g) {
        laf.drawBubble (g, bubble, { 60.0f, 65.0f }, { 10.0f, 10.0f, 100.0f, 30.0f });
    });
    EXPECT_TRUE (near (bubbleImage, 60, 25, t.background.darker (0.3f), 2));
    // The outline straddles the body's top edge: half of it on row 10.
    EXPECT_LT (channelDistance (bubbleImage.getPixelAt (60, 10), t.accentColour),
               channelDistance (bubbleImage.getPixelAt (60, 25), t.accentColour) - 40);
    // The body ends at y 40 and the tip is at y 65; an arrow would have to cross y 55. The shadow
    // is looked for at y 41, just below the body.
    EXPECT_EQ (bubbleImage.getPixelAt (60, 55), grey) << "no arrow";
    EXPECT_LT (brightness (bubbleImage.getPixelAt (60, 41)), brightness (grey) - 40) << "shadow";

    // Text editor without focus: screen fill, dim outline.
    juce::TextEditor editor;
    editor.setLookAndFeel (&laf);
    editor.setBounds (0, 0, 120, 28);
    const auto editorImage = renderComponent (editor, kBlack);
    EXPECT_TRUE (near (editorImage, 60, 14, t.screen, 2));
    // Row 0 holds the outline, the dim text colour at alpha 0x66, or 40 %, over the screen colour.
    EXPECT_TRUE (near (editorImage, 60, 0, t.screen.overlaidWith (t.textDim.withAlpha ((juce::uint8) 0x66)), 12));
    editor.setLookAndFeel (nullptr);

    // Section header: accent2, bottom-left, 12 in.
    const auto header = render (200, 30, kBlack, [&] (juce::Graphics& g) { laf.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "Werk"); });
    const auto ink = inkColumns (header, kBlack);
    EXPECT_GE (ink.getStart(), 12);
    EXPECT_LT (ink.getEnd(), 80);
    // Asserted, not expected, so a misplaced header stops at its first wrong pixel and doesn't
    // report up to 2400 of them.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 12; ++y)
            ASSERT_EQ (header.getPixelAt (x, y), kBlack) << "the name sits at the bottom: " << x << ", " << y;
}
