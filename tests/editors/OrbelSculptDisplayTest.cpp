// The ORBEL Tonal Sculpt screen: where the nodes sit, which node a press
// takes, dragging in frequency and gain (fine and snapped), the double-click
// reset, one change gesture per parameter per drag (also when the display
// goes or a new press comes mid-drag), the drawn curve against the engine's
// measured response, and values that are not finite.
#include "editors/OrbelSculptDisplay.h"
#include "ui/Cursors.h"
#include "tests/editors/OrbelRig.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

using zui::OrbelPanel;

namespace
{
using Rig = editortest::OrbelRig;
using Display = OrbelPanel::SculptDisplay;

// Design geometry of the 312 x 104 screen: inner 300 x 92, 0 dB at y = 52.
constexpr float kW = 300.0f, kHalfH = 46.0f, kYc = 52.0f;

float xOf (float hz) { return 6.0f + kW * std::log (hz / 20.0f) / std::log (1000.0f); }

juce::MouseEvent mouse (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             mods.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, clicks, false);
}

const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

/** Counts change gestures per parameter and the deepest nesting seen. */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorValueTreeState& tree) : params (tree.processor.getParameters())
    {
        for (auto* p : params)
            p->addListener (this);
    }
    ~GestureCount() override
    {
        for (auto* p : params)
            p->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        auto& c = counts[index];
        (starting ? c.begins : c.ends)++;
        c.open += starting ? 1 : -1;
        c.deepest = std::max (c.deepest, c.open);
    }
    struct C
    {
        int begins = 0, ends = 0, open = 0, deepest = 0;
    };
    C of (const juce::RangedAudioParameter& p) { return counts[p.getParameterIndex()]; }
    int total() const
    {
        int n = 0;
        for (const auto& [i, c] : counts)
            n += c.begins + c.ends;
        return n;
    }

    const juce::Array<juce::AudioProcessorParameter*>& params;
    std::map<int, C> counts;
};

struct SculptRig : Rig
{
    /** The eight node parameters at their table defaults (the processor
        starts on a factory program). */
    explicit SculptRig (bool station = false) : Rig (station)
    {
        for (const char* id : { "tsf1", "tsf2", "tsf3", "tsf4", "tssub", "tslow", "tshigh", "tsair" })
            param (id).setValueNotifyingHost (param (id).getDefaultValue());
    }
    Display& d() { return *panel->sculpt; }
    void press (juce::Point<float> p, juce::ModifierKeys m = {}) { d().mouseDown (mouse (d(), p, m)); }
    void drag (juce::Point<float> p, juce::ModifierKeys m = {}) { d().mouseDrag (mouse (d(), p, m)); }
    void release (juce::Point<float> p) { d().mouseUp (mouse (d(), p)); }
    float value (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }
};

TEST (OrbelSculptDisplay, DefaultNodesSitOnTheZeroLineAndTheSetCurveIsFlat)
{
    SculptRig rig;
    auto& d = rig.d();
    ASSERT_EQ (d.getBounds(), juce::Rectangle<int> (38, 470, 312, 104));
    const float expectX[] = { 53.7f, 126.4f, 223.6f, 283.8f };
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_NEAR (d.nodePos (n).x, expectX[n], 0.06f) << n;
        EXPECT_FLOAT_EQ (d.nodePos (n).y, kYc) << n;
    }
    for (float f : { 20.0f, 60.0f, 1000.0f, 12000.0f, 20000.0f })
        EXPECT_NEAR (d.curveDb (f, false), 0.0f, 1e-4f) << f;
    EXPECT_EQ (d.nodeLabel (0), "SUB  60.0 Hz  +0.0 dB");
    EXPECT_EQ (d.nodeLabel (3), "AIR  12.0 kHz  +0.0 dB");
}

