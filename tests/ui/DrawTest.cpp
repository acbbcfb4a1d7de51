// Pixel probes of the hardware-look painters: each helper is rendered into an
// image over a known background and a few points are checked.
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Opaque mid grey leaves room on both sides: darker layers (shadows, bezels) and lighter ones
// (rims, text) both shift the channels away from 128. Probes with tolerance 0 and untouched() rely
// on this exact value.
const juce::Colour kBackground (0xFF808080);

using Painter = std::function<void (juce::Graphics&)>;

// Paints into a fresh image and hands it back. The painter runs before render returns, so lambdas
// passed here may capture the caller's locals by reference.
juce::Image render (int w, int h, const Painter& paint, juce::Colour background = kBackground)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    // The fill must come before the painter: it makes each pixel opaque, so translucent layers
    // blend with a known colour and over() can predict the result.
    g.fillAll (background);
    paint (g);
    return image;
}

// Takes the largest single channel difference, not the sum, so a tolerance of 6 lets each of the
// four channels be off by up to 6. The getters return unsigned bytes, which are promoted to int
// before the subtraction, so negative differences survive until std::abs.
int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

::testing::AssertionResult near (const juce::Image& image, int x, int y, juce::Colour expected,
                                 int tolerance = 6)
{
    // JUCE returns transparent black for a point outside the image, so a mistyped coordinate fails
    // against an opaque expected colour through the alpha channel.
    const auto got = image.getPixelAt (x, y);
    if (channelDistance (got, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                         << got.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true);
}

// Exact comparison without tolerance. The loops use the size of a, so both images must have the
// same size for the answer to be meaningful.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Compares with a second render whose painter does nothing. A caller that rendered over another
// colour must pass the same background here, or the result is false even when nothing was drawn.
bool untouched (const juce::Image& image, juce::Colour background = kBackground)
{
    return samePixels (image, render (image.getWidth(), image.getHeight(), [] (juce::Graphics&) {},
                                      background));
}

// Plain mean of the three colour channels on the 0 to 255 scale; alpha is ignored, which is fine
// for the opaque images made by render().
float brightness (juce::Colour c) { return (float) (c.getRed() + c.getGreen() + c.getBlue()) / 3.0f; }

// The lower layer comes first. Example: black at alpha 0x8C (140 of 255) over the grey 128 leaves
// 128 * 115 / 255, about 58. Nest the calls from the bottom layer upwards, because swapping
// translucent layers changes the colour.
juce::Colour over (juce::Colour base, juce::Colour top) { return base.overlaidWith (top); }

const zui::Theme kThemes[] = { zui::Theme::brask(), zui::Theme::orbel(), zui::Theme::dunvel(),
                               zui::Theme::rosta() };
} // namespace

TEST (StrokeArc, MeasuresAnglesClockwiseFromTwelveOClock)
{
    // Quarter arc from twelve to three o'clock around (50, 50), radius 30.
    const auto image = render (100, 100, [] (juce::Graphics& g) {
        zui::strokeArc (g, { 50.0f, 50.0f }, 30.0f, 0.0f, juce::MathConstants<float>::halfPi, 6.0f,
                        juce::Colours::red);
    });
    // 45 degrees along the arc: d is about 21.2, so the next diagonal probe lands on pixel (71,
    // 29), well inside the stroke, which covers radii 27 to 33.
    const float d = 30.0f * std::sqrt (0.5f);
    // The two probes at the ends get a wide tolerance because they sit right at the cut. Pixel
    // (80, 50) covers y from 50 to 51, just past the end of the arc at y = 50, so it turns red
    // only if the stroke's cap extends beyond the end angle.
    EXPECT_TRUE (near (image, 50, 20, juce::Colours::red, 40));                        // twelve
    EXPECT_TRUE (near (image, juce::roundToInt (50 + d), juce::roundToInt (50 - d), juce::Colours::red));
    EXPECT_TRUE (near (image, 80, 50, juce::Colours::red, 40));                        // three
    EXPECT_TRUE (near (image, 50, 80, kBackground, 0));                                // six
    EXPECT_TRUE (near (image, 20, 50, kBackground, 0));                                // nine
    EXPECT_TRUE (near (image, 50, 50, kBackground, 0));                                // centre
}

TEST (StrokeArc, EqualEndsDrawNothingAndSwappedEndsDrawTheSameArc)
{
    const auto arc = [] (float from, float to) {
        return render (100, 100, [=] (juce::Graphics& g) {
            zui::strokeArc (g, { 50.0f, 50.0f }, 30.0f, from, to, 4.0f, juce::Colours::yellow);
        });
    };
    EXPECT_TRUE (untouched (arc (1.0f, 1.0f)));
    // Pins the smallest sweep that draws: 0.0009 radians counts as empty, while 0.01 radians, an
    // arc only 0.3 units long at this radius, must leave a mark.
    EXPECT_TRUE (untouched (arc (1.0f, 1.0009f)));
    EXPECT_FALSE (untouched (arc (1.0f, 1.01f)));
    // The order of the two angles must not matter, and a negative angle is valid: -0.5 lies to the
    // left of twelve o'clock.
    EXPECT_TRUE (samePixels (arc (2.5f, -0.5f), arc (-0.5f, 2.5f)));
}

