// The DUNVEL face: tooltips, where every control sits and what it binds to
// (bare ids and the station's "d_" ids), the presets caption, dimming, the
// sidechain warning and the chaos trigger's gestures.
#include "tests/editors/DunvelPanelRig.h"
#include "tests/editors/WidgetPlaces.h"
#include "tests/ui/WidgetRig.h"
#include <set>

using dunveltest::Rig;
using editortest::childAt;
using editortest::follows;
using zui::DunvelPanel;

namespace
{
// Pairs a bare parameter id with its tooltip. The text is kept as raw UTF-8 bytes, so it has to
// pass through fromUTF8 before it can be compared with a juce::String.
struct Tip
{
    const char* id;
    const char* text;
};

// Byte for byte as the panel must show them (en dashes, umlauts, U+2212).
const Tip tips[] {
    { "p1on", "Pumper 1 an/aus" },
    { "p1duck", "Ducking – wie tief der Pegel im Takt oder beim Auslösen absinkt (bis 30 dB)" },
    { "p1punch", "Punch – lässt den Anschlag kurz durch, bevor das Ducking greift" },
    { "p1atk", "Attack – wie schnell das Ducking einsetzt" },
    { "p1rel", "Release – wie schnell der Pegel zurückkommt (bei SYNC automatisch passend zum Takt)" },
    { "p1relsync", "Release-Sync – Release folgt dem Tempo und der Pump-Rate" },
    { "p1sc", "Sidechain – Ducking wird vom externen Sidechain ausgelöst (z. B. Kick)" },
    { "p1makeup", "Makeup Gain – gleicht den Pegelverlust von Pumper 1 aus" },
    { "p1sync", "Pump Sync – pumpt im Songtempo statt auf den Eingang zu hören" },
    { "p1rate", "Pump-Rate in Notenwerten" },
    { "p2on", "Pumper 2 an/aus" },
    { "p2drive", "Drive – sättigt vor dem Kompressor, macht dichter" },
    { "p2slam", "Sub Slam – Parallelkompression nur im Bassbereich unter 120 Hz" },
    { "p2ratio", "Ratio – Stärke der Kompression (bis unendlich = Limiter)" },
    { "p2thr", "Threshold – ab diesem Pegel wird komprimiert" },
    { "p2knee", "Knee – SOFT setzt weich ein, HARD greift sofort" },
    { "p2gain", "Gain – Ausgangspegel von Pumper 2" },
    { "p2subboost", "Sub Boost – sanfte Anhebung um 55 Hz" },
    { "p2lowsat", "Low-End Saturate – warme Sättigung nur im Bassbereich" },
    { "wkon", "Walker an/aus" },
    { "wkmode", "Modus – SYNC: Muster im Takt · OUT OF CONTROL: chaotische Modulation" },
    { "wkswing", "Swing – verschiebt jeden zweiten Schritt (SYNC) bzw. erhöht die Spasmen (OUT OF CONTROL)" },
    { "wkdrift", "Chaotic Drift – wie stark und unvorhersehbar der Walker eingreift" },
    { "wkfb", "Feedback – der Ausgangspegel verstärkt die Kompression zusätzlich" },
    { "wkcross", "Cross-Pump – Pumper 1 steuert den Walker mit" },
    { "wkrate", "Walker-Rate in Notenwerten" },
    { "wkchaos", "Chaos Trigger – solange gedrückt: Stotter-Gate in 1/32 mit Sättigung" },
    { "input", "Input – Eingangspegel" },
    { "output", "Output – Ausgangspegel" },
    { "mix", "Mix – Mischung aus Original und bearbeitetem Signal" },
    { "limiter", "Limiter – fängt Spitzen am Ausgang ab (Decke −0,3 dBFS)" },
    { "bypass", "Bypass – Effekt umgehen (mit Latenzausgleich)" },
};

// Returns the text of the first entry whose id matches, as a pointer to a literal that stays valid
// for the whole run. An unknown id gives nullptr, whereas DunvelPanel::dunvelTip answers "" there,
// so a missing table entry can be told apart from an empty tooltip. checkFace passes the result
// straight on, so each id in places needs an entry in tips.
const char* tipOf (const juce::String& id)
{
    for (const auto& t : tips)
        if (id == t.id)
            return t.text;
    return nullptr;
}

using W = editortest::Widget;
using Place = editortest::WidgetPlace;

// Bounds are x, y, width and height in the panel's own coordinates. The ids are bare for both
// faces; the rig finds the matching parameter. The rectangles of p1rel and p1rate are repeated in
// checkFace to look up releaseKnob and rateSelector, so moving either control means changing both
// spots. A new control also needs a line in tips and a higher widget total in checkFace.
const Place places[] {
    { "bypass", W::toggle, 1, "", false, { 1240, 40, 48, 44 } },
    { "p1on", W::toggle, 2, "", false, { 74, 165, 24, 24 } },
    { "p1duck", W::knob, 1, "DUCKING", false, { 74, 378, 96, 104 } },
    { "p1punch", W::knob, 2, "PUNCH", false, { 182, 370, 148, 162 } },
    { "p1rel", W::knob, 1, "RELEASE", false, { 344, 370, 96, 104 } },
    { "p1relsync", W::toggle, 2, "", false, { 356, 474, 22, 22 } },
    { "p1sc", W::toggle, 0, "", false, { 360, 500, 64, 28 } },
    { "p1atk", W::knob, 1, "ATTACK", false, { 74, 492, 96, 104 } },
    { "p1makeup", W::knob, 1, "MAKEUP GAIN", false, { 344, 566, 96, 100 } },
    { "p1sync", W::toggle, 1, "", false, { 78, 608, 40, 40 } },
    { "p1rate", W::segmented, -1, "", false, { 236, 594, 72, 60 } },
    { "p2on", W::toggle, 2, "", false, { 490, 165, 24, 24 } },
    { "p2drive", W::knob, 1, "DRIVE", false, { 492, 392, 96, 104 } },
    { "p2slam", W::knob, 2, "SUB SLAM", false, { 596, 368, 150, 164 } },
    { "p2ratio", W::knob, 1, "RATIO", false, { 754, 392, 96, 104 } },
    { "p2thr", W::knob, 1, "THRESHOLD", false, { 492, 502, 96, 104 } },
    { "p2knee", W::toggle, 0, "", false, { 640, 544, 64, 30 } },
    { "p2gain", W::knob, 1, "GAIN", false, { 754, 502, 96, 104 } },
    { "p2subboost", W::toggle, 0, "", false, { 498, 626, 62, 30 } },
    { "p2lowsat", W::toggle, 0, "", false, { 682, 626, 62, 30 } },
    { "wkon", W::toggle, 2, "", false, { 906, 165, 24, 24 } },
    { "wkmode", W::toggle, 3, "", false, { 1024, 214, 62, 68 } },
    { "wkswing", W::knob, 1, "SWING", false, { 906, 434, 96, 104 } },
    { "wkdrift", W::knob, 2, "CHAOTIC DRIFT", false, { 1012, 424, 152, 168 } },
    { "wkfb", W::knob, 1, "FEEDBACK", false, { 1174, 434, 96, 104 } },
    { "wkcross", W::knob, 1, "CROSS-PUMP", false, { 906, 548, 96, 104 } },
    { "wkrate", W::segmented, -1, "", false, { 1062, 600, 72, 60 } },
    { "wkchaos", W::momentary, 4, "CHAOS TRIGGER", false, { 1172, 580, 98, 52 } },
    { "input", W::knob, 0, "INPUT", false, { 96, 686, 64, 66 } },
    { "output", W::knob, 0, "OUTPUT", false, { 174, 686, 64, 66 } },
    { "mix", W::knob, 0, "MIX", false, { 252, 686, 64, 66 } },
    { "limiter", W::toggle, 0, "", false, { 346, 704, 62, 30 } },
};

// Walks the places table once over a fresh rig, then checks that nothing was found twice or left
// over. With station false the panel is bound to the bare ids, with true to the "d_" ids. It
// returns void because the ASSERT macros leave the function by a plain return; a failed one ends
// the walk at that control.
void checkFace (bool station)
{
    Rig rig (station);
    auto& panel = *rig.panel;
    std::set<juce::Component*> seen;
    for (const auto& p : places)
    {
        SCOPED_TRACE (p.id);
        auto* c = editortest::checkPlace (panel, p, rig.param (p.id), juce::String::fromUTF8 (tipOf (p.id)),
                                          { .segments = 3 });
        // The component is used below, so a control that is not found stops here instead of being
        // followed through a null pointer.
        ASSERT_NE (c, nullptr);
        // Checked in both directions: the momentary entry must be a ChaosButton, and no other
        // control may be one.
        EXPECT_EQ (dynamic_cast<DunvelPanel::ChaosButton*> (c) != nullptr, p.widget == W::momentary);
        seen.insert (c);
        EXPECT_TRUE (follows (*c, rig.param (p.id)));
        // In the rack the bare id is another parameter (the master bypass):
        // moving it must leave the station's widget alone.
        if (station)
            if (auto* bare = rig.tree().getParameter (p.id))
            {
                // Here rig.param gives the station's own parameter, while the tree lookup above
                // used the unprefixed id. Most ids have no such twin, in which case the lookup
                // gives null and this block is skipped.
                const float before = rig.param (p.id).getValue();
                // Mirrors the normalised value, for example 0 to 1, which is a real move for a
                // switch such as bypass.
                bare->setValueNotifyingHost (1.0f - bare->getValue());
                // Exact comparison is right here: nothing may have written to the station's
                // parameter, so not even rounding can have changed it.
                EXPECT_EQ (rig.param (p.id).getValue(), before);
                EXPECT_TRUE (follows (*c, rig.param (p.id)));
            }
    }
    // The set drops repeats, so if two entries led to the same component it would hold 31 instead
    // of 32. Equal sizes mean as many distinct widgets as the engine has parameters.
    EXPECT_EQ (seen.size(), ZDunvelEngine::paramDefs().size());
    // The panel keeps these two pointers to dim the controls in tick(). They must point at the
    // very components on the face, or the wrong widget would fade.
    EXPECT_EQ (panel.releaseKnob, childAt<zui::Knob> (panel, { 344, 370, 96, 104 }));
    EXPECT_EQ (panel.rateSelector, childAt<zui::Segmented> (panel, { 236, 594, 72, 60 }));

    // No other parameter widget on the face.
    int widgets = 0;
    // Looks at direct children only, and each successful cast adds 1. A widget that matched two of
    // the classes would be counted twice.
    for (auto* c : panel.getChildren())
        widgets += (dynamic_cast<zui::Knob*> (c) != nullptr) + (dynamic_cast<zui::Toggle*> (c) != nullptr)
                   + (dynamic_cast<zui::Segmented*> (c) != nullptr);
    // The chaos button is one of the 32, so it has to count as one of the three classes as well.
    EXPECT_EQ (widgets, 32);
}
} // namespace

