// The toolkit look and feel: its colours and theme lookup, the unit rules of
// menus, combo popups and tooltips, and the typeface that text left to the
// default font ends up in.
#include "tests/ui/LafProbe.h"
#include "ui/Fonts.h"
#include <gtest/gtest.h>

using zui::Theme;
using namespace lafprobe;

namespace
{
// The placeholder name a juce::Font carries while no face has been named for it; the default font
// test below compares a fresh label's font with it.
const juce::String kSansName = juce::Font::getDefaultSansSerifFontName();
} // namespace

TEST (LookAndFeel, ConstructionCopiesTheThemeAtFontScaleOneAndSetsTheColourIds)
{
    const auto t = Theme::dunvel();
    zui::LookAndFeel laf (t);
    EXPECT_EQ (laf.fontScale, 1.0f);
    EXPECT_EQ (laf.theme.accentColour, t.accentColour);
    EXPECT_EQ (laf.findColour (juce::PopupMenu::highlightedBackgroundColourId), t.accentColour.withAlpha ((juce::uint8) 0x38));
    EXPECT_EQ (laf.findColour (juce::TextEditor::backgroundColourId), t.screen);
    EXPECT_EQ (laf.findColour (juce::ScrollBar::thumbColourId), t.accentColour.withAlpha ((juce::uint8) 0x80));
    EXPECT_EQ (laf.findColour (juce::CaretComponent::caretColourId), t.accentColour);
}

TEST (LookAndFeel, ThemeOfAComponentComesFromItsPanelsLookAndFeelElseBrask)
{
    zui::LookAndFeel laf (Theme::orbel());
    Host panel (laf);
    juce::Component child, stray;
    panel.addAndMakeVisible (child);
    // Addresses are compared, not colours: the child must read the very theme object held by the
    // panel's look and feel, so a copy with equal colours would fail.
    EXPECT_EQ (&zui::themeOf (child), &laf.theme);
    EXPECT_EQ (zui::themeOf (stray).accentColour, Theme::brask().accentColour);
    EXPECT_EQ (&zui::themeOf (stray), &zui::themeOf (stray)) << "one fallback, built once";
    // A plain JUCE look and feel carries no theme, so a component using one must end in the same
    // fallback as a component without any.
    juce::LookAndFeel_V4 other;
    stray.setLookAndFeel (&other);
    EXPECT_EQ (zui::themeOf (stray).screen, Theme::brask().screen);
    // `other` is declared after `stray` and is destroyed first, so the component has to let go of
    // it here.
    stray.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, MenuAndComboItemHeightsFollowTheFontScale)
{
    struct Row
    {
        float fs;
        int item, separator, combo;
    };
    // The base sizes are 24, 8 and 22 units, scaled and then cut to whole pixels. At 0.7 they give
    // 16.8, 5.6 and 15.4, hence 16, 5 and 15; at 1.25 the combo's 27.5 becomes 27. Rounding to the
    // nearest pixel would already fail with 17 for the first.
    const Row rows[] = { { 1.0f, 24, 8, 22 }, { 0.7f, 16, 5, 15 }, { 1.6f, 38, 12, 35 }, { 1.25f, 30, 10, 27 } };
    juce::ComboBox box;
    box.setSize (120, 24);
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.fs);
        zui::LookAndFeel laf (Theme::brask());
        laf.fontScale = r.fs;
        int w = 0, h = 0;
        laf.getIdealPopupMenuItemSize ("Laden", false, 0, w, h);
        EXPECT_EQ (h, r.item);
        laf.getIdealPopupMenuItemSize ("Laden", false, 31, w, h);
        EXPECT_EQ (h, 31) << "a positive standard height is kept";
        // A separator ignores the standard height of 31 passed in: its height is the scaled 8
        // units, while its width stays 50 at each scale.
        laf.getIdealPopupMenuItemSize ({}, true, 31, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, r.separator);

        juce::Label label;
        EXPECT_EQ (laf.getOptionsForComboBoxPopupMenu (box, label).getStandardItemHeight(), r.combo);

        // Width: the text's glyph bounds in the menu font plus a margin of 56 units.
        int empty = 0, text = 0;
        laf.getIdealPopupMenuItemSize ({}, false, 0, empty, h);
        laf.getIdealPopupMenuItemSize ("Werkseinstellungen", false, 0, text, h);
        EXPECT_EQ (empty, (int) (56.0f * r.fs));
        const float ink = zui::textWidth (zui::Fonts::labelF (15.0f * r.fs, 0.03f), "Werkseinstellungen");
        // Text and margin are cut to whole pixels separately. At 0.7 the margin is 39.2, so
        // cutting their sum once could give a pixel more when the text's own fraction is .8 or
        // above.
        EXPECT_EQ (text - empty, (int) ink);
    }
}

