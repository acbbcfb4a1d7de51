// One page per product theme with every look of the toolkit look and feel:
// buttons in each state, text editors, combo boxes, linear and rotary
// sliders, a tooltip, a bubble, a popup menu and the corner resizer.
#include "tests/gallery/Gallery.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include <memory>
#include <vector>

namespace
{
// Float version of pi for the rotary angles, which JUCE takes in radians.
const float kPi = juce::MathConstants<float>::pi;

// Needed for every literal with bytes above 127: a juce::String built directly from a char pointer
// expects plain ASCII.
juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }

// Shows the look and feel in two ways. Text editors, combo boxes, labels and sliders are real
// children created in the constructor and painted by JUCE. Buttons, the menu, tooltips, the bubble
// and the resizer are drawn in paint by calling the look and feel directly, since their states
// would otherwise need a mouse or a window. The captions in paint belong to children placed
// elsewhere, so moving a row means changing both.
class LookAndFeelPage : public juce::Component
{
public:
    explicit LookAndFeelPage (const zui::Theme& t) : laf (t)
    {
        setLookAndFeel (&laf);
        setSize (1260, 780);
        editors();
        combos();
        linears();
        rotaries();
    }

    // laf is a member and is destroyed before the Component base, so the page must let go of it
    // first. The children in owned are declared after laf and are destroyed before it.
    ~LookAndFeelPage() override
    {
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        const auto& t = laf.theme;
        // Drawn first because it is given the whole page; the children are painted after this
        // method returns.
        zui::drawChassis (g, getLocalBounds().toFloat(), t);
        buttons (g);
        caption (g, "TextEditor: with text, empty with hint (both unfocused)  |  ComboBox: lcd, plain, disabled, nothing selected  |  Label with symbols", 30, 96, 1200);
        caption (g, "Linear: lin 0, lin 1 pill, lin 2 scale; bipolar lin 0 / 1 / 2; vertical fader; accent override", 30, 196, 1000);
        caption (g, "Rotary: style 0, 1 (default), 2, 3, 5 (as 0); bipolar at 0.75 and at the middle; disabled style 1 / 2; accent override; text box", 30, 366, 1200);
        // Only the position counts: menu works out its width and height from its items.
        menu (g, { 30, 540, 0, 0 });
        tooltips (g, 330, 540);
        bubble (g, 330, 680);
        resizers (g, 1100, 540);
        closeUp (g, 780, 612);
    }

private:
    zui::LookAndFeel laf;
    // Keeps the children alive for the page's lifetime. It must stay below laf, so that the
    // children are destroyed while their look and feel still exists.
    std::vector<std::unique_ptr<juce::Component>> owned;

    // Creates a child, stores it and makes it visible. The returned reference stays valid when
    // owned grows, because the vector moves the pointers and not the components.
    template <typename C, typename... Args>
    C& add (Args&&... args)
    {
        owned.push_back (std::make_unique<C> (std::forward<Args> (args)...));
        auto& c = static_cast<C&> (*owned.back());
        addAndMakeVisible (c);
        return c;
    }

    void caption (juce::Graphics& g, const juce::String& text, int x, int y, int w)
    {
        g.setColour (laf.theme.textDim);
        g.setFont (zui::Fonts::labelF (13.0f, 0.08f));
        g.drawText (text, x, y, w, 16, juce::Justification::centredLeft, true);
    }