TEST (DunvelPanelTips, EveryIdHasItsTextAndNothingElseHasOne)
{
    const auto& defs = ZDunvelEngine::paramDefs();
    // Equal counts, together with a hit for each engine id below, leave no room for a spare entry
    // in the table as long as the engine's ids are distinct.
    ASSERT_EQ (defs.size(), std::size (tips));
    for (const auto& d : defs)
    {
        SCOPED_TRACE (d.id);
        const char* want = tipOf (d.id);
        ASSERT_NE (want, nullptr);
        // Compares the C strings byte by byte, so a plain hyphen in place of an en dash fails.
        EXPECT_STREQ (DunvelPanel::dunvelTip (d.id), want);
    }
    // The lookup is exact: prefix, letter case and a trailing space all matter. The station's
    // tooltips therefore depend on the lookup getting the id without "d_".
    for (const char* id : { "", "d_p1on", "d_bypass", "P1ON", "p1on ", "amg1" })
        EXPECT_STREQ (DunvelPanel::dunvelTip (id), "") << id;
}

TEST (DunvelPanelFace, EveryControlSitsInPlaceBoundToItsBareId)
{
    checkFace (false);
}

TEST (DunvelPanelFace, AsStationEveryControlBindsToThePrefixedIdWithTheSameTooltips)
{
    checkFace (true);
}

