// The BRASK face: tooltips, where every control sits and what it binds to
// (bare ids and the station's "b_" ids), preset bar captions, the module
// brightness and the sidechain warning; the meters' ballistics, the header
// read-outs and the shifter envelope displays.
#include "editors/BraskPanel.h"
#include "plugin/BraskProduct.h"
#include "plugin/ZProcessor.h"
#include "rosta/RostaProcessor.h"
#include "tests/editors/PanelRig.h"
#include "tests/editors/WidgetPlaces.h"
#include "ui/Choice.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

using zui::BraskPanel;

namespace
{
// Traits handed to PanelRig: the id prefix plus member pointers that pick the BRASK engine and
// preset manager out of RostaProcessor. They come into play when a rig is built with its station
// flag set to true.
struct BraskStation
{
    static constexpr const char* prefix = "b_";
    static constexpr auto engine = &RostaProcessor::braskEngine;
    static constexpr auto presets = &RostaProcessor::braskPm;
};
using Rig = editortest::PanelRig<ZBraskEngine, BraskPanel, BraskStation>;
using editortest::brightness;
using editortest::childAt;
using editortest::follows;

/** Pixels in r whose colour is within tol of c (red, green and blue). */
int countNear (const juce::Image& img, juce::Rectangle<int> r, juce::Colour c, int tol)
{
    // The right and bottom edges are exclusive, so a box of 128 by 14 covers exactly 1792 pixels.
    // Each channel is compared on its own, so a pixel that is off by more than tol in one channel
    // does not count.
    int n = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const auto p = img.getPixelAt (x, y);
            if (std::abs (p.getRed() - c.getRed()) <= tol && std::abs (p.getGreen() - c.getGreen()) <= tol
                && std::abs (p.getBlue() - c.getBlue()) <= tol)
                ++n;
        }
    return n;
}

// One row of the tooltip table: a bare key without shifter number or station prefix, and the UTF-8
// bytes expected for it.
struct Tip
{
    const char* id;
    const char* text;
};

// Byte for byte as the panel must show them (en dashes, umlauts, ±).
const Tip tips[] {
    { "master", "Master Gain – Ausgangspegel nach dem EQ" },
    { "drywet", "Dry/Wet – Mischung aus Original und bearbeitetem Signal" },
    { "stereo", "Stereo – Stereobreite (0 % = Mono, 100 % = unverändert, 200 % = extra breit)" },
    { "brask", "Brask / Heat – warme Röhren-Sättigung mit Antialiasing; macht dichter und lauter" },
    { "amt", "Amount – wie stark dieser Shifter eingreift" },
    { "src", "Quelle der Auslösung: eigener Eingang, externer Sidechain (z. B. Kick oder Gesang), Mitte oder Seite" },
    { "det", "Detektor-Filter: worauf der Shifter hört (ganzes Band, Tiefen, Mitten, Höhen)" },
    { "tgt", "Ziel: welche EQ-Bänder bewegt werden (Tiefen < 250 Hz, Mitten, Höhen > 4 kHz, alle oder ein Band)" },
    { "shift", "Shift – verschiebt die Frequenz der Zielbänder beim Auslösen (± 3 Oktaven)" },
    { "depth", "Depth – ändert den Pegel der Zielbänder beim Auslösen (± 18 dB, negativ = Ducking)" },
    { "atk", "Attack – wie schnell der Shifter reagiert" },
    { "rel", "Release – wie schnell er zurückkehrt" },
    { "thr", "Threshold – ab diesem Pegel beginnt die Auslösung" },
    { "on", "Shifter an/aus" },
};

const char* bypassTip = "Bypass – Effekt umgehen (mit Latenzausgleich)";

TEST (BraskPanelTips, TableByteForByteAndEmptyForOtherIds)
{
    // EXPECT_STREQ compares the bytes, not the pointers, so an umlaut stored in another encoding
    // fails here.
    for (const auto& t : tips)
        EXPECT_STREQ (BraskPanel::braskTip (t.id), t.text) << t.id;
    // Lookup is exact: a numbered id such as "s1amt", other letter case or a trailing space finds
    // nothing. The result must be an empty string and not null, because EXPECT_STREQ treats the
    // two as different.
    for (const char* other : { "", "s1amt", "bypass", "b1freq", "bands", "AMT", "amt " })
        EXPECT_STREQ (BraskPanel::braskTip (other), "") << other;
}