TEST (DrawScrew, HeadIsLitFromTheTopLeftAndTheSlotCrossesTheCentre)
{
    // Two sizes show that the shading and the slot scale with the radius; the probes below are
    // placed as fractions of it.
    for (const float radius : { 6.0f, 30.0f })
    {
        SCOPED_TRACE (radius);
        const juce::Point<float> c (40.0f, 40.0f);
        const auto image = render (80, 80, [=] (juce::Graphics& g) { zui::drawScrew (g, c, radius); });

        // Between the slot's arms (which are turned by atan 0.35).
        const float arm = std::atan (0.35f), between = arm - juce::MathConstants<float>::pi * 0.75f;
        // Samples at 0.6 of the radius. Angles start at three o'clock and, as y grows downwards,
        // run clockwise. With radius 30, between is about -115.7 degrees, giving pixel (32, 24);
        // the opposite probe gives (48, 56).
        const auto probe = [&] (float angle) {
            return image.getPixelAt (juce::roundToInt (c.x + 0.6f * radius * std::cos (angle)),
                                     juce::roundToInt (c.y + 0.6f * radius * std::sin (angle)));
        };
        const auto upperLeft = probe (between), lowerRight = probe (between + juce::MathConstants<float>::pi);
        // The margin of 8 levels makes sure that a real gradient is seen and not just rounding.
        // The second check caps the lit side: the mean of 0x5B, 0x62 and 0x6B is 98.7, so about
        // 100.7 is the limit.
        EXPECT_GT (brightness (upperLeft), brightness (lowerRight) + 8.0f);
        EXPECT_LT (brightness (upperLeft), brightness (juce::Colour (0xFF5B626B)) + 2.0f);

        EXPECT_LT (brightness (image.getPixelAt (40, 40)), 40.0f);
        // Gives 9 for radius 6 and 35 for radius 30, so the probes at 40 + clear and 40 - clear
        // stay inside the 80-pixel image.
        const int clear = juce::roundToInt (1.09f * radius + 2.0f); // beyond the rim's half width
        EXPECT_TRUE (near (image, 40 + clear, 40, kBackground, 0));
        EXPECT_TRUE (near (image, 40, 40 - clear, kBackground, 0));
    }
}

TEST (DrawGrooves, SlantedParallelogramsOneStepWideAndOneStepApart)
{
    // Step 10: groove i spans 8..18 at the top and 0..10 at the bottom of its 20-unit pitch.
    const auto image = render (100, 60, [] (juce::Graphics& g) {
        zui::drawGrooves (g, { 10.0f, 10.0f, 80.0f, 40.0f }, juce::Colours::black, 4);
    });
    // The same four offsets are tested in each 20-unit pitch. Row 11 is 1.5 units below the top,
    // where the groove has moved from 8..18 to 7.7..17.7; row 48 is 1.5 above the bottom, where it
    // covers 0.3..10.3. An upright bar could not pass both pairs of probes.
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const int x0 = 10 + 20 * i;
        EXPECT_TRUE (near (image, x0 + 13, 11, juce::Colours::black));  // top: 8..18
        EXPECT_TRUE (near (image, x0 + 2, 11, kBackground, 0));
        EXPECT_TRUE (near (image, x0 + 2, 48, juce::Colours::black));   // bottom: 0..10
        EXPECT_TRUE (near (image, x0 + 15, 48, kBackground, 0));
        EXPECT_TRUE (near (image, x0 + 19, 30, kBackground, 0));        // gap at mid height
    }
    // Columns 5 and 95 lie left and right of the rectangle, which spans x from 10 to 90, so the
    // slant may not spill out of it.
    EXPECT_TRUE (near (image, 5, 30, kBackground, 0));
    EXPECT_TRUE (near (image, 95, 30, kBackground, 0));

    EXPECT_TRUE (untouched (render (100, 60, [] (juce::Graphics& g) {
        zui::drawGrooves (g, { 10.0f, 10.0f, 80.0f, 40.0f }, juce::Colours::black, 0);
    })));
}