TEST (DunvelPanelFace, DisplaysAndPresetPartsSitInPlace)
{
    Rig rig;
    auto& p = *rig.panel;
    const std::pair<juce::Component*, juce::Rectangle<int>> where[] {
        { &p.vuMeter, { 126, 218, 260, 124 } },       { &p.pump2Meters, { 608, 216, 128, 140 } },
        { &p.driveClipLamp, { 582, 370, 18, 18 } },   { &p.walkerModeDisplay, { 1106, 218, 166, 60 } },
        { &p.walkerScope, { 922, 292, 332, 122 } },   { &p.overloadLamp, { 1178, 560, 92, 16 } },
        { &p.limiterLamp, { 494, 710, 18, 18 } },     { &p.presetBar.display, { 956, 42, 196, 36 } },
        { &p.presetBar.prevButton, { 1158, 42, 26, 36 } }, { &p.presetBar.nextButton, { 1186, 42, 26, 36 } },
        { &p.presetBar.saveButton, { 956, 86, 64, 28 } },  { &p.presetBar.loadButton, { 1024, 86, 64, 28 } },
        { &p.presetsButton, { 1096, 86, 116, 28 } },  { &p.logo, { 574, 702, 132, 34 } },
        { &p.presetBar, { 0, 0, 1, 1 } },
    };
    for (const auto& [c, r] : where)
    {
        // getBounds is relative to the parent, so the rectangles only mean panel positions if the
        // panel itself is the parent. This also holds for the preset bar's display and buttons,
        // which sit on the panel and not inside the bar; the bar is just a 1 x 1 box.
        EXPECT_EQ (c->getParentComponent(), &p) << c->getName();
        EXPECT_EQ (c->getBounds(), r);
    }
    EXPECT_EQ (p.presetBar.prevButton.getButtonText(), juce::String::fromUTF8 ("◀"));
    EXPECT_EQ (p.presetBar.nextButton.getButtonText(), juce::String::fromUTF8 ("▶"));
    EXPECT_EQ (p.presetBar.displayPrefix, "PRESET: ");
    // With its own layout on, the bar could move the parts that the panel has placed.
    EXPECT_FALSE (p.presetBar.selfLayout);
    EXPECT_FLOAT_EQ (p.logo.alpha, 0.42f);
    EXPECT_EQ (p.vuMeter.getTooltip(), "Klick: zwischen Gain Reduction und Eingangspegel umschalten");
    EXPECT_EQ (p.presetsButton.getTooltip(), "Alle Presets als Liste");
    EXPECT_EQ (p.limiterLamp.getTooltip(), "Leuchtet, wenn der Limiter eingreift");
    // The limiter lamp takes the pointer (for its tooltip); the other lamps let it through.
    auto takesPointer = [] (juce::Component& c) {
        bool self = false, children = false;
        // JUCE fills both flags by reference. Only the component's own flag matters here; the one
        // for its children is read and dropped.
        c.getInterceptsMouseClicks (self, children);
        return self;
    };
    EXPECT_TRUE (takesPointer (p.limiterLamp));
    EXPECT_FALSE (takesPointer (p.driveClipLamp));
    EXPECT_TRUE (takesPointer (p.vuMeter));
    // On Linux the face names the formats this build makes.
#if ! JUCE_MAC
    EXPECT_EQ (DunvelPanel::formatsText(), "VST3 / LV2");
#endif
}