using W = editortest::Widget;

// Adds the tooltip key to the shared widget description. The key is kept apart from the parameter
// id because the three shifters share one text: "s1amt", "s2amt" and "s3amt" all use "amt".
struct Place : editortest::WidgetPlace
{
    juce::String tip; // bare tooltip key ("" for the bypass)
};

// Builds the expected layout in panel coordinates: five global controls, then ten for each of the
// three shifters, 35 rows in all. A control that is moved or renamed on the panel needs the same
// change here.
std::vector<Place> places()
{
    std::vector<Place> p {
        { { "bypass", W::toggle, 4, "BYPASS", false, { 1238, 46, 82, 36 } }, "" },
        { { "master", W::knob, 2, "MASTER GAIN", false, { 1157, 432, 118, 128 } }, "master" },
        { { "drywet", W::knob, 1, "DRY / WET", false, { 1130, 566, 86, 94 } }, "drywet" },
        { { "stereo", W::knob, 1, "STEREO", false, { 1218, 566, 86, 94 } }, "stereo" },
        { { "brask", W::knob, 1, "BRASK / HEAT", false, { 1170, 660, 92, 92 } }, "brask" },
    };
    for (int i = 0; i < 3; ++i)
    {
        // Left edge of the shifter module; the modules repeat every 358 units, giving 42, 400 and
        // 758.
        const int x = 42 + 358 * i;
        // Parameter ids count shifters from 1 while the engine and panel arrays count from 0, so i
        // = 1 gives "s2".
        const juce::String s = "s" + juce::String (i + 1);
        const std::vector<Place> row {
            { { s + "amt", W::knob, 1, "AMOUNT", true, { x + 14, 568, 98, 112 } }, "amt" },
            { { s + "src", W::choice, 0, "", false, { x + 120, 570, 70, 24 } }, "src" },
            { { s + "det", W::choice, 0, "", false, { x + 194, 570, 70, 24 } }, "det" },
            { { s + "tgt", W::choice, 0, "", false, { x + 268, 570, 76, 24 } }, "tgt" },
            { { s + "shift", W::slider, -1, "", false, { x + 170, 606, 176, 24 } }, "shift" },
            { { s + "depth", W::slider, -1, "", false, { x + 170, 640, 176, 24 } }, "depth" },
            { { s + "on", W::toggle, 2, "", false, { x + 186, 530, 24, 24 } }, "on" },
            { { s + "atk", W::knob, 0, "ATK", false, { x + 146, 678, 64, 70 } }, "atk" },
            { { s + "rel", W::knob, 0, "REL", false, { x + 212, 678, 64, 70 } }, "rel" },
            { { s + "thr", W::knob, 0, "THR", false, { x + 278, 678, 64, 70 } }, "thr" },
        };
        p.insert (p.end(), row.begin(), row.end());
    }
    return p;
}

