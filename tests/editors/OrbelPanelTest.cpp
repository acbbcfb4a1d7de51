// The ORBEL face: tooltips, where every control sits and what it binds to
// (bare ids and the station's "o_" ids), the displays and the preset bar
// with their captions, the gain sliders above the level views, and the module
// frames following their switches.
#include "tests/editors/OrbelRig.h"
#include "editors/OrbelSculptDisplay.h"
#include "editors/OrbelWaterfall.h"
#include "tests/editors/WidgetPlaces.h"
#include <gtest/gtest.h>
#include <set>

using editortest::childAt;
using editortest::follows;
using editortest::OrbelRig;
using zui::OrbelPanel;

namespace
{
// Plain char pointers, so that the comparison below sees the raw UTF-8 bytes and no juce::String
// conversion can hide a difference.
struct Tip
{
    // The bare parameter id, without the station's prefix. The same tips serve both modes, so the
    // prefixed form must find nothing.
    const char* id;
    const char* text;
};

// Byte for byte as the panel must show them (en dashes, umlauts, middle dots).
const Tip tips[] {
    { "ovs", "Oversampling für Harmonic Gloss – höher = sauberere Sättigung, mehr CPU (Latenz bleibt gleich)" },
    { "amon", "Smart Analyze an/aus – gelernte Korrektur und Pegelanpassung anwenden" },
    { "amtarget", "Ziel-Lautheit in LUFS (integriert), auf die Smart Analyze einpegelt" },
    { "amstyle", "Zielkurve: NEUTRAL ausgewogen · PUNCHY mehr Druck unten · WIDE offen und luftig · CRUSH dicht und laut" },
    { "amglow", "Glow Macro – fügt Glanz in Gloss und Imager hinzu" },
    { "ammatch", "Match – wie stark die gelernte Korrektur angewendet wird" },
    { "tson", "Tonal Sculpt an/aus" },
    { "tssub", "Sub – Tiefen-Shelf (Frequenz im Bildschirm ziehen)" },
    { "tslow", "Low-Mid – Glocke im unteren Mittenbereich" },
    { "tshigh", "High-Mid – Glocke im oberen Mittenbereich (Präsenz)" },
    { "tsair", "Air – Höhen-Shelf für Luft und Glanz" },
    { "tsdyn", "Dynamik – 0 % statisch, 100 % greifen die Bänder nur bei lauten Stellen ein" },
    { "hgon", "Harmonic Gloss an/aus" },
    { "hgtype", "Charakter der Sättigung: TUBE warm · TAPE weich gerundet · TRANSFORMER satt im Bass · QUANTUM modern und glasig" },
    { "hgdrive", "Drive – Stärke der Sättigung" },
    { "hgcolor", "Color – Klangfarbe der Obertöne (links dunkler, rechts heller)" },
    { "hgtexture", "Texture – Anteil ungerader Obertöne (mehr Biss)" },
    { "hgglow", "Glow – Exciter für die Höhen" },
    { "teon", "Transient Edge an/aus" },
    { "teattack", "Attack – Anschläge betonen (rechts) oder glätten (links)" },
    { "tesustain", "Sustain – Ausklang verlängern (rechts) oder kürzen (links)" },
    { "tepunch", "Punch – Anschläge nur im Bass unter 250 Hz" },
    { "tesharp", "Sharp – Anschläge nur in den Höhen über 5 kHz" },
    { "imon", "Stereo Imager an/aus" },
    { "imsub", "Sub Mono – Bass unter 120 Hz in Mono (100 % = komplett mono)" },
    { "imlow", "Low-Mid Width – Stereobreite 120 Hz bis 2 kHz" },
    { "imhigh", "High-Mid Width – Stereobreite über 2 kHz" },
    { "imglow", "Glow – zusätzlicher Glanz auf den Seiten" },
    { "lmon", "Limiter an/aus" },
    { "lmceiling", "Ceiling – höchster Ausgangspegel" },
    { "lmrelease", "Release – wie schnell der Limiter loslässt" },
    { "lmtp", "True Peak – erkennt auch Spitzen zwischen den Samples (für Streaming empfohlen)" },
    { "lmclip", "Clip – weiches Clipping vor dem Limiter für mehr Lautheit" },
    { "ingain", "Eingangspegel" },
    { "outgain", "Ausgangspegel nach dem Limiter" },
    { "bypass", "Bypass – Effekt umgehen (mit Latenzausgleich)" },
};

// Checks the wording itself. The face tests further down take their expected tooltips from
// orbelTip, so a changed text fails here and not there.
TEST (OrbelPanelTips, TableByteForByteAndEmptyForOtherIds)
{
    // Pins the size of the table above, so a row that gets lost cannot shrink the test unnoticed.
    // A new tip needs its row and this number raised together; the places table covers the same 36
    // ids.
    EXPECT_EQ (std::size (tips), 36u);
    for (const auto& t : tips)
        EXPECT_STREQ (OrbelPanel::orbelTip (t.id), t.text) << t.id;
    // Near misses that must not match: parameters without a widget, a prefixed id, upper case, a
    // trailing space, and "ovs2", which would slip through a lookup that compares beginnings. The
    // answer has to be an empty string; a null pointer fails EXPECT_STREQ.
    for (const char* other : { "", "amg1", "amg6", "amgain", "tsf1", "tsf4", "o_amon", "AMON", "amon ", "ovs2" })
        EXPECT_STREQ (OrbelPanel::orbelTip (other), "") << other;
}

using W = editortest::Widget;

// An aggregate with a base, hence the nested braces in the rows: the inner pair fills WidgetPlace,
// the last value is the flag. A row can be handed to checkPlace directly as its base.
struct Place : editortest::WidgetPlace
{
    bool accent; // accent2 instead of the theme accent
};

// Rectangles are x, y, width, height in panel coordinates at the unscaled size of 1344 x 756. The
// two gain rows are repeated as literals in the mouse test below, so moving those sliders means
// changing both.
const Place places[] {
    { { "ovs", W::choice, 0, "", false, { 412, 62, 62, 30 } }, false },
    { { "bypass", W::toggle, 4, "BYPASS", false, { 1232, 62, 80, 30 } }, false },
    { { "amon", W::toggle, 0, "", false, { 300, 155, 50, 24 } }, false },
    { { "amtarget", W::knob, 1, "TARGET", true, { 256, 198, 96, 128 } }, true },
    { { "amstyle", W::segmented, 0, "", false, { 38, 354, 206, 28 } }, false },
    { { "ammatch", W::knob, 0, "MATCH", false, { 250, 328, 52, 62 } }, false },
    { { "amglow", W::knob, 0, "GLOW", false, { 304, 328, 56, 62 } }, true },
    { { "tson", W::toggle, 0, "", false, { 300, 415, 50, 24 } }, false },
    { { "tssub", W::knob, 0, "SUB", false, { 34, 582, 66, 76 } }, false },
    { { "tslow", W::knob, 0, "LOW-MID", false, { 102, 582, 66, 76 } }, false },
    { { "tshigh", W::knob, 0, "HIGH-MID", false, { 170, 582, 66, 76 } }, false },
    { { "tsair", W::knob, 0, "AIR", false, { 238, 582, 66, 76 } }, true },
    { { "tsdyn", W::vslider, 0, "", false, { 316, 582, 32, 60 } }, true },
    { { "hgon", W::toggle, 0, "", false, { 604, 497, 50, 24 } }, false },
    { { "hgtype", W::segmented, 0, "", false, { 392, 534, 264, 26 } }, false },
    { { "hgdrive", W::knob, 0, "DRIVE", false, { 388, 568, 66, 88 } }, true },
    { { "hgcolor", W::knob, 0, "COLOR", false, { 456, 568, 66, 88 } }, true },
    { { "hgtexture", W::knob, 0, "TEXTURE", false, { 524, 568, 66, 88 } }, false },
    { { "hgglow", W::knob, 0, "GLOW", false, { 592, 568, 66, 88 } }, true },
    { { "teon", W::toggle, 0, "", false, { 900, 497, 50, 24 } }, false },
    { { "teattack", W::slider, 1, "", false, { 762, 536, 88, 22 } }, false },
    { { "tesustain", W::slider, 1, "", false, { 762, 566, 88, 22 } }, false },
    { { "tepunch", W::slider, 1, "", false, { 762, 596, 88, 22 } }, false },
    { { "tesharp", W::slider, 1, "", false, { 762, 626, 88, 22 } }, false },
    { { "imon", W::toggle, 0, "", false, { 1256, 155, 50, 24 } }, false },
    { { "imsub", W::knob, 0, "SUB MONO", false, { 992, 314, 74, 76 } }, false },
    { { "imlow", W::knob, 0, "LOW-MID", false, { 1070, 314, 74, 76 } }, false },
    { { "imhigh", W::knob, 0, "HIGH-MID", false, { 1148, 314, 74, 76 } }, false },
    { { "imglow", W::knob, 0, "GLOW", false, { 1226, 314, 74, 76 } }, true },
    { { "lmon", W::toggle, 0, "", false, { 1256, 415, 50, 24 } }, false },
    { { "lmceiling", W::knob, 0, "CEILING", false, { 1234, 464, 76, 90 } }, true },
    { { "lmrelease", W::knob, 0, "RELEASE", false, { 1234, 558, 76, 90 } }, false },
    { { "lmtp", W::toggle, 0, "", false, { 994, 620, 52, 26 } }, false },
    { { "lmclip", W::toggle, 0, "", false, { 1116, 620, 52, 26 } }, false },
    { { "ingain", W::slider, 2, "", false, { 36, 698, 168, 34 } }, false },
    { { "outgain", W::slider, 2, "", false, { 330, 698, 168, 34 } }, false },
};

// A knob carries its accent on its inner slider, other widgets on themselves, so the knob case has
// to be tried first. If no accent was set, the result is a void var, which checkFace relies on for
// rows without the flag.
juce::var accentOf (juce::Component& c)
{
    if (auto* k = dynamic_cast<zui::Knob*> (&c))
        return k->slider.getProperties()["accent"];
    return c.getProperties()["accent"];
}

// Runs the whole table against one panel. The ASSERT macros return from this function alone, so
// both callers consist of nothing but the call.
void checkFace (bool station)
{
    OrbelRig rig (station);
    auto& panel = *rig.panel;
    // The property holds the ARGB value as a 64-bit integer. An opaque colour has its top bit set
    // and would turn negative as a 32-bit int, which no longer compares equal.
    const auto accent2 = juce::var ((juce::int64) panel.theme.accent2.getARGB());
    // Widgets already matched to a row. Two rows that resolve to the same component would
    // otherwise both pass.
    std::set<juce::Component*> seen;
    for (const auto& p : places)
    {
        SCOPED_TRACE (p.id);
        // The tips contain umlauts and dashes, so they must be decoded as UTF-8 before they are
        // compared with a component's tooltip.
        const auto tip = juce::String::fromUTF8 (OrbelPanel::orbelTip (p.id));
        // An id unknown to orbelTip gives an empty text; stopping here keeps a missing tip from
        // being taken as the expected one.
        ASSERT_TRUE (tip.isNotEmpty());
        // The same two counts go along with each row, whatever its kind. Four segments fit both
        // segmented rows: amstyle has NEUTRAL, PUNCHY, WIDE and CRUSH, hgtype has TUBE, TAPE,
        // TRANSFORMER and QUANTUM.
        auto* c = editortest::checkPlace (panel, p, rig.param (p.id), tip, { .choiceItems = 3, .segments = 4 });
        ASSERT_NE (c, nullptr);
        EXPECT_TRUE (seen.insert (c).second);
        EXPECT_TRUE (follows (*c, rig.param (p.id)));
        // Tested in both directions: a flagged widget must carry exactly accent2, and one without
        // the flag must carry no accent property, so a stray accent fails too.
        if (p.accent)
        {
            EXPECT_EQ (accentOf (*c), accent2);
        }
        else
        {
            EXPECT_TRUE (accentOf (*c).isVoid());
        }
        // Makes sense under station ids alone. Without the prefix the bare id is the very
        // parameter the widget is bound to.
        if (station)
            editortest::expectBareIdLeavesAlone (*c, rig.tree(), p.id);
    }
    // The match parameters and the band frequencies have no widget.
    for (const char* id : { "amg1", "amg6", "amgain", "tsf1", "tsf4" })
        EXPECT_TRUE (rig.tree().getParameter (rig.prefix + id) != nullptr) << id;
    // Handles count from 0, parameters from 1: handle 0 belongs to amg1, handle 5 to amg6.
    // Addresses are compared, so a handle must point at this rig's own parameter object.
    for (size_t i = 0; i < panel.matchHandles.size(); ++i)
        EXPECT_EQ (panel.matchHandles[i].param, &rig.param ("amg" + juce::String ((int) i + 1)));
    EXPECT_EQ (panel.matchGainHandle.param, &rig.param ("amgain"));
}

TEST (OrbelPanelFace, EveryWidgetPlacedBoundAndTippedUnderBareIds) { checkFace (false); }
TEST (OrbelPanelFace, EveryWidgetPlacedBoundAndTippedUnderStationIds) { checkFace (true); }

TEST (OrbelPanelFace, DisplaysAndPresetBarPlacedWithTheirCaptionsAndTips)
{
    OrbelRig rig;
    auto& p = *rig.panel;
    const struct
    {
        // Not owned. The sculpt display and the waterfall are held through smart pointers by the
        // panel, which is why the loop tests for null before it uses the component.
        juce::Component* c;
        juce::Rectangle<int> r;
    } rects[] {
        { &p.lampsView, { 34, 56, 156, 40 } },         { &p.rateView, { 214, 62, 184, 30 } },
        { &p.targetView, { 38, 212, 206, 116 } },      { p.sculpt.get(), { 38, 470, 312, 104 } },
        { p.waterfall.get(), { 380, 146, 584, 328 } }, { &p.loudnessView, { 792, 362, 160, 102 } },
        { &p.transientView, { 860, 536, 92, 116 } },   { &p.imagerView, { 994, 210, 312, 100 } },
        { &p.limiterView, { 994, 470, 228, 136 } },    { &p.inLevelView, { 36, 692, 270, 46 } },
        { &p.outLevelView, { 330, 692, 270, 46 } },    { &p.analyzeButton, { 628, 696, 250, 40 } },
        { &p.meterModeButton, { 888, 696, 120, 40 } }, { &p.logo, { 1026, 700, 118, 32 } },
        { &p.presetBar.prevButton, { 888, 62, 24, 30 } }, { &p.presetBar.display, { 914, 62, 190, 30 } },
        { &p.presetBar.nextButton, { 1106, 62, 24, 30 } }, { &p.presetBar.saveButton, { 1136, 62, 52, 30 } },
        { &p.presetBar.loadButton, { 1192, 62, 30, 30 } },
    };
    for (const auto& r : rects)
    {
        ASSERT_NE (r.c, nullptr);
        // The preset bar's buttons and display must be direct children of the panel as well, so
        // their rectangles are in panel coordinates like the rest.
        EXPECT_EQ (r.c->getParentComponent(), &p);
        EXPECT_EQ (r.c->getBounds(), r.r);
        EXPECT_TRUE (r.c->isVisible());
    }
    // With the buttons parented to the panel, the bar must not lay them out itself, or the places
    // checked above would not hold.
    EXPECT_FALSE (p.presetBar.selfLayout);
    EXPECT_EQ (p.presetBar.prevButton.getButtonText(), juce::String::fromUTF8 ("◀"));
    EXPECT_EQ (p.presetBar.nextButton.getButtonText(), juce::String::fromUTF8 ("▶"));
    EXPECT_EQ (p.presetBar.loadButton.getButtonText(), juce::String::fromUTF8 ("≡"));
    EXPECT_EQ (p.presetBar.saveButton.getButtonText(), "SAVE");

    EXPECT_EQ (p.sculpt->getTooltip(), juce::String::fromUTF8 ("Knoten ziehen: Frequenz und Gain · Doppelklick: Gain auf 0 dB"));
    EXPECT_EQ (p.loudnessView.getTooltip(), juce::String::fromUTF8 ("Klick: Lautheitsmessung zurücksetzen"));
    EXPECT_EQ (p.analyzeButton.getTooltip(),
               juce::String::fromUTF8 ("Smart Analyze: 12 Sekunden lang den lautesten Teil des Songs abspielen – danach "
                                       "werden Korrektur-EQ und Pegel gesetzt. Nochmal klicken = vorzeitig beenden."));
    EXPECT_EQ (p.meterModeButton.getTooltip(), "Anzeige des Messbildschirms: Ausgang, Eingang oder beides");
    // These eight displays let the mouse through, as checked below, so a tooltip on them would
    // never come up.
    for (auto* d : { &p.lampsView, &p.rateView, &p.targetView, &p.imagerView, &p.limiterView, &p.transientView,
                     &p.inLevelView, &p.outLevelView })
        EXPECT_TRUE (d->getTooltip().isEmpty());

    // Clickable displays catch the mouse, the others let it through.
    auto intercepts = [] (zui::DrawComp* d) {
        // The getter answers through two references. Only the first, whether the component itself
        // takes clicks, matters here.
        bool self = false, children = false;
        d->getInterceptsMouseClicks (self, children);
        return self;
    };
    for (auto* d : { &p.loudnessView, &p.analyzeButton, &p.meterModeButton })
        EXPECT_TRUE (intercepts (d));
    for (auto* d : { &p.lampsView, &p.rateView, &p.targetView, &p.imagerView, &p.limiterView, &p.transientView,
                     &p.inLevelView, &p.outLevelView })
        EXPECT_FALSE (intercepts (d));
}

TEST (OrbelPanelFace, GainSlidersLieAboveTheLevelViewsAndTakeTheMouse)
{
    // Sizes are derived from the unscaled face. At 0.5 the panel is 672 x 378 and the input slider
    // (36, 698, 168, 34) becomes (18, 349, 84, 17).
    for (float scale : { 1.0f, 0.5f, 1.5f })
    {
        SCOPED_TRACE (scale);
        OrbelRig rig;
        auto& p = *rig.panel;
        p.setSize (juce::roundToInt (1344.0f * scale), juce::roundToInt (756.0f * scale));
        p.setVisible (true); // hit tests see visible components only
        // The child order is the z-order: a higher index lies further in front. The sliders must
        // therefore come after the level views they overlap.
        const auto& kids = p.getChildren();
        auto* in = childAt<zui::LinSlider> (p, (juce::Rectangle<float> (36, 698, 168, 34) * scale).toNearestInt());
        auto* out = childAt<zui::LinSlider> (p, (juce::Rectangle<float> (330, 698, 168, 34) * scale).toNearestInt());
        ASSERT_NE (in, nullptr);
        ASSERT_NE (out, nullptr);
        EXPECT_LT (kids.indexOf (&p.inLevelView), kids.indexOf (in));
        EXPECT_LT (kids.indexOf (&p.outLevelView), kids.indexOf (out));

        // Takes unscaled coordinates and returns the panel's direct child at that point, the panel
        // itself where no child takes the mouse, or null outside.
        auto hit = [&] (float x, float y) -> juce::Component* {
            auto* c = p.getComponentAt (juce::Point<float> (x, y) * scale);
            // getComponentAt returns the deepest component, which may be a part inside a slider,
            // so the loop climbs to the panel's direct child. The last condition stops it at the
            // panel, whose own parent is not p.
            while (c != nullptr && c->getParentComponent() != &p && c != &p)
                c = c->getParentComponent();
            return c;
        };
        // The point lies inside both the slider and the level view (36, 692, 270, 46), so it shows
        // which of the two receives the mouse.
        EXPECT_EQ (hit (120, 715), in);
        EXPECT_EQ (hit (414, 715), out);
        // Over the bars and captions of a level view the face lies beneath.
        EXPECT_EQ (hit (100, 694), &p);
        // x = 250 is past the slider's right edge at 204 but still inside the level view, which
        // reaches to 306. Likewise y = 694 above and y = 736 below are over a view and outside the
        // slider's 698 to 732.
        EXPECT_EQ (hit (250, 705), &p);
        EXPECT_EQ (hit (400, 736), &p);
        EXPECT_EQ (in->getTooltip(), "Eingangspegel");
        EXPECT_EQ (hit (700, 716), &p.analyzeButton);
        EXPECT_EQ (hit (940, 716), &p.meterModeButton);
        // The loudness read-out lies within the waterfall's rectangle (380, 146, 584, 328), so
        // this also requires it to be in front of the waterfall.
        EXPECT_EQ (hit (870, 400), &p.loudnessView);
    }
}

TEST (OrbelPanelFace, ModuleFramesFollowTheirSwitchesWithinOneTick)
{
    for (bool station : { false, true })
    {
        OrbelRig rig (station);
        auto& p = *rig.panel;
        // In the order of moduleOn: index 2 is hgon and index 3 is teon, which the checks after
        // the switch-off depend on.
        const char* ids[6] { "amon", "tson", "hgon", "teon", "imon", "lmon" };
        // All switches are set explicitly, so the test does not depend on their default values.
        for (const char* id : ids)
            rig.set (id, 1.0f);
        p.tick();
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE (p.moduleOn[i]) << ids[i];

        // A frame's lit outline: the HARMONIC GLOSS frame's left edge, below its header.
        auto frameBrightness = [&] {
            const auto img = OrbelRig::render (p);
            int best = 0;
            // Takes the brightest of nine columns, so the outline may fall on any of them. The
            // scan ends at x = 384, short of the DRIVE knob, which starts at 388 and covers y =
            // 620.
            for (int x = 376; x <= 384; ++x)
                best = juce::jmax (best, editortest::brightness (img.getPixelAt (x, 620)));
            return best;
        };
        // Has to be measured while the module is still on, as the reference for the dark frame.
        const int lit = frameBrightness();
        rig.set ("hgon", 0.0f);
        p.tick();
        EXPECT_FALSE (p.moduleOn[2]);
        // The neighbouring module must stay lit, which shows that one switch does not affect
        // another's frame.
        EXPECT_TRUE (p.moduleOn[3]);
        // The margin of 20 brightness steps keeps a mere rounding difference between two
        // renderings from counting as switched off.
        EXPECT_LT (frameBrightness(), lit - 20);
    }
}
} // namespace
