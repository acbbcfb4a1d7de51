// The ORBEL face: tooltips, where every control sits and what it binds to
// (bare ids and the station's "o_" ids), the displays and the preset bar
// with their captions, the gain sliders above the level views, and the module
// frames following their switches.
#include "tests/editors/OrbelRig.h"
#include "editors/OrbelSculptDisplay.h"
#include "editors/OrbelWaterfall.h"
#include "ui/Choice.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include "ui/Segmented.h"
#include "ui/Toggle.h"
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using editortest::OrbelRig;
using zui::OrbelPanel;

namespace
{
struct Tip
{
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

TEST (OrbelPanelTips, TableByteForByteAndEmptyForOtherIds)
{
    EXPECT_EQ (std::size (tips), 36u);
    for (const auto& t : tips)
        EXPECT_STREQ (OrbelPanel::orbelTip (t.id), t.text) << t.id;
    for (const char* other : { "", "amg1", "amg6", "amgain", "tsf1", "tsf4", "o_amon", "AMON", "amon ", "ovs2" })
        EXPECT_STREQ (OrbelPanel::orbelTip (other), "") << other;
}

enum class W
{
    knob,
    choice,
    slider,
    vslider,
    toggle,
    segmented
};

struct Place
{
    const char* id;
    W widget;
    int look;            // KnobStyle, Toggle::Look, Segmented::Look or LinSlider lin
    const char* caption; // knob caption or toggle text
    bool valueBox;
    bool accent;         // accent2 instead of the theme accent
    juce::Rectangle<int> rect;
};

const Place places[] {
    { "ovs", W::choice, 0, "", false, false, { 412, 62, 62, 30 } },
    { "bypass", W::toggle, 4, "BYPASS", false, false, { 1232, 62, 80, 30 } },
    { "amon", W::toggle, 0, "", false, false, { 300, 155, 50, 24 } },
    { "amtarget", W::knob, 1, "TARGET", true, true, { 256, 198, 96, 128 } },
    { "amstyle", W::segmented, 0, "", false, false, { 38, 354, 206, 28 } },
    { "ammatch", W::knob, 0, "MATCH", false, false, { 250, 328, 52, 62 } },
    { "amglow", W::knob, 0, "GLOW", false, true, { 304, 328, 56, 62 } },
    { "tson", W::toggle, 0, "", false, false, { 300, 415, 50, 24 } },
    { "tssub", W::knob, 0, "SUB", false, false, { 34, 582, 66, 76 } },
    { "tslow", W::knob, 0, "LOW-MID", false, false, { 102, 582, 66, 76 } },
    { "tshigh", W::knob, 0, "HIGH-MID", false, false, { 170, 582, 66, 76 } },
    { "tsair", W::knob, 0, "AIR", false, true, { 238, 582, 66, 76 } },
    { "tsdyn", W::vslider, 0, "", false, true, { 316, 582, 32, 60 } },
    { "hgon", W::toggle, 0, "", false, false, { 604, 497, 50, 24 } },
    { "hgtype", W::segmented, 0, "", false, false, { 392, 534, 264, 26 } },
    { "hgdrive", W::knob, 0, "DRIVE", false, true, { 388, 568, 66, 88 } },
    { "hgcolor", W::knob, 0, "COLOR", false, true, { 456, 568, 66, 88 } },
    { "hgtexture", W::knob, 0, "TEXTURE", false, false, { 524, 568, 66, 88 } },
    { "hgglow", W::knob, 0, "GLOW", false, true, { 592, 568, 66, 88 } },
    { "teon", W::toggle, 0, "", false, false, { 900, 497, 50, 24 } },
    { "teattack", W::slider, 1, "", false, false, { 762, 536, 88, 22 } },
    { "tesustain", W::slider, 1, "", false, false, { 762, 566, 88, 22 } },
    { "tepunch", W::slider, 1, "", false, false, { 762, 596, 88, 22 } },
    { "tesharp", W::slider, 1, "", false, false, { 762, 626, 88, 22 } },
    { "imon", W::toggle, 0, "", false, false, { 1256, 155, 50, 24 } },
    { "imsub", W::knob, 0, "SUB MONO", false, false, { 992, 314, 74, 76 } },
    { "imlow", W::knob, 0, "LOW-MID", false, false, { 1070, 314, 74, 76 } },
    { "imhigh", W::knob, 0, "HIGH-MID", false, false, { 1148, 314, 74, 76 } },
    { "imglow", W::knob, 0, "GLOW", false, true, { 1226, 314, 74, 76 } },
    { "lmon", W::toggle, 0, "", false, false, { 1256, 415, 50, 24 } },
    { "lmceiling", W::knob, 0, "CEILING", false, true, { 1234, 464, 76, 90 } },
    { "lmrelease", W::knob, 0, "RELEASE", false, false, { 1234, 558, 76, 90 } },
    { "lmtp", W::toggle, 0, "", false, false, { 994, 620, 52, 26 } },
    { "lmclip", W::toggle, 0, "", false, false, { 1116, 620, 52, 26 } },
    { "ingain", W::slider, 2, "", false, false, { 36, 698, 168, 34 } },
    { "outgain", W::slider, 2, "", false, false, { 330, 698, 168, 34 } },
};

template <typename T>
T* childAt (zui::ZPanel& panel, juce::Rectangle<int> r)
{
    for (auto* c : panel.getChildren())
        if (auto* t = dynamic_cast<T*> (c); t != nullptr && c->getBounds() == r)
            return t;
    return nullptr;
}

/** The value the widget shows, in the parameter's real units. */
float shown (juce::Component& c)
{
    if (auto* t = dynamic_cast<zui::Toggle*> (&c))
        return t->getToggleState() ? 1.0f : 0.0f;
    if (auto* b = dynamic_cast<juce::ComboBox*> (&c))
        return (float) b->getSelectedItemIndex();
    if (auto* s = dynamic_cast<zui::Segmented*> (&c))
        return s->currentValue();
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        return (float) s->getValue();
    return (float) dynamic_cast<zui::Knob&> (c).slider.getValue();
}

/** The widget follows its parameter to both ends of the range. */
bool follows (juce::Component& c, juce::RangedAudioParameter& param)
{
    const auto range = param.getNormalisableRange();
    const float old = param.getValue();
    auto near = [] (float a, float b) { return std::abs (a - b) < 1e-3f * (1.0f + std::abs (b)); };
    param.setValueNotifyingHost (1.0f);
    const bool high = near (shown (c), range.end);
    param.setValueNotifyingHost (0.0f);
    const bool low = near (shown (c), range.start);
    param.setValueNotifyingHost (old);
    return high && low;
}

juce::var accentOf (juce::Component& c)
{
    if (auto* k = dynamic_cast<zui::Knob*> (&c))
        return k->slider.getProperties()["accent"];
    return c.getProperties()["accent"];
}

void checkFace (bool station)
{
    OrbelRig rig (station);
    auto& panel = *rig.panel;
    const auto accent2 = juce::var ((juce::int64) panel.theme.accent2.getARGB());
    std::set<juce::Component*> seen;
    for (const auto& p : places)
    {
        SCOPED_TRACE (p.id);
        const auto tip = juce::String::fromUTF8 (OrbelPanel::orbelTip (p.id));
        ASSERT_TRUE (tip.isNotEmpty());
        juce::Component* c = nullptr;
        switch (p.widget)
        {
            case W::knob:
            {
                auto* k = childAt<zui::Knob> (panel, p.rect);
                ASSERT_NE (k, nullptr);
                EXPECT_EQ (k->handle.param, &rig.param (p.id));
                EXPECT_EQ ((int) k->style(), p.look);
                EXPECT_EQ (k->getTooltip(), tip);
                if (! p.valueBox)
                {
                    EXPECT_EQ (k->captionText(), p.caption);
                }
                c = k;
                break;
            }
            case W::choice:
            {
                auto* b = childAt<zui::Choice> (panel, p.rect);
                ASSERT_NE (b, nullptr);
                EXPECT_EQ (b->getNumItems(), 3);
                EXPECT_EQ (b->getTooltip(), tip);
                c = b;
                break;
            }
            case W::slider:
            case W::vslider:
            {
                auto* s = childAt<zui::LinSlider> (panel, p.rect);
                ASSERT_NE (s, nullptr);
                EXPECT_EQ (s->handle.param, &rig.param (p.id));
                EXPECT_EQ (s->isVertical(), p.widget == W::vslider);
                EXPECT_EQ ((int) s->getProperties()["lin"], p.look);
                EXPECT_EQ (s->getTooltip(), tip);
                c = s;
                break;
            }
            case W::toggle:
            {
                auto* t = childAt<zui::Toggle> (panel, p.rect);
                ASSERT_NE (t, nullptr);
                EXPECT_TRUE (t->isBound());
                EXPECT_FALSE (t->isMomentary());
                EXPECT_EQ ((int) t->getLook(), p.look);
                EXPECT_EQ (t->getButtonText(), p.caption);
                EXPECT_EQ (t->getTooltip(), tip);
                c = t;
                break;
            }
            case W::segmented:
            {
                auto* s = childAt<zui::Segmented> (panel, p.rect);
                ASSERT_NE (s, nullptr);
                EXPECT_TRUE (s->isBound());
                EXPECT_EQ (s->numSegments(), 4);
                EXPECT_EQ (s->getTooltip(), tip);
                c = s;
                break;
            }
        }
        EXPECT_TRUE (seen.insert (c).second);
        EXPECT_TRUE (follows (*c, rig.param (p.id)));
        if (p.accent)
        {
            EXPECT_EQ (accentOf (*c), accent2);
        }
        else
        {
            EXPECT_TRUE (accentOf (*c).isVoid());
        }
        // In the rack a bare id may be another station's or the master's
        // parameter: moving it must leave this widget alone.
        if (station)
            if (auto* bare = rig.tree().getParameter (p.id))
            {
                const float before = shown (*c);
                bare->setValueNotifyingHost (bare->getValue() > 0.5f ? 0.0f : 1.0f);
                EXPECT_EQ (shown (*c), before);
            }
    }
    // The match parameters and the band frequencies have no widget.
    for (const char* id : { "amg1", "amg6", "amgain", "tsf1", "tsf4" })
        EXPECT_TRUE (rig.tree().getParameter (rig.prefix + id) != nullptr) << id;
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
        EXPECT_EQ (r.c->getParentComponent(), &p);
        EXPECT_EQ (r.c->getBounds(), r.r);
        EXPECT_TRUE (r.c->isVisible());
    }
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
    for (auto* d : { &p.lampsView, &p.rateView, &p.targetView, &p.imagerView, &p.limiterView, &p.transientView,
                     &p.inLevelView, &p.outLevelView })
        EXPECT_TRUE (d->getTooltip().isEmpty());