// Walks the expected layout and matches each row to a live widget, checking its place, tooltip and
// parameter binding. Row ids stay bare in both modes; with station set, it also checks that the
// bare parameter leaves the widget alone.
void checkFace (bool station)
{
    Rig rig (station);
    auto& panel = *rig.panel;
    // Collects the widgets already matched, so two rows that resolve to the same component fail
    // instead of hiding a missing control.
    std::set<juce::Component*> seen;
    for (const auto& p : places())
    {
        SCOPED_TRACE (p.id);
        // An empty key stands for the bypass, whose text is not in the braskTip table.
        const auto tip = juce::String::fromUTF8 (p.tip.isEmpty() ? bypassTip : BraskPanel::braskTip (p.tip));
        // A mistyped key would make braskTip return an empty text, so this stops before an empty
        // tooltip is compared.
        ASSERT_TRUE (tip.isNotEmpty());
        auto* c = editortest::checkPlace (panel, p, rig.param (p.id), tip);
        ASSERT_NE (c, nullptr);
        EXPECT_TRUE (seen.insert (c).second);
        EXPECT_TRUE (follows (*c, rig.param (p.id)));
        if (station)
            editortest::expectBareIdLeavesAlone (*c, rig.tree(), p.id);
    }
    // The panel's own pointers must lead to the same toggles that were found by position; 228 is
    // the first module's left edge 42 plus the toggle's offset 186.
    EXPECT_EQ (panel.bypass.get(), childAt<zui::Toggle> (panel, { 1238, 46, 82, 36 }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.shifterOn[(size_t) i], childAt<zui::Toggle> (panel, { 228 + 358 * i, 530, 24, 24 }));
}

TEST (BraskPanelFace, EveryWidgetPlacedBoundAndTippedUnderBareIds) { checkFace (false); }
TEST (BraskPanelFace, EveryWidgetPlacedBoundAndTippedUnderStationIds) { checkFace (true); }

TEST (BraskPanelFace, DisplaysAndPresetBarPlacedWithTheirCaptions)
{
    Rig rig;
    auto& p = *rig.panel;
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> r;
    } rects[] {
        { p.headerInfo.get(), { 912, 48, 316, 32 } },   { p.eq.get(), { 42, 126, 1060, 348 } },
        { p.bandTabs.get(), { 302, 480, 536, 30 } },    { p.meters.get(), { 1132, 126, 170, 294 } },
        { p.envDisplays[0].get(), { 56, 688, 116, 52 } }, { p.envDisplays[1].get(), { 414, 688, 116, 52 } },
        { p.envDisplays[2].get(), { 772, 688, 116, 52 } }, { &p.logo, { 98, 482, 120, 26 } },
        { &p.presetBar.display, { 116, 46, 200, 36 } },  { &p.presetBar.prevButton, { 320, 46, 22, 17 } },
        { &p.presetBar.nextButton, { 320, 65, 22, 17 } }, { &p.presetBar.saveButton, { 348, 46, 52, 36 } },
        { &p.presetBar.loadButton, { 404, 46, 34, 36 } },
    };
    for (const auto& r : rects)
    {
        // Several entries come from get() on an owning pointer and could be null, so this must
        // stand before the dereferences below.
        ASSERT_NE (r.c, nullptr);
        EXPECT_EQ (r.c->getParentComponent(), &p);
        EXPECT_EQ (r.c->getBounds(), r.r);
        EXPECT_TRUE (r.c->isVisible());
    }
    // Each envelope display carries the zero-based index of the shifter it belongs to, in the same
    // order as the array.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (p.envDisplays[(size_t) i]->shifter, i);
    EXPECT_EQ (p.presetBar.prevButton.getButtonText(), juce::String::fromUTF8 ("▲"));
    EXPECT_EQ (p.presetBar.nextButton.getButtonText(), juce::String::fromUTF8 ("▼"));
    EXPECT_EQ (p.presetBar.loadButton.getButtonText(), juce::String::fromUTF8 ("≡"));
    EXPECT_EQ (p.presetBar.saveButton.getButtonText(), "SAVE");
    // The design size must equal the bounds checked above, 170 wide for the meters and 52 high for
    // an envelope display.
    EXPECT_EQ (p.meters->designWidth, 170.0f);
    EXPECT_EQ (p.envDisplays[2]->designHeight, 52.0f);
}

//==============================================================================
TEST (BraskPanelFace, ModuleBrightnessFollowsTheShifterWhileOn)
{
    Rig rig;
    // NaN is expected to read as level 0, which gives the resting alpha 0.35.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows follow alpha = 0.35 + 0.65 * min(1, 1.5 * value) while the shifter is on. A value
    // of 0.2 gives 0.35 + 0.65 * 0.3 = 0.545, and 2/3 is the first to reach 1. Negative values are
    // not clamped: -0.5 gives 0.35 - 0.4875 = -0.1375. While off, the alpha stays at 0.35 whatever
    // the value.
    const struct
    {
        bool on;
        float value;
        float alpha;
    } cases[] {
        { false, 0.0f, 0.35f }, { false, 1.0f, 0.35f },  { true, 0.0f, 0.35f },
        { true, 0.2f, 0.545f }, { true, 2.0f / 3.0f, 1.0f }, { true, 0.9f, 1.0f },
        { true, nan, 0.35f },   { true, -0.5f, 0.35f - 0.65f * 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.on << " " << c.value);
        rig.set ("s2on", c.on ? 1.0f : 0.0f);
        // Index 1 belongs to the "s2" parameters.
        rig.engine().shifterValue[1].store (c.value);
        EXPECT_NEAR (rig.panel->moduleAlpha (1), c.alpha, 1e-4f);
    }

    // The level shows in the frame: the left edge of the module is brighter
    // at full level than at none.
    auto edge = [&] (float value) {
        rig.engine().shifterValue[1].store (value);
        const auto img = Rig::render (*rig.panel);
        int sum = 0;
        // Column 400 is the left edge of the second module (42 + 358), sampled over 60 rows.
        for (int y = 600; y < 660; ++y)
            sum += brightness (img.getPixelAt (400, y));
        return sum;
    };
    rig.set ("s2on", 1.0f);
    // The margin asks for more than 10 brightness steps per row on average over the 60 rows, so a
    // tiny rendering difference does not pass.
    EXPECT_GT (edge (1.0f), edge (0.0f) + 60 * 10);
}

