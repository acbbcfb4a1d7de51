/*
 * Checks the logo cache, the logo button and the about overlay, partly on their return values and
 * partly on pictures rendered into memory. The small test logo has four parts of equal width, and
 * the fourth has a colour that tinting must leave alone. Fills are read straight from the drawable
 * tree where exact colours matter, and pixels are probed where painting matters. A cache made from
 * text that does not parse stands for the case without a logo, in which the components still have
 * to paint.
 */
#include "tests/ui/EventRig.h"
#include "ui/AboutOverlay.h"
#include "ui/LogoButton.h"
#include "ui/LookAndFeel.h"
#include <gtest/gtest.h>
#include <set>

using namespace eventrig;

namespace
{
// 200 x 100: "main" left quarter, "accent" second, "sub" third, a fourth part
// in a colour of its own.
const char* const kTestLogo = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">
<rect id="main" x="0" y="0" width="50" height="100" fill="#F4F4EE"/>
<rect id="accent" x="50" y="0" width="50" height="100" fill="#F47B20"/>
<rect id="sub" x="100" y="0" width="50" height="100" fill="#A6A6AE"/>
<rect id="other" x="150" y="0" width="50" height="100" fill="#123456"/>
</svg>)";

// Each call builds a fresh cache, so a test that counts tints starts from none. The text is a
// constant with static lifetime and outlives any cache made from it.
zui::LogoCache testCache()
{
    return zui::LogoCache (kTestLogo, std::strlen (kTestLogo));
}

// Walks the whole tree, since an SVG becomes nested drawables and only the shapes among them carry
// a fill. A multiset keeps duplicates: after tinting, two parts have the same colour and must
// still count as two.
void collectFills (const juce::Component& c, std::multiset<juce::uint32>& out)
{
    if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&c))
        out.insert (shape->getFill().colour.getARGB());
    for (auto* child : c.getChildren())
        collectFills (*child, out);
}

std::multiset<juce::uint32> fillsOf (const juce::Drawable& d)
{
    std::multiset<juce::uint32> fills;
    collectFills (d, fills);
    return fills;
}

// The image starts out transparent, so a pixel's alpha shows how opaquely the component painted.
// The flag true makes JUCE ignore the component's own alpha level, so any opacity seen comes from
// its paint code. The component needs a size first.
juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** True when some pixel of r is within tol of colour in each channel. */
bool holdsColour (const juce::Image& image, juce::Rectangle<int> r, juce::Colour colour, int tol = 40)
{
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            // Faint pixels, with alpha 200 or less, don't count, which leaves out soft edges on an
            // empty background. With tol 40 a wanted channel of 0x80 accepts 0x58 to 0xA8.
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) <= tol
                && std::abs (p.getGreen() - colour.getGreen()) <= tol && std::abs (p.getBlue() - colour.getBlue()) <= tol)
                return true;
        }
    return false;
}
} // namespace

TEST (LogoCache, TintsTheThreeFillsAndSharesOneCopyPerOpaqueTint)
{
    auto cache = testCache();
    ASSERT_NE (cache.logo(), nullptr);
    EXPECT_NEAR (cache.aspect(), 2.0f, 1.0e-4f);

    const auto red = juce::Colour (0xFFCC2211);
    // The tint's alpha is no part of the key: the same red at 0.3 must return the very same
    // pointer, and the count stays at one.
    const auto* a = cache.tinted (red);
    const auto* b = cache.tinted (red.withAlpha (0.3f));
    EXPECT_EQ (a, b);
    EXPECT_EQ (cache.numTints(), 1u);
    // Two parts take the full tint, the third takes it at alpha 0xBF, about 75 %, and the fourth
    // keeps its own colour.
    EXPECT_EQ (fillsOf (*a), (std::multiset<juce::uint32> { 0xFFCC2211, 0xFFCC2211, 0xBFCC2211, 0xFF123456 }));

    const auto* blue = cache.tinted (juce::Colour (0xFF0000FF));
    EXPECT_NE (blue, a);
    EXPECT_EQ (cache.numTints(), 2u);
    // The original keeps its own colours.
    EXPECT_EQ (fillsOf (*cache.logo()), (std::multiset<juce::uint32> { 0xFFF4F4EE, 0xFFF47B20, 0xFFA6A6AE, 0xFF123456 }));

    // A tint equal to one of the originals recolours nothing twice.
    EXPECT_EQ (fillsOf (*cache.tinted (juce::Colour (0xFFA6A6AE))),
               (std::multiset<juce::uint32> { 0xFFA6A6AE, 0xFFA6A6AE, 0xBFA6A6AE, 0xFF123456 }));
}