    // Button states the mouse would produce, drawn through the overrides.
    void buttons (juce::Graphics& g)
    {
        caption (g, "TextButton: rest, hover, down, toggled, toggled hover, plain toggled, plain rest, disabled, disabled toggled, symbols, long text", 30, 14, 1200);
        struct State
        {
            juce::String text;
            bool hover, down, on, plain, enabled;
        };
        // In the order the caption lists them, with two entries for the symbols. The flags are
        // hover, down, on, plain and enabled.
        const State states[] = {
            { "SAVE", false, false, false, false, true }, { "SAVE", true, false, false, false, true },
            { "SAVE", true, true, false, false, true },   { "BYPASS", false, false, true, false, true },
            { "BYPASS", true, false, true, false, true }, { "LOAD", false, false, true, true, true },
            { "LOAD", false, false, false, true, true },  { "SAVE", false, false, false, false, false },
            { "BYPASS", false, false, true, false, false }, { utf8 ("\xe2\x97\x80  \xe2\x96\xb6"), false, false, false, false, true },
            { utf8 ("\xe2\x89\xa1 PRESETS \xe2\x96\xbe"), false, false, false, false, true },
            { "EIN SEHR LANGER KNOPFTEXT", false, false, false, false, true },
        };
        int x = 30;
        for (const auto& s : states)
        {
            // A temporary that is not added to the page; it only carries the text, size, toggle
            // and enabled state for the drawing calls. Hover and down are passed as arguments
            // instead.
            juce::TextButton b (s.text);
            b.setLookAndFeel (&laf);
            // length() counts characters, not bytes: the PRESETS text with its two symbols has 11
            // and stays at 86, although it takes 15 bytes in UTF-8. Only the long German text gets
            // 100, so the row ends at x = 1208 on the 1260 wide page.
            const int w = s.text.length() > 12 ? 100 : 86;
            b.setSize (w, 30);
            // No notification, since only the look of the state is wanted here.
            b.setToggleState (s.on, juce::dontSendNotification);
            b.setEnabled (s.enabled);
            if (s.plain)
                b.getProperties().set ("kind", "plain");
            // setOrigin adds to the current origin, so each round has to restore it; otherwise the
            // second button would be shifted by the first one's offset as well.
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (x, 44);
            laf.drawButtonBackground (g, b, laf.theme.buttonHigh, s.hover, s.down);
            laf.drawButtonText (g, b, s.hover, s.down);
            // The look and feel outlives this button, but it is detached before the button goes,
            // as for the page itself.
            b.setLookAndFeel (nullptr);
            x += w + 12;
        }
    }

    void editors()
    {
        auto& plain = add<juce::TextEditor>();
        plain.setBounds (30, 120, 200, 28);
        plain.setText (utf8 ("Mein Preset \xc3\xa4\xc3\xb6\xc3\xbc"));
        // Keyboard focus needs a window on screen, which the gallery does not open.
        auto& empty = add<juce::TextEditor>();
        empty.setBounds (250, 120, 200, 28);
        empty.setTextToShowWhenEmpty ("Name eingeben", laf.theme.textDim);
    }

    void combos()
    {
        // Item ids start at 1 because a ComboBox uses 0 for no selection. The box opens on the
        // second entry, Mid/Side.
        auto fill = [] (juce::ComboBox& box) {
            box.addItem ("Stereo", 1);
            box.addItem ("Mid/Side", 2);
            box.setSelectedId (2, juce::dontSendNotification);
        };
        auto& lcd = add<juce::ComboBox>();
        lcd.getProperties().set ("lcd", true);
        fill (lcd);
        lcd.setBounds (480, 120, 150, 28);
        auto& normal = add<juce::ComboBox>();
        fill (normal);
        normal.setBounds (650, 120, 150, 28);
        auto& disabled = add<juce::ComboBox>();
        fill (disabled);
        disabled.setEnabled (false);
        disabled.setBounds (820, 120, 150, 28);
        // Has an item but no selection, so the placeholder text is what it shows.
        auto& empty = add<juce::ComboBox>();
        empty.setTextWhenNothingSelected (utf8 ("\xe2\x80\x94 w\xc3\xa4hlen \xe2\x80\x94"));
        empty.addItem ("A", 1);
        empty.setBounds (990, 120, 120, 28);

        // The literal is split after \x9c because a hex escape takes in every hex digit that
        // follows, and the C of CK is one. The same goes for the e after \x9f in the next label.
        auto& label = add<juce::Label> (juce::String(), utf8 ("\xe2\x97\x80 ZUR\xc3\x9c" "CK  \xe2\x96\xb2\xe2\x96\xbc  \xe2\x96\xac"));
        label.setBounds (30, 160, 300, 24);
        auto& plainLabel = add<juce::Label> (juce::String(), utf8 ("Label im Standardfont: Gr\xc3\xb6\xc3\x9f" "e"));
        plainLabel.setBounds (350, 160, 300, 24);
    }