TEST (DrawChassis, GradientVignetteAndRepeatableBrushedLines)
{
    const auto theme = zui::Theme::brask();
    const auto chassis = [&] (juce::Rectangle<float> r) {
        return render (400, 120, [=] (juce::Graphics& g) { zui::drawChassis (g, r, theme); });
    };
    const auto image = chassis ({ 0.0f, 0.0f, 400.0f, 120.0f });

    // Top and bottom rows near the gradient's stops (the vignette is faint in the middle column).
    EXPECT_TRUE (near (image, 200, 1, theme.plateLight, 8));
    EXPECT_TRUE (near (image, 200, 118, theme.background, 8));
    // The vignette darkens the corners.
    EXPECT_LT (brightness (image.getPixelAt (0, 1)), brightness (image.getPixelAt (200, 1)) - 6.0f);

    // The lines vary in strength from row to row, yet a second paint must give identical pixels;
    // otherwise the surface would flicker on each repaint. A generator that is not restarted for
    // each call would break this.
    EXPECT_TRUE (samePixels (image, chassis ({ 0.0f, 0.0f, 400.0f, 120.0f })));
    EXPECT_TRUE (untouched (chassis ({ 0.0f, 10.0f, 400.0f, 0.0f })));
}

// The rectangle starts at y = 1 on purpose: the lines then fall on odd rows, which proves that
// they are counted from the rectangle's top edge and not from the image's row 0.
TEST (DrawChassis, OneFaintLineOnEveryOtherRowStartingAtTheTopEdge)
{
    // A black theme on black leaves only the brushed lines visible.
    auto flat = zui::Theme::brask();
    flat.plateLight = flat.background = juce::Colours::black;
    const auto image = render (40, 110, [&] (juce::Graphics& g) {
        zui::drawChassis (g, { 0.0f, 1.0f, 40.0f, 100.0f }, flat);
    }, juce::Colours::black);

    int lines = 0, minLevel = 255, maxLevel = 0;
    for (int y = 0; y < 110; ++y)
    {
        const int level = image.getPixelAt (20, y).getRed();
        // Rows 1, 3, ... 99 lie inside the rectangle, which ends at y = 101, and that makes the 50
        // lines expected below. The other branch covers the rows between the lines as well as
        // those above and below the rectangle.
        if (y % 2 == 1 && y < 101)
        {
            ++lines;
            minLevel = juce::jmin (minLevel, level);
            maxLevel = juce::jmax (maxLevel, level);
            // Equal first and last columns show that a line runs the full width at one strength.
            EXPECT_EQ (image.getPixelAt (0, y), image.getPixelAt (39, y)) << "row " << y;
        }
        else
        {
            EXPECT_EQ (level, 0) << "row " << y;
        }
    }
    EXPECT_EQ (lines, 50);
    // On black the red level is 255 times the alpha: 0.006 gives about 1.5 and 0.018 about 4.6,
    // hence the bounds 1 and 5. The strict comparison after them demands that the lines are not
    // all alike.
    EXPECT_GE (minLevel, 1);  // white at alpha 0.006 .. 0.018
    EXPECT_LE (maxLevel, 5);
    EXPECT_GT (maxLevel, minLevel);
}

TEST (DrawTitlePlate, TrapezoidWithShadowAndAccentLine)
{
    for (const auto& theme : kThemes)
    {
        // Plate (20, 10.5, 200, 40): lower edge inset by 22; accent line centred on y = 48.5.
        const auto image = render (240, 70, [&] (juce::Graphics& g) {
            zui::drawTitlePlate (g, { 20.0f, 10.5f, 200.0f, 40.0f }, theme);
        });
        EXPECT_TRUE (near (image, 120, 12, theme.plateLight.brighter (0.15f), 10));
        // Row 48 is 38 units down a plate 40 high, so the sides have moved in by 22 * 0.95 = 20.9,
        // to about x = 41 and x = 199. Pixels 22 and 217 would be covered if the plate were a
        // plain rectangle.
        EXPECT_TRUE (near (image, 22, 48, kBackground, 0));   // outside the slanted sides
        EXPECT_TRUE (near (image, 217, 48, kBackground, 0));

        // The plate's own colour is sampled from the image, since it lies on a gradient. It stands
        // in for the colour under the line four rows further down, and the tolerance of 12 absorbs
        // the small change between them.
        const auto body = image.getPixelAt (120, 44); // above the line's glow
        // Two layers in painting order: the glow at alpha 0x2E, then the line itself at 0xB2. The
        // plate's half-unit offset puts the line's centre in the middle of row 48, so that row
        // gets the line's full strength.
        EXPECT_TRUE (near (image, 120, 48, over (over (body, theme.accentColour.withAlpha ((juce::uint8) 0x2E)),
                                                  theme.accentColour.withAlpha ((juce::uint8) 0xB2)), 12));
        // The plate ends at y = 50.5, so row 53 shows the shadow alone: 128 * (255 - 115) / 255,
        // about 70 in each channel.
        EXPECT_TRUE (near (image, 120, 53, over (kBackground, juce::Colours::black.withAlpha ((juce::uint8) 0x73)), 4));
        EXPECT_TRUE (near (image, 120, 58, kBackground, 0)); // below the shadow
    }
}

