/*
 * Builds and paints the face of the mastering panel and carries learned corrections from the
 * engine into the parameters. The constructor creates the controls, binds them to prefix + id, and
 * places them together with the displays in one fixed design space; the displays get small
 * functions that call into orbelmeters and orbelviews. On a tick, a finished learn result is
 * written to the parameters and the six module switches are compared with the state last painted.
 * paintBase draws the static parts beneath the widgets, and its captions use fixed coordinates
 * that must match those in the constructor.
 */
#include "editors/OrbelPanel.h"
#include "core/host/ParamUtil.h"
#include "core/host/ZProcessorBase.h"
#include "core/params/ParamCache.h"
#include "core/presets/PresetManager.h"
#include "editors/OrbelMeters.h"
#include "editors/OrbelSculptDisplay.h"
#include "editors/OrbelStatusViews.h"
#include "editors/OrbelWaterfall.h"
#include "ui/Choice.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include "ui/Segmented.h"
#include "ui/Toggle.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace zui
{
namespace
{
const juce::Justification centredLeft = juce::Justification::centredLeft;
const juce::Justification centredRight = juce::Justification::centredRight;
const juce::Justification centred = juce::Justification::centred;


/** Row of a bare id in the ORBEL table, -1 when there is none. */
int rowOf (const char* id) noexcept
{
    // The index found here is also the index into the engine's parameter cache, so raw can use it
    // for both.
    const auto& defs = ZOrbelEngine::paramDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (std::strcmp (defs[i].id, id) == 0)
            return (int) i;
    return -1;
}

// The order is shared with moduleOn and with the modules table in paintBase: entry i must mean the
// same module in all three.
const char* const moduleIds[6] { "amon", "tson", "hgon", "teon", "imon", "lmon" };
} // namespace

// For fixed captions: text that does not fit gets no ellipsis, unlike the read-outs drawn in
// orbelmeters.
void orbelText (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, juce::Colour c, float size,
                juce::Justification j)
{
    g.setColour (c);
    g.setFont (Fonts::labelF (size, 0.07f));
    g.drawText (s, r, j, false);
}

const char* OrbelPanel::orbelTip (const juce::String& id)
{
    // Built once, on the first call. The result points to a string literal, so it stays valid
    // after the call, and an unknown id gives "" and not null. The bytes are UTF-8, so callers
    // must convert with juce::String::fromUTF8, as the tip lambda in the constructor does, or the
    // umlauts and dashes break.
    static const std::map<std::string, const char*> t {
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
    const auto it = t.find (id.toStdString());
    return it != t.end() ? it->second : "";
}

float OrbelPanel::raw (const char* id) const noexcept
{
    // The id is the bare one, without the prefix, and the table is searched on each call. A
    // misspelt id quietly reads as 0, which for a switch means off.
    const int row = rowOf (id);
    if (row < 0)
        return 0.0f;
    // The row definition is passed along with the index so that readParam knows which parameter
    // the cached value belongs to.
    return readParam (engine.cache, ZOrbelEngine::paramDefs()[(size_t) row], (size_t) row);
}

//==============================================================================
OrbelPanel::OrbelPanel (juce::AudioProcessorValueTreeState& tree, const juce::String& idPrefix, ZOrbelEngine& e,
                        PresetManager& presetManager, ZProcessorBase& p)
    : ZPanel (Theme::orbel(), presetManager, "Z-ORBEL", juce::String::fromUTF8 ("HALVORIX \xc2\xb7 Auto Mastering Suite"),
              false),
      apvts (tree), prefix (idPrefix), engine (e), processor (p)
{
    namespace om = orbelmeters;
    const auto& defs = ZOrbelEngine::paramDefs();
    // A default-constructed colour is fully transparent. makeKnob takes alpha 0 as "no accent
    // given" and leaves the knob's own colour alone.
    const juce::Colour none;
    const juce::Colour accent2 = theme.accent2;
    auto tip = [] (const char* id) { return juce::String::fromUTF8 (orbelTip (id)); };

    auto makeKnob = [&] (const char* id, const char* caption, KnobStyle style, juce::Rectangle<float> r, bool valueBox,
                         juce::Colour accent) {
        // own takes over the widget and hands back a reference, so the lambdas can go on
        // configuring it after the unique_ptr is gone.
        auto& k = own (std::make_unique<Knob> (apvts, prefix, defs, id, caption, style, valueBox), r);
        k.setTooltip (tip (id));
        if (accent.getAlpha() != 0)
            k.setAccent (accent);
    };
    // Pill toggles are created with an empty caption; the text that belongs to them is painted by
    // paintBase.
    auto makeToggle = [&] (const char* id, Toggle::Look look, juce::Rectangle<float> r, const juce::String& caption) {
        auto& t = own (std::make_unique<Toggle> (apvts, prefix, id, look, caption, false), r);
        t.setTooltip (tip (id));
    };
    // Returns the slider, unlike the other helpers, because tsdyn is given a colour afterwards.
    auto makeSlider = [&] (const char* id, int lin, bool vertical, juce::Rectangle<float> r) -> LinSlider& {
        auto& s = own (std::make_unique<LinSlider> (apvts, prefix, defs, id, lin, vertical), r);
        s.setTooltip (tip (id));
        return s;
    };
    auto makeSegmented = [&] (const char* id, const juce::StringArray& labels, juce::Rectangle<float> r) {
        own (std::make_unique<Segmented> (apvts, prefix, id, labels, Segmented::Look::screen), r).setTooltip (tip (id));
    };
    auto setText = [] (juce::Button& b, const juce::String& text) {
        // Skips both the change and the repaint when the button already shows the text.
        if (b.getButtonText() != text)
        {
            b.setButtonText (text);
            b.repaint();
        }
    };
    using S = KnobStyle;
    using L = Toggle::Look;

    // The ids count from 1 and the array from 0: matchHandles[0] belongs to amg1. applyLearnResult
    // relies on this order when it pairs the handles with learnedBandGains.
    for (size_t i = 0; i < matchHandles.size(); ++i)
        matchHandles[i] = ParamHandle (apvts, prefix, defs, "amg" + juce::String ((int) i + 1));
    matchGainHandle = ParamHandle (apvts, prefix, defs, "amgain");

    // Header
    lampsView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintLamps (*this, g, r); };
    // The display functions capture this, so they work on the live panel and see changed fields at
    // the next paint without being set again.
    rateView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintRate (*this, g, r); };
    addDisplay (lampsView, { 34, 56, 156, 40 });
    addDisplay (rateView, { 214, 62, 184, 30 });
    // The selector has no caption of its own; paintBase writes "OVS" above it at the same x of
    // 412.
    own (std::make_unique<Choice> (apvts, prefix, defs, "ovs", false), { 412, 62, 62, 30 }).setTooltip (tip ("ovs"));

    // The panel lays out the bar's parts itself, one by one in the header, so the bar's own layout
    // is switched off and the bar gets just a token rectangle.
    presetBar.selfLayout = false;
    place (presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    place (presetBar.prevButton, { 888, 62, 24, 30 });
    // The arrows and the menu sign are given as UTF-8 bytes and need fromUTF8, as a plain char
    // string would be read as single characters.
    setText (presetBar.prevButton, juce::String::fromUTF8 ("\xe2\x97\x80"));
    place (presetBar.display, { 914, 62, 190, 30 });
    place (presetBar.nextButton, { 1106, 62, 24, 30 });
    setText (presetBar.nextButton, juce::String::fromUTF8 ("\xe2\x96\xb6"));
    place (presetBar.saveButton, { 1136, 62, 52, 30 });
    place (presetBar.loadButton, { 1192, 62, 30, 30 });
    setText (presetBar.loadButton, juce::String::fromUTF8 ("\xe2\x89\xa1"));

    makeToggle ("bypass", L::text, { 1232, 62, 80, 30 }, "BYPASS");

    // Smart Analyze
    makeToggle ("amon", L::pill, { 300, 155, 50, 24 }, {});
    targetView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintTarget (*this, g, r); };
    addDisplay (targetView, { 38, 212, 206, 116 });
    makeKnob ("amtarget", "TARGET", S::standard, { 256, 198, 96, 128 }, true, accent2);
    makeSegmented ("amstyle", { "NEUTRAL", "PUNCHY", "WIDE", "CRUSH" }, { 38, 354, 206, 28 });
    makeKnob ("ammatch", "MATCH", S::compact, { 250, 328, 52, 62 }, false, none);
    makeKnob ("amglow", "GLOW", S::compact, { 304, 328, 56, 62 }, false, accent2);

    // Tonal Sculpt
    makeToggle ("tson", L::pill, { 300, 415, 50, 24 }, {});
    // The display receives the panel while it is still under construction. The references and the
    // prefix are set by now, but the waterfall and the controls further down do not exist yet, so
    // the display's constructor must not use them.
    sculpt = std::make_unique<SculptDisplay> (*this);
    sculpt->setTooltip (juce::String::fromUTF8 ("Knoten ziehen: Frequenz und Gain \xc2\xb7 Doppelklick: Gain auf 0 dB"));
    addDisplay (*sculpt, { 38, 470, 312, 104 });
    makeKnob ("tssub", "SUB", S::compact, { 34, 582, 66, 76 }, false, none);
    makeKnob ("tslow", "LOW-MID", S::compact, { 102, 582, 66, 76 }, false, none);
    makeKnob ("tshigh", "HIGH-MID", S::compact, { 170, 582, 66, 76 }, false, none);
    makeKnob ("tsair", "AIR", S::compact, { 238, 582, 66, 76 }, false, accent2);
    auto& dyn = makeSlider ("tsdyn", 0, true, { 316, 582, 32, 60 });
    // An ARGB value with full alpha exceeds the range of a signed 32-bit int, so it is stored as
    // int64 and keeps its positive value.
    dyn.getProperties().set ("accent", (juce::int64) accent2.getARGB());
    // Setting a property does not redraw a component, so the new colour needs an explicit repaint.
    dyn.repaint();

    // Centre screen and loudness read-out
    waterfall = std::make_unique<Waterfall> (*this);
    // The loudness read-out added below lies wholly inside this rectangle: 792 to 952 within 380
    // to 964 across, and 362 to 464 within 146 to 474 down. Moving the screen means moving the
    // read-out too.
    addDisplay (*waterfall, { 380, 146, 584, 328 });
    // The literal is split after \xbc because a hex escape takes in as many hex digits as follow,
    // and the "c" of the next word would become part of it.
    loudnessView.setTooltip (juce::String::fromUTF8 ("Klick: Lautheitsmessung zur\xc3\xbc" "cksetzen"));
    loudnessView.onClick = [this] { om::clickLoudness (engine); };
    // The tick of this view also feeds the waterfall, so the loudness shown there depends on this
    // function staying attached.
    loudnessView.tickFn = [this] { om::tickLoudness (*this); };
    loudnessView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintLoudness (*this, g, r); };
    addDisplay (loudnessView, { 792, 362, 160, 102 });

    // Harmonic Gloss
    makeToggle ("hgon", L::pill, { 604, 497, 50, 24 }, {});
    // The third label is shortened to fit its segment; the tooltip spells the name out.
    makeSegmented ("hgtype", { "TUBE", "TAPE", "TRANSF.", "QUANTUM" }, { 392, 534, 264, 26 });
    makeKnob ("hgdrive", "DRIVE", S::compact, { 388, 568, 66, 88 }, false, accent2);
    makeKnob ("hgcolor", "COLOR", S::compact, { 456, 568, 66, 88 }, false, accent2);
    makeKnob ("hgtexture", "TEXTURE", S::compact, { 524, 568, 66, 88 }, false, none);
    makeKnob ("hgglow", "GLOW", S::compact, { 592, 568, 66, 88 }, false, accent2);

    // Transient Edge
    makeToggle ("teon", L::pill, { 900, 497, 50, 24 }, {});
    // The four sliders are 30 apart, and paintBase writes ATTACK, SUSTAIN, PUNCH and SHARP to
    // their left at the same y values.
    makeSlider ("teattack", 1, false, { 762, 536, 88, 22 });
    makeSlider ("tesustain", 1, false, { 762, 566, 88, 22 });
    makeSlider ("tepunch", 1, false, { 762, 596, 88, 22 });
    makeSlider ("tesharp", 1, false, { 762, 626, 88, 22 });
    transientView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintTransient (*this, g, r); };
    // The width of 92 leaves 84 columns for the envelope in paintTransient, after its margins.
    addDisplay (transientView, { 860, 536, 92, 116 });

    // Stereo Imager
    makeToggle ("imon", L::pill, { 1256, 155, 50, 24 }, {});
    imagerView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintImager (*this, g, r); };
    addDisplay (imagerView, { 994, 210, 312, 100 });
    makeKnob ("imsub", "SUB MONO", S::compact, { 992, 314, 74, 76 }, false, none);
    makeKnob ("imlow", "LOW-MID", S::compact, { 1070, 314, 74, 76 }, false, none);
    makeKnob ("imhigh", "HIGH-MID", S::compact, { 1148, 314, 74, 76 }, false, none);
    makeKnob ("imglow", "GLOW", S::compact, { 1226, 314, 74, 76 }, false, accent2);

    // Limiter
    makeToggle ("lmon", L::pill, { 1256, 415, 50, 24 }, {});
    // The tick lets grPeak fall and the paint just reads it, so the fall follows the tick rate and
    // not the number of repaints.
    limiterView.tickFn = [this] { om::tickLimiter (*this); };
    limiterView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintLimiter (*this, g, r); };
    addDisplay (limiterView, { 994, 470, 228, 136 });
    makeKnob ("lmceiling", "CEILING", S::compact, { 1234, 464, 76, 90 }, false, accent2);
    makeKnob ("lmrelease", "RELEASE", S::compact, { 1234, 558, 76, 90 }, false, none);
    makeToggle ("lmtp", L::pill, { 994, 620, 52, 26 }, {});
    // The captions TRUE PEAK and CLIP are painted by paintBase to the right of these two pills.
    makeToggle ("lmclip", L::pill, { 1116, 620, 52, 26 }, {});

    // Footer: the gain sliders lie inside the level views and stay above them.
    makeSlider ("ingain", 2, false, { 36, 698, 168, 34 });
    // The slider spans y 698 to 732 and is 168 wide, the length of the 28 segments. It fits
    // between the two level bars, which paintLevel draws at 692 to 697 and 733 to 738.
    makeSlider ("outgain", 2, false, { 330, 698, 168, 34 });
    inLevelView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintLevel (*this, true, g, r); };
    outLevelView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintLevel (*this, false, g, r); };
    // Each view clears the engine peaks it reads, so the input and output views must tick their
    // own pair and no other.
    inLevelView.tickFn = [this] { om::tickLevels (*this, true); };
    outLevelView.tickFn = [this] { om::tickLevels (*this, false); };
    addDisplay (inLevelView, { 36, 692, 270, 46 });
    addDisplay (outLevelView, { 330, 692, 270, 46 });
    // The views were added after the sliders and would otherwise cover them and catch their mouse
    // events.
    inLevelView.toBack();
    outLevelView.toBack();

    analyzeButton.setTooltip (juce::String::fromUTF8 (
        "Smart Analyze: 12 Sekunden lang den lautesten Teil des Songs abspielen \xe2\x80\x93 danach werden "
        "Korrektur-EQ und Pegel gesetzt. Nochmal klicken = vorzeitig beenden."));
    // One click function serves both start and stop; the engine's learning flag decides which.
    analyzeButton.onClick = [this] { om::clickAnalyze (engine); };
    analyzeButton.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { om::paintAnalyzeButton (*this, g, r); };
    addDisplay (analyzeButton, { 628, 696, 250, 40 });

    meterModeButton.setTooltip ("Anzeige des Messbildschirms: Ausgang, Eingang oder beides");
    // viewMode is kept in the panel and is not a parameter, so the host neither sees nor automates
    // it.
    meterModeButton.onClick = [this] { viewMode = om::nextView (viewMode); };
    meterModeButton.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) {
        om::paintMeterModeButton (*this, g, r);
    };
    addDisplay (meterModeButton, { 888, 696, 120, 40 });

    place (logo, { 1026, 700, 118, 32 });
}