    // Makes a slider without a text box whose look is chosen by named properties that the look and
    // feel reads. An empty list leaves the default look.
    juce::Slider& slider (juce::Slider::SliderStyle style, juce::Rectangle<int> r, double value,
                          std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        auto& s = add<juce::Slider> (style, juce::Slider::NoTextBox);
        // Set before the value, which is clamped to the range in force at that moment.
        s.setRange (0.0, 1.0);
        s.setValue (value, juce::dontSendNotification);
        for (const auto& p : props)
            s.getProperties().set (p.first, p.second);
        // The angles run clockwise from twelve o'clock, 225 to 495 degrees, a sweep of 270. A
        // value of 0.5 gives 2 pi, straight up; 0.65 gives 400.5 degrees, or 40.5 to the right of
        // the top. Linear styles take no notice of it.
        s.setRotaryParameters (1.25f * kPi, 2.75f * kPi, true);
        s.setBounds (r);
        return s;
    }

    void linears()
    {
        const auto H = juce::Slider::LinearHorizontal;
        slider (H, { 30, 220, 220, 26 }, 0.6, { { "lin", 0 } });
        slider (H, { 270, 220, 220, 20 }, 0.6, { { "lin", 1 } });
        slider (H, { 510, 216, 220, 30 }, 0.6, { { "lin", 2 } });
        slider (H, { 30, 270, 220, 26 }, 0.3, { { "lin", 0 }, { "bipolar", true } });
        slider (H, { 270, 274, 220, 20 }, 0.8, { { "lin", 1 }, { "bipolar", true } });
        slider (H, { 510, 266, 220, 30 }, 0.3, { { "lin", 2 }, { "bipolar", true } });
        // Values 0.0 here and 1.0 in the next line put the thumbs at the ends of their tracks,
        // where a look is most likely to spill over.
        slider (H, { 270, 316, 220, 20 }, 0.0, { { "lin", 1 } });
        // The colour travels as a 64-bit integer: an ARGB value with alpha 0xff is larger than an
        // int can hold and would turn negative.
        slider (H, { 510, 310, 220, 30 }, 1.0, { { "lin", 2 }, { "accent", (juce::int64) laf.theme.alarm.getARGB() } });
        slider (juce::Slider::LinearVertical, { 770, 206, 40, 150 }, 0.7, {});
        slider (juce::Slider::LinearVertical, { 830, 206, 40, 150 }, 0.2, { { "accent", (juce::int64) laf.theme.accent2.getARGB() } });
    }

