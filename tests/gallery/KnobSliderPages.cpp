/*
 * Fills off-screen sheets with live widgets bound to a throwaway processor's parameters and takes
 * pictures of them. A registered lambda calls page, whose Sheet builds one row per widget kind
 * with four copies, and enter puts each copy into its column's state before the snapshot.
 * entryPage does the same for the typed entry editors. One parameter table feeds both the
 * processor and the widgets, so an id used in a row has to exist there. Widgets must be gone
 * before the parameter tree they are attached to.
 */
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include "ui/Choice.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/LinSlider.h"
#include "ui/LookAndFeel.h"

// Knobs of every style (with and without value box, one with its own
// accent), linear sliders of every track look and choice boxes, in rest,
// hover, pressed and disabled states, in each product theme.
namespace
{
using zui::Choice;
using zui::Knob;
using zui::KnobStyle;
using zui::LinSlider;
using zui::Theme;

// No code on these pages sets a value, so the widgets show whatever this table gives them. It is
// static because the widgets and the tree are all handed the same table.
const ParamTable& defs()
{
    static const ParamTable t {
        { "gain", "Gain", -24.0f, 24.0f, 6.0f, PKind::decibels },
        { "ceil", "Ceiling", -60.0f, 0.0f, -12.0f, PKind::decibels },
        { "pan", "Pan", -1.0f, 1.0f, -0.4f, PKind::bipolarPercent },
        { "freq", "Freq", 20.0f, 20000.0f, 2500.0f, PKind::hertz },
        { "type", "Type", 0.0f, 6.0f, 1.0f, PKind::bandType },
        { "order", "Order", 0.0f, 5.0f, 4.0f, PKind::rostaOrder },
        { "bypass", "Bypass", 0.0f, 1.0f, 0.0f, PKind::onOff },
    };
    return t;
}

// Owns the parameters that the widgets attach to, so it has to outlive every one of them.
class Tree : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    Tree() : apvts (*this, nullptr, "STATE", layout()) {}
    juce::AudioProcessorValueTreeState apvts;

private:
    // Runs while apvts is still being constructed; being static, it can't touch a member that
    // doesn't exist yet.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        ParamUtil::addParams (l, defs(), "", "");
        return l;
    }
};

// The loops cast their column index 0 to 3 to State, and paint uses the same index for stateNames.
// The order of the enum and of the names must therefore stay the same.
enum class State { rest, hover, pressed, disabled };
const char* stateNames[] { "rest", "hover", "pressed", "disabled" };

// Builds a single left click without a drag: p serves as both the current and the mouse-down
// position, and c as both the event component and the originator. p is in c's own coordinates.
juce::MouseEvent event (juce::Component& c, juce::Point<float> p)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, juce::Time(), p, juce::Time(), 1, false };
}

/** Puts a widget into a state through its own mouse calls; a press (on
    the target at p) stays held until the sheet goes. */
void enter (juce::Component& c, State s, juce::Component& pressTarget, juce::Point<float> p)
{
    if (s == State::disabled)
        c.setEnabled (false);
    // A pressed widget is entered first, as with a real mouse, so it has its hover look as well.
    if (s == State::hover || s == State::pressed)
        c.mouseEnter (event (c, c.getLocalBounds().getCentre().toFloat()));
    // The hover goes to the whole widget but the press may go to a child: for a knob that is its
    // inner slider, so p is relative to pressTarget and not to c.
    if (s == State::pressed)
        pressTarget.mouseDown (event (pressTarget, p));
}

class Sheet : public juce::Component
{
public:
    // Four cells beside the label column make the sheet 120 + 4 * 200 + 10 = 930 wide. top leaves
    // room for the state names, drawn at y = 6 to 24.
    static constexpr int cellW = 200, labelW = 120, top = 30;