TEST (BraskPanelFace, SidechainWarningOnlyForExtScWithAmountAndNoSidechain)
{
    Rig rig;
    // Only source 1 can warn, and only without a connected sidechain. The amounts 0.001 and 0.0015
    // bracket the cutoff: the first still counts as no amount, the second already warns.
    const struct
    {
        float src;
        float amt;
        bool connected;
        bool warn;
    } cases[] {
        { 1, 0.5f, false, true },  { 1, 0.001f, false, false }, { 1, 0.0015f, false, true },
        { 1, 0.5f, true, false },  { 0, 0.5f, false, false },   { 2, 0.5f, false, false },
        { 3, 1.0f, false, false }, { 1, 0.0f, false, false },
    };
    const auto alarm = rig.panel->theme.alarm;
    for (int shifter = 0; shifter < 3; ++shifter)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << shifter << ": " << c.src << " " << c.amt << " " << c.connected);
            const juce::String s = "s" + juce::String (shifter + 1);
            // The rig is reused for all cases, so every amount is cleared first. An amount left on
            // another shifter could otherwise raise a second warning and spoil the zero-pixel
            // check.
            for (int other = 1; other <= 3; ++other)
                rig.set ("s" + juce::String (other) + "amt", 0.0f);
            rig.set (s + "src", c.src);
            rig.set (s + "amt", c.amt);
            rig.engine().sidechainConnected.store (c.connected);
            EXPECT_EQ (rig.panel->sidechainMissing (shifter), c.warn);
            const auto img = Rig::render (*rig.panel);
            for (int at = 0; at < 3; ++at)
            {
                // The warning area in each module starts 216 units from its left edge, at x = 258,
                // 616 and 974.
                const juce::Rectangle<int> box (42 + 358 * at + 216, 556, 128, 14);
                // The tolerance of 40 per channel also counts pixels in which the alarm colour is
                // slightly blended with the background.
                const int red = countNear (img, box, alarm, 40);
                // All three areas are checked in every case, so a warning drawn in the wrong
                // module fails as well as a missing one.
                if (at == shifter && c.warn)
                    EXPECT_GT (red, 20);
                else
                    EXPECT_EQ (red, 0);
            }
        }
}

TEST (BraskPanelFace, StationReadsItsOwnShifterParameters)
{
    // The ids below stay bare although the rig runs in station mode; shifter 3 is index 2 in the
    // engine and panel arrays.
    Rig rig (true);
    rig.set ("s3src", 1.0f);
    rig.set ("s3amt", 0.5f);
    rig.set ("s3on", 1.0f);
    rig.engine().sidechainConnected.store (false);
    rig.engine().shifterValue[2].store (1.0f);
    EXPECT_TRUE (rig.panel->sidechainMissing (2));
    EXPECT_FLOAT_EQ (rig.panel->moduleAlpha (2), 1.0f);
    // Amount 0.5 and level 1 are left in place, so the warning must vanish through the source
    // alone and the brightness must drop through the switch alone.
    rig.set ("s3src", 0.0f);
    rig.set ("s3on", 0.0f);
    EXPECT_FALSE (rig.panel->sidechainMissing (2));
    EXPECT_FLOAT_EQ (rig.panel->moduleAlpha (2), 0.35f);
}