    void rotaries()
    {
        const auto R = juce::Slider::RotaryHorizontalVerticalDrag;
        int x = 30;
        // Captures x by reference and moves it on by 100, so the order of the calls is the order
        // on the page. It returns the slider so that a call can disable it straight away.
        auto next = [&] (double value, std::initializer_list<std::pair<const char*, juce::var>> props) -> juce::Slider& {
            auto& s = slider (R, { x, 392, 90, 90 }, value, props);
            x += 100;
            return s;
        };
        next (0.65, { { "zstyle", 0 } });
        // Sets no zstyle, which is how the default style gets on the page.
        next (0.65, {});
        next (0.65, { { "zstyle", 2 } });
        next (0.65, { { "zstyle", 3 } });
        next (0.65, { { "zstyle", 5 } });
        // On the 270 degree sweep, 0.75 stands 67.5 degrees right of the top; the 0.5 in the next
        // line is exactly at the top, the zero point of a bipolar knob.
        next (0.75, { { "bipolar", true } });
        next (0.5, { { "bipolar", true }, { "zstyle", 2 } });
        next (0.65, {}).setEnabled (false);
        next (0.65, { { "zstyle", 2 } }).setEnabled (false);
        next (0.4, { { "accent", (juce::int64) laf.theme.accent2.getARGB() }, { "zstyle", 2 } });
        // Built without the slider helper, which fixes the range to 0 to 1 and leaves out the text
        // box. The ten knobs before it have moved x to 1030.
        auto& boxed = add<juce::Slider> (R, juce::Slider::TextBoxBelow);
        boxed.setRotaryParameters (1.25f * kPi, 2.75f * kPi, true);
        boxed.setRange (-24.0, 24.0, 0.1);
        boxed.setValue (-3.5, juce::dontSendNotification);
        boxed.setTextValueSuffix (" dB");
        boxed.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 18);
        // Starts 8 higher and is 20 taller than the other knobs, to make room for the 18 high text
        // box.
        boxed.setBounds (x, 384, 90, 110);
    }

    // A popup menu drawn item by item through the overrides.
    void menu (juce::Graphics& g, juce::Rectangle<int> at)
    {
        struct Item
        {
            juce::String text, shortcut;
            // Flags left out of an entry take these defaults, so a plain item is active and
            // nothing else. The order matters, as the entries are filled in by position.
            bool separator = false, header = false, active = true, highlighted = false, ticked = false, sub = false;
        };
        const Item items[] = {
            { "Werkspresets", {}, false, true },
            { "Init", {}, false, false, true, false, true },
            { utf8 ("W\xc3\xa4rmer Bus"), {}, false, false, true, true, false },
            { "Speichern", "Strg+S", false, false, true, false, false },
            { "Exportieren", {}, false, false, true, false, false, true },
            { "", {}, true },
            { utf8 ("Nicht verf\xc3\xbcgbar"), {}, false, false, false },
            { utf8 ("\xe2\x96\xb6 Weiter"), {}, false, false, true, false, false },
        };
        // First pass: the menu is as wide as its widest item, with 60 added for one that has a
        // shortcut, and as high as all items together. The background needs both before any item
        // is drawn.
        int width = 0, height = 0;
        for (const auto& item : items)
        {
            int w = 0, h = 0;
            laf.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
            width = juce::jmax (width, w + (item.shortcut.isNotEmpty() ? 60 : 0));
            height += h;
        }
        caption (g, "PopupMenu items", at.getX(), at.getY() - 22, 290);
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (at.getPosition());
        g.reduceClipRegion (0, 0, width, height); // the menu window's own bounds: the background fills all of them
        laf.drawPopupMenuBackground (g, width, height);
        int y = 0;
        for (const auto& item : items)
        {
            int w = 0, h = 0;
            // Asks with the same arguments as the first pass, so the rows add up to exactly the
            // height measured there.
            laf.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
            const juce::Rectangle<int> area (0, y, width, h);
            // Headers have a drawing method of their own; separators go through drawPopupMenuItem
            // with their flag set.
            if (item.header)
                laf.drawPopupMenuSectionHeader (g, area, item.text);
            else
                laf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, item.sub,
                                       item.text, item.shortcut, nullptr, nullptr);
            y += h;
        }
    }

    void tooltips (juce::Graphics& g, int x, int y)
    {
        caption (g, "Tooltip: one line, long text (two lines, at most three)", x, y - 22, 600);
        const juce::String texts[] = {
            utf8 ("Ausgangspegel nach dem Limiter"),
            utf8 ("S\xc3\xa4ttigung: mischt die obertonreiche R\xc3\xb6hrenstufe dem trockenen Signal bei; "
                  "h\xc3\xb6here Werte klingen dichter und lauter, ohne den Ausgangspegel zu ver\xc3\xa4ndern."),
        };
        for (const auto& text : texts)
        {
            // Only the size of the result is used. The area reaches 10000 units from the point in
            // every direction, so its edges don't get in the way of the tip.
            const auto b = laf.getTooltipBounds (text, { 0, 0 }, { -10000, -10000, 20000, 20000 });
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (x, y);
            laf.drawTooltip (g, text, b.getWidth(), b.getHeight());
            // y is the method's own copy, so each tip starts 16 below the one before, however many
            // lines that one took.
            y += b.getHeight() + 16;
        }
    }

    void bubble (juce::Graphics& g, int x, int y)
    {
        caption (g, "Bubble (slider pop-up)", x, y - 22, 300);
        // BubbleComponent is abstract, so a subclass is needed just to have an object to pass. Its
        // content stays empty because the body rectangle and the text are supplied here.
        struct Bubble : juce::BubbleComponent
        {
            void getContentSize (int& w, int& h) override { w = h = 0; }
            void paintContent (juce::Graphics&, int, int) override {}
        } bubbleComp;
        const juce::Rectangle<float> body ((float) x, (float) y, 90.0f, 28.0f);
        // The tip lies 10 below the middle of the body's lower edge: for the call in paint, at
        // (375, 718).
        laf.drawBubble (g, bubbleComp, { body.getCentreX(), body.getBottom() + 10.0f }, body);
        // Serves only as the argument for the font query and is not shown.
        juce::Slider s;
        g.setColour (laf.theme.textColour);
        g.setFont (laf.getSliderPopupFont (s));
        g.drawText ("-3.5 dB", body, juce::Justification::centred, false);
    }

    // 3x: a toggled button, a bipolar style 2 knob at its middle, a pill thumb at its end.
    void closeUp (juce::Graphics& g, int x, int y)
    {
        caption (g, "3x: toggled button, bipolar style 2 knob at the middle, pill slider at 0", x, y - 22, 460);
        juce::Graphics::ScopedSaveState save (g);
        // In page units, because the scaling comes afterwards; at 3x the 470 by 166 area shows
        // about 156 by 55 units.
        g.reduceClipRegion (x, y, 470, 166);
        g.addTransform (juce::AffineTransform::scale (3.0f).translated ((float) x, (float) y));
        juce::TextButton b ("ON");
        b.setSize (40, 20);
        b.setToggleState (true, juce::dontSendNotification);
        laf.drawButtonBackground (g, b, {}, false, false);
        laf.drawButtonText (g, b, false, false);

        juce::Slider knob;
        knob.getProperties().set ("zstyle", 2);
        knob.getProperties().set ("bipolar", true);
        // For a rotary slider the position is a proportion, and 0.5 turns the pointer straight up.
        // At 3x the 48 unit knob covers 144 pixels.
        laf.drawRotarySlider (g, 48, 0, 48, 48, 0.5f, 1.25f * kPi, 2.75f * kPi, knob);

        juce::Slider pill;
        pill.getProperties().set ("lin", 1);
        // For a linear slider the position is a coordinate: 100 is the left edge of the track
        // area, which is the slider's zero end.
        laf.drawLinearSlider (g, 100, 10, 50, 14, 100.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, pill);
    }

    void resizers (juce::Graphics& g, int x, int y)
    {
        caption (g, "Corner resizer: rest, hover", x, y - 22, 160);
        // The restored state puts the origin back after each round, so x can stay an absolute
        // position: 1100 for rest, 1160 for hover.
        for (const bool over : { false, true })
        {
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (x, y);
            g.setColour (laf.theme.background);
            g.fillRect (0, 0, 40, 40);
            laf.drawCornerResizer (g, 40, 40, over, false);
            x += 60;
        }
    }
};

juce::Image page (const zui::Theme& t)
{
    LookAndFeelPage p (t);
    // Uses the default scale of 1, so the image has the page's own size, 1260 by 780.
    return gallery::snapshot (p);
}

// Each lambda builds its theme and page only when the gallery renders it, because components need
// JUCE's GUI to be initialised.
const gallery::GalleryPage brask ("look_and_feel_brask", [] { return page (zui::Theme::brask()); });
const gallery::GalleryPage orbel ("look_and_feel_orbel", [] { return page (zui::Theme::orbel()); });
const gallery::GalleryPage dunvel ("look_and_feel_dunvel", [] { return page (zui::Theme::dunvel()); });
const gallery::GalleryPage rosta ("look_and_feel_rosta", [] { return page (zui::Theme::rosta()); });
} // namespace