// Defaulted here and not inline, because destroying a unique_ptr needs the complete type, and the
// headers of Waterfall and SculptDisplay are included in this place.
OrbelPanel::~OrbelPanel() = default;

//==============================================================================
void OrbelPanel::applyLearnResult()
{
    // exchange tests and clears the flag in one step, so a result is applied once, and later ticks
    // leave the parameters to the user.
    if (! engine.learnResultReady.exchange (false))
        return;
    // Seven values: indexes 0 to 5 are the band gains and index 6 is the overall gain, which has
    // its own source and its own handle.
    for (size_t i = 0; i < 7; ++i)
    {
        const float learned = i < 6 ? engine.learnedBandGains[i].load() : engine.learnedGain.load();
        const auto& h = i < 6 ? matchHandles[i] : matchGainHandle;
        // A handle that found no parameter is passed over, and the remaining values are still
        // applied.
        if (h.param == nullptr)
            continue;
        // The gesture brackets the change so that the host can treat it as one edit, as if a
        // control had been moved by hand.
        h.beginGesture();
        // limit works on the learned value in the parameter's own unit, so it has to come before
        // convertTo0to1, which yields the normalised value handed to the host.
        ParamUtil::setAndNotify (*h.param, h.param->convertTo0to1 (h.limit (learned)));
        h.endGesture();
    }
}