TEST (DrawScreen, GlassBezelAndAccentRim)
{
    for (const auto& theme : kThemes)
    {
        const auto image = render (120, 100, [&] (juce::Graphics& g) {
            zui::drawScreen (g, { 20.0f, 20.0f, 80.0f, 60.0f }, theme, 4.0f);
        });
        EXPECT_TRUE (near (image, 60, 52, theme.screen, 2));     // below the sheen
        EXPECT_GT (brightness (image.getPixelAt (60, 25)), brightness (theme.screen) + 3.0f); // sheen
        // Both pixels share row 50, so anything that changes only with height cancels out and the
        // difference must come from the shading along the left edge.
        EXPECT_LT (brightness (image.getPixelAt (21, 50)), brightness (image.getPixelAt (60, 50))
                                                              - 1.0f); // inner shade

        // The bezel reaches 3 units beyond the glass on each side probed: pixel 17 is its
        // outermost column on the left, and 16 and 103 are already plain background. The accent
        // rim lies on top of the bezel, so its expected colour is built from the bezel's.
        const auto bezel = over (kBackground, juce::Colours::black.withAlpha ((juce::uint8) 0x8C));
        EXPECT_TRUE (near (image, 17, 50, bezel, 3));
        EXPECT_TRUE (near (image, 18, 50, over (bezel, theme.accentColour.withAlpha ((juce::uint8) 0x38)), 3));
        EXPECT_TRUE (near (image, 16, 50, kBackground, 0));
        EXPECT_TRUE (near (image, 103, 50, kBackground, 0));
    }
}

// Black is used as background so that any light at all shows as a non-zero level. The glow is read
// from the green channel because the LED colour has no red.
TEST (Led, RoundCornersAndAGlowThatFollowsTheWidth)
{
    const auto colour = juce::Colour (0xFF00E5FF);
    const auto ledAt = [&] (juce::Rectangle<float> r, bool on, bool round) {
        return render (100, 100, [=] (juce::Graphics& g) { zui::led (g, r, colour, on, round); },
                       juce::Colours::black);
    };
    // Two units in from the corner: inside a square LED's body, outside a round one's.
    const juce::Rectangle<float> square (40.0f, 40.0f, 20.0f, 20.0f);
    // The centre of pixel (42, 42) is 7.5 units from the LED's centre on both axes, a distance of
    // 10.6, which is just outside a circle of radius 10. The limit of 60 for the round LED leaves
    // room for its glow there.
    EXPECT_GT (brightness (ledAt (square, true, false).getPixelAt (42, 42)), 100.0f);
    EXPECT_LT (brightness (ledAt (square, true, true).getPixelAt (42, 42)), 60.0f);
    EXPECT_GT (brightness (ledAt (square, true, true).getPixelAt (50, 47)),
               brightness (ledAt (square, false, true).getPixelAt (50, 47)) + 80.0f);

    // The glow reaches 0.45 of the width beyond every side: 9 units for a 20-wide LED, even when
    // it is only 10 high; 4.5 units for a 10-wide one, even when it is 20 high.
    const auto wide = ledAt ({ 40.0f, 45.0f, 20.0f, 10.0f }, true, true);
    const auto tall = ledAt ({ 45.0f, 40.0f, 10.0f, 20.0f }, true, true);
    EXPECT_GT (wide.getPixelAt (50, 38).getGreen(), 20);  // 7 above the top
    EXPECT_GT (wide.getPixelAt (50, 62).getGreen(), 20);  // 7 below the bottom
    EXPECT_EQ (tall.getPixelAt (50, 32).getGreen(), 0);   // 8 above the top
    EXPECT_EQ (tall.getPixelAt (37, 50).getGreen(), 0);   // 8 left of the side
    EXPECT_GT (tall.getPixelAt (42, 50).getGreen(), 20);  // 3 left of the side
    // An LED that is off has no glow, even where the lit one above is clearly visible.
    EXPECT_EQ (ledAt ({ 40.0f, 45.0f, 20.0f, 10.0f }, false, true).getPixelAt (50, 38).getGreen(), 0);
}