    // Clickable displays catch the mouse, the others let it through.
    auto intercepts = [] (zui::DrawComp* d) {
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
    for (float scale : { 1.0f, 0.5f, 1.5f })
    {
        SCOPED_TRACE (scale);
        OrbelRig rig;
        auto& p = *rig.panel;
        p.setSize (juce::roundToInt (1344.0f * scale), juce::roundToInt (756.0f * scale));
        p.setVisible (true); // hit tests see visible components only
        const auto& kids = p.getChildren();
        auto* in = childAt<zui::LinSlider> (p, (juce::Rectangle<float> (36, 698, 168, 34) * scale).toNearestInt());
        auto* out = childAt<zui::LinSlider> (p, (juce::Rectangle<float> (330, 698, 168, 34) * scale).toNearestInt());
        ASSERT_NE (in, nullptr);
        ASSERT_NE (out, nullptr);
        EXPECT_LT (kids.indexOf (&p.inLevelView), kids.indexOf (in));
        EXPECT_LT (kids.indexOf (&p.outLevelView), kids.indexOf (out));

        auto hit = [&] (float x, float y) -> juce::Component* {
            auto* c = p.getComponentAt (juce::Point<float> (x, y) * scale);
            while (c != nullptr && c->getParentComponent() != &p && c != &p)
                c = c->getParentComponent();
            return c;
        };
        EXPECT_EQ (hit (120, 715), in);
        EXPECT_EQ (hit (414, 715), out);
        // Over the bars and captions of a level view the face lies beneath.
        EXPECT_EQ (hit (100, 694), &p);
        EXPECT_EQ (hit (250, 705), &p);
        EXPECT_EQ (hit (400, 736), &p);
        EXPECT_EQ (in->getTooltip(), "Eingangspegel");
        EXPECT_EQ (hit (700, 716), &p.analyzeButton);
        EXPECT_EQ (hit (940, 716), &p.meterModeButton);
        EXPECT_EQ (hit (870, 400), &p.loudnessView);
    }
}

TEST (OrbelPanelFace, ModuleFramesFollowTheirSwitchesWithinOneTick)
{
    for (bool station : { false, true })
    {
        OrbelRig rig (station);
        auto& p = *rig.panel;
        const char* ids[6] { "amon", "tson", "hgon", "teon", "imon", "lmon" };
        for (const char* id : ids)
            rig.set (id, 1.0f);
        p.tick();
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE (p.moduleOn[i]) << ids[i];

        // A frame's lit outline: the HARMONIC GLOSS frame's left edge, below its header.
        auto frameBrightness = [&] {
            const auto img = OrbelRig::render (p);
            int best = 0;
            for (int x = 376; x <= 384; ++x)
                best = juce::jmax (best, editortest::brightness (img.getPixelAt (x, 620)));
            return best;
        };
        const int lit = frameBrightness();
        rig.set ("hgon", 0.0f);
        p.tick();
        EXPECT_FALSE (p.moduleOn[2]);
        EXPECT_TRUE (p.moduleOn[3]);
        EXPECT_LT (frameBrightness(), lit - 20);
    }
}
} // namespace
