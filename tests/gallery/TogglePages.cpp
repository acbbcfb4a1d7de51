/*
 * Renders one sheet per theme with the toggles in a grid, a row for each look and a column for
 * each state, and the segmented selectors below. Sheet's constructor builds and places the
 * controls, forcing their states by hand, and paint adds the captions from the same tables and
 * cell sizes, so both have to change together. A small parameter tree gives the selectors their
 * values and has to outlive them. Each static page object at the end holds a callback that builds
 * a fresh sheet and takes its snapshot.
 */
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/StubProcessor.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include "ui/Segmented.h"
#include "ui/Toggle.h"

// Every toggle look in every state, and the segmented selectors' looks, in
// each product theme.
namespace
{
using zui::Segmented;
using zui::Theme;
using zui::Toggle;

class SegmentTree : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    SegmentTree() : apvts (*this, nullptr, "STATE", layout()) {}
    juce::AudioProcessorValueTreeState apvts;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        // Makes s0, s1 and s2 with the defaults 1, 2 and 3. The range 0 to 4 spans five choices
        // counted from 0; the three-name selectors use s0 and s1, whose defaults do not go past 2.
        for (int i = 0; i < 3; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "s" + juce::String (i), 1 },
                                                                "S", juce::NormalisableRange<float> (0.0f, 4.0f),
                                                                (float) (i + 1)));
        return l;
    }
};

struct State
{
    const char* name;
    bool on, enabled;
    juce::Button::ButtonState button;
};

// One column per entry. The loops and the sheet's width take the count from this array, so a new
// state needs no other change.
const State states[] {
    { "off", false, true, juce::Button::buttonNormal },    { "on", true, true, juce::Button::buttonNormal },
    { "hover off", false, true, juce::Button::buttonOver }, { "hover on", true, true, juce::Button::buttonOver },
    { "pressed", false, true, juce::Button::buttonDown },  { "pressed on", true, true, juce::Button::buttonDown },
    { "disabled", false, false, juce::Button::buttonNormal }, { "dis. on", true, false, juce::Button::buttonNormal },
};

// Indexed by the same number that is cast to Toggle::Look, so the order has to match the
// enumerators. The loops run to a literal 5, which must follow any change here.
const char* lookNames[] { "pill", "square LED", "round LED", "lever", "text" };

class Sheet : public juce::Component
{
public:
    static constexpr int cellW = 96, cellH = 56, labelW = 90, top = 26;