TEST (DunvelPanelTick, DefaultsLightAllModulesAndDimOnlyTheReleaseKnob)
{
    Rig rig;
    auto& p = *rig.panel;
    // Until the first tick the caption is empty, the knob is opaque and the face states are false.
    // This pins that tick() fills them in, not the constructor.
    EXPECT_EQ (p.presetsButton.getButtonText(), "");
    EXPECT_FLOAT_EQ (p.releaseKnob->getAlpha(), 1.0f);
    for (bool f : p.faceState)
        EXPECT_FALSE (f);
    p.tick();
    // Slots 0 to 2 hold the lit state of the modules, with the WALKER in slot 2; slot 3 is the
    // sidechain warning.
    EXPECT_TRUE (p.faceState[0] && p.faceState[1] && p.faceState[2]);
    EXPECT_FALSE (p.faceState[3]);
    // JUCE stores a component's alpha in 8 bits: 0.45 * 255 = 114.75 becomes 115, which reads back
    // as about 0.451. Hence the tolerance, while 1.0 survives unchanged.
    EXPECT_NEAR (p.releaseKnob->getAlpha(), 0.45f, 0.003f);
    EXPECT_FLOAT_EQ (p.rateSelector->getAlpha(), 1.0f);
    EXPECT_EQ (p.presetsButton.getButtonText(), juce::String::fromUTF8 ("51 PRESETS ▾"));
}