TEST (BraskPanelFace, PublishedValuesThatAreNotFiniteReadAsNothing)
{
    Rig rig;
    const float inf = std::numeric_limits<float>::infinity();
    rig.set ("s1on", 1.0f);
    // One rig serves all three values, so a bad value that stuck in the meter's level or hold
    // would show up in later rounds too.
    for (float v : { std::numeric_limits<float>::quiet_NaN(), inf, -inf })
    {
        rig.engine().shifterValue[0].store (v);
        EXPECT_EQ (rig.panel->shifterLevel (0), 0.0f);
        EXPECT_TRUE (std::isfinite (rig.panel->moduleAlpha (0)));
        rig.engine().inPeakL.store (v);
        // The meter reads the engine's peak only when ticked, so the store above has to come
        // first.
        rig.panel->meters->tick();
        EXPECT_TRUE (std::isfinite (rig.panel->meters->channels[0].level));
        EXPECT_TRUE (std::isfinite (rig.panel->meters->channels[0].hold));
    }
}

//==============================================================================
TEST (BraskMeters, FullScalePeakThenSilence)
{
    // Meters::step works on a bare channel, so the ballistics are tested without a panel or timer.
    BraskPanel::Meters::Channel c;
    BraskPanel::Meters::step (c, 1.0f);
    EXPECT_EQ (c.level, 1.0f);
    EXPECT_EQ (c.hold, 1.0f);
    // A new peak arms the hold for 40 ticks, during which the hold value does not move.
    EXPECT_EQ (c.holdTicks, 40);

    auto db = [] (float x) { return 20.0f * std::log10 (x); };
    // tick after the peak -> level dB, hold dB
    const struct
    {
        int tick;
        float level;
        float hold;
    } rows[] {
        { 1, -0.65f, 0.0f },   { 10, -6.5f, 0.0f },  { 40, -26.0f, 0.0f }, { 41, -26.65f, -0.45f },
        { 42, -27.3f, -0.9f }, { 50, -32.5f, -4.5f }, { 100, -65.0f, -27.0f },
    };
    // The count runs on across the rows, so the rows must stay sorted by tick.
    int t = 0;
    for (const auto& r : rows)
    {
        while (t < r.tick)
        {
            BraskPanel::Meters::step (c, 0.0f);
            ++t;
        }
        SCOPED_TRACE (r.tick);
        EXPECT_NEAR (db (c.level), r.level, 0.01f);
        EXPECT_NEAR (db (c.hold), r.hold, 0.01f);
    }
    // Both values stop at -80 dB, the level after about 124 ticks and the hold after about 218, so
    // 400 is well past both. The floor also keeps the logarithm finite.
    for (; t < 400; ++t)
        BraskPanel::Meters::step (c, 0.0f);
    EXPECT_NEAR (db (c.level), -80.0f, 0.01f);
    EXPECT_NEAR (db (c.hold), -80.0f, 0.01f);
}

TEST (BraskMeters, HoldRestartsOnAnEqualPeakAndLevelJumpsOnlyUpwards)
{
    BraskPanel::Meters::Channel c;
    BraskPanel::Meters::step (c, 0.5f);
    for (int i = 0; i < 30; ++i)
        BraskPanel::Meters::step (c, 0.1f);
    // The 30 lower peaks use up 30 of the 40 hold ticks without touching the held value.
    EXPECT_EQ (c.holdTicks, 10);
    BraskPanel::Meters::step (c, 0.5f); // equal to the hold
    EXPECT_EQ (c.holdTicks, 40);
    EXPECT_EQ (c.hold, 0.5f);
    EXPECT_EQ (c.level, 0.5f);
    BraskPanel::Meters::step (c, 0.4f); // lower peak: level falls, hold stays
    // The peak 0.4 is about -7.96 dB, below the decayed level of -6.02 - 0.65 = -6.67 dB, so the
    // decayed level wins.
    EXPECT_NEAR (20.0f * std::log10 (c.level), 20.0f * std::log10 (0.5f) - 0.65f, 1e-3f);
    EXPECT_EQ (c.hold, 0.5f);
    EXPECT_EQ (c.holdTicks, 39);
}

