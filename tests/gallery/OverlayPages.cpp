// The about card, the text prompt, the confirmation card and the preset bar
// (with its list drawn as menu items) in every product theme.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include "core/presets/PresetManager.h"
#include "engines/orbel/ZOrbelEngine.h"
#include "ui/AboutOverlay.h"
#include "ui/Confirm.h"
#include "ui/Draw.h"
#include "ui/LogoButton.h"
#include "ui/LookAndFeel.h"
#include "ui/PresetBar.h"
#include "ui/TextPrompt.h"
#include <algorithm>
#include <cstdlib>

namespace
{
struct Product
{
    zui::Theme theme;
    const char* name;
    const char* subtitle;
};

// Defined above registered, so the themes exist before Pages walks the table. The page callbacks
// keep pointers to these entries, which stay valid because the array has static storage.
const Product products[] {
    { zui::Theme::brask(), "Z-BRASK", "Multiband shifting equaliser" },
    { zui::Theme::orbel(), "Z-ORBEL", "Automatic mastering suite" },
    { zui::Theme::dunvel(), "Z-DUNVEL", "Triple bass compressor" },
    { zui::Theme::rosta(), "Z-ROSTA", "Series mastering rack" },
};

/** The ORBEL library over its own tree, as a single plug-in holds it. */
class Library : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    // The last argument turns a preset index into parameter values by reading
    // ZOrbelEngine::presets() at that index, so the items handed to the manager and the presets
    // read here must keep the same order.
    Library()
        : apvts (*this, nullptr, "STATE", layout()),
          pm (apvts, { { &ZOrbelEngine::paramDefs(), "" } }, "Z-ORBEL",
              PresetManager::factoryItems (ZOrbelEngine::presets()),
              [this] (int i) { ParamUtil::applyPreset (apvts, ZOrbelEngine::paramDefs(), "", ZOrbelEngine::presets()[(size_t) i]); })
    {
    }

    // Must stay above pm: members are built in this order and destroyed in reverse, and pm is
    // constructed from apvts.
    juce::AudioProcessorValueTreeState apvts;
    PresetManager pm;

private:
    // Static because it runs in the initialiser list, before apvts exists.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        ParamUtil::addParams (l, ZOrbelEngine::paramDefs(), "", "");
        return l;
    }
};

/** A panel-sized face with two preset bars (LCD and plain) and a logo
    button, under one overlay. */
class Stage : public juce::Component
{
public:
    // Both bars are handed prompt and confirm, which are therefore declared above them. The
    // product is kept by reference, so the caller's entry has to outlive the stage.
    Stage (const Product& p, PresetManager& pm)
        : product (p), lnf (p.theme), lcdBar (pm, prompt, confirm, true), plainBar (pm, prompt, confirm, false)
    {
        setLookAndFeel (&lnf);
        setSize (1344, 756);
        for (auto* c : std::initializer_list<juce::Component*> { &lcdBar, &plainBar, &logo })
            addAndMakeVisible (c);
        lcdBar.setBounds (40, 100, 640, 40);
        plainBar.setBounds (40, 160, 640, 40);
        logo.setBounds (1150, 20, 160, 42);
        logo.colour = p.theme.textColour;
        about.productName = p.name;
        about.subtitle = p.subtitle;
        // Added after the bars and the logo, so the overlays lie on top of them. addChildComponent
        // leaves them hidden until a page shows one.
        for (auto* o : std::initializer_list<zui::Overlay*> { &about, &prompt, &confirm })
        {
            addChildComponent (o);
            o->setBounds (getLocalBounds());
        }
    }

    // lnf is destroyed before the Component base, so the base has to let go of it first; JUCE
    // asserts when a look and feel dies while a component still refers to it.
    ~Stage() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        zui::drawChassis (g, getLocalBounds().toFloat(), product.theme);
        zui::drawTitlePlate (g, { 372.0f, 0.0f, 600.0f, 64.0f }, product.theme);
    }

    const Product& product;
    zui::LookAndFeel lnf;
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    zui::AboutOverlay about;
    zui::PresetBar lcdBar, plainBar;
    zui::LogoButton logo;
};

// Takes 0 for the about card and 1 for the prompt; any other value gives the confirmation card.
// The locals are declared in order of dependence, home, library, stage, so each is destroyed
// before the one it relies on.
juce::Image overlayPage (const Product& p, int which)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    Library lib;
    lib.pm.loadFactory (3);
    Stage stage (p, lib.pm);
    if (which == 0)
        stage.about.setVisible (true);
    else if (which == 1)
    {
        // No callback is passed, because nothing on this page submits the prompt; the error text
        // is written directly instead of being provoked.
        stage.prompt.open ("PRESET SPEICHERN", "Mein Master", "SPEICHERN", nullptr);
        stage.prompt.errorText = juce::String::fromUTF8 ("Dieser Name ist schon vergeben.");
    }
    else
        stage.confirm.open (juce::String::fromUTF8 ("\"Mein Master\" existiert bereits.\n\xc3\x9c" "berschreiben?"),
                            juce::String::fromUTF8 ("\xc3\x9c" "BERSCHREIBEN"), nullptr);
    return gallery::snapshot (stage);
}