    explicit Sheet (const Theme& t) : theme (t), laf (t)
    {
        // Children inherit this look and feel from the sheet, so it is set once here and not on
        // each widget.
        setLookAndFeel (&laf);
        int y = top;
        struct KnobRow
        {
            const char* name;
            const char* id;
            KnobStyle style;
            bool box;
            int w, h;
            bool accent;
        };
        const KnobRow knobRows[] {
            { "compact", "gain", KnobStyle::compact, false, 64, 70, false },
            { "standard", "freq", KnobStyle::standard, false, 76, 90, false },
            { "standard + box", "ceil", KnobStyle::standard, true, 76, 110, false },
            { "large + box", "gain", KnobStyle::large, true, 110, 150, false },
            { "bare", "pan", KnobStyle::bare, false, 60, 60, false },
            { "own accent", "pan", KnobStyle::compact, true, 76, 100, true },
        };
        for (const auto& r : knobRows)
        {
            rowLabels.push_back ({ r.name, y, r.h });
            for (int s = 0; s < 4; ++s)
            {
                auto k = std::make_unique<Knob> (tree.apvts, "", defs(), r.id, "DRIVE", r.style, r.box);
                if (r.accent)
                    k->setAccent (juce::Colour (0xffff2bd6));
                // Centres the widget in its cell: the 64 wide compact knob in column 2 gets x =
                // 120 + 400 + 68 = 588.
                k->setBounds (labelW + s * cellW + (cellW - r.w) / 2, y, r.w, r.h);
                addAndMakeVisible (*k);
                // Comes after setBounds because the mouse positions are taken from the laid-out
                // sizes; before it, every centre would be (0, 0).
                enter (*k, (State) s, k->slider, k->slider.getLocalBounds().getCentre().toFloat());
                knobs.push_back (std::move (k));
            }
            y += r.h + 14;
        }

        struct SliderRow
        {
            const char* name;
            const char* id;
            int lin;
            bool vertical;
            int w, h;
        };
        const SliderRow sliderRows[] {
            { "fader (lin 0)", "gain", 0, false, 170, 26 },
            { "pill (lin 1)", "pan", 1, false, 170, 18 },
            { "scale (lin 2)", "ceil", 2, false, 170, 30 },
            { "vertical", "freq", 0, true, 32, 80 },
        };
        for (const auto& r : sliderRows)
        {
            rowLabels.push_back ({ r.name, y, r.h });
            for (int s = 0; s < 4; ++s)
            {
                auto sl = std::make_unique<LinSlider> (tree.apvts, "", defs(), r.id, r.lin, r.vertical);
                sl->setPopupDisplayEnabled (false, false, nullptr); // no desktop window for a held press
                sl->setBounds (labelW + s * cellW + (cellW - r.w) / 2, y, r.w, r.h);
                addAndMakeVisible (*sl);
                // pressed on the thumb, so the value stays where it is
                const float thumb = (float) sl->getPositionOfValue (sl->getValue());
                const auto mid = sl->getLocalBounds().getCentre().toFloat();
                // getPositionOfValue gives a coordinate along the track, so it is the y of a
                // vertical slider and the x of a horizontal one. The other coordinate is the
                // middle of the widget.
                enter (*sl, (State) s, *sl, r.vertical ? juce::Point<float> (mid.x, thumb) : juce::Point<float> (thumb, mid.y));
                sliders.push_back (std::move (sl));
            }
            y += r.h + 14;
        }

        for (bool lcd : { false, true })
        {
            rowLabels.push_back ({ lcd ? "choice lcd" : "choice", y, 26 });
            for (int s = 0; s < 4; ++s)
            {
                auto c = std::make_unique<Choice> (tree.apvts, "", defs(), lcd ? "order" : "type", lcd);
                c->setBounds (labelW + s * cellW + 10, y, cellW - 20, 26);
                addAndMakeVisible (*c);
                // Choices are sent no mouseDown: the pressed column gets the same enter call as
                // the hover column.
                if ((State) s == State::disabled)
                    c->setEnabled (false);
                else if ((State) s != State::rest)
                    c->mouseEnter (event (*c, { 20.0f, 13.0f }));
                choices.push_back (std::move (c));
            }
            y += 40;
        }
        // Only now is y final. The knob rows end at 694, the sliders at 904 and the choices at
        // 984, so the sheet is 990 high, and a new row makes it grow by itself.
        setSize (labelW + 4 * cellW + 10, y + 6);
    }

    // The widgets go while tree and laf still exist. The look and feel has to be detached by hand
    // because laf, a member, is destroyed before the Component base that would still point to it.
    ~Sheet() override
    {
        knobs.clear();
        sliders.clear();
        choices.clear();
        setLookAndFeel (nullptr);
    }