TEST (BraskMeters, TickTakesEachEnginePeakOnceInChannelOrder)
{
    Rig rig;
    auto& e = rig.engine();
    e.inPeakL.store (0.1f);
    e.inPeakR.store (0.2f);
    e.outPeakL.store (0.3f);
    e.outPeakR.store (4.0f); // above +12 dB
    auto& m = *rig.panel->meters;
    m.tick();
    // Channel order is input left, input right, output left, output right. The 4.0 must come
    // through unclamped, since limiting belongs to the drawing.
    const float want[4] { 0.1f, 0.2f, 0.3f, 4.0f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (m.channels[i].level, want[i]) << i;
    // Reading a peak resets it to zero, so the same peak is not taken twice and the next tick lets
    // the level fall.
    EXPECT_EQ (e.inPeakL.load(), 0.0f);
    EXPECT_EQ (e.outPeakR.load(), 0.0f);
    m.tick();
    EXPECT_LT (m.channels[0].level, 0.1f);

    // The header copies the meters' output levels and smooths the load.
    rig.processor().cpuLoad.store (0.5f);
    auto& h = *rig.panel->headerInfo;
    // The header copies channels 2 and 3 from the meters, so it is ticked after them here.
    h.tick();
    EXPECT_EQ (h.outLevelL, m.channels[2].level);
    EXPECT_EQ (h.outLevelR, m.channels[3].level);
    // Each tick moves the load a tenth of the way to its target: 0 + 0.1 * 0.5 = 0.05, then 0.05 +
    // 0.1 * 0.45 = 0.095.
    EXPECT_NEAR (h.cpuSmoothed, 0.05f, 1e-6f);
    h.tick();
    EXPECT_NEAR (h.cpuSmoothed, 0.095f, 1e-6f);
}

TEST (BraskMeters, BarsDrawnFromTheBottomAndClippedAtTheTop)
{
    Rig rig;
    auto& m = *rig.panel->meters;
    const auto probe = [&] (float level) {
        // Writes the first channel directly, with no hold, so no decay comes between the level and
        // the picture.
        m.channels[0] = { level, 0.0f, 0 };
        const auto img = Rig::render (m);
        // Sums 12 columns inside the first bar. The meter is rendered on its own, so the
        // coordinates are local to it.
        const auto sum = [&] (int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 40; x < 52; ++x)
                    n += brightness (img.getPixelAt (x, y));
            return n;
        };
        // Two bands of 16 rows, one near the bottom of the bar and one near the top.
        return std::pair<int, int> { sum (262, 278), sum (30, 46) };
    };
    const auto silent = probe (0.0f);
    const auto loud = probe (100.0f); // +40 dB
    // Asks for an average gain of more than 20 brightness steps on each of the 12 * 16 pixels.
    EXPECT_GT (loud.first, silent.first + 12 * 16 * 20);
    EXPECT_GT (loud.second, silent.second + 12 * 16 * 20);
}

//==============================================================================
TEST (BraskHeader, TextsAtSeveralRatesAndLoads)
{
    // Whole kilohertz values show no decimal, others are rounded to one: 22050 becomes "22.1 kHz".
    // 48000.5 is not a whole number of kilohertz, so it keeps its decimal as "48.0 kHz".
    const struct
    {
        double rate;
        const char* text;
    } rates[] {
        { 44100.0, "44.1 kHz" }, { 48000.0, "48 kHz" }, { 96000.0, "96 kHz" },
        { 88200.0, "88.2 kHz" }, { 22050.0, "22.1 kHz" }, { 192000.0, "192 kHz" }, { 48000.5, "48.0 kHz" },
    };
    for (const auto& r : rates)
        EXPECT_EQ (BraskPanel::HeaderInfo::rateText (r.rate), r.text) << r.rate;

    // The percentage is rounded to the nearest whole number, with 37.5 going up to 38.
    const struct
    {
        float load;
        const char* text;
    } loads[] { { 0.0f, "0%" }, { 0.374f, "37%" }, { 0.375f, "38%" }, { 1.0f, "100%" } };
    for (const auto& l : loads)
        EXPECT_EQ (BraskPanel::HeaderInfo::loadText (l.load), l.text) << l.load;

    // The length is 100 * (dB + 60) / 60, held between 0 and 110. A level of 0.1 is -20 dB and
    // gives 66.7; 2.0 is +6.02 dB, would give 110.03 and is capped. Zero and negative levels,
    // which have no logarithm, give 0.
    const struct
    {
        float level;
        float length;
    } bars[] { { 0.0f, 0.0f }, { -1.0f, 0.0f }, { 0.001f, 0.0f }, { 1.0f, 100.0f }, { 0.1f, 200.0f / 3.0f },
               { 2.0f, 110.0f }, { 1000.0f, 110.0f } };
    for (const auto& b : bars)
        EXPECT_NEAR (BraskPanel::HeaderInfo::barLength (b.level), b.length, 0.05f) << b.level;
}