TEST (OrbelSculptDisplay, HitTakesTheNearestNodeCloserThanFourteenUnitsAndTheLowerOnATie)
{
    SculptRig rig;
    auto& d = rig.d();
    const auto n1 = d.nodePos (1);
    struct Case
    {
        juce::Point<float> p;
        int node;
    };
    const Case cases[] {
        { n1, 1 },
        { n1 + juce::Point<float> (0.0f, 13.9f), 1 },
        { n1 + juce::Point<float> (0.0f, 14.0f), -1 },
        { n1 - juce::Point<float> (0.0f, 14.0f), -1 },
        { { 170.0f, kYc }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (d.hit (c.p), c.node) << c.p.toString();

    // Nodes 0 and 1 on one frequency, 3 dB above and below the line: a press
    // on the line between them is 11.5 units from each.
    rig.set ("tsf1", 200.0f);
    rig.set ("tsf2", 200.0f);
    rig.set ("tssub", 3.0f);
    rig.set ("tslow", -3.0f);
    const float x = xOf (200.0f);
    EXPECT_EQ (d.hit ({ x, kYc }), 0);
    EXPECT_EQ (d.hit ({ x, kYc + 0.5f }), 1);
    EXPECT_EQ (d.hit ({ x, kYc - 0.5f }), 0);
}

TEST (OrbelSculptDisplay, DragMovesRelativeToThePressAndStopsAtTheRanges)
{
    SculptRig rig;
    auto& d = rig.d();
    const auto grab = d.nodePos (1) + juce::Point<float> (4.0f, -3.0f); // off-centre: no jump
    rig.press (grab);
    ASSERT_EQ (d.dragNode, 1);
    rig.drag (grab);
    EXPECT_NEAR (rig.value ("tsf2"), 320.0f, 0.5f);
    EXPECT_NEAR (rig.value ("tslow"), 0.0f, 1e-4f);

    rig.drag (grab + juce::Point<float> (30.0f, -11.5f)); // a tenth of the width up: 3 dB
    EXPECT_NEAR (rig.value ("tsf2"), 320.0f * std::pow (1000.0f, 0.1f), 1.0f);
    EXPECT_NEAR (rig.value ("tslow"), 3.0f, 0.01f);

    rig.drag (grab + juce::Point<float> (-500.0f, -500.0f));
    EXPECT_FLOAT_EQ (rig.value ("tsf2"), 100.0f);
    EXPECT_FLOAT_EQ (rig.value ("tslow"), 12.0f);
    rig.drag (grab + juce::Point<float> (500.0f, 500.0f));
    EXPECT_FLOAT_EQ (rig.value ("tsf2"), 1500.0f);
    EXPECT_FLOAT_EQ (rig.value ("tslow"), -12.0f);
    rig.release (grab);
    EXPECT_EQ (d.dragNode, -1);

    // The lowest node stops at 20 Hz; other nodes are untouched.
    const auto sub = d.nodePos (0);
    rig.press (sub);
    rig.drag (sub - juce::Point<float> (300.0f, 0.0f));
    rig.release (sub);
    EXPECT_FLOAT_EQ (rig.value ("tsf1"), 20.0f);
    EXPECT_NEAR (rig.value ("tsf3"), 3000.0f, 0.5f);
    EXPECT_NEAR (rig.value ("tshigh"), 0.0f, 1e-4f);

    // A drag after a press away from every node changes nothing.
    rig.press ({ 170.0f, 90.0f });
    rig.drag ({ 10.0f, 10.0f });
    EXPECT_NEAR (rig.value ("tsf3"), 3000.0f, 0.5f);
}

TEST (OrbelSculptDisplay, SmallGainsSnapToZeroUnlessShiftWhichAlsoMovesFiveTimesSlower)
{
    SculptRig rig;
    auto& d = rig.d();
    const auto n2 = d.nodePos (2);
    const float up = 0.2f / 12.0f * kHalfH; // units for +0.2 dB

    rig.press (n2);
    rig.drag (n2 - juce::Point<float> (0.0f, up));
    rig.release (n2);
    EXPECT_EQ (rig.value ("tshigh"), 0.0f); // exactly 0

    rig.press (n2);
    rig.drag (n2 - juce::Point<float> (0.0f, 5.0f * up), shift);
    EXPECT_NEAR (rig.value ("tshigh"), 0.2f, 0.002f);
    rig.drag (n2 + juce::Point<float> (50.0f, -5.0f * up), shift); // 50 units of mouse: 10 of node
    EXPECT_NEAR (rig.value ("tsf3"), 3000.0f * std::pow (1000.0f, 10.0f / kW), 2.0f);
    rig.release (n2);

    // Without Shift a gain just past the snap stays.
    const auto now = d.nodePos (2);
    rig.press (now);
    rig.drag (now - juce::Point<float> (0.0f, 0.26f / 12.0f * kHalfH - 0.2f / 12.0f * kHalfH + 0.001f));
    rig.release (now);
    EXPECT_NEAR (rig.value ("tshigh"), 0.26f, 0.003f);
}

TEST (OrbelSculptDisplay, DoubleClickSetsOnlyThatGainToZero)
{
    SculptRig rig;
    auto& d = rig.d();
    rig.set ("tsair", 7.0f);
    rig.set ("tsf4", 9000.0f);
    GestureCount gestures (rig.tree());
    const auto p = d.nodePos (3);

    d.mouseDoubleClick (mouse (d, { 150.0f, 90.0f }, {}, 2)); // empty screen
    EXPECT_FLOAT_EQ (rig.value ("tsair"), 7.0f);
    EXPECT_EQ (gestures.total(), 0);

    // The framework's order: press, release, press, double-click, release.
    rig.press (p);
    rig.release (p);
    rig.press (p);
    d.mouseDoubleClick (mouse (d, p, {}, 2));
    rig.release (p);
    EXPECT_EQ (rig.value ("tsair"), 0.0f);
    EXPECT_NEAR (rig.value ("tsf4"), 9000.0f, 1.0f);
    for (const char* id : { "tsair", "tsf4" })
    {
        const auto c = gestures.of (rig.param (id));
        EXPECT_EQ (c.begins, c.ends) << id;
        EXPECT_EQ (c.open, 0) << id;
        EXPECT_EQ (c.deepest, 1) << id;
    }
}

TEST (OrbelSculptDisplay, ADragHoldsExactlyOneGesturePerParameter)
{
    SculptRig rig;
    auto& d = rig.d();
    GestureCount gestures (rig.tree());
    const auto p = d.nodePos (0);
    rig.press (p);
    for (int i = 1; i <= 10; ++i)
        rig.drag (p + juce::Point<float> (2.0f * (float) i, (float) i)); // both axes
    rig.drag (p + juce::Point<float> (0.0f, -30.0f)); // one axis: still both written
    rig.release (p);
    for (const char* id : { "tsf1", "tssub" })
    {
        const auto c = gestures.of (rig.param (id));
        EXPECT_EQ (c.begins, 1) << id;
        EXPECT_EQ (c.ends, 1) << id;
    }
    EXPECT_EQ (gestures.total(), 4);
}

TEST (OrbelSculptDisplay, AnOpenDragEndsItsGesturesAtANewPressAndWhenTheDisplayGoes)
{
    SculptRig rig;
    GestureCount gestures (rig.tree());
    auto& d = rig.d();
    const auto p0 = d.nodePos (0), p1 = d.nodePos (1);
    rig.press (p0);
    rig.drag (p0 + juce::Point<float> (5.0f, 5.0f));
    rig.press (p1); // the release of the first drag never came
    EXPECT_EQ (gestures.of (rig.param ("tsf1")).open, 0);
    EXPECT_EQ (gestures.of (rig.param ("tssub")).open, 0);
    EXPECT_EQ (gestures.of (rig.param ("tsf2")).open, 1);
    rig.drag (p1 + juce::Point<float> (5.0f, 5.0f));

    rig.panel.reset(); // the editor closes mid-drag
    for (const char* id : { "tsf1", "tssub", "tsf2", "tslow" })
    {
        const auto c = gestures.of (rig.param (id));
        EXPECT_EQ (c.begins, 1) << id;
        EXPECT_EQ (c.ends, 1) << id;
        EXPECT_EQ (c.deepest, 1) << id;
    }
}

TEST (OrbelSculptDisplay, MousePositionsAreDividedByTheScaleAndTheStationBindsItsPrefix)
{
    SculptRig rig (true);
    rig.panel->setSize (2688, 1512);
    auto& d = rig.d();
    ASSERT_EQ (d.getWidth(), 624);
    const auto node = d.nodePos (2);
    d.mouseMove (mouse (d, node * 2.0f));
    EXPECT_EQ (d.hoverNode, 2);
    EXPECT_TRUE (d.getMouseCursor() == zui::dragCursor());
    d.mouseMove (mouse (d, (node + juce::Point<float> (0.0f, 20.0f)) * 2.0f));
    EXPECT_EQ (d.hoverNode, -1);
    EXPECT_TRUE (d.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    rig.press (node * 2.0f);
    rig.drag ((node + juce::Point<float> (0.0f, -23.0f)) * 2.0f); // half of the upper half: +6 dB
    rig.release (node * 2.0f);
    EXPECT_NEAR (rig.value ("tshigh"), 6.0f, 0.01f);
    EXPECT_EQ (rig.param ("tshigh").getParameterID(), "o_tshigh");
    d.mouseExit (mouse (d, {}));
    EXPECT_EQ (d.hoverNode, -1);
}

/** Level in dB of the processor's output over input for a steady sine. */
float measuredGainDb (ZProcessor<ZOrbelEngine>& proc, float hz)
{
    constexpr double sr = 48000.0;
    constexpr int block = 480, blocks = 150, settle = 50;
    proc.reset();
    juce::AudioBuffer<float> buf (2, block);
    juce::MidiBuffer midi;
    double inSum = 0.0, outSum = 0.0;
    long k = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < block; ++i, ++k)
        {
            const float x = 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) k / sr);
            buf.setSample (0, i, x);
            buf.setSample (1, i, x);
            if (b >= settle)
                inSum += (double) x * x;
        }
        proc.processBlock (buf, midi);
        if (b >= settle)
            for (int i = 0; i < block; ++i)
                outSum += (double) buf.getSample (0, i) * buf.getSample (0, i);
    }
    return (float) (10.0 * std::log10 (outSum / inSum));
}

