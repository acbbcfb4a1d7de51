/*
 * Builds the panel's widgets at fixed design coordinates, keeps its changing parts repainted and
 * paints the background and shifter modules. The constructor creates the displays and the
 * parameter-bound controls and keeps plain pointers to the three shifter switches. On each tick
 * the panel turns engine values and switch states into a brightness and a warning flag per
 * shifter, and repaints the modules only when one differs from the last tick. The paint methods
 * ask the same helper functions again, so what triggers a repaint and what is drawn follow the
 * same rules. Widgets and painted labels share shifterX and must move together.
 */
#include "editors/BraskPanel.h"
#include "core/host/ZProcessorBase.h"
#include "core/params/ParamCache.h"
#include "core/presets/PresetManager.h"
#include "ui/Choice.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include <cmath>
#include <map>
#include <string>

namespace zui
{
namespace
{
const juce::Justification centredLeft = juce::Justification::centredLeft;
const juce::Justification centredRight = juce::Justification::centredRight;
const juce::Justification centred = juce::Justification::centred;


// Left edge of module i: 42, 400 and 758. With modules 344 wide this leaves 14 units between
// neighbours.
float shifterX (int i) { return 42.0f + 358.0f * (float) i; }

/** The module look with the colour's own alpha multiplied into the frame, so
    a shifter's level shows in its frame's brightness (the shared module
    drawing replaces the alpha by its lit and unlit values). */
void shifterModule (juce::Graphics& g, juce::Rectangle<float> r, const Theme& theme, const juce::String& title,
                    juce::Colour colour, bool lit)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // The shadow goes first, reaching 1 unit past each side and 4 below the module; the body then
    // covers the rest of it.
    g.setColour (black (0x73));
    g.fillRoundedRectangle (x - 1.0f, y + 2.0f, w + 2.0f, h + 2.0f, 10.0f);
    g.setGradientFill (juce::ColourGradient::vertical (theme.buttonHigh, y, theme.buttonLow, y + h));
    g.fillRoundedRectangle (r, 10.0f);

    juce::Path header;
    // Only the top corners are rounded, so the header band follows the module's outline and ends
    // in a straight edge.
    header.addRoundedRectangle (x, y, w, 40.0f, 10.0f, 10.0f, true, true, false, false);
    g.setColour (black (0x29));
    g.fillPath (header);
    g.setColour (white (0x0D));
    g.drawHorizontalLine ((int) (y + 40.0f), x + 8.0f, x + w - 8.0f);
    g.setColour (white (0x12));
    g.drawRoundedRectangle ({ x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f }, 9.0f, 1.0f);

    const float k = (lit ? 1.0f : 0.25f) * colour.getFloatAlpha();
    g.setColour (withAlpha (colour, 0.1f * k));
    g.drawRoundedRectangle (r, 10.0f, 6.0f);
    g.setColour (withAlpha (colour, 0.55f * k));
    g.drawRoundedRectangle (r, 10.0f, 1.3f);

    g.setColour (lit ? theme.textColour : theme.textDim);
    drawTextWithSymbols (g, title, { x + 16.0f, y + 7.0f, w - 32.0f, 26.0f }, Fonts::boldF (21.0f, 0.06f), centredLeft,
                         true);
}

// Catches NaN as well as both infinities, which would otherwise spread through the alpha
// arithmetic.
float finiteOr0 (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }
} // namespace