TEST (BraskHeader, CpuBarAtLeastTwoUnitsAndAlarmAboveSevenTenths)
{
    Rig rig;
    auto& h = *rig.panel->headerInfo;
    const auto& theme = rig.panel->theme;
    // Sets the smoothed load directly, bypassing tick, then samples one pixel in row 23 of the
    // header rendered alone.
    const auto at = [&] (float smoothed, int x) {
        h.cpuSmoothed = smoothed;
        return Rig::render (h).getPixelAt (x, 23);
    };
    auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) < 12 && std::abs (a.getGreen() - b.getGreen()) < 12
               && std::abs (a.getBlue() - b.getBlue()) < 12;
    };
    // With no load the bar still covers x = 241 but not 250. The last two checks pin the alarm as
    // strictly above 0.7, since exactly 0.7 keeps the accent colour.
    EXPECT_TRUE (near (at (0.0f, 241), theme.accentColour));
    EXPECT_FALSE (near (at (0.0f, 250), theme.accentColour));
    EXPECT_TRUE (near (at (0.5f, 270), theme.accentColour));
    EXPECT_TRUE (near (at (0.71f, 270), theme.alarm));
    EXPECT_TRUE (near (at (0.7f, 270), theme.accentColour));
}

//==============================================================================
TEST (BraskEnvDisplay, ShowsTheNewest160ValuesOldestFirst)
{
    Rig rig;
    auto& ring = rig.engine().shifterHistory[2];
    // Each slot holds its own index, so a value read back tells which slot it came from.
    for (int i = 0; i < 256; ++i)
        ring.data[(size_t) i].store ((float) i);
    const auto& d = *rig.panel->envDisplays[2];
    for (int w : { 0, 1, 100, 160, 255 })
    {
        ring.writePos.store (w);
        SCOPED_TRACE (w);
        // The ring has 256 slots and 160 are shown, so the oldest shown lies 256 - 160 = 96 slots
        // after the write position. With w = 255 that is 351 % 256 = 95, which covers the
        // wrap-around.
        EXPECT_EQ (d.value (0), (float) ((w + 96) % 256));
        EXPECT_EQ (d.value (159), (float) ((w + 255) % 256)); // the newest, just before w
    }
    ring.data[5].store (std::numeric_limits<float>::quiet_NaN());
    // (165 + 96) % 256 = 5, so the NaN slot is the first one shown and must read as 0.
    ring.writePos.store (165); // value 0 is slot 5
    EXPECT_EQ (d.value (0), 0.0f);
}

TEST (BraskEnvDisplay, TraceHeightFollowsTheValueClampedToTheScreen)
{
    Rig rig;
    auto& ring = rig.engine().shifterHistory[0];
    auto& d = *rig.panel->envDisplays[0];
    const auto& accent = rig.panel->theme.accentColour;
    // Row of the brightest accent-like pixel in the middle column.
    const auto traceRow = [&] (float v) {
        // Filling the whole ring with one value makes the trace flat, so the write position does
        // not matter.
        for (auto& x : ring.data)
            x.store (v);
        const auto img = Rig::render (d);
        // The start score is far above any real colour distance, so the first row always replaces
        // it; on a tie the upper row stays.
        int best = -1, bestScore = 1 << 30;
        for (int y = 0; y < img.getHeight(); ++y)
        {
            // Column 58 is the middle of the 116 unit wide display.
            const auto p = img.getPixelAt (58, y);
            const int score = std::abs (p.getRed() - accent.getRed()) + std::abs (p.getGreen() - accent.getGreen())
                              + std::abs (p.getBlue() - accent.getBlue());
            if (score < bestScore)
            {
                bestScore = score;
                best = y;
            }
        }
        return best;
    };
    // The trace runs from y = 47 at value 0 to y = 5 at value 1, so y = 47 - 42 * value and 0.5
    // lands on 26. Values outside 0 to 1 stay on the nearer end.
    const struct
    {
        float value;
        float y;
    } rows[] { { 0.0f, 47.0f }, { 0.5f, 26.0f }, { 1.0f, 5.0f }, { 2.0f, 5.0f }, { -1.0f, 47.0f } };
    for (const auto& r : rows)
        EXPECT_NEAR ((float) traceRow (r.value), r.y, 1.5f) << r.value;
}
} // namespace
