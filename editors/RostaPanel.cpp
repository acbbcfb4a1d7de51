/*
 * Builds and draws the rack's editor, three station panels stacked below one header strip. Tab
 * clicks go through showTab, which picks the visible panel and repaints the tabs itself. Order and
 * on/off changes arrive through the processor instead: tick polls them as one number from
 * signature and repaints the strip when it differs, after which paintBase and paintTab read the
 * processor afresh. Station index 0 to 2 ties the name, colour, panel, tab and switch arrays
 * together, so their orders must stay the same.
 */
#include "editors/RostaPanel.h"
#include "editors/BraskPanel.h"
#include "editors/DunvelPanel.h"
#include "editors/OrbelPanel.h"
#include "rosta/RostaProcessor.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>

namespace zui
{
// The extern declarations in the header give these const arrays external linkage; without them
// each would be local to this source file.
const char* const stationName[3] { "Z-BRASK", "Z-DUNVEL", "Z-ORBEL" };
const char* const stationSub[3] { "MULTIBAND EQ", "BASS & SUB DYNAMICS", "AUTO MASTERING" };
const juce::Colour stationColour[3] { juce::Colour (0xff00e5ffu), juce::Colour (0xffff6b00u),
                                      juce::Colour (0xff10b981u) };

namespace
{
// Indexed by station. These ids are complete as written, as the switches are created with an empty
// prefix, unlike the station panels with "b_", "d_" and "o_".
const char* const stationOnId[3] { "bOn", "dOn", "oOn" };


void setCaption (juce::Button& b, const juce::String& text)
{
    if (b.getButtonText() != text)
    {
        b.setButtonText (text);
        b.repaint();
    }
}
} // namespace

RostaPanel::RostaPanel (RostaProcessor& p)
    : ZPanel (Theme::rosta(), p.rostaPm, "Z-ROSTA",
              juce::String::fromUTF8 ("Z-BRASK \xc2\xb7 Z-DUNVEL \xc2\xb7 Z-ORBEL in einer Kette"), false),
      processor (p)
{
    // 60 units of header plus the 756 of a station panel.
    designHeight = 816.0f;

    auto& tree = processor.apvts;
    stationPanels[0] = std::make_unique<BraskPanel> (tree, "b_", processor.braskEngine, processor.braskPm, processor);
    stationPanels[1] = std::make_unique<DunvelPanel> (tree, "d_", processor.dunvelEngine, processor.dunvelPm, processor);
    stationPanels[2] = std::make_unique<OrbelPanel> (tree, "o_", processor.orbelEngine, processor.orbelPm, processor);
    // All three share one rectangle, so exactly one may be visible at a time; showTab sees to
    // that.
    for (auto& panel : stationPanels)
        place (*panel, { 0.0f, kHeaderHeight, 1344.0f, 756.0f }, false);

    const auto switchTip = juce::String::fromUTF8 (
        "Station ein/aus \xe2\x80\x93 ausgeschaltet l\xc3\xa4uft das Signal latenzgleich durch");
    for (int i = 0; i < 3; ++i)
    {
        // A tab is 166 wide, so a step of 172 leaves gaps of 6. The last tab spans 484 to 650,
        // just short of the ORDER label at 660.
        const float x = 172.0f * (float) i;
        auto& tab = *(stationTabs[(size_t) i] = std::make_unique<DrawComp> (true));
        // The literal is broken after \xa4 because a hex escape swallows every hex digit that
        // follows, and the "c" of "che" is one. The "dt" in the preset tooltip is split for the
        // same reason.
        tab.setTooltip (juce::String::fromUTF8 ("Oberfl\xc3\xa4" "che von ") + stationName[i] + " zeigen");
        tab.onClick = [this, i] { showTab (i); };
        tab.paintFn = [this, i] (juce::Graphics& g, juce::Rectangle<float> r) { paintTab (i, g, r); };
        addDisplay (tab, { 140.0f + x, 6.0f, 166.0f, 48.0f });

        // Lies within the tab, 10 to 34 units from its left edge; paintTab starts its text at 41
        // to stay clear of it.
        auto& on = own (std::make_unique<Toggle> (tree, juce::String(), stationOnId[i], Toggle::Look::ledRound,
                                                  juce::String()),
                        { 150.0f + x, 18.0f, 24.0f, 24.0f });
        on.setOwnAccent (stationColour[i]);
        on.setTooltip (switchTip);
        stationSwitches[(size_t) i] = &on;
    }

    orderSelector = &own (std::make_unique<Choice> (tree, juce::String(), RostaProcessor::rostaDefs(), "order", false),
                          { 720.0f, 14.0f, 190.0f, 32.0f });
    orderSelector->setTooltip ("Reihenfolge der Stationen im Signalweg");

    presetBar.selfLayout = false;
    place (presetBar, { 0.0f, 0.0f, 1.0f, 1.0f });
    place (presetBar.prevButton, { 924.0f, 14.0f, 24.0f, 32.0f });
    setCaption (presetBar.prevButton, juce::String::fromUTF8 ("\xe2\x97\x80"));
    place (presetBar.display, { 950.0f, 14.0f, 190.0f, 32.0f });
    place (presetBar.nextButton, { 1142.0f, 14.0f, 24.0f, 32.0f });
    setCaption (presetBar.nextButton, juce::String::fromUTF8 ("\xe2\x96\xb6"));
    place (presetBar.saveButton, { 1170.0f, 14.0f, 50.0f, 32.0f });
    place (presetBar.loadButton, { 1224.0f, 14.0f, 30.0f, 32.0f });
    setCaption (presetBar.loadButton, juce::String::fromUTF8 ("\xe2\x89\xa1"));
    presetBar.display.setTooltip (
        juce::String::fromUTF8 ("Rosta-Preset w\xc3\xa4hlen (l\xc3\xa4" "dt alle drei Stationen und die Reihenfolge)"));

    masterBypass = &own (std::make_unique<Toggle> (tree, juce::String(), "bypass", Toggle::Look::text, "BYPASS"),
                         { 1262.0f, 14.0f, 70.0f, 32.0f });
    masterBypass->setTooltip (juce::String::fromUTF8 ("Bypass \xe2\x80\x93 ganze Kette umgehen (mit Latenzausgleich)"));

    place (logo, { 18.0f, 15.0f, 108.0f, 30.0f });

    // Comes last because showTab dereferences every panel and tab. It also writes the clamped
    // index back to uiTab.
    showTab (processor.uiTab.load());
}

// Members are destroyed before a base class destructor runs, so stopping the timer there would be
// too late.
RostaPanel::~RostaPanel()
{
    // No tick may reach the tabs and panels while they go.
    stopTimer();
}

void RostaPanel::showTab (int i)
{
    const int t = juce::jlimit (0, 2, i);
    currentTab = t;
    processor.uiTab.store (t);
    for (int k = 0; k < 3; ++k)
        stationPanels[(size_t) k]->setVisible (k == t);
    // Both the tab left and the tab chosen change their look.
    for (auto& tab : stationTabs)
        tab->repaint();
}

int RostaPanel::signature() const noexcept
{
    // The three flags fill 0 to 7 and the order moves in steps of 8, so no two states share a
    // number: order 2 with BRASK and ORBEL active gives 16 + 4 + 1 = 21.
    return processor.orderIndex() * 8 + (processor.isStationActive (RostaProcessor::kBrask) ? 4 : 0)
           + (processor.isStationActive (RostaProcessor::kDunvel) ? 2 : 0)
           + (processor.isStationActive (RostaProcessor::kOrbel) ? 1 : 0);
}

void RostaPanel::tick()
{
    const int s = signature();
    if (s == headerSignature)
        return;
    headerSignature = s;

    const int w = getWidth();
    // Header height in real pixels, rounded up so that a partly covered last row is repainted too:
    // at width 1000 and a design width of 1344, 44.6 becomes 45.
    const int h = juce::jmin (getHeight(), (int) std::ceil ((double) w / (double) designWidth * kHeaderHeight));
    if (w > 0 && h > 0)
        repaint (0, 0, w, h);
}

void RostaPanel::paintBase (juce::Graphics& g)
{
    const juce::Rectangle<float> strip (0.0f, 0.0f, 1344.0f, kHeaderHeight);
    drawChassis (g, strip, theme);
    g.setColour (black (0x66));
    g.fillRect (strip);
    g.setColour (white (0x0F));
    g.fillRect (juce::Rectangle<float> (0.0f, 59.0f, 1344.0f, 1.0f));

    const auto& sequence = RostaProcessor::orderOf (processor.orderIndex());
    for (int k = 0; k < 3; ++k)
    {
        // k is the place in the chain and s the station there. With a sequence of 2, 0, 1 the
        // leftmost third takes ORBEL's colour. An inactive station keeps its place, at 20 %
        // opacity instead of 80 %.
        const int s = sequence[(size_t) k];
        g.setColour (stationColour[s].withAlpha ((juce::uint8) (processor.isStationActive (s) ? 0xCC : 0x33)));
        g.fillRect (juce::Rectangle<float> (448.0f * (float) k, 57.0f, 448.0f, 3.0f));
    }

    g.setColour (theme.textDim);
    g.setFont (Fonts::boldF (13.0f, 0.12f));
    g.drawText ("ORDER", juce::Rectangle<float> (660.0f, 14.0f, 56.0f, 32.0f), juce::Justification::centredLeft, true);
}

void RostaPanel::paintTab (int i, juce::Graphics& g, juce::Rectangle<float> r)
{
    // The inset leaves room for the outline and the shadow: in a 48-unit tab the body ends at 46
    // and the shadow, 1.5 lower, at 47.5.
    const juce::Rectangle<float> b (r.getX() + 1.0f, r.getY() + 2.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f),
                                    juce::jmax (r.getHeight() - 4.0f, 0.0f));
    const auto colour = stationColour[i];
    // Independent states: selected decides the frame and fill, active the text colour and
    // subtitle. The name glows only when both hold.
    const bool selected = i == currentTab;
    const bool active = processor.isStationActive (i);