TEST (DrawLamp, UsesTheCentredSquareOfTheSmallerSide)
{
    const auto colour = juce::Colour (0xFFFF3B1F);
    // The lamp square spans 40 to 60 on both axes. Coordinate 33 is outside the square but within
    // reach of its glow; 15 is inside the given rectangle yet beyond the glow, so it lights up
    // only if the lamp is stretched to the whole rectangle. The second case is the first with x
    // and y swapped.
    struct Case { juce::Rectangle<float> r; juce::Point<int> centre, insideRectOutsideSquare, glowOnly; };
    const Case cases[] = {
        { { 10.0f, 40.0f, 80.0f, 20.0f }, { 50, 50 }, { 15, 50 }, { 33, 50 } },
        { { 40.0f, 10.0f, 20.0f, 80.0f }, { 50, 50 }, { 50, 15 }, { 50, 33 } },
    };
    for (const auto& c : cases)
    {
        const auto lamp = [&] (bool on) {
            return render (100, 100, [&] (juce::Graphics& g) { zui::drawLamp (g, c.r, colour, on); },
                           juce::Colours::black);
        };
        const auto on = lamp (true), off = lamp (false);
        EXPECT_GT (on.getPixelAt (c.centre.x, c.centre.y).getRed(), 200);
        // An unlit lamp must be dim but still show its colour, hence a lower bound as well as an
        // upper one.
        EXPECT_LT (off.getPixelAt (c.centre.x, c.centre.y).getRed(), 90);
        EXPECT_GT (off.getPixelAt (c.centre.x, c.centre.y).getRed(), 20);
        EXPECT_EQ (on.getPixelAt (c.insideRectOutsideSquare.x, c.insideRectOutsideSquare.y),
                   juce::Colour (juce::Colours::black));
        EXPECT_GT (on.getPixelAt (c.glowOnly.x, c.glowOnly.y).getRed(), 30);
        EXPECT_EQ (off.getPixelAt (c.glowOnly.x, c.glowOnly.y), juce::Colour (juce::Colours::black));
    }
}

namespace
{
// Meter (10, 10, 8, 288): 4 units per dB from -60 at y = 298 to +12 at y = 10.
const juce::Rectangle<float> kMeter (10.0f, 10.0f, 8.0f, 288.0f);

// The image leaves 10 units free around the meter on all sides. Both level and peak are linear
// gains, not decibels: 1.0 is 0 dB and 0.001 is -60 dB.
juce::Image meter (float level, float peak, const zui::Theme& theme)
{
    return render (28, 308, [&] (juce::Graphics& g) { zui::drawMeter (g, kMeter, level, peak, theme); },
                   juce::Colours::black);
}

// Where one bar of the meter is expected, worked out from the layout alone so that the painter is
// checked against independent numbers.
struct Segment
{
    int row;     // a pixel row inside the segment
    float topDb; // level at its top edge
};

// Bars are 3 units high with a pitch of 4.2, counted from the bottom. The first has its top at y =
// 295, which is 3 / 4 - 60 = -59.25 dB; the second at 290.8 gives row 291 and -58.2 dB. The last
// of the 68 has its top at 13.6, or 11.1 dB. Rounding up picks a row that lies fully inside the
// bar.
std::vector<Segment> segments()
{
    std::vector<Segment> all;
    for (float top = 298.0f - 3.0f; top >= 10.0f; top -= 4.2f)
        all.push_back ({ (int) std::ceil (top), (298.0f - top) / 4.0f - 60.0f });
    return all;
}

juce::Colour zone (const zui::Theme& t, float db)
{
    return db > -0.5f ? t.alarm : db > -9.0f ? t.accent2 : t.accentColour;
}
} // namespace

TEST (DrawMeter, LightsTheSegmentsUpToTheLevelInTheirZoneColours)
{
    for (const auto& theme : kThemes)
    {
        for (const float levelDb : { -200.0f, -60.0f, -20.0f, -9.0f, 0.0f, 12.0f })
        {
            SCOPED_TRACE (levelDb);
            // -200 stands for silence and is passed as an exact 0, which has no finite value in
            // decibels; the painter must cope with that.
            const float level = levelDb <= -200.0f ? 0.0f : std::pow (10.0f, levelDb / 20.0f);
            const auto image = meter (level, 0.0f, theme);
            int lit = 0;
            for (const auto& s : segments())
            {
                const auto c = zone (theme, s.topDb);
                // A bar lights only once the level reaches its top edge, so bars are never partly
                // lit. At -20 dB that gives 38 bars. The small allowance covers rounding when the
                // gain is turned back into decibels.
                const bool on = s.topDb <= levelDb + 1.0e-3f;
                lit += on ? 1 : 0;
                const auto well = juce::Colours::black;
                // Unlit bars stay faintly visible in their zone colour, at alpha 0x14 (20 of 255)
                // over the black well. Column 14 is the middle of the meter.
                EXPECT_TRUE (near (image, 14, s.row, on ? c : over (well, c.withAlpha ((juce::uint8) 0x14)), 3))
                    << "segment at " << s.topDb << " dB";
            }
            if (levelDb <= -60.0f)
            {
                // The lowest top edge is -59.25 dB, so a level of -60 dB lights nothing, just like
                // silence.
                EXPECT_EQ (lit, 0);
            }
        }
    }
}

