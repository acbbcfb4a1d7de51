#include "editors/OrbelPanel.h"
#include "core/host/ZProcessorBase.h"
#include "core/presets/PresetManager.h"
#include "editors/OrbelSculptDisplay.h"
#include "editors/OrbelStatusViews.h"
#include "editors/OrbelWaterfall.h"
#include "ui/Fonts.h"

namespace zui
{
void orbelText (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, juce::Colour c, float size,
                juce::Justification j)
{
    g.setColour (c);
    g.setFont (Fonts::labelF (size, 0.07f));
    g.drawText (s, r, j, false);
}

const char* OrbelPanel::orbelTip (const juce::String&) { return ""; }

OrbelPanel::OrbelPanel (juce::AudioProcessorValueTreeState& tree, const juce::String& idPrefix, ZOrbelEngine& e,
                        PresetManager& presetManager, ZProcessorBase& p)
    : ZPanel (Theme::orbel(), presetManager, "Z-ORBEL", juce::String::fromUTF8 ("HALVORIX \xc2\xb7 Auto Mastering Suite"),
              false),
      apvts (tree), prefix (idPrefix), engine (e), processor (p)
{
    const auto& defs = ZOrbelEngine::paramDefs();
    for (size_t i = 0; i < matchHandles.size(); ++i)
        matchHandles[i] = ParamHandle (apvts, prefix, defs, "amg" + juce::String ((int) i + 1));
    matchGainHandle = ParamHandle (apvts, prefix, defs, "amgain");

    lampsView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintLamps (*this, g, r); };
    rateView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintRate (*this, g, r); };
    targetView.paintFn = [this] (juce::Graphics& g, juce::Rectangle<float> r) { orbelviews::paintTarget (*this, g, r); };
    addDisplay (lampsView, { 34, 56, 156, 40 });
    addDisplay (rateView, { 214, 62, 184, 30 });
    addDisplay (targetView, { 38, 212, 206, 116 });

    sculpt = std::make_unique<SculptDisplay> (*this);
    sculpt->setTooltip (juce::String::fromUTF8 ("Knoten ziehen: Frequenz und Gain \xc2\xb7 Doppelklick: Gain auf 0 dB"));
    addDisplay (*sculpt, { 38, 470, 312, 104 });

    waterfall = std::make_unique<Waterfall> (*this);
    addDisplay (*waterfall, { 380, 146, 584, 328 });

    place (logo, { 1026, 700, 118, 32 });
}

OrbelPanel::~OrbelPanel() = default;

void OrbelPanel::paintBase (juce::Graphics&) {}

void OrbelPanel::tick() {}
} // namespace zui