/** Draws the menu's top level as the look and feel draws menu items, the
    item at openIndex highlighted; returns that item's submenu (owned by
    menu) or null. */
const juce::PopupMenu* drawMenu (juce::Graphics& g, juce::LookAndFeel& lnf, const juce::PopupMenu& menu, float x,
                                 float y, int minWidth, int openIndex)
{
    int width = minWidth;
    const juce::PopupMenu* open = nullptr;
    std::vector<std::pair<juce::PopupMenu::Item, int>> rows;
    // Holds 4 px above the first row and 4 px below the last. Three rows of 20 px give 68: they
    // start at 4 and end at 64.
    int height = 8;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The size of rows is still this item's index, as the item is appended further down. The
        // pointer is taken from the menu's own item, because copying an Item clones its submenu
        // and the copies in rows die with this function.
        if ((int) rows.size() == openIndex)
            open = item.subMenu.get();
        int w = 0, h = 0;
        lnf.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
        width = std::max (width, w + 24);
        rows.emplace_back (item, h);
        height += h;
    }
    // Undoes the shifted origin and the clip on return, so the caller can place the next menu in
    // page coordinates.
    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin ({ (int) x, (int) y });
    g.reduceClipRegion (0, 0, width, height);
    lnf.drawPopupMenuBackground (g, width, height);
    int top = 4, index = 0;
    for (const auto& [item, h] : rows)
    {
        const juce::Rectangle<int> area (0, top, width, h);
        if (item.isSectionHeader)
            lnf.drawPopupMenuSectionHeader (g, area, item.text);
        else
        {
            lnf.drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, index == openIndex, item.isTicked,
                                   item.subMenu != nullptr, item.text, {}, nullptr, nullptr);
        }
        top += h;
        ++index;
    }
    return open;
}

juce::Image presetBarPage (const Product& p)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    Library lib;
    lib.pm.loadFactory (30);
    Stage stage (p, lib.pm);
    juce::Image image (juce::Image::ARGB, 1344, 756, true);
    juce::Graphics g (image);
    // Painted straight into the page image, so the extra bars and the open list can be drawn over
    // it afterwards.
    stage.paintEntireComponent (g, false);

    // More states below: modified, with a prefix, too long for the display, in both looks.
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    struct State
    {
        juce::String prefix;
        bool dirty;
        bool lcd;
        int width;
    };
    const State states[] { { "", true, true, 600 },          { "", true, false, 600 },
                           { "ORBEL  ", false, true, 600 },  { "ORBEL  ", false, false, 600 },
                           { "", false, true, 330 },         { "", false, false, 330 } };
    // Rows are 50 px apart: the six bars start at 230, 280 and so on to 480, and the last ends at
    // 514.
    int y = 230;
    for (const auto& s : states)
    {
        zui::PresetBar bar (lib.pm, prompt, confirm, s.lcd);
        // This bar has no parent to inherit a look from, so it gets the stage's directly.
        bar.setLookAndFeel (&stage.lnf);
        bar.displayPrefix = s.prefix;
        bar.setBounds (0, 0, s.width, 34);
        // The flag belongs to the library that all the bars share, so it is set anew for each
        // state, before its snapshot.
        lib.pm.dirty = s.dirty;
        const auto shot = bar.createComponentSnapshot (bar.getLocalBounds());
        g.drawImageAt (shot, 40, y);
        y += 50;
        bar.setLookAndFeel (nullptr);
    }
    lib.pm.dirty = false;

    // The list, opened on the current preset's block.
    auto menu = zui::PresetBar::makeList (lib.pm.getEntries(), lib.pm.getCurrentIndex());
    // Rows 2 and 8 are fixed and do not follow the loaded preset. The submenu belongs to menu,
    // which must live until the second call ends; at the minimum width the first list ends at 940,
    // leaving a 4 px gap.
    if (const auto* sub = drawMenu (g, stage.lnf, menu, 700.0f, 100.0f, 240, 2))
        drawMenu (g, stage.lnf, *sub, 944.0f, 100.0f, 240, 8);
    return image;
}

struct Pages
{
    Pages()
    {
        for (const auto& p : products)
        {
            // Keeps what follows the first hyphen, in lower case: "Z-BRASK" gives "brask" and so
            // the page "overlay_about_brask".
            const auto id = juce::String (p.name).fromFirstOccurrenceOf ("-", false, false).toLowerCase();
            const auto* product = &p;
            pages.emplace_back ("overlay_about_" + id, [product] { return overlayPage (*product, 0); });
            pages.emplace_back ("overlay_prompt_" + id, [product] { return overlayPage (*product, 1); });
            pages.emplace_back ("overlay_confirm_" + id, [product] { return overlayPage (*product, 2); });
            pages.emplace_back ("presetbar_" + id, [product] { return presetBarPage (*product); });
        }
    }
    std::vector<gallery::GalleryPage> pages;
};

const Pages registered;
} // namespace