TEST (DrawMeter, PeakMarkerColourAndThreshold)
{
    const auto theme = zui::Theme::dunvel();
    // Rows are counted up from the bottom at y = 298, with 4 units per dB: 0 dB is 240 units up at
    // y = 58, and row 57 is the one just above it; -6 dB is 216 units up. A peak of 0.00011 is
    // about -79 dB, below the scale, and is held at the bottom row, while 0.0001 (-80 dB) shows no
    // marker. colour and row are unused when marker is false.
    struct Case { float peak; bool marker; juce::Colour colour; int row; };
    const Case cases[] = {
        { 1.0f, true, theme.alarm, 298 - 240 - 1 },
        { 0.999f, true, theme.alarm, 298 - 240 - 1 },
        { std::pow (10.0f, -6.0f / 20.0f), true, theme.textColour, 298 - 216 - 1 },
        { 0.00011f, true, theme.textColour, 297 },          // below the scale: at the bottom
        { 0.0001f, false, {}, 0 },
        { 0.0f, false, {}, 0 },
    };
    const auto noPeak = meter (0.0f, 0.0f, theme);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.peak);
        const auto image = meter (0.0f, c.peak, theme);
        if (! c.marker)
        {
            EXPECT_TRUE (samePixels (image, noPeak));
            continue;
        }
        EXPECT_TRUE (near (image, 14, c.row, c.colour, 12));
        // Three rows above the marker the picture must equal the one without a peak, so the marker
        // stays a thin line and does not fill the meter.
        EXPECT_TRUE (near (image, 14, c.row - 3, noPeak.getPixelAt (14, c.row - 3), 0));
    }
}

TEST (DrawMeter, HorizontalAndOtherRangesScaleTheSameWay)
{
    const auto theme = zui::Theme::orbel();
    // -40..0 dB over 160 units left to right: -20 dB lights the left half only.
    const auto image = render (180, 30, [&] (juce::Graphics& g) {
        // A gain of 0.1 is -20 dB, which at 4 units per dB is 80 units from the left. The bar
        // under pixel 158 ends at x = 160, or -2.5 dB, and the one under 167 at 168.4, or -0.4 dB,
        // so the zones follow the decibel value and not the share of the length.
        zui::drawMeter (g, { 10.0f, 10.0f, 160.0f, 8.0f }, 0.1f, 0.0f, theme, -40.0f, 0.0f, false);
    }, juce::Colours::black);
    EXPECT_TRUE (near (image, 12, 14, theme.accentColour, 3));
    EXPECT_TRUE (near (image, 158, 14, over (juce::Colours::black, theme.accent2.withAlpha ((juce::uint8) 0x14)), 3));
    EXPECT_TRUE (near (image, 167, 14, over (juce::Colours::black, theme.alarm.withAlpha ((juce::uint8) 0x14)), 3));
    // Counts lit columns by their green level: a dim bar adds at most 20 over black, far below
    // 100. Of each 4.2-unit pitch 3 units are lit, so 80 units give about 57 columns; the
    // tolerance of 4 allows for partly covered edges.
    int litColumns = 0;
    for (int x = 10; x < 170; ++x)
        litColumns += image.getPixelAt (x, 14).getGreen() > 100 ? 1 : 0;
    EXPECT_NEAR (litColumns, 80 * 3 / 4.2, 4.0);
}

namespace
{
// Bounds of the pixels in which two images differ; empty when they are equal.
juce::Rectangle<int> difference (const juce::Image& a, const juce::Image& b)
{
    // The box is tight, and its right and bottom are exclusive: a single changed pixel at (3, 4)
    // gives (3, 4, 1, 1). Both images must have the same size.
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                box = any ? box.getUnion (p) : p;
                any = true;
            }
    return box;
}

// Finds the pixel closest to the pure ink colour, since the antialiased edges of a letter are
// mixed with what lies behind them. This works only for ink lighter than its background. For an
// empty area the loops do not run and the pixel at its corner is returned.
juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (best))
                best = image.getPixelAt (x, y);
    return best;
}

// Module (20, 20, 260, 160) in a 300 x 200 image.
const juce::Rectangle<float> kModule (20.0f, 20.0f, 260.0f, 160.0f);

// Only the arguments vary between calls, so two modules that differ in one string differ in that
// text alone, and difference() can isolate it.
juce::Image module (const zui::Theme& theme, const juce::String& title, const juce::String& subtitle,
                    juce::Colour colour, bool lit, bool large)
{
    return render (300, 200, [&] (juce::Graphics& g) {
        zui::drawModule (g, kModule, theme, title, subtitle, colour, lit, large);
    });
}
} // namespace