TEST (LogoCache, TheEmbeddedLogoParsesWithItsThreeFills)
{
    auto& cache = zui::logoCache();
    ASSERT_NE (cache.logo(), nullptr);
    const auto bounds = cache.logo()->getDrawableBounds();
    // The fallback ratio of 3.82 would also pass the check for more than 2, so the ratio is
    // compared with the drawing's real bounds too.
    EXPECT_FLOAT_EQ (cache.aspect(), bounds.getWidth() / bounds.getHeight());
    EXPECT_GT (cache.aspect(), 2.0f);
    // Only the presence of each colour is checked, because several shapes of the logo may share
    // one.
    const auto fills = fillsOf (*cache.logo());
    for (juce::uint32 c : { 0xFFF4F4EEu, 0xFFF47B20u, 0xFFA6A6AEu })
        EXPECT_GT (fills.count (c), 0u) << std::hex << c;
}

TEST (LogoCache, FitsTheLogoCentredIntoAnyBox)
{
    auto cache = testCache();
    const auto& logo = *cache.logo();
    struct Row
    {
        juce::Rectangle<float> box, expected;
    };
    // The logo is 2:1. In the 400 x 100 box the height limits it to 200 wide, leaving 100 on
    // either side; in the 100 x 100 box the width limits it to 50 high, leaving 25 above and
    // below.
    const Row rows[] {
        { { 0, 0, 400, 100 }, { 100, 0, 200, 100 } },  // wider than the logo
        { { 0, 0, 100, 100 }, { 0, 25, 100, 50 } },    // narrower
        { { 10, 20, 200, 100 }, { 10, 20, 200, 100 } }, // exact
    };
    for (const auto& row : rows)
    {
        const auto t = zui::LogoCache::fitTransform (logo, row.box, cache.aspect());
        const auto got = logo.getDrawableBounds().transformedBy (t);
        EXPECT_NEAR (got.getX(), row.expected.getX(), 1.0e-3f);
        EXPECT_NEAR (got.getY(), row.expected.getY(), 1.0e-3f);
        EXPECT_NEAR (got.getWidth(), row.expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (got.getHeight(), row.expected.getHeight(), 1.0e-3f);
    }
}

TEST (LogoCache, ADocumentThatDoesNotParseGivesNoLogo)
{
    // The html row is well-formed XML with the wrong root, so parsing as XML is not enough.
    // Callers get null instead of a drawable, but still a usable aspect ratio for their layout.
    for (const char* doc : { "", "not xml at all", "<html><body/></html>" })
    {
        zui::LogoCache cache (doc, std::strlen (doc));
        EXPECT_EQ (cache.tinted (juce::Colours::red), nullptr) << doc;
        EXPECT_FLOAT_EQ (cache.aspect(), 3.82f);
    }
}

TEST (LogoButton, ClickOpensUnlessDragged_HoverShowsItAt085)
{
    auto cache = testCache();
    zui::LogoButton button (cache);
    button.setSize (200, 100);
    button.colour = juce::Colour (0xFF20A040);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // The flag true marks the release as the end of a drag, which must not count as a click.
    button.mouseUp (release (button, { 10, 10 }, true));
    EXPECT_EQ (clicks, 0);
    button.mouseUp (release (button, { 10, 10 }));
    EXPECT_EQ (clicks, 1);

    // The "main" quarter at x 25: the tint at the button's opacity.
    const auto alphaAt = [&] { return render (button).getPixelAt (25, 50).getAlpha(); };
    // The button has the logo's own 2:1 shape, so x 25 falls into the first quarter, which takes
    // the full tint. On the transparent image its alpha is the opacity itself: 0.38 * 255 = 96.9.
    EXPECT_NEAR (alphaAt(), 0.38f * 255.0f, 2.0f);
    button.mouseEnter (release (button, { 1, 1 }));
    EXPECT_NEAR (alphaAt(), 0.85f * 255.0f, 2.0f);
    // Changing the resting opacity during a hover has no visible effect yet; it shows once the
    // mouse has left, as 0.1 * 255 = 25.5.
    button.alpha = 0.1f;
    EXPECT_NEAR (alphaAt(), 0.85f * 255.0f, 2.0f);
    const auto hovered = render (button).getPixelAt (25, 50);
    EXPECT_NEAR (hovered.getRed(), 0x20, 2);
    EXPECT_NEAR (hovered.getGreen(), 0xA0, 2);
    EXPECT_NEAR (hovered.getBlue(), 0x40, 2);
    button.mouseExit (release (button, { 1, 1 }));
    EXPECT_NEAR (alphaAt(), 0.1f * 255.0f, 2.0f);

    // Without a logo the button paints nothing, even while hovered.
    zui::LogoCache broken ("x", 1);
    zui::LogoButton empty (broken);
    empty.setSize (200, 100);
    empty.mouseEnter (release (empty, { 1, 1 }));
    const auto image = render (empty);
    for (int x = 0; x < 200; x += 10)
        EXPECT_EQ (image.getPixelAt (x, 50).getAlpha(), 0);
}

TEST (AboutOverlay, AnyClickClosesIt)
{
    zui::AboutOverlay about;
    about.setSize (1344, 756);
    int dismissed = 0;
    about.onDismiss = [&] { ++dismissed; };
    for (auto p : { juce::Point<float> (672, 378), juce::Point<float> (5, 5), juce::Point<float> (400, 220) })
    {
        // The click before has hidden the overlay, so it is shown again for each point. The
        // callback has to run once per click, which makes three.
        about.setVisible (true);
        about.mouseUp (release (about, p));
        EXPECT_FALSE (about.isVisible());
    }
    EXPECT_EQ (dismissed, 3);
}

TEST (AboutOverlay, TheFixedRowsReadAsGiven)
{
    EXPECT_EQ (zui::AboutOverlay::familyLine(),
               juce::String::fromUTF8 ("Z-ORVALE  \xc2\xb7  Z-BRASK  \xc2\xb7  Z-DUNVEL  \xc2\xb7  Z-ORBEL  \xc2\xb7  Z-ROSTA"));
    EXPECT_TRUE (zui::AboutOverlay::versionLine().startsWith (juce::String::fromUTF8 ("Version 1.0.0  \xc2\xb7  ")));
    // The literal is split before "en" because a hex escape takes in all hex digits that follow,
    // and the e would become part of it.
    EXPECT_TRUE (zui::AboutOverlay::makerLine().endsWith (juce::String::fromUTF8 ("  \xc2\xb7  Klicken zum Schlie\xc3\x9f" "en")));
    // An index of 0 would mean that nothing stands before the first separator.
    EXPECT_GT (zui::AboutOverlay::makerLine().indexOf (juce::String::fromUTF8 ("  \xc2\xb7  ")), 0);
}

TEST (AboutOverlay, RowsScaleWithThePanel)
{
    zui::AboutOverlay about;
    // Both sizes come out as whole pixels, 1344 x 756 and 672 x 378, so the cast to int loses
    // nothing. The same overlay is resized, so the rows have to follow its current size.
    for (float s : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (s);
        about.setSize ((int) (1344 * s), (int) (756 * s));
        const auto card = about.cardBounds();
        EXPECT_FLOAT_EQ (card.getWidth(), 560.0f * s);
        EXPECT_FLOAT_EQ (card.getHeight(), 330.0f * s);
        const auto r = about.rows();
        EXPECT_FLOAT_EQ (r.logo.getY(), card.getY() + 26.0f * s);
        EXPECT_FLOAT_EQ (r.logo.getWidth(), (560.0f - 68.0f) * s);
        EXPECT_FLOAT_EQ (r.product.getY(), r.logo.getBottom() + 16.0f * s);
        EXPECT_FLOAT_EQ (r.product.getHeight(), 44.0f * s);
        EXPECT_FLOAT_EQ (r.family.getY(), r.subtitle.getBottom() + 14.0f * s);
        EXPECT_FLOAT_EQ (r.version.getY(), r.family.getBottom());
        EXPECT_FLOAT_EQ (r.maker.getBottom(), card.getBottom() - 26.0f * s);
        EXPECT_FLOAT_EQ (r.maker.getHeight(), 18.0f * s);
        // The upper rows are stacked downwards from the logo while the maker row hangs from the
        // card's bottom. This is the check that the two groups don't run into each other.
        EXPECT_LE (r.version.getBottom(), r.maker.getY());
    }
}

TEST (AboutOverlay, TextsTakeTheThemeOrTheFallbackColours_WithOrWithoutALogo)
{
    struct Row
    {
        const char* what;
        bool toolkitLook;
        bool logo;
        juce::Colour accent, text, dim;
    };
    const auto orbel = zui::Theme::orbel();
    // The foreign look carries no toolkit theme, so its row expects fixed fallback colours. The
    // row without a logo expects the same text colours as the first.
    const Row rows[] {
        { "orbel theme", true, true, orbel.accentColour, orbel.textColour, orbel.textDim },
        { "foreign look", false, true, juce::Colour (0xFF00E5FF), juce::Colour (0xFFE2E8F0), juce::Colour (0xFF8A97A8) },
        { "no logo", true, false, orbel.accentColour, orbel.textColour, orbel.textDim },
    };
    zui::LookAndFeel zlook (orbel);
    juce::LookAndFeel_V4 foreign;
    auto good = testCache();
    zui::LogoCache broken ("x", 1);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        zui::AboutOverlay about (row.logo ? good : broken);
        about.setLookAndFeel (row.toolkitLook ? static_cast<juce::LookAndFeel*> (&zlook) : &foreign);
        about.productName = "Z-ORBEL";
        about.subtitle = "Mastering";
        about.setSize (1344, 756);
        const auto image = render (about);
        const auto r = about.rows();
        EXPECT_TRUE (holdsColour (image, r.product.toNearestInt(), row.accent));
        // The wider tolerance of 60 lets partly covered pixels of thin strokes count as well.
        EXPECT_TRUE (holdsColour (image, r.subtitle.toNearestInt(), row.text, 60));
        EXPECT_TRUE (holdsColour (image, r.family.toNearestInt(), row.dim, 60));
        EXPECT_TRUE (holdsColour (image, r.version.toNearestInt(), row.dim, 60));
        // The logo's "accent" quarter in its own orange, only with a logo.
        EXPECT_EQ (holdsColour (image, r.logo.toNearestInt(), juce::Colour (0xFFF47B20), 8), row.logo);
        about.setLookAndFeel (nullptr);
    }
}