TEST (LookAndFeel, TooltipBoxesSitBesideTheMouseAndStayInsideTheParent)
{
    const juce::Rectangle<int> parent (0, 0, 1000, 600);
    const juce::String shortText ("Ausgangspegel");
    juce::String longText;
    // Adds words until a single line would reach 400 units, the widest a tooltip's text may run,
    // so that the rows marked long have to wrap.
    while (zui::textWidth (zui::Fonts::labelF (14.0f, 0.02f), longText) < 400.0f)
        longText << "Pegel vor dem Limiter ";
    const int shortWidth = (int) zui::textWidth (zui::Fonts::labelF (14.0f, 0.02f), shortText);
    // The rows expect one line as wide as the short text, which holds only while that text fits
    // the limit, so the test stops here if it does not.
    ASSERT_LT (shortWidth, 400);

    struct Row
    {
        const char* what;
        float fs;
        bool isLong;
        juce::Point<int> mouse;
        juce::Rectangle<int> expected;
    };
    // The box starts 14 right of and 18 below the mouse, or ends 8 left of it: 800 - (width + 20 +
    // 8). Long text gives 400 + 20 = 420 wide and 2 x 26 = 52 high. At y 590 the box would start
    // at 608, so it moves up to 600 - 26 = 574. Scale 0.7 cuts 18.2 to 18 but leaves the mouse
    // offsets unscaled.
    const Row rows[] = {
        { "left of centre: right of the mouse", 1.0f, false, { 100, 100 }, { 114, 118, shortWidth + 20, 26 } },
        { "right of centre: left of the mouse", 1.0f, false, { 800, 100 }, { 800 - (shortWidth + 28), 118, shortWidth + 20, 26 } },
        { "long text: 420 wide, two lines high", 1.0f, true, { 100, 100 }, { 114, 118, 420, 52 } },
        { "near the bottom: moved up into the parent", 1.0f, false, { 100, 590 }, { 114, 574, shortWidth + 20, 26 } },
        { "long text right of centre near the edge", 1.0f, true, { 999, 0 }, { 999 - 428, 18, 420, 52 } },
        { "font scale 0.7", 0.7f, false, { 100, 100 }, { 114, 118, -1, 18 } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        zui::LookAndFeel laf (Theme::brask());
        laf.fontScale = r.fs;
        const auto b = laf.getTooltipBounds (r.isLong ? longText : shortText, r.mouse, parent);
        EXPECT_EQ (b.getX(), r.expected.getX());
        EXPECT_EQ (b.getY(), r.expected.getY());
        // A width of -1 marks a row that leaves the width unchecked, since shortWidth was measured
        // at font scale 1.
        if (r.expected.getWidth() >= 0)
        {
            EXPECT_EQ (b.getWidth(), r.expected.getWidth());
        }
        EXPECT_EQ (b.getHeight(), r.expected.getHeight());
        EXPECT_TRUE (parent.contains (b));
    }

    zui::LookAndFeel laf (Theme::brask());
    const auto squeezed = laf.getTooltipBounds (longText, { 10, 10 }, { 0, 0, 300, 40 });
    EXPECT_EQ (squeezed, juce::Rectangle<int> (0, 0, 300, 40)) << "a box larger than the parent is shrunk into it";
}

TEST (LookAndFeel, DefaultFontTextOfLabelsEditorsAndButtonsIsRajdhaniWithoutTouchingTheGlobalDefault)
{
    // Taken before the look and feel under test exists, so the comparison further down shows that
    // constructing and using it left the global default in place.
    auto& globalBefore = juce::LookAndFeel::getDefaultLookAndFeel();
    zui::LookAndFeel laf (Theme::rosta());
    Host host (laf);
    host.setSize (400, 100);

    juce::Label label ({}, "Wahrnehmung");
    juce::TextEditor editor;
    juce::TextButton button ("SAVE");
    for (auto* c : std::initializer_list<juce::Component*> { &label, &editor, &button })
        host.addAndMakeVisible (c);
    ASSERT_EQ (label.getFont().getTypefaceName(), kSansName) << "the framework's default";

    // Judges the face a font resolves to, not the name it carries. getTypefacePtr resolves
    // placeholder names through the global default look and feel, so a font passes only if it
    // already names or holds the Rajdhani face itself.
    auto isFace = [] (const juce::Font& f, const char* style) {
        const auto face = f.getTypefacePtr();
        return face->getName().contains ("Rajdhani") && face->getStyle() == style;
    };
    EXPECT_TRUE (isFace (label.getLookAndFeel().getLabelFont (label), "SemiBold"));
    EXPECT_TRUE (isFace (editor.getFont(), "SemiBold"));
    EXPECT_TRUE (isFace (button.getLookAndFeel().getTextButtonFont (button, 28), "Bold"));
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (12.0f)).get(), zui::Fonts::label().get());
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)).get(), zui::Fonts::bold().get());
    EXPECT_EQ (editor.getFont().getHeight(), juce::Font().getHeight()) << "the size is kept";

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &globalBefore);
    EXPECT_EQ (dynamic_cast<zui::LookAndFeel*> (&globalBefore), nullptr);

    // The painted text has Rajdhani's width, not the default face's.
    label.setBounds (0, 0, 400, 30);
    label.setFont (juce::Font (24.0f));
    label.setBorderSize ({});
    const auto ink = inkColumns (renderComponent (label, kBlack), kBlack);
    const float expected = zui::textWidth (zui::Fonts::labelF (24.0f, 0.0f), "Wahrnehmung");
    EXPECT_NEAR ((float) ink.getLength() + 1.0f, expected, 4.0f);

    editor.setBounds (0, 0, 400, 30);
    editor.setText ("Wahrnehmung");
    // The crop drops the outer pixels of the 400 x 30 editor, so an outline along its edge is not
    // counted as text.
    const auto editorInk = inkColumns (renderComponent (editor, Theme::rosta().screen).getClippedImage ({ 2, 6, 390, 18 }), Theme::rosta().screen);
    const float editorExpected = zui::textWidth (zui::Fonts::labelF (juce::Font().getHeight(), 0.0f), "Wahrnehmung");
    EXPECT_NEAR ((float) editorInk.getLength() + 1.0f, editorExpected, 4.0f);

    // However the editor comes under the look and feel: inside a container
    // added later, or before the look and feel is installed.
    {
        // When `nested` joins the container there is no themed parent yet; it must pick the font
        // up once the container itself is added to the host.
        juce::Component container;
        juce::TextEditor nested;
        container.addAndMakeVisible (nested);
        host.addAndMakeVisible (container);
        EXPECT_TRUE (isFace (nested.getFont(), "SemiBold"));
        host.removeChildComponent (&container);
    }
    {
        juce::Component panel;
        juce::TextEditor early;
        panel.addAndMakeVisible (early);
        panel.setLookAndFeel (&laf);
        EXPECT_TRUE (isFace (early.getFont(), "SemiBold"));
        panel.setLookAndFeel (nullptr);
    }

    // A font named explicitly stays as it is.
    juce::TextEditor mono;
    // Set before the editor joins the host, so the switch of the default font on joining must
    // leave this one alone.
    mono.setFont (zui::Fonts::monoF (14.0f));
    host.addAndMakeVisible (mono);
    EXPECT_EQ (mono.getFont().getTypefacePtr().get(), zui::Fonts::mono().get());
}