TEST (DrawModule, FrameHeaderAndShadow)
{
    const auto theme = zui::Theme::orbel();
    const auto red = juce::Colour (0xFFFF0000);
    const auto lit = module (theme, "", "", red, true, false);
    const auto unlit = module (theme, "", "", red, false, false);

    // The colour frame on the left edge is four times as strong when lit.
    EXPECT_GT (lit.getPixelAt (20, 100).getRed(), unlit.getPixelAt (20, 100).getRed() + 60);
    // Red still exceeds green when unlit, so the frame is weaker but not gone.
    EXPECT_GT (unlit.getPixelAt (20, 100).getRed(), unlit.getPixelAt (20, 100).getGreen() + 10);
    // The header band darkens the top 40 units; the body below follows the gradient.
    EXPECT_LT (brightness (lit.getPixelAt (150, 58)), brightness (lit.getPixelAt (150, 62)) - 3.0f);
    // The centre of row 62 is 42.5 units below the module's top at y = 20, which gives the
    // gradient position 42.5 / 160.
    EXPECT_TRUE (near (lit, 150, 62, theme.buttonHigh.interpolatedWith (theme.buttonLow, 42.5f / 160.0f), 3));
    // Shadow two units below the body, nothing further out.
    EXPECT_TRUE (near (lit, 150, 183, over (kBackground, juce::Colours::black.withAlpha ((juce::uint8) 0x73)), 4));
    EXPECT_TRUE (near (lit, 150, 186, kBackground, 0));
    EXPECT_TRUE (near (lit, 15, 100, kBackground, 0));
}

TEST (DrawModule, NormalTitleAndSubtitle)
{
    const auto theme = zui::Theme::brask();
    for (const bool isLit : { true, false })
    {
        SCOPED_TRACE (isLit);
        // Each image adds one string to the one before, and all share the same lit state, so each
        // difference below holds exactly one piece of text.
        const auto bare = module (theme, "", "", theme.accentColour, isLit, false);
        const auto titled = module (theme, "SATURATION", "", theme.accentColour, isLit, false);
        const auto both = module (theme, "SATURATION", "Tube drive", theme.accentColour, isLit, false);

        // Title: left-aligned in (36, 27, 228, 26), white-ish when lit, dim otherwise.
        const auto title = difference (bare, titled);
        ASSERT_FALSE (title.isEmpty());
        EXPECT_GE (title.getX(), 36);
        // The first letter may start a few pixels in from the box edge because glyphs carry some
        // space of their own; more than 4 would mean the title is not left-aligned.
        EXPECT_LE (title.getX(), 40);
        EXPECT_LT (title.getRight(), 264);
        EXPECT_GE (title.getY(), 27);
        EXPECT_LE (title.getBottom(), 53);
        EXPECT_TRUE (near (titled, 0, 0, kBackground, 0));
        const auto ink = brightest (titled, title);
        EXPECT_LE (channelDistance (ink, isLit ? theme.textColour : theme.textDim), 12)
            << ink.toDisplayString (true);

        // An empty subtitle leaves its box untouched; a given one is drawn inside it, dim.
        const auto subtitle = difference (titled, both);
        ASSERT_FALSE (subtitle.isEmpty());
        EXPECT_GE (subtitle.getX(), 36);
        EXPECT_GE (subtitle.getY(), 64);
        EXPECT_LE (subtitle.getBottom(), 80);
        EXPECT_LE (channelDistance (brightest (both, subtitle), theme.textDim), 12);
        // The body's gradient is vertical, so without a subtitle each row of the box must match
        // the pixel at x = 28, to the left of all text. ASSERT stops at the first mismatch and
        // does not report thousands of them.
        for (int y = 64; y < 80; ++y)
            for (int x = 36; x < 264; ++x)
                ASSERT_EQ (titled.getPixelAt (x, y), titled.getPixelAt (28, y)) << x << ", " << y;
    }
}