    // Paints beneath the children, so only the chassis, the column heads and the row labels are
    // drawn here.
    void paint (juce::Graphics& g) override
    {
        zui::drawChassis (g, getLocalBounds().toFloat(), theme);
        g.setColour (theme.textDim);
        g.setFont (zui::Fonts::labelF (14.0f, 0.04f));
        for (int s = 0; s < 4; ++s)
            g.drawText (stateNames[s], labelW + s * cellW, 6, cellW, 18, juce::Justification::centred, true);
        for (const auto& r : rowLabels)
            g.drawText (r.name, 6, r.y, labelW - 10, r.h, juce::Justification::centredLeft, true);
    }

private:
    struct RowLabel
    {
        // Points to a string literal, so it stays valid after the constructor's row tables are
        // gone.
        const char* name;
        int y, h;
    };

    Theme theme;
    zui::LookAndFeel laf;
    // Declared before the widget vectors, so it is built before them and destroyed after them.
    Tree tree;
    std::vector<RowLabel> rowLabels;
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<LinSlider>> sliders;
    std::vector<std::unique_ptr<Choice>> choices;
};

juce::Image page (const Theme& theme)
{
    Sheet sheet (theme);
    // At scale 1.5 the 930 by 990 sheet becomes an image of 1395 by 1485 pixels.
    return gallery::snapshot (sheet, 1.5f);
}

/** The typed entry as it opens over knobs of three sizes: the knob's own
    box goes to the desktop, so its editor is shown here in a call-out box
    inside the sheet. */
juce::Image entryPage (const Theme& theme)
{
    zui::LookAndFeel laf (theme);
    Tree tree;
    juce::Component sheet;
    sheet.setLookAndFeel (&laf);
    sheet.setSize (620, 260);
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<juce::TextEditor>> editors;
    std::vector<std::unique_ptr<juce::CallOutBox>> boxes;
    // One place per entry in ids; the loop below takes both by the same index.
    const juce::Rectangle<int> places[] { { 40, 150, 64, 70 }, { 210, 120, 100, 130 }, { 420, 140, 150, 110 } };
    const char* ids[] { "gain", "freq", "order" };
    for (int i = 0; i < 3; ++i)
    {
        auto k = std::make_unique<Knob> (tree.apvts, "", defs(), ids[i], "VALUE", KnobStyle::standard, false);
        k->setBounds (places[i]);
        sheet.addAndMakeVisible (*k);
        auto ed = k->makeEntryEditor();
        // Given a parent, the call-out box adds itself to the sheet and points at the knob's
        // bounds in sheet coordinates. It keeps only a reference to the editor, which is why
        // editors holds the ownership.
        boxes.push_back (std::make_unique<juce::CallOutBox> (*ed, k->getBounds(), &sheet));
        editors.push_back (std::move (ed));
        knobs.push_back (std::move (k));
    }
    struct Backdrop : juce::Component
    {
        explicit Backdrop (const Theme& t) : theme (t) {}
        void paint (juce::Graphics& g) override { zui::drawChassis (g, getLocalBounds().toFloat(), theme); }
        Theme theme;
    } backdrop (theme);
    sheet.addAndMakeVisible (backdrop);
    backdrop.setBounds (sheet.getLocalBounds());
    // The backdrop is added last and would cover the knobs and boxes if it weren't sent behind
    // them.
    backdrop.toBack();
    auto image = gallery::snapshot (sheet, 1.5f);
    // Boxes go before the editors they refer to, and the knobs while their parameter tree is still
    // alive.
    boxes.clear();
    editors.clear();
    knobs.clear();
    sheet.setLookAndFeel (nullptr);
    return image;
}

const gallery::GalleryPage brask ("knobs_sliders_brask", [] { return page (Theme::brask()); });
const gallery::GalleryPage orbel ("knobs_sliders_orbel", [] { return page (Theme::orbel()); });
const gallery::GalleryPage dunvel ("knobs_sliders_dunvel", [] { return page (Theme::dunvel()); });
const gallery::GalleryPage rosta ("knobs_sliders_rosta", [] { return page (Theme::rosta()); });
const gallery::GalleryPage braskEntry ("knob_entry_brask", [] { return entryPage (Theme::brask()); });
const gallery::GalleryPage orbelEntry ("knob_entry_orbel", [] { return entryPage (Theme::orbel()); });
} // namespace