const char* BraskPanel::braskTip (const juce::String& id)
{
    // Built once, on the first call. The values are string literals, so the returned pointer stays
    // valid; their text is UTF-8 and has to go through juce::String::fromUTF8 before it is shown.
    static const std::map<std::string, const char*> t {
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
    const auto it = t.find (id.toStdString());
    // An unknown id gives an empty text, never null, so the result can be turned into a string
    // unchecked.
    return it != t.end() ? it->second : "";
}

float BraskPanel::raw (int row) const noexcept
{
    const auto& defs = ZBraskEngine::paramDefs();
    // The row indexes both the definition table and the cache; a row outside the table reads as 0
    // instead of reaching past its end.
    if (row < 0 || (size_t) row >= defs.size())
        return 0.0f;
    return readParam (engine.cache, defs[(size_t) row], (size_t) row);
}

float BraskPanel::shifterLevel (int i) const noexcept
{
    // A relaxed load is enough, as the value is only displayed and no other data depends on its
    // order.
    return finiteOr0 (engine.shifterValue[(size_t) i].load (std::memory_order_relaxed));
}

float BraskPanel::moduleAlpha (int i) const noexcept
{
    // The switches are created late in the constructor; until then the pointer is null and counts
    // as off.
    const bool lit = shifterOn[(size_t) i] != nullptr && shifterOn[(size_t) i]->getToggleState();
    const float level = lit ? 1.5f * shifterLevel (i) : 0.0f;
    // A level of 0.4 gives 0.6 x 0.65 + 0.35 = 0.74. Full alpha is reached at a level of two
    // thirds, and higher ones are cut off there.
    return juce::jmin (level, 1.0f) * 0.65f + 0.35f;
}

bool BraskPanel::sidechainMissing (int i) const noexcept
{
    // With a sidechain connected no shifter can miss it, so the parameters are not read at all.
    if (engine.sidechainConnected.load (std::memory_order_relaxed))
        return false;
    const int src = juce::roundToInt (raw (ZBraskEngine::shifterRow (i, ZBraskEngine::scSrc)));
    // The amount has to be above 0.001 as well: a shifter turned down to nothing does not warn.
    return src == 1 && raw (ZBraskEngine::shifterRow (i, ZBraskEngine::scAmt)) > 0.001f;
}

//==============================================================================
BraskPanel::BraskPanel (juce::AudioProcessorValueTreeState& a, const juce::String& p, ZBraskEngine& e,
                        PresetManager& pm, ZProcessorBase& proc)
    : ZPanel (Theme::brask(), pm, "Z-BRASK", "Multiband EQ & Sidechain Shifter", false),
      apvts (a), prefix (p), engine (e), processor (proc)
{
    const auto& defs = ZBraskEngine::paramDefs();
    // Tooltips contain umlauts and dashes as UTF-8 bytes, which a plain conversion from const
    // char* would not read correctly.
    auto tip = [] (const juce::String& id) { return juce::String::fromUTF8 (braskTip (id)); };
    auto setText = [] (juce::Button& b, const juce::String& text) {
        if (b.getButtonText() != text)
        {
            b.setButtonText (text);
            b.repaint();
        }
    };

    // With selfLayout off, the preset bar gets only a 1 x 1 box and its parts are placed one by
    // one in the panel's own units.
    presetBar.selfLayout = false;
    place (presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    place (presetBar.display, { 116, 46, 200, 36 });
    place (presetBar.prevButton, { 320, 46, 22, 17 });
    setText (presetBar.prevButton, juce::String::fromUTF8 ("▲"));
    place (presetBar.nextButton, { 320, 65, 22, 17 });
    setText (presetBar.nextButton, juce::String::fromUTF8 ("▼"));
    place (presetBar.saveButton, { 348, 46, 52, 36 });
    place (presetBar.loadButton, { 404, 46, 34, 36 });
    setText (presetBar.loadButton, juce::String::fromUTF8 ("≡"));

    bypass = std::make_unique<Toggle> (apvts, prefix, "bypass", Toggle::Look::text, "BYPASS", false);
    bypass->setTooltip (juce::String::fromUTF8 ("Bypass – Effekt umgehen (mit Latenzausgleich)"));
    place (*bypass, { 1238, 46, 82, 36 });

    headerInfo = std::make_unique<HeaderInfo> (*this);
    addDisplay (*headerInfo, { 912, 48, 316, 32 });
    // The EQ display has to exist before the band tabs, which take a reference to it.
    eq = std::make_unique<EqDisplay> (*this);
    eq->setMouseCursor (juce::MouseCursor::CrosshairCursor);
    addDisplay (*eq, { 42, 126, 1060, 348 });
    bandTabs = std::make_unique<BandTabs> (*this, *eq);
    bandTabs->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addDisplay (*bandTabs, { 302, 480, 536, 30 });
    place (logo, { 98, 482, 120, 26 });
    meters = std::make_unique<Meters> (*this);
    addDisplay (*meters, { 1132, 126, 170, 294 });

    // id names the parameter, such as "s1atk", while bare is the key for the tooltip, "atk", which
    // all three shifters share.
    auto makeKnob = [&] (const juce::String& id, const juce::String& bare, const char* caption, KnobStyle style,
                         juce::Rectangle<float> r, bool valueBox) {
        auto& k = own (std::make_unique<Knob> (apvts, prefix, defs, id, caption, style, valueBox), r);
        k.setTooltip (tip (bare));
    };
    using S = KnobStyle;
    makeKnob ("master", "master", "MASTER GAIN", S::large, { 1157, 432, 118, 128 }, false);
    makeKnob ("drywet", "drywet", "DRY / WET", S::standard, { 1130, 566, 86, 94 }, false);
    makeKnob ("stereo", "stereo", "STEREO", S::standard, { 1218, 566, 86, 94 }, false);
    makeKnob ("brask", "brask", "BRASK / HEAT", S::standard, { 1170, 660, 92, 92 }, false);

    for (int i = 0; i < 3; ++i)
    {
        const float x = shifterX (i);
        // Shifters count from 0 in the code but from 1 in parameter ids, so i = 0 builds "s1amt",
        // "s1src" and so on.
        const juce::String s = "s" + juce::String (i + 1);
        auto choice = [&] (const char* suffix, juce::Rectangle<float> r) {
            own (std::make_unique<Choice> (apvts, prefix, defs, s + suffix, false), r).setTooltip (tip (suffix));
        };
        auto slider = [&] (const char* suffix, juce::Rectangle<float> r) {
            own (std::make_unique<LinSlider> (apvts, prefix, defs, s + suffix, 0, false), r).setTooltip (tip (suffix));
        };
        makeKnob (s + "amt", "amt", "AMOUNT", S::standard, { x + 14, 568, 98, 112 }, true);
        choice ("src", { x + 120, 570, 70, 24 });
        choice ("det", { x + 194, 570, 70, 24 });
        choice ("tgt", { x + 268, 570, 76, 24 });
        slider ("shift", { x + 170, 606, 176, 24 });
        slider ("depth", { x + 170, 640, 176, 24 });
        auto& on = own (std::make_unique<Toggle> (apvts, prefix, s + "on", Toggle::Look::ledRound, juce::String(), false),
                        { x + 186, 530, 24, 24 });
        on.setTooltip (tip ("on"));
        // A plain pointer to a widget held through own(); moduleAlpha and paintBase read the
        // switch state from it.
        shifterOn[(size_t) i] = &on;
        envDisplays[(size_t) i] = std::make_unique<EnvDisplay> (*this, i);
        addDisplay (*envDisplays[(size_t) i], { x + 14, 688, 116, 52 });
        makeKnob (s + "atk", "atk", "ATK", S::compact, { x + 146, 678, 64, 70 }, false);
        makeKnob (s + "rel", "rel", "REL", S::compact, { x + 212, 678, 64, 70 }, false);
        makeKnob (s + "thr", "thr", "THR", S::compact, { x + 278, 678, 64, 70 }, false);
    }
}

// Members are destroyed in reverse order of declaration, so bandTabs goes before the eq it refers
// to.
BraskPanel::~BraskPanel() = default;

//==============================================================================
void BraskPanel::tick()
{
    const float s = scale();
    // The strip spans x 40 to 1106 and y 520 to 552 in design units. Scaling it by hand is needed
    // because repaint takes pixels.
    const auto strip = juce::Rectangle<int> (juce::roundToInt (40.0f * s), juce::roundToInt (520.0f * s),
                                             juce::roundToInt (1066.0f * s), juce::roundToInt (32.0f * s))
                           .getIntersection (getLocalBounds());
    if (! strip.isEmpty())
        repaint (strip);

    // The strip holds the module headers only: a frame whose brightness
    // changed, or a warning that came or went, repaints the modules whole.
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        // Comparing whole alpha steps from 0 to 255 ignores changes too small to see: a resting
        // module stays at 89. The stored values start at -1, which no step equals, so the first
        // tick repaints.
        const int a = juce::jlimit (0, 255, juce::roundToInt (moduleAlpha (i) * 255.0f));
        const int w = sidechainMissing (i) ? 1 : 0;
        changed = changed || a != drawnAlpha[(size_t) i] || w != drawnWarning[(size_t) i];
        // Stored for all three shifters even after a change was found; stopping early would leave
        // old values behind and cause another repaint on the next tick.
        drawnAlpha[(size_t) i] = a;
        drawnWarning[(size_t) i] = w;
    }
    if (changed)
    {
        // Larger than the modules, which end at x 1102 and y 748, to take in the outer half of the
        // 6-unit frame line and the shadow down to y 752. Rounding outwards then keeps edge pixels
        // from going stale.
        const auto modules = juce::Rectangle<float> (38.0f, 518.0f, 1284.0f, 234.0f) * s;
        repaint (modules.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
    }
}

void BraskPanel::paintTop (juce::Graphics& g)
{
    if (engine.sidechainConnected.load (std::memory_order_relaxed))
        return;
    g.setFont (Fonts::boldF (12.5f, 0.04f));
    g.setColour (theme.alarm.withAlpha ((juce::uint8) 0xE6));
    for (int i = 0; i < 3; ++i)
        if (sidechainMissing (i))
            g.drawText ("KEIN SIDECHAIN", juce::Rectangle<float> (shifterX (i) + 216.0f, 556, 128, 14), centredRight,
                        true);
}

// Paints from back to front: face, title plate, preset label, the frames around the EQ and the
// side column, then the modules.
void BraskPanel::paintBase (juce::Graphics& g)
{
    drawPanelFace (g, theme, 104.0f);

    drawTitlePlate (g, { 420, -2, 504, 108 }, theme);
    glowText (g, "Z-BRASK", { 420, 10, 504, 64 }, Fonts::make (Fonts::title(), 60.0f, 0.04f), theme.accentColour,
              centred, 1.2f);
    g.setColour (theme.textColour.withAlpha ((juce::uint8) 0xE6));
    g.setFont (Fonts::boldF (19.0f, 0.14f));
    g.drawText ("MULTIBAND EQ & SIDECHAIN SHIFTER", juce::Rectangle<float> (420, 70, 504, 24), centred, true);
    g.setColour (theme.textDim);
    g.setFont (Fonts::boldF (16.0f, 0.1f));
    // The label ends at x 116, where the constructor places the preset display.
    g.drawText ("PRESETS:", juce::Rectangle<float> (36, 46, 80, 36), centredLeft, false);

    g.setColour (black (0x40));
    g.fillRoundedRectangle ({ 30, 116, 1084, 400 }, 10.0f);
    g.setColour (white (0x0D));
    g.drawRoundedRectangle ({ 30, 116, 1084, 400 }, 10.0f, 1.0f);
    g.drawRoundedRectangle ({ 1120, 116, 194, 632 }, 10.0f, 1.0f);
    g.setColour (black (0x33));
    g.fillRoundedRectangle ({ 1120, 116, 194, 632 }, 10.0f);

    drawGrooves (g, { 846, 488, 60, 14 }, white (0x0D), 5);
    drawGrooves (g, { 236, 488, 60, 14 }, white (0x0D), 5);

    for (int i = 0; i < 3; ++i)
    {
        const float x = shifterX (i);
        // The same switch decides lit and moduleAlpha, so an unlit module gets the resting alpha
        // of 0.35 and the weaker frame factor on top.
        const bool lit = shifterOn[(size_t) i] != nullptr && shifterOn[(size_t) i]->getToggleState();
        shifterModule (g, { x, 522, 344, 226 }, theme, "SC SHIFTER " + juce::String (i + 1),
                       withAlpha (theme.accentColour, moduleAlpha (i)), lit);
        drawGrooves (g, { x + 286, 536, 44, 12 }, white (0x12), 4);
        g.setColour (theme.textDim);
        g.setFont (Fonts::boldF (14.0f, 0.1f));
        // Both labels fill the 50 units left of the sliders, which start at x + 170, and use the
        // same rows at y 606 and 640; a slider moved in the constructor needs its label moved
        // here.
        g.drawText ("SHIFT", juce::Rectangle<float> (x + 120, 606, 50, 24), centredLeft, false);
        g.drawText ("DEPTH", juce::Rectangle<float> (x + 120, 640, 50, 24), centredLeft, false);
    }
}
} // namespace zui