TEST (OrbelSculptDisplay, DrawnCurvesMatchTheEnginesMeasuredResponse)
{
    SculptRig rig;
    auto& proc = *rig.single;
    for (const char* id : { "amon", "hgon", "teon", "imon", "lmon", "lmclip", "tsdyn" })
        rig.set (id, 0.0f);
    rig.set ("tssub", 6.0f);
    rig.set ("tslow", -4.5f);
    rig.set ("tshigh", 3.0f);
    rig.set ("tsair", -7.0f);
    rig.set ("tsf1", 90.0f);
    rig.set ("tsf2", 450.0f);
    rig.set ("tsf3", 2500.0f);
    rig.set ("tsf4", 9000.0f);
    proc.prepareToPlay (48000.0, 480);
    auto& d = rig.d();
    for (float hz : { 40.0f, 120.0f, 450.0f, 1000.0f, 2500.0f, 6000.0f, 14000.0f })
    {
        const float measured = measuredGainDb (proc, hz);
        EXPECT_NEAR (d.curveDb (hz, false), measured, 0.1f) << hz;
        EXPECT_NEAR (d.curveDb (hz, true), measured, 0.1f) << hz;
    }
    EXPECT_GT (d.curveDb (40.0f, false), 4.0f); // the bands do show
    EXPECT_LT (d.curveDb (14000.0f, false), -4.0f);
}