    g.setColour (black (0x80));
    g.fillRoundedRectangle (b.translated (0.0f, 1.5f), 6.0f);

    if (selected)
    {
        g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha ((juce::uint8) 0x61), b.getY(),
                                                           colour.withAlpha ((juce::uint8) 0x1F), b.getBottom()));
        g.fillRoundedRectangle (b, 6.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (b, 6.0f, 1.4f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (theme.buttonHigh, b.getY(), theme.buttonLow.darker (0.4f),
                                                           b.getBottom()));
        g.fillRoundedRectangle (b, 6.0f);
        g.setColour (white (0x1A));
        g.drawRoundedRectangle (b, 6.0f, 1.0f);
    }

    const float textX = b.getX() + 40.0f;
    const float textW = juce::jmax (b.getWidth() - 40.0f, 0.0f);
    glowText (g, stationName[i], { textX, b.getY() + 3.0f, textW, juce::jmax (0.58f * b.getHeight(), 0.0f) },
              Fonts::make (Fonts::title(), 17.0f, 0.04f), active ? colour : theme.textDim,
              juce::Justification::centredLeft, active && selected ? 0.8f : 0.0f);

    g.setColour (theme.textDim);
    g.setFont (Fonts::labelF (11.5f, 0.1f));
    // The German text says "off, delay only": a station switched off still delays the signal, as
    // its switch's tooltip explains.
    const juce::String sub = active ? juce::String (stationSub[i])
                                    : juce::String::fromUTF8 ("AUS \xc2\xb7 NUR VERZ\xc3\x96GERUNG");
    g.drawText (sub, juce::Rectangle<float> (textX, b.getY() + 0.56f * b.getHeight(), textW,
                                             juce::jmax (0.44f * b.getHeight(), 0.0f)),
                juce::Justification::centredLeft, true);
}
} // namespace zui
