/*
 * Builds the panel's face: creates and places the controls, paints the fixed artwork and captions,
 * and supplies tooltips and parameter reads. The constructor lays out controls in the same fixed
 * coordinates, 1344 wide, that paintBase uses for captions and frames, so moving a control means
 * moving its caption too. tick polls parameters and the engine, dims controls that have no say at
 * the moment, and stores four flags in faceState. paintBase and paintTop draw from those flags, so
 * a switched section changes its look only after tick has noticed it and asked for a repaint.
 */
#include "editors/DunvelPanel.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

namespace zui
{
namespace
{
/** One caption of the face: label font, no ellipsis. */
void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, juce::Colour c, float size,
            juce::Justification j)
{
    g.setColour (c);
    g.setFont (Fonts::labelF (size, 0.07f));
    g.drawText (text, r, j, false);
}

const juce::Justification centredLeft = juce::Justification::centredLeft;
const juce::Justification centredRight = juce::Justification::centredRight;
const juce::Justification centred = juce::Justification::centred;

void roundedFill (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}
} // namespace

// Looks up the tooltip for a parameter id; an unknown id gives an empty text, not a null pointer.
// The result points to a string literal, so callers need not free or copy it. The texts hold
// umlauts and dashes, so they have to be decoded as UTF-8, as the constructor's tip lambda does.
const char* DunvelPanel::dunvelTip (const juce::String& id)
{
    // Built once, on the first call, and then shared by all panels.
    static const std::map<std::string, const char*> t {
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
    // A single find serves both the test and the read. Using operator[] would not compile on this
    // const map, and on a mutable one it would insert a null pointer for an unknown id.
    const auto it = t.find (id.toStdString());
    return it != t.end() ? it->second : "";
}

juce::String DunvelPanel::formatsText()
{
#if JUCE_MAC
    return "VST3 / AU";
#else
    return "VST3 / LV2";
#endif
}

// Reads a parameter's current value by id. It scans the definitions with strcmp and relies on
// engine.cache having the same order as paramDefs, since the index found in one is used in the
// other. An unknown id or an empty cache slot gives 0, so switches tested with > 0.5 then read as
// off. The scan runs on every call, which is fine for drawing and ticking but wasteful in a tight
// loop.
float DunvelPanel::raw (const char* id) const noexcept
{
    const auto& defs = ZDunvelEngine::paramDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (std::strcmp (defs[i].id, id) == 0)
        {
            if (i >= engine.cache.size() || engine.cache[i] == nullptr)
                return 0.0f;
            const float v = engine.cache[i]->load (std::memory_order_relaxed);
            // A NaN or infinite value falls back to the parameter's own default, not to 0, because
            // 0 may lie outside the parameter's range.
            return std::isfinite (v) ? v : defs[i].def;
        }
    return 0.0f;
}

//==============================================================================
DunvelPanel::ChaosButton::ChaosButton (juce::AudioProcessorValueTreeState& a, const juce::String& p)
    : Toggle (a, p, "wkchaos", Look::text, "CHAOS TRIGGER", true)
{
}

DunvelPanel::ChaosButton::~ChaosButton() = default;

// Draws the key in layers from back to front: shadow, socket, glow when pressed, key cap, rim,
// highlight and text. For the 98 by 52 size set in the constructor, the cap comes to 86 by 40 and
// the text height to 0.34 * 40 = 13.6. The jmax calls keep sizes from going negative when the
// component is very small or not yet laid out.
void DunvelPanel::ChaosButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The toggle state counts as well as the mouse, so the key also looks pressed when its state
    // is on without a click.
    const bool pressed = down || getToggleState();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float sw = juce::jmax (0.0f, w - 6.0f), sh = juce::jmax (0.0f, h - 6.0f);
    const float iw = juce::jmax (0.0f, sw - 6.0f), ih = juce::jmax (0.0f, sh - 6.0f);
    // The cap moves down by one pixel when pressed. The glow, highlight and text take their
    // position from cy or k, so they move with it.
    const float cy = pressed ? 7.0f : 6.0f;
    const juce::Rectangle<float> k (6.0f, cy, iw, ih);

    roundedFill (g, { 0.5f, 3.0f, sw + 5.0f, sh + 5.0f }, 8.0f, juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3A3D42), 3.0f, 3.0f, juce::Colour (0xFF15161A), 3.0f,
                                             sh + 3.0f, false));
    g.fillRoundedRectangle ({ 0.5f, 0.5f, sw + 5.0f, sh + 5.0f }, 8.0f);

    juce::Colour top (0xFF861F10), bottom (0xFF4F1209);
    if (pressed)
    {
        // The glow has to come before the cap's fill below, which covers its middle and leaves
        // only the halo around the edge.
        roundedFill (g, { -2.0f, cy - 8.0f, iw + 16.0f, ih + 16.0f }, 12.0f, juce::Colour (0x59FF3B1F));
        top = juce::Colour (0xFFFFB08A);
        bottom = juce::Colour (0xFFFF3B1F);
    }
    g.setGradientFill (juce::ColourGradient (top, 6.0f + iw / 2.0f, cy, bottom, 6.0f + iw / 2.0f, cy + ih, false));
    g.fillRoundedRectangle (k, 6.0f);

    const juce::uint8 rim = pressed ? 0x73 : (highlighted ? 0x2E : 0x1A);
    g.setColour (juce::Colours::white.withAlpha (rim));
    g.drawRoundedRectangle (k, 6.0f, 1.0f);

    roundedFill (g, { 10.0f, cy + 2.0f, juce::jmax (0.0f, iw - 8.0f), juce::jmax (0.0f, 0.32f * ih - 4.0f) }, 4.0f,
                 juce::Colours::white.withAlpha ((juce::uint8) (pressed ? 0x59 : 0x14)));

    g.setColour (pressed ? juce::Colours::white : juce::Colour (0xBFFFC7B8));
    g.setFont (Fonts::boldF (0.34f * ih, 0.12f));
    g.drawText ("CHAOS", k, centred, true);
}