void OrbelPanel::tick()
{
    // Runs on the message thread as part of the tick, so the engine never has to set parameters
    // itself; it just leaves the values and the flag.
    applyLearnResult();

    bool now[6];
    // The switches are polled through the cache, so a change by automation or a preset shows up
    // just like a click.
    for (int i = 0; i < 6; ++i)
        now[i] = raw (moduleIds[i]) > 0.5f;
    // The whole face is repainted only when a module has been switched, as its other contents stay
    // the same from tick to tick.
    if (! std::equal (std::begin (now), std::end (now), std::begin (moduleOn)))
    {
        // moduleOn is what paintBase reads, so it must hold the new state by the time the repaint
        // is carried out.
        std::copy (std::begin (now), std::end (now), std::begin (moduleOn));
        repaint();
    }
}

//==============================================================================
void OrbelPanel::paintBase (juce::Graphics& g)
{
    // Fills the background and therefore comes first; whatever follows is painted over it.
    drawPanelFace (g, theme, 132.0f);

    // The plate starts at y = -2, so its upper edge lies outside the panel and it seems to hang
    // from the top.
    drawTitlePlate (g, { 472, -2, 400, 126 }, theme);
    const auto titleFont = Fonts::make (Fonts::title(), 64.0f, 0.04f);
    const juce::Rectangle<float> titleBox (472, 10, 400, 72);
    // The title is drawn twice in the same box and font: first with a glow in the accent colour,
    // then with a gradient for the letters. Both must keep the same box, or the glow shifts
    // against the letters.
    glowText (g, "Z-ORBEL", titleBox, titleFont, theme.accentColour.withAlpha ((juce::uint8) 0x99), centred, 1.4f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfffdf6e3), 24.0f, juce::Colour (0xffb08d57), 72.0f));
    g.setFont (titleFont);
    g.drawText ("Z-ORBEL", titleBox, centred, false);
    glowText (g, "HALVORIX", { 472, 80, 400, 28 }, Fonts::boldF (23.0f, 0.16f), theme.accent2, centred, 0.7f);

    orbelText (g, "SAMPLE RATE", { 214, 40, 184, 18 }, theme.textDim, 13.0f, centredLeft);
    orbelText (g, "OVS", { 412, 40, 62, 18 }, theme.textDim, 13.0f, centredLeft);
    orbelText (g, "PRESET:", { 888, 40, 120, 18 }, theme.textDim, 13.0f, centredLeft);
    glowText (g, "100 PRESETS", { 1100, 96, 212, 18 }, Fonts::boldF (17.0f, 0.08f), theme.accent2, centredRight, 0.4f);
    orbelText (g, "DIZERAVUZE BANK", { 1100, 112, 212, 14 }, theme.textDim, 12.5f, centredRight);

    drawGrooves (g, { 566, 136, 60, 8 }, white (0x0D), 5);
    drawGrooves (g, { 718, 136, 60, 8 }, white (0x0D), 5);

    // Titles are plain ASCII, while subtitles may hold UTF-8 bytes such as the middle dot and so
    // go through fromUTF8 in the loop below.
    struct Module
    {
        const char* title;
        const char* subtitle;
        juce::Rectangle<float> r;
    };
    // Listed in the order of moduleIds, as the loop picks the lit state by index. Swapping two
    // rows here alone would make a module light up with another one's switch.
    const Module modules[6] {
        { "SMART ANALYZE", "TARGET CURVE  \xc2\xb7  LOUDNESS MATCH", { 24, 146, 340, 246 } },
        { "TONAL SCULPT", "4-BAND DYNAMIC EQ", { 24, 406, 340, 258 } },
        { "HARMONIC GLOSS", "", { 380, 488, 288, 176 } },
        { "TRANSIENT EDGE", "", { 676, 488, 288, 176 } },
        { "STEREO IMAGER", "SUB MONO  \xc2\xb7  WIDTH  \xc2\xb7  GLOW", { 980, 146, 340, 246 } },
        { "LIMITER", "TRUE-PEAK BRICKWALL", { 980, 406, 340, 258 } },
    };
    for (int i = 0; i < 6; ++i)
        drawModule (g, modules[i].r, theme, modules[i].title, juce::String::fromUTF8 (modules[i].subtitle),
                    theme.accentColour, moduleOn[i], false);

    // These captions belong to controls that are created without a text of their own; a control
    // moved in the constructor needs its caption moved here.
    orbelText (g, "STYLE", { 38, 336, 120, 16 }, theme.textDim, 13.0f, centredLeft);
    const auto caption = theme.textColour.withAlpha ((juce::uint8) 0xE6);
    // Centred under the tsdyn slider, which ends at y = 582 + 60 = 642.
    orbelText (g, "DYN", { 312, 642, 40, 16 }, caption, 13.0f, centred);
    orbelText (g, "ATTACK", { 690, 536, 70, 22 }, caption, 14.0f, centredLeft);
    orbelText (g, "SUSTAIN", { 690, 566, 70, 22 }, caption, 14.0f, centredLeft);
    orbelText (g, "PUNCH", { 690, 596, 70, 22 }, caption, 14.0f, centredLeft);
    orbelText (g, "SHARP", { 690, 626, 70, 22 }, caption, 14.0f, centredLeft);
    orbelText (g, "TRUE PEAK", { 1050, 620, 64, 26 }, caption, 13.5f, centredLeft);
    orbelText (g, "CLIP", { 1172, 620, 50, 26 }, caption, 13.5f, centredLeft);

    g.setColour (black (0x4C));
    // The footer strip starts 14 below the lower modules, which end at 664, and spans the full
    // design width of 1344. The one-unit light line on its upper edge separates it from the face.
    g.fillRect (juce::Rectangle<float> (0, 678, 1344, 78));
    g.setColour (white (0x0D));
    g.fillRect (juce::Rectangle<float> (0, 678, 1344, 1));
    g.setColour (theme.textDim);
    g.setFont (Fonts::labelF (13.5f, 0.1f));
    g.drawText ("AUTO MASTERING SUITE", juce::Rectangle<float> (1150, 698, 168, 18), centredRight, true);
    g.drawText ("100 DIZERAVUZE PRESETS", juce::Rectangle<float> (1150, 716, 168, 18), centredRight, true);
}
} // namespace zui