    explicit Sheet (const Theme& t) : theme (t), laf (t)
    {
        setLookAndFeel (&laf);
        for (int look = 0; look < 5; ++look)
            for (int s = 0; s < (int) std::size (states); ++s)
            {
                const auto& st = states[s];
                // The tree holds only s0 to s2, so "none" names no parameter in it and the state
                // set by hand below is the one drawn.
                auto t = std::make_unique<Toggle> (tree.apvts, "", "none", (Toggle::Look) look,
                                                   look == 4 ? "BYPASS" : "ON");
                t->setToggleState (st.on, juce::dontSendNotification);
                t->setEnabled (st.enabled);
                // For the lever (look 3) in column 5 this gives x = 90 + 480 = 570 and y = 26 +
                // 168 = 194. Its 30 by 48 px, inset by 33 and 4, then sit in the middle of the 96
                // by 56 cell.
                const int x = labelW + s * cellW, y = top + look * cellH;
                if (look == 4)
                    t->setBounds (x + 8, y + 14, cellW - 16, 26);
                else if (look == 3)
                    t->setBounds (x + 33, y + 4, 30, 48);
                else
                    t->setBounds (x + 27, y + 18, 42, 20);
                addAndMakeVisible (*t);
                // Comes last because a JUCE button works out its state anew when it is enabled or
                // shown, which would turn a forced hover or press back to normal.
                t->setState (st.button);
                toggles.push_back (std::move (t));
            }

        // The pill once more with an own accent, and a plain-kind text button.
        const int y = top + 5 * cellH;
        auto accentPill = std::make_unique<Toggle> (tree.apvts, "", "none", Toggle::Look::pill, "ON");
        accentPill->setOwnAccent (juce::Colour (0xffff2bd6));
        accentPill->setToggleState (true, juce::dontSendNotification);
        accentPill->setBounds (labelW + 27, y + 18, 42, 20);
        auto plain = std::make_unique<Toggle> (tree.apvts, "", "none", Toggle::Look::text, "PLAIN");
        plain->getProperties().set ("kind", "plain");
        plain->setToggleState (true, juce::dontSendNotification);
        plain->setBounds (labelW + cellW + 8, y + 14, cellW - 16, 26);
        // Has to run before the moves below, which leave both pointers null.
        for (auto* t : { accentPill.get(), plain.get() })
            addAndMakeVisible (*t);
        toggles.push_back (std::move (accentPill));
        toggles.push_back (std::move (plain));

        // Comes to 306 + 56 + 10 = 372, the same height that paint works out for the "segmented"
        // caption.
        const int sy = y + cellH + 10;
        const juce::StringArray labels { "1X", "2X", "4X", "8X", "16X" };
        const juce::StringArray modes { "CLEAN", "WARM", "DRIVE" };
        segments.push_back (std::make_unique<Segmented> (tree.apvts, "", "s0", labels, Segmented::Look::screen));
        segments.back()->setBounds (labelW, sy, 260, 30);
        segments.push_back (std::make_unique<Segmented> (tree.apvts, "", "s1", modes, Segmented::Look::bar));
        segments.back()->setBounds (labelW + 290, sy, 240, 28);
        segments.push_back (std::make_unique<Segmented> (tree.apvts, "", "s2", labels, Segmented::Look::list));
        segments.back()->setBounds (labelW + 560, sy - 4, 110, 120);
        // Shares s1 with the bar above it, so the two show the same value and differ only in the
        // accent. The second screen selector shares s0 in the same way, with three names instead
        // of five.
        segments.push_back (std::make_unique<Segmented> (tree.apvts, "", "s1", modes, Segmented::Look::bar));
        segments.back()->setOwnAccent (juce::Colour (0xffff2bd6));
        segments.back()->setBounds (labelW + 290, sy + 44, 240, 28);
        segments.push_back (std::make_unique<Segmented> (tree.apvts, "", "s0", modes, Segmented::Look::screen));
        segments.back()->setBounds (labelW, sy + 44, 260, 30);
        for (auto& s : segments)
            addAndMakeVisible (*s);

        // Gives 868 by 502 px. The tall list ends at 488, so a longer one needs more than the 130
        // px allowed here.
        setSize (labelW + (int) std::size (states) * cellW + 10, sy + 130);
    }

    // Removes the controls while the tree and the look and feel still exist, then detaches the
    // sheet itself, whose base outlives laf.
    ~Sheet() override
    {
        toggles.clear();
        segments.clear();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        zui::drawChassis (g, getLocalBounds().toFloat(), theme);
        g.setColour (theme.textDim);
        g.setFont (zui::Fonts::labelF (14.0f, 0.04f));
        for (int s = 0; s < (int) std::size (states); ++s)
            g.drawText (states[s].name, labelW + s * cellW, 4, cellW, 18, juce::Justification::centred, true);
        for (int look = 0; look < 5; ++look)
            g.drawText (lookNames[look], 6, top + look * cellH, labelW - 10, cellH, juce::Justification::centredLeft,
                        true);
        g.drawText ("own / plain", 6, top + 5 * cellH, labelW - 10, cellH, juce::Justification::centredLeft, true);
        g.drawText ("segmented", 6, top + 6 * cellH + 10, labelW - 10, 30, juce::Justification::centredLeft, true);
    }

private:
    Theme theme;
    zui::LookAndFeel laf;
    // Stays above the two vectors, whose controls are built on its parameters.
    SegmentTree tree;
    std::vector<std::unique_ptr<Toggle>> toggles;
    std::vector<std::unique_ptr<Segmented>> segments;
};

// The sheet sizes itself in its constructor, so it is ready for the snapshot at once.
juce::Image page (const Theme& theme)
{
    Sheet sheet (theme);
    return gallery::snapshot (sheet, 2.0f);
}

const gallery::GalleryPage brask ("toggles_brask", [] { return page (Theme::brask()); });
const gallery::GalleryPage orbel ("toggles_orbel", [] { return page (Theme::orbel()); });
const gallery::GalleryPage dunvel ("toggles_dunvel", [] { return page (Theme::dunvel()); });
const gallery::GalleryPage rosta ("toggles_rosta", [] { return page (Theme::rosta()); });
} // namespace