//==============================================================================
DunvelPanel::DunvelPanel (juce::AudioProcessorValueTreeState& a, const juce::String& p, ZDunvelEngine& e,
                          PresetManager& pm, ZProcessorBase& proc)
    : ZPanel (Theme::dunvel(), pm, "Z-DUNVEL", "Triple Compressor Unit // Bass & Sub Dynamics", true),
      apvts (a), prefix (p), engine (e), processor (proc)
{
    const auto& defs = ZDunvelEngine::paramDefs();
    // A default-constructed Colour is fully transparent. The helpers below take alpha 0 to mean
    // that no accent is given and leave the control's own colour alone.
    const juce::Colour none;
    const juce::Colour alarm = theme.alarm;

    auto tip = [] (const char* id) { return juce::String::fromUTF8 (dunvelTip (id)); };

    // Creates a knob, hands it to own, and sets tooltip and accent. The returned reference lets
    // the caller keep a pointer, as is done for releaseKnob; such a pointer is not an owner and
    // must not be deleted. The helpers capture locals by reference, so they may be used only
    // inside this constructor.
    auto makeKnob = [&] (const char* id, const char* caption, KnobStyle style, juce::Rectangle<float> r,
                         juce::Colour accent) -> Knob& {
        auto& k = own (std::make_unique<Knob> (apvts, prefix, defs, id, caption, style, false), r);
        k.setTooltip (tip (id));
        if (accent.getAlpha() != 0)
            k.setAccent (accent);
        return k;
    };
    auto makeToggle = [&] (const char* id, Toggle::Look look, juce::Rectangle<float> r, juce::Colour accent) {
        auto& t = own (std::make_unique<Toggle> (apvts, prefix, id, look, juce::String(), false), r);
        t.setTooltip (tip (id));
        if (accent.getAlpha() != 0)
            t.setOwnAccent (accent);
    };
    auto makeSegmented = [&] (const char* id, const juce::StringArray& labels, juce::Rectangle<float> r) -> Segmented& {
        auto& s = own (std::make_unique<Segmented> (apvts, prefix, id, labels, Segmented::Look::list), r);
        s.setTooltip (tip (id));
        return s;
    };
    auto setText = [] (juce::Button& b, const juce::String& text) {
        if (b.getButtonText() != text)
            b.setButtonText (text);
    };

    // Preset bar parts in the header's right-hand block.
    presetBar.selfLayout = false;
    presetBar.displayPrefix = "PRESET: ";
    place (presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    place (presetBar.display, { 956.0f, 42.0f, 196.0f, 36.0f });
    place (presetBar.prevButton, { 1158.0f, 42.0f, 26.0f, 36.0f });
    setText (presetBar.prevButton, juce::String::fromUTF8 ("◀"));
    place (presetBar.nextButton, { 1186.0f, 42.0f, 26.0f, 36.0f });
    setText (presetBar.nextButton, juce::String::fromUTF8 ("▶"));
    place (presetBar.saveButton, { 956.0f, 86.0f, 64.0f, 28.0f });
    place (presetBar.loadButton, { 1024.0f, 86.0f, 64.0f, 28.0f });

    // The button's text is set in tick, because it contains the number of presets and that can
    // change while the panel is open.
    presetsButton.getProperties().set ("kind", "plain");
    presetsButton.setTooltip ("Alle Presets als Liste");
    presetsButton.onClick = [this] { presetBar.showList(); };
    place (presetsButton, { 1096.0f, 86.0f, 116.0f, 28.0f });

    // Sets the displays' callbacks before the addDisplay calls below put them on the face.
    buildDisplays();

    using L = Toggle::Look;
    using S = KnobStyle;
    makeToggle ("bypass", L::ledSquare, { 1240, 40, 48, 44 }, none);

    // Pumper 1
    makeToggle ("p1on", L::ledRound, { 74, 165, 24, 24 }, none);
    addDisplay (vuMeter, { 126, 218, 260, 124 });
    makeKnob ("p1duck", "DUCKING", S::standard, { 74, 378, 96, 104 }, none);
    makeKnob ("p1punch", "PUNCH", S::large, { 182, 370, 148, 162 }, none);
    // Kept because tick dims this knob while p1relsync is on.
    releaseKnob = &makeKnob ("p1rel", "RELEASE", S::standard, { 344, 370, 96, 104 }, none);
    makeToggle ("p1relsync", L::ledRound, { 356, 474, 22, 22 }, none);
    makeToggle ("p1sc", L::pill, { 360, 500, 64, 28 }, none);
    makeKnob ("p1atk", "ATTACK", S::standard, { 74, 492, 96, 104 }, none);
    makeKnob ("p1makeup", "MAKEUP GAIN", S::standard, { 344, 566, 96, 100 }, none);
    makeToggle ("p1sync", L::ledSquare, { 78, 608, 40, 40 }, none);
    // Kept because tick dims this selector while p1sync is off.
    rateSelector = &makeSegmented ("p1rate", { "1/4", "1/8", "1/16" }, { 236, 594, 72, 60 });

    // Pumper 2
    makeToggle ("p2on", L::ledRound, { 490, 165, 24, 24 }, none);
    addDisplay (pump2Meters, { 608, 216, 128, 140 });
    // Stands right beside the SATURATION caption, which paintBase ends at x 580, two units before
    // the lamp.
    addDisplay (driveClipLamp, { 582, 370, 18, 18 });
    makeKnob ("p2drive", "DRIVE", S::standard, { 492, 392, 96, 104 }, none);
    makeKnob ("p2slam", "SUB SLAM", S::large, { 596, 368, 150, 164 }, none);
    makeKnob ("p2ratio", "RATIO", S::standard, { 754, 392, 96, 104 }, none);
    makeKnob ("p2thr", "THRESHOLD", S::standard, { 492, 502, 96, 104 }, none);
    makeToggle ("p2knee", L::pill, { 640, 544, 64, 30 }, none);
    makeKnob ("p2gain", "GAIN", S::standard, { 754, 502, 96, 104 }, none);
    makeToggle ("p2subboost", L::pill, { 498, 626, 62, 30 }, none);
    makeToggle ("p2lowsat", L::pill, { 682, 626, 62, 30 }, none);

    // Walker
    makeToggle ("wkon", L::ledRound, { 906, 165, 24, 24 }, alarm);
    makeToggle ("wkmode", L::lever, { 1024, 214, 62, 68 }, alarm);
    addDisplay (walkerModeDisplay, { 1106, 218, 166, 60 });
    addDisplay (walkerScope, { 922, 292, 332, 122 });
    makeKnob ("wkswing", "SWING", S::standard, { 906, 434, 96, 104 }, alarm);
    makeKnob ("wkdrift", "CHAOTIC DRIFT", S::large, { 1012, 424, 152, 168 }, alarm);
    makeKnob ("wkfb", "FEEDBACK", S::standard, { 1174, 434, 96, 104 }, alarm);
    makeKnob ("wkcross", "CROSS-PUMP", S::standard, { 906, 548, 96, 104 }, alarm);
    // makeSegmented sets no accent, so the Walker's red is applied here through the returned
    // reference.
    makeSegmented ("wkrate", { "1/8", "1/16", "1/32" }, { 1062, 600, 72, 60 }).setOwnAccent (alarm);
    // drawOverload puts a lamp of 12 at 2 below the top, so the height of 16 leaves 2 free on
    // either side; the text takes the width after the first 18.
    addDisplay (overloadLamp, { 1178, 560, 92, 16 });
    // Built directly, not through makeToggle, because it needs the subclass with its own painting;
    // its tooltip therefore has to be set separately.
    chaosButton = &own (std::make_unique<ChaosButton> (apvts, prefix), { 1172, 580, 98, 52 });
    chaosButton->setTooltip (tip ("wkchaos"));

    // Footer
    makeKnob ("input", "INPUT", S::compact, { 96, 686, 64, 66 }, none);
    makeKnob ("output", "OUTPUT", S::compact, { 174, 686, 64, 66 }, none);
    makeKnob ("mix", "MIX", S::compact, { 252, 686, 64, 66 }, none);
    makeToggle ("limiter", L::pill, { 346, 704, 62, 30 }, none);
    addDisplay (limiterLamp, { 494, 710, 18, 18 });

    place (logo, { 574, 702, 132, 34 });
    logo.alpha = 0.42f;
}

DunvelPanel::~DunvelPanel() = default;

//==============================================================================
void DunvelPanel::tick()
{
    // The label is rebuilt only when the count differs from the one last seen, so an ordinary tick
    // creates no strings here.
    const int n = manager.getNumEntries();
    if (n != lastPresetCount)
    {
        lastPresetCount = n;
        const auto text = juce::String (n) + juce::String::fromUTF8 (" PRESETS ▾");
        if (presetsButton.getButtonText() != text)
        {
            presetsButton.setButtonText (text);
            presetsButton.repaint();
        }
    }

    auto setOpacity = [] (juce::Component* c, float opacity) {
        if (c == nullptr)
            return;
        // Compares opacity in steps of 1/255, the resolution in which a component stores it. 0.45
        // becomes 115 and reads back as 115/255 = 0.451, so comparing the floats directly would
        // find a difference on every tick.
        const int want = juce::jlimit (0, 255, juce::roundToInt (opacity * 255.0f));
        const int have = juce::jlimit (0, 255, juce::roundToInt (c->getAlpha() * 255.0f));
        if (want != have)
            c->setAlpha (opacity);
    };
    // The release knob dims when release follows the tempo, and the rate selector dims when pump
    // sync is off. Only the opacity changes, so both can still be operated.
    setOpacity (releaseKnob, raw ("p1relsync") > 0.5f ? 0.45f : 1.0f);
    setOpacity (rateSelector, raw ("p1sync") > 0.5f ? 1.0f : 0.45f);

    // The order is fixed: paintBase reads 0 to 2 as the lit state of Pumper 1, Pumper 2 and
    // Walker, and paintTop reads 3 as the warning. The fourth flag is set when the sidechain
    // switch is on but the engine reports nothing connected.
    const bool now[4] { raw ("p1on") > 0.5f, raw ("p2on") > 0.5f, raw ("wkon") > 0.5f,
                        raw ("p1sc") > 0.5f && ! engine.sidechainConnected.load (std::memory_order_relaxed) };
    // Repaints the panel only when a flag has changed. The flags are copied before the repaint
    // request, so the painting that follows sees the new state.
    if (! std::equal (std::begin (now), std::end (now), std::begin (faceState)))
    {
        std::copy (std::begin (now), std::end (now), std::begin (faceState));
        repaint();
    }
}

//==============================================================================
void DunvelPanel::paintTop (juce::Graphics& g)
{
    // The warning depends on the flag stored by tick, not on a fresh read, so it appears and
    // disappears together with the repaint that tick requests.
    if (! faceState[3])
        return;
    g.setColour (theme.alarm.withAlpha ((juce::uint8) 0xEB));
    g.setFont (Fonts::boldF (12.0f, 0.06f));
    // Sits between the SIDECHAIN caption, which ends at y 544, and the makeup knob, which starts
    // at 566.
    g.drawText ("KEIN SIDECHAIN", juce::Rectangle<float> (334, 545, 116, 14), centred, true);
}

void DunvelPanel::paintBase (juce::Graphics& g)
{
    const juce::Colour text = theme.textColour.withAlpha ((juce::uint8) 0xE6);
    const juce::Colour dim = theme.textDim;

    // The face comes first because it is the background; everything after it is drawn on top.
    drawPanelFace (g, theme, 140.0f);

    drawTitlePlate (g, { 396, -2, 552, 132 }, theme);
    glowText (g, "Z-DUNVEL", { 396, 16, 552, 70 }, Fonts::make (Fonts::title(), 62.0f, 0.04f), theme.accentColour,
              centred, 1.3f);
    g.setColour (theme.textColour.withAlpha ((juce::uint8) 0xE0));
    g.setFont (Fonts::boldF (15.5f, 0.12f));
    g.drawText ("TRIPLE COMPRESSOR UNIT // BASS & SUB DYNAMICS", juce::Rectangle<float> (396, 86, 552, 22), centred,
                true);
    drawGrooves (g, { 300, 30, 60, 14 }, white (0x0F), 5);

    // Key tiles
    const auto low = theme.buttonLow;
    // Darkens the low button colour to 5/7 of each channel for the bottom of the gradient and
    // keeps its alpha: 100 becomes 71, as the cast drops the fraction.
    const juce::Colour lowDark ((juce::uint8) (low.getRed() * 0.7142857f), (juce::uint8) (low.getGreen() * 0.7142857f),
                                (juce::uint8) (low.getBlue() * 0.7142857f), low.getAlpha());
    for (float x : { 64.0f, 98.0f, 132.0f })
    {
        // The shadow is the tile's own shape 1.5 lower, so only a thin edge shows once the tile is
        // drawn over it.
        roundedFill (g, { x, 49.5f, 28, 24 }, 4.0f, black (0x8C));
        g.setGradientFill (juce::ColourGradient (theme.buttonHigh, x, 48.0f, lowDark, x, 72.0f, false));
        g.fillRoundedRectangle ({ x, 48, 28, 24 }, 4.0f);
        g.setColour (white (0x1A));
        g.drawRoundedRectangle ({ x, 48, 28, 24 }, 4.0f, 1.0f);
    }
    label (g, formatsText(), { 62, 78, 104, 20 }, dim, 15.0f, centredLeft);

    // Preset block
    roundedFill (g, { 946, 32, 276, 92 }, 8.0f, black (0x4C));
    g.setColour (white (0x0F));
    g.drawRoundedRectangle ({ 946, 32, 276, 92 }, 8.0f, 1.0f);
    g.fillRect (juce::Rectangle<float> (1230, 40, 1, 76));
    label (g, "BYPASS", { 1232, 86, 64, 18 }, theme.textColour.withAlpha ((juce::uint8) 0xD9), 15.0f, centred);

    // Holds what differs between the three sections, so that one loop can draw them all.
    struct Module
    {
        juce::Rectangle<float> rect;
        const char* title;
        const char* subtitle;
        juce::Colour colour;
        bool lit;
        juce::Rectangle<float> grooves, stripL, stripR;
    };
    // The sections are 392 wide and start 416 apart. Inside each, the grooves start 332 and the
    // strips 5 and 384 from the left edge, so a section that moves must take all four rectangles
    // along, as well as its controls in the constructor.
    const Module modules[] {
        { { 60, 156, 392, 516 }, "PUMPER 1", "RHYTHMIC DUCKING & PUMP", theme.accentColour, faceState[0],
          { 392, 171, 42, 12 }, { 65, 356, 3, 70 }, { 444, 356, 3, 70 } },
        { { 476, 156, 392, 516 }, "PUMPER 2", "SUB-BASS SLAM", theme.accentColour, faceState[1],
          { 808, 171, 42, 12 }, { 481, 356, 3, 70 }, { 860, 356, 3, 70 } },
        { { 892, 156, 392, 516 }, "WALKER", "CHAOTIC MODULATED COMPRESSOR", theme.alarm, faceState[2],
          { 1224, 171, 42, 12 }, { 897, 356, 3, 70 }, { 1276, 356, 3, 70 } },
    };
    for (const auto& m : modules)
    {
        drawModule (g, m.rect, theme, m.title, m.subtitle, m.colour, m.lit, true);
        drawGrooves (g, m.grooves, white (0x12), 4);
        // The side strips show the on state too: about 55% opaque when lit and 12% when not.
        const auto strip = m.colour.withAlpha ((juce::uint8) (m.lit ? 0x8C : 0x1F));
        roundedFill (g, m.stripL, 1.5f, strip);
        roundedFill (g, m.stripR, 1.5f, strip);
    }

    // Names what the meter shows. The meter's click handler repaints the whole panel so that this
    // text follows.
    label (g, vuShowsInput ? "INPUT VU" : "GAIN REDUCTION", { 126, 344, 260, 18 }, text, 14.0f, centred);
    label (g, "SYNC", { 382, 474, 60, 22 }, dim, 13.5f, centredLeft);
    label (g, "SIDECHAIN", { 340, 528, 104, 16 }, text, 14.0f, centred);
    label (g, "PUMP SYNC", { 124, 608, 110, 20 }, text, 15.0f, centredLeft);
    label (g, "TEMPO LOCK", { 124, 628, 110, 18 }, dim, 12.5f, centredLeft);
    g.setColour (theme.textDim.withAlpha ((juce::uint8) 0x80));
    // A small bracket joins the pump sync switch to the rate selector it enables. It runs at y
    // 628, the middle of the switch (608 + 40 / 2), and ends just left of the selector at x 236.
    g.drawLine (210, 628, 232, 628, 1.0f);
    g.drawLine (232, 606, 232, 646, 1.0f);
    label (g, "SATURATION", { 492, 370, 88, 18 }, dim, 13.0f, centredRight);
    // The two knee captions flank the switch, which spans x 640 to 704; the left one is
    // right-aligned and the right one left-aligned so that both sit close to it.
    label (g, "SOFT", { 592, 544, 46, 30 }, dim, 13.0f, centredRight);
    label (g, "HARD", { 706, 544, 46, 30 }, dim, 13.0f, centredLeft);
    label (g, "KNEE", { 622, 576, 100, 18 }, text, 14.5f, centred);
    g.setColour (white (0x12));
    g.fillRect (juce::Rectangle<float> (496, 612, 352, 1));
    g.fillRect (juce::Rectangle<float> (666, 622, 1, 38));
    label (g, "SUB BOOST", { 566, 626, 96, 30 }, text, 14.5f, centredLeft);
    g.setColour (text);
    g.setFont (Fonts::labelF (14.0f, 0.07f));
    // This caption has two lines, which label cannot draw. The minimum scale of 1.0 keeps the
    // letters from being squeezed to fit.
    g.drawFittedText ("LOW-END\nSATURATE", juce::Rectangle<int> (750, 622, 100, 38), centredLeft, 2, 1.0f);
    label (g, "MODE", { 952, 234, 64, 26 }, text, 16.0f, centredRight);
    label (g, "RATE", { 1010, 616, 48, 26 }, dim, 14.0f, centredRight);
    label (g, "CHAOS TRIGGER", { 1158, 634, 124, 18 }, text, 14.0f, centred);

    // The footer band is painted before its captions so that it does not cover them.
    g.setColour (black (0x4C));
    g.fillRect (juce::Rectangle<float> (0, 682, 1344, 74));
    g.setColour (white (0x0D));
    g.fillRect (juce::Rectangle<float> (0, 682, 1344, 1));
    // Fills the gap between the limiter switch, which ends at x 408, and its lamp, which starts at
    // 494.
    label (g, "LIMITER", { 414, 704, 76, 30 }, text, 15.0f, centredLeft);
    drawGrooves (g, { 730, 712, 52, 14 }, white (0x0F), 4);
    g.setColour (theme.textDim);
    g.setFont (Fonts::labelF (14.5f, 0.1f));
    // This is fixed text; the live preset count appears on the presets button.
    g.drawText ("Z-DUNVEL v1.0.0  //  MULTI-STAGE DYNAMIC MUTATOR  //  50 FACTORY PRESETS",
                juce::Rectangle<float> (790, 704, 510, 30), centredRight, true);
}
} // namespace zui
