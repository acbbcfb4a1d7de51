/*
 * Renders DrawComp into an offscreen image and compares single pixels with the backdrop, so no
 * window is needed. square() installs a painter that draws at fixed design coordinates; where its
 * edges land in the image tells the scale the component applied. The later tests swap the
 * component's callbacks for lambdas that record what they receive, and clear them to show that an
 * unset callback is allowed. Mouse events come from click() and drag(), which call the component's
 * handlers directly.
 */
#include "tests/ui/WidgetRig.h"
#include "ui/ScaledComp.h"

using widgettest::click;
using widgettest::drag;
using widgettest::render;
using zui::DrawComp;

namespace
{
const juce::Colour backdrop (0xff101010);
const juce::Colour red (0xffff0000);

/** A display that fills the design rectangle (10, 10, 20, 20). */
DrawComp& square (DrawComp& d)
{
    // The rectangle passed in is ignored: with fixed coordinates the square moves and grows with
    // the scale alone.
    d.paintFn = [] (juce::Graphics& g, juce::Rectangle<float>)
    {
        g.setColour (red);
        g.fillRect (10.0f, 10.0f, 20.0f, 20.0f);
    };
    return d;
}
} // namespace

TEST (ScaledComp, DrawsInDesignUnitsScaledByWidthAndAtScaleOneWithoutADesignWidth)
{
    struct Case
    {
        float designWidth;
        int pixelWidth;
        int inside;  // a pixel inside the square on both axes
        int outside; // a pixel just past its far corner
    };
    // Scale is pixel width over design width: 200 / 100 = 2 puts the edges 10 and 30 at 20 and 60.
    // The negative width in the last row expects the same pixels as zero, so it counts as no
    // design width.
    const Case cases[] {
        { 100.0f, 200, 55, 65 }, // scale 2: square at 20..60
        { 100.0f, 50, 12, 17 },  // scale 0.5: 5..15
        { 0.0f, 200, 25, 35 },   // scale 1: 10..30
        { -8.0f, 200, 25, 35 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.designWidth);
        DrawComp d (false);
        square (d).designWidth = c.designWidth;
        d.setSize (c.pixelWidth, c.pixelWidth);
        const auto image = render (d, backdrop);
        EXPECT_EQ (image.getPixelAt (c.inside, c.inside), red);
        EXPECT_EQ (image.getPixelAt (c.outside, c.outside), backdrop);
        EXPECT_EQ (image.getPixelAt (c.inside, c.outside), backdrop); // uniform: height follows width
    }
}

TEST (DrawComp, HandsOverTheDesignRectangleAndIsTransparentWithoutAPaintFunction)
{
    DrawComp d (true);
    juce::Rectangle<float> given;
    d.paintFn = [&given] (juce::Graphics&, juce::Rectangle<float> r) { given = r; };
    d.designWidth = 300.0f;
    d.designHeight = 40.0f;
    // Half the design size on both axes, yet the painter must be given 300 x 40 and not these
    // pixels.
    d.setSize (150, 20);
    render (d);
    EXPECT_EQ (given, juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 40.0f));

    d.paintFn = nullptr;
    const auto image = render (d, backdrop);
    EXPECT_EQ (image.getPixelAt (75, 10), backdrop);

    int ticks = 0;
    d.tick(); // no tick function: nothing happens
    d.tickFn = [&ticks] { ++ticks; };
    d.tick();
    EXPECT_EQ (ticks, 1);
}

TEST (DrawComp, ClickRunsOnAnUndraggedReleaseWithAnyButtonOnly)
{
    DrawComp d (true);
    d.setSize (100, 100);
    int clicks = 0;
    d.onClick = [&clicks] { ++clicks; };
    const juce::Point<float> p (50.0f, 50.0f);

    click (d, p);
    EXPECT_EQ (clicks, 1);
    click (d, p, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (clicks, 2);
    // The release of a drag is flagged as dragged because from != to, so the count has to stay at
    // 2.
    drag (d, p, { 90.0f, 50.0f });
    EXPECT_EQ (clicks, 2);
    drag (d, p, { 40.0f, 10.0f }, 1, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (clicks, 2);

    d.onClick = nullptr;
    click (d, p); // nothing set: nothing happens
}

TEST (DrawComp, OnlyAClickableDisplayIsTheComponentUnderThePointer)
{
    juce::Component panel;
    panel.setSize (200, 200);
    panel.setVisible (true);
    DrawComp clickable (true), passive (false);
    // Both carry a tooltip, so the constructor flag and not the tip decides who is hit: at (150,
    // 150) the pointer falls through the passive one to the panel.
    clickable.setTooltip ("mine");
    passive.setTooltip ("mine");
    panel.addAndMakeVisible (clickable);
    panel.addAndMakeVisible (passive);
    clickable.setBounds (0, 0, 100, 100);
    passive.setBounds (100, 100, 100, 100);

    EXPECT_EQ (panel.getComponentAt (50, 50), &clickable);
    EXPECT_EQ (panel.getComponentAt (150, 150), &panel);
    EXPECT_EQ (clickable.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}