TEST (OrbelSculptDisplay, SwitchedOffTheLiveCurveKeepsTheEnginesLastGains)
{
    SculptRig rig;
    auto& proc = *rig.single;
    rig.set ("tsdyn", 0.0f);
    rig.set ("tssub", 9.0f);
    proc.prepareToPlay (48000.0, 480);
    auto& d = rig.d();
    measuredGainDb (proc, 1000.0f);
    const float boosted = d.curveDb (40.0f, true);
    EXPECT_NEAR (boosted, d.curveDb (40.0f, false), 0.05f);
    EXPECT_GT (boosted, 6.0f);

    rig.set ("tson", 0.0f);
    rig.set ("tssub", 0.0f);
    measuredGainDb (proc, 1000.0f);
    EXPECT_NEAR (d.curveDb (40.0f, false), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ (d.curveDb (40.0f, true), boosted);
    EXPECT_FLOAT_EQ (d.nodePos (0).y, kYc);
}

TEST (OrbelSculptDisplay, NonFiniteLiveGainsAndRatesNeverReachTheDrawing)
{
    SculptRig rig;
    auto& d = rig.d();
    auto& e = rig.engine();
    e.sculptGainNow[0].store (6.0f); // a band that must survive a bad neighbour
    const float reference = d.curveDb (40.0f, true);
    ASSERT_GT (reference, 3.0f);
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        e.sculptGainNow[1].store (bad);
        for (float f : { 20.0f, 320.0f, 20000.0f })
            EXPECT_TRUE (std::isfinite (d.curveDb (f, true))) << bad << " " << f;
        EXPECT_FLOAT_EQ (d.curveDb (40.0f, true), reference) << bad; // the bad band counts as 0 dB
        Rig::render (d);
    }
    e.sculptGainNow[1].store (0.0f);
    rig.processor().sampleRate.store (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (d.curveDb (1000.0f, false), 0.0f);
    const auto img = Rig::render (d);
    EXPECT_GT (editortest::brightness (img.getPixelAt (170, (int) kYc)), 0); // still drawn
}

/** Screen pixel at design point p of a render at scale 1. */
juce::Colour at (const juce::Image& img, float x, float y) { return img.getPixelAt ((int) x, (int) y); }

TEST (OrbelSculptDisplay, CurveColourFollowsTheSwitchAndLiveGainsClampAtTheEdge)
{
    SculptRig rig;
    auto& d = rig.d();
    const auto& theme = rig.panel->theme;
    // x = 170 lies between the nodes; the live line is 1.8 units around y = 52.
    auto img = Rig::render (d);
    EXPECT_TRUE (editortest::near (at (img, 170, 51), theme.accentColour, 40)) << at (img, 170, 51).toString();
    rig.set ("tson", 0.0f);
    img = Rig::render (d);
    EXPECT_TRUE (editortest::near (at (img, 170, 51), theme.textDim, 40)) << at (img, 170, 51).toString();
    rig.set ("tson", 1.0f);

    // A live boost far beyond the scale draws flat at +12.5 dB (y = 4.08),
    // inside the screen, while the node stays on its own parameter's place.
    for (int b = 0; b < 4; ++b)
        rig.engine().sculptGainNow[b].store (40.0f);
    EXPECT_GT (d.curveDb (1000.0f, true), 12.5f);
    img = Rig::render (d);
    const float yTop = kYc - 12.5f / 12.0f * kHalfH;
    EXPECT_TRUE (editortest::near (at (img, 170, yTop), theme.accentColour, 60)) << at (img, 170, yTop).toString();
    EXPECT_FLOAT_EQ (d.nodePos (2).y, kYc);
}

TEST (OrbelSculptDisplay, HoverLabelStaysInsideTheScreen)
{
    SculptRig rig;
    auto& d = rig.d();
    const auto& theme = rig.panel->theme;
    const auto plain = Rig::render (d);
    // Default nodes lie on the line, so a label box is 20 high from y - 34 = 18.
    struct Case
    {
        int node;
        float inside, outside; // x just inside and just outside the box's edge
    };
    const Case cases[] { { 3, 303.0f, 308.0f }, { 0, 8.0f, 4.0f } };
    for (const auto& c : cases)
    {
        d.mouseMove (mouse (d, d.nodePos (c.node)));
        ASSERT_EQ (d.hoverNode, c.node);
        const auto img = Rig::render (d);
        EXPECT_TRUE (editortest::near (at (img, c.inside, 28), theme.background, 12))
            << c.node << " " << at (img, c.inside, 28).toString();
        EXPECT_EQ (at (img, c.outside, 28), at (plain, c.outside, 28)) << c.node;
    }
    // A node above the line puts its label below it.
    rig.set ("tsf2", 320.0f);
    rig.set ("tslow", 9.0f);
    const auto p = d.nodePos (1);
    d.mouseMove (mouse (d, p));
    const auto img = Rig::render (d);
    EXPECT_TRUE (editortest::near (at (img, p.x - 72.0f, p.y + 24.0f), theme.background, 12));
}
} // namespace