TEST (DunvelPanelTick, ReleaseAndRateDimWhileTheyHaveNoEffect)
{
    // Release dims whenever p1relsync is on, whatever p1sync says; the rate dims whenever p1sync
    // is off. The rows share one rig, so they also check the way back: release goes from 0.45 to
    // 1.0 between the first two rows.
    const struct
    {
        float relsync, sync, release, rate;
    } rows[] { { 1, 1, 0.45f, 1.0f }, { 0, 1, 1.0f, 1.0f }, { 1, 0, 0.45f, 0.45f }, { 0, 0, 1.0f, 0.45f } };
    Rig rig;
    auto& p = *rig.panel;
    for (const auto& r : rows)
    {
        rig.set ("p1relsync", r.relsync);
        rig.set ("p1sync", r.sync);
        p.tick();
        EXPECT_NEAR (p.releaseKnob->getAlpha(), r.release, 0.003f) << r.relsync << " " << r.sync;
        EXPECT_NEAR (p.rateSelector->getAlpha(), r.rate, 0.003f) << r.relsync << " " << r.sync;
        // Dimmed controls stay usable.
        EXPECT_TRUE (p.releaseKnob->isEnabled() && p.rateSelector->isEnabled());
    }
}

TEST (DunvelPanelTick, PresetsCaptionCountsUserPresets)
{
    Rig rig;
    auto& p = *rig.panel;
    p.tick();
    ASSERT_TRUE (rig.presets().saveAs ("Mein Bass"));
    // No refresh is needed after saveAs; the next tick picks up the new count, 51 + 1 = 52.
    p.tick();
    EXPECT_EQ (p.presetsButton.getButtonText(), juce::String::fromUTF8 ("52 PRESETS ▾"));
    ASSERT_TRUE (rig.presets().userFolder().getChildFile ("Mein Bass.zpreset").deleteFile());
    // The file was deleted behind the preset manager's back, so its list has to be read again
    // before the tick can count 51.
    rig.presets().refresh();
    p.tick();
    EXPECT_EQ (p.presetsButton.getButtonText(), juce::String::fromUTF8 ("51 PRESETS ▾"));
}

TEST (DunvelPanelTick, SidechainWarningOnlyWhileTheSwitchIsOnWithoutASidechain)
{
    // The warning is p1sc on and no sidechain connected; the other three combinations stay quiet.
    // The first two rows also show that connecting a sidechain clears a warning already on
    // display.
    const struct
    {
        float sc;
        bool connected, warning;
    } rows[] { { 1, false, true }, { 1, true, false }, { 0, false, false }, { 0, true, false } };
    for (bool station : { false, true })
    {
        Rig rig (station);
        auto& p = *rig.panel;
        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (r.sc) + (r.connected ? " connected" : " missing") + (station ? " station" : ""));
            rig.set ("p1sc", r.sc);
            rig.engine().sidechainConnected.store (r.connected);
            p.tick();
            EXPECT_EQ (p.faceState[3], r.warning);

            // The warning's box under the SIDECHAIN switch: alarm-red text or none.
            const auto img = Rig::render (p);
            // Counts pixels close to the alarm colour in a box of 116 x 14 = 1624. The text covers
            // only part of it and has soft edges, so more than 20 counts as shown and a few stray
            // matches do not.
            int red = 0;
            for (int y = 545; y < 559; ++y)
                for (int x = 334; x < 450; ++x)
                    red += dunveltest::near (img.getPixelAt (x, y), p.theme.alarm, 60);
            EXPECT_EQ (red > 20, r.warning) << red;
        }
    }
}

