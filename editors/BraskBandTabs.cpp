/*
 * Draws four band-count tabs with a step arrow at each end and turns mouse releases on them into a
 * new count. Painting and stepping both ask EqDisplay for the current count, and a release hands
 * the wanted one to its setCount(), so no copy is kept here that could go stale. A parameter
 * attachment triggers the repaint when the count changes. Painting and hit testing hold their
 * positions separately, so moving a tab or arrow means changing both.
 */
#include "editors/BraskPanel.h"
#include "ui/Fonts.h"

namespace zui
{
// Without a "bands" parameter the attachment stays null, and the tabs then repaint only when
// something else asks for it.
BraskPanel::BandTabs::BandTabs (BraskPanel& owner, EqDisplay& display) : panel (owner), eqDisplay (display)
{
    // Host automation, presets and the screen's own edits all repaint the tabs.
    if (auto* p = panel.apvts.getParameter (panel.prefix + "bands"))
        countAttachment = std::make_unique<juce::ParameterAttachment> (*p, [this] (float) { repaint(); }, nullptr);
}

// The attachment's callback captures this, so it is dropped first, while the other members still
// exist.
BraskPanel::BandTabs::~BandTabs() { countAttachment.reset(); }

// True for the tab with the largest count not above d, which needs counts in ascending order. If
// two neighbours were 6 and 8, seven bands would light the 6 tab. With d below the first count no
// tab is active.
bool BraskPanel::BandTabs::isActive (int i, int d) noexcept
{
    const int c = counts[(size_t) i];
    return d == c || (c < d && (i == 3 || d < counts[(size_t) i + 1]));
}

void BraskPanel::BandTabs::paintScaled (juce::Graphics& g)
{
    const auto& theme = panel.theme;
    const float W = designWidth, H = designHeight;
    const float h = juce::jmax (H, 0.0f);
    const int d = eqDisplay.bandCount();

    for (int i = 0; i < 4; ++i)
    {
        const int c = counts[(size_t) i];
        const float x = 45.0f + 115.0f * (float) i;
        const bool active = isActive (i, d);

        juce::Path shape;
        shape.addRoundedRectangle (x, 0.0f, 111.0f, h, 5.0f, 5.0f, i == 0, i == 3, i == 0, i == 3);
        // An exact match gets the stronger gradient; a tab that only stands in for a count between
        // two tabs gets the weaker one.
        if (active)
            g.setGradientFill (juce::ColourGradient::vertical (
                theme.accentColour.withAlpha ((juce::uint8) (d == c ? 0xbf : 0x59)), 0.0f,
                theme.accentColour.withAlpha ((juce::uint8) (d == c ? 0x73 : 0x2e)), h));
        else
        {
            // The lower colour is 5/7 of the upper one per channel (70 becomes 50). The products
            // are computed as int, so they do not overflow the 8-bit channels.
            const auto top = theme.buttonHigh;
            const auto bottom = juce::Colour::fromRGBA ((juce::uint8) (top.getRed() * 5 / 7),
                                                        (juce::uint8) (top.getGreen() * 5 / 7),
                                                        (juce::uint8) (top.getBlue() * 5 / 7), top.getAlpha());
            g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, h));
        }
        g.fillPath (shape);
        g.setColour (active ? theme.accentColour : juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.strokePath (shape, juce::PathStrokeType (1.0f));

        g.setColour (active ? juce::Colours::white : theme.textColour.withAlpha ((juce::uint8) 0xd9));
        g.setFont (Fonts::boldF (18.0f, 0.06f));
        // An active tab shows the real count, which can differ from the tab's own.
        g.drawText (juce::String (active ? d : c) + " BANDS", juce::Rectangle<float> (x, 0.0f, 111.0f, H),
                    juce::Justification::centred, false);
    }

    const float arrowH = juce::jmax (H - 8.0f, 0.0f);
    const float yc = arrowH / 2.0f + 4.0f;
    for (const bool up : { false, true })
    {
        const float left = up ? W - 32.0f : 4.0f;
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle ({ left, 4.0f, 28.0f, arrowH }, 4.0f);
        juce::Path arrow;
        if (up)
            arrow.addTriangle (W - 22.0f, yc - 6.0f, W - 22.0f, yc + 6.0f, W - 13.0f, yc);
        else
            arrow.addTriangle (22.0f, yc - 6.0f, 22.0f, yc + 6.0f, 13.0f, yc);
        g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0xcc));
        g.fillPath (arrow);
    }
}

void BraskPanel::BandTabs::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position / scaleFactor();
    const float W = designWidth, H = designHeight;
    if (p.y < 0.0f || p.y >= H)
        return;
    // Each zone starts one unit left of its painted tab and is 113 wide, against 111 painted, so
    // two units between neighbouring zones belong to no tab.
    const float starts[4] { 44.0f, 159.0f, 274.0f, 389.0f };
    for (int i = 0; i < 4; ++i)
        if (p.x >= starts[i] && p.x < starts[i] + 113.0f)
        {
            eqDisplay.setCount (counts[(size_t) i]);
            return;
        }
    // bandCount() gives 3 to 12, so the arrows can hand setCount() anything from 2 to 13.
    const int n = eqDisplay.bandCount();
    if (p.x >= 0.0f && p.x < 36.0f)
        eqDisplay.setCount (n - 1);
    else if (p.x >= W - 36.0f && p.x < W)
        eqDisplay.setCount (n + 1);
}
} // namespace zui