TEST (DrawModule, LargeTitleIsCentredAndGlowsOnlyWhenLit)
{
    const auto theme = zui::Theme::dunvel();
    // Lit and unlit modules have different frames, so each title is compared with a bare module in
    // the same state; otherwise the frame would count as ink.
    const auto bare = module (theme, "", "", theme.accentColour, true, true);
    const auto lit = module (theme, "PUMP", "", theme.accentColour, true, true);
    const auto unlit = module (theme, "PUMP", "", theme.accentColour, false, true);
    const auto bareUnlit = module (theme, "", "", theme.accentColour, false, true);

    const auto litInk = difference (bare, lit), unlitInk = difference (bareUnlit, unlit);
    ASSERT_FALSE (unlitInk.isEmpty());
    EXPECT_NEAR (unlitInk.getCentreX(), 150, 2);
    EXPECT_NEAR (litInk.getCentreX(), 150, 2);
    // The halo reaches 3 * 0.035 * 25 = 2.6 units beyond the letters on every side.
    EXPECT_GE (litInk.getWidth() - unlitInk.getWidth(), 4);
    EXPECT_GE (litInk.getHeight() - unlitInk.getHeight(), 4);
    EXPECT_LE (litInk.getWidth() - unlitInk.getWidth(), 8);
    EXPECT_LE (channelDistance (brightest (lit, litInk), theme.accentColour), 12);
    EXPECT_LE (channelDistance (brightest (unlit, unlitInk), theme.textDim), 12);

    // The subtitle sits centred below the title.
    const auto withSub = module (theme, "PUMP", "Sidechain duck", theme.accentColour, true, true);
    // Compared with the titled module, so the title and its halo cancel out and only the subtitle
    // is left.
    const auto sub = difference (lit, withSub);
    ASSERT_FALSE (sub.isEmpty());
    EXPECT_NEAR (sub.getCentreX(), 150, 2);
    EXPECT_GE (sub.getY(), 56);
    EXPECT_LE (sub.getBottom(), 72);
}

TEST (GlowText, HaloOfFourShiftedCopiesAtThreeDistances)
{
    const auto font = zui::Fonts::boldF (100.0f, 0.0f);
    const auto colour = juce::Colour (0xFF00FF00);
    const auto text = [&] (float glow) {
        return render (300, 200, [&] (juce::Graphics& g) {
            zui::glowText (g, "I", { 50.0f, 20.0f, 200.0f, 160.0f }, font, colour,
                           juce::Justification::centred, glow);
        });
    };
    const auto blank = render (300, 200, [] (juce::Graphics&) {});
    const auto plain = text (0.0f), glowing = text (1.0f), strong = text (2.0f);

    // The halo's box includes the letter, which is drawn in both cases, so the gaps between the
    // two boxes measure how far the glow reaches.
    const auto letter = difference (blank, plain), halo = difference (blank, glowing);
    ASSERT_FALSE (letter.isEmpty());
    // Copies shifted by up to 0.105 of the font height: 10.5 units on each side.
    EXPECT_NEAR (letter.getX() - halo.getX(), 10.5, 1.5);
    EXPECT_NEAR (halo.getRight() - letter.getRight(), 10.5, 1.5);
    EXPECT_NEAR (letter.getY() - halo.getY(), 10.5, 1.5);
    // Doubling the glow makes the halo stronger but must not make it wider.
    EXPECT_EQ (difference (blank, strong), halo);

    // Nine units right of the letter only the farthest right copy reaches: colour at 0.07 * glow.
    const int x = letter.getRight() + 8, y = letter.getCentreY();
    EXPECT_TRUE (near (glowing, x, y, over (kBackground, zui::withAlpha (colour, 0.07f)), 2));
    EXPECT_TRUE (near (strong, x, y, over (kBackground, zui::withAlpha (colour, 0.14f)), 2));
    // The letter itself is drawn in the full colour on top.
    EXPECT_TRUE (near (glowing, letter.getCentreX(), y, colour, 2));
}

TEST (GlowText, SymbolsTheFontsLackAreDrawnAsShapes)
{
    // A right-pointing triangle: solid in the middle, empty in the top-right corner of its
    // bounds (an empty box drawn for a missing glyph would be the opposite).
    const auto colour = juce::Colour (0xFFFFFF00);
    const auto blank = render (300, 200, [] (juce::Graphics&) {});
    // Both strengths are needed, so that the fallback shape is checked with and without the halo
    // copies.
    for (const float glow : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (glow);
        const auto image = render (300, 200, [&] (juce::Graphics& g) {
            zui::glowText (g, juce::String::fromUTF8 ("\xe2\x96\xb6"), { 50.0f, 20.0f, 200.0f, 160.0f },
                           zui::Fonts::boldF (100.0f, 0.0f), colour, juce::Justification::centred, glow);
        });
        const auto shape = difference (blank, image);
        // Stops here if little or nothing was drawn, since the probes below need a shape wide
        // enough for a quarter of its width and a 4-pixel inset to mean something.
        ASSERT_GT (shape.getWidth(), 20);
        ASSERT_GT (shape.getHeight(), 20);
        EXPECT_TRUE (near (image, shape.getCentreX(), shape.getCentreY(), colour, 2));
        // A quarter of the width left of the centre is still solid, as the triangle is widest on
        // its left side. Together with the empty top-right corner this also fixes the direction:
        // one pointing left would fill that corner.
        EXPECT_TRUE (near (image, shape.getCentreX() - shape.getWidth() / 4, shape.getCentreY(), colour, 2));
        EXPECT_TRUE (near (image, shape.getRight() - 4, shape.getY() + 4, kBackground, 0));
    }
}