TEST (DunvelPanelTick, StageSwitchesLightTheirModules)
{
    Rig rig;
    auto& p = *rig.panel;
    // All face states start out false, so without this tick the strip would be sampled dark in
    // both pictures.
    p.tick();
    // The WALKER frame's left edge strip: bright alarm when lit, faint when dark.
    auto strip = [&] { return Rig::render (p).getPixelAt (898, 390); };
    const auto lit = strip();
    rig.set ("wkon", 0);
    // The switch alone does not change faceState; the tick carries it over.
    p.tick();
    EXPECT_FALSE (p.faceState[2]);
    EXPECT_TRUE (p.faceState[0] && p.faceState[1]);
    const auto dark = strip();
    EXPECT_GT (lit.getRed(), dark.getRed() + 60);
}

TEST (DunvelPanelChaos, HeldIsOneGestureAtOneReleasedAtZero)
{
    Rig rig;
    auto& p = *rig.panel;
    auto& param = rig.param ("wkchaos");
    // Attached before the press, so the opening of the gesture is counted too.
    widgettest::GestureCount gestures (param);
    auto* b = p.chaosButton;
    ASSERT_NE (b, nullptr);
    const auto centre = b->getLocalBounds().getCentre().toFloat();

    b->mouseDown (widgettest::mouseEvent (*b, centre));
    EXPECT_EQ (param.getValue(), 1.0f);
    EXPECT_TRUE (b->getToggleState());
    // The gesture stays open while the button is down, so a host sees press and release as one
    // edit and not as two.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 0);
    // Passing the same point as the press position makes this a release without a drag.
    b->mouseUp (widgettest::mouseEvent (*b, centre, juce::ModifierKeys::leftButtonModifier, centre));
    EXPECT_EQ (param.getValue(), 0.0f);
    EXPECT_FALSE (b->getToggleState());
    EXPECT_TRUE (gestures.pairs (1));
}

TEST (DunvelPanelChaos, ClosingThePanelWhileHeldReleasesTheTrigger)
{
    for (bool station : { false, true })
    {
        Rig rig (station);
        auto& param = rig.param ("wkchaos");
        widgettest::GestureCount gestures (param);
        auto* b = rig.panel->chaosButton;
        b->mouseDown (widgettest::mouseEvent (*b, { 20, 20 }));
        ASSERT_EQ (param.getValue(), 1.0f);
        // Destroys the panel with the button still down, so no mouseUp ever comes and b dangles
        // from here on. The parameter outlives the panel, so a trigger left at 1 would keep the
        // stutter running with nothing on screen to let it go.
        rig.panel.reset();
        EXPECT_EQ (param.getValue(), 0.0f) << station;
        EXPECT_TRUE (gestures.pairs (1)) << station;
    }
}

TEST (DunvelPanelChaos, CapLightsAndDropsWhilePressed)
{
    Rig rig;
    auto* b = rig.panel->chaosButton;
    // (9, 40): inside the cap near its lower left corner, clear of text and shine.
    auto probe = [&] (juce::Point<int> at) { return Rig::render (*b).getPixelAt (at.x, at.y); };
    const auto idle = probe ({ 9, 40 });
    // Sets the parameter instead of pressing the button, and runs no tick, so the cap's look must
    // follow the parameter itself.
    rig.set ("wkchaos", 1);
    const auto held = probe ({ 9, 40 });
    EXPECT_GT (held.getRed(), 230);
    EXPECT_LT (idle.getRed(), 140);
    EXPECT_GT (held.getGreen(), idle.getGreen() + 20);
    rig.set ("wkchaos", 0);
    // The pixel must return to exactly the idle colour, so no trace of the held state may remain.
    EXPECT_EQ (probe ({ 9, 40 }), idle);
}
