// The preset bar's LOAD menu (drawn as the look and feel draws menu items)
// and the dialogs its actions open, with their German texts, per theme.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/StubProcessor.h"
#include "core/host/ParamUtil.h"
#include "core/presets/PresetManager.h"
#include "ui/Confirm.h"
#include "ui/Draw.h"
#include "ui/LookAndFeel.h"
#include "ui/PresetBar.h"
#include "ui/TextPrompt.h"
#include <cstdlib>

namespace
{
struct Product
{
    zui::Theme theme;
    const char* name;
};

// The callbacks in Pages point into this array, so it needs static storage and has to come before
// registered.
const Product products[] {
    { zui::Theme::brask(), "Z-BRASK" },
    { zui::Theme::orbel(), "Z-ORBEL" },
    { zui::Theme::dunvel(), "Z-DUNVEL" },
    { zui::Theme::rosta(), "Z-ROSTA" },
};

juce::String u8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

// The library passes the address of this table to its preset manager, so the table must outlive
// every library; a function-local static does, and it is built on first use.
const ParamTable& table()
{
    static const ParamTable t { { "gain", "Gain", -24.0f, 24.0f, 0.0f, PKind::decibels } };
    return t;
}

/** One product's library over a one-parameter tree. */
class Library : public ztest::StubProcessor<juce::AudioProcessor>
{
public:
    // Offers two factory presets, enough for the dialogs. The empty callback means that loading
    // one sets no parameter through it.
    explicit Library (const char* product)
        : apvts (*this, nullptr, "STATE", layout()),
          pm (apvts, { { &table(), "" } }, product, { { "000 - Init (Transparent)", "Init" }, { "001 - Berlin", "Club" } },
              [] (int) {})
    {
    }

    // Declared before pm, which is built from it and has to be destroyed first.
    juce::AudioProcessorValueTreeState apvts;
    PresetManager pm;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        ParamUtil::addParams (l, table(), "", "");
        return l;
    }
};

/** A panel-sized face with a preset bar under the prompt and the card. */
class Stage : public juce::Component
{
public:
    // The bar is handed prompt and confirm, so both are declared before it.
    Stage (const Product& p, PresetManager& pm) : theme (p.theme), lnf (p.theme), bar (pm, prompt, confirm, true)
    {
        setLookAndFeel (&lnf);
        setSize (1344, 756);
        addAndMakeVisible (bar);
        bar.setBounds (40, 100, 640, 40);
        // Added last to cover the bar, and hidden until a dialog opens.
        for (auto* o : std::initializer_list<zui::Overlay*> { &prompt, &confirm })
        {
            addChildComponent (o);
            o->setBounds (getLocalBounds());
        }
    }
    // Detaches the base component from lnf, a member that is destroyed before it.
    ~Stage() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        zui::drawChassis (g, getLocalBounds().toFloat(), theme);
        zui::drawTitlePlate (g, { 372.0f, 0.0f, 600.0f, 64.0f }, theme);
    }

    zui::Theme theme;
    zui::LookAndFeel lnf;
    zui::TextPrompt prompt;
    zui::Confirm confirm;
    zui::PresetBar bar;
};

/** Draws a menu's items as the look and feel draws them, the item at
    highlight highlighted. */
void drawMenu (juce::Graphics& g, juce::LookAndFeel& lnf, const juce::PopupMenu& menu, int x, int y, int highlight)
{
    // Starts from the smallest width and from 4 px of margin at each end of the list; the loop
    // widens and lengthens both to fit the items.
    int width = 240, height = 8;
    std::vector<std::pair<juce::PopupMenu::Item, int>> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        lnf.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
        width = juce::jmax (width, w + 24);
        rows.emplace_back (item, h);
        height += h;
    }
    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin ({ x, y });
    g.reduceClipRegion (0, 0, width, height);
    lnf.drawPopupMenuBackground (g, width, height);
    int top = 4, index = 0;
    for (const auto& [item, h] : rows)
    {
        // Separators pass through this call too, told apart by their flag, so they count as rows
        // when highlight is chosen.
        lnf.drawPopupMenuItem (g, { 0, top, width, h }, item.isSeparator, item.isEnabled, index == highlight,
                               item.isTicked, item.subMenu != nullptr, item.text, {}, nullptr, nullptr);
        top += h;
        ++index;
    }
}

juce::Image menuPage (const Product& p)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    Library lib (p.name);
    lib.pm.loadFactory (0);
    Stage stage (p, lib.pm);
    juce::Image image (juce::Image::ARGB, 1344, 756, true);
    juce::Graphics g (image);
    // The stage goes into the image first, since the menus have to lie over it.
    stage.paintEntireComponent (g, false);
    // A factory preset current (rename and delete disabled), then a user preset.
    drawMenu (g, stage.lnf, zui::PresetBar::makeMenu (false), 420, 150, 3);
    // Starts 380 px to the right of the first menu, so that one may grow from 240 to 380 px before
    // the two overlap.
    drawMenu (g, stage.lnf, zui::PresetBar::makeMenu (true), 800, 150, 5);
    return image;
}

enum class Dialog
{
    save,
    saveFailed,
    rename,
    overwrite,
    remove
};

// Drives the bar as a user would, then takes the picture with the dialog still open. Each case
// leaves the library and the stage in the state its page shows; both are built anew for every
// call.
juce::Image dialogPage (const Product& p, Dialog which)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    Library lib (p.name);
    lib.pm.loadFactory (0);
    // These two presets give the overwrite case a name that is already taken, and give rename and
    // remove a current entry to work on.
    lib.pm.saveAs (u8 ("K\xc3\xb6lner Bass"));
    // The literal is split after \x9f and \x9c because the next letters, e and b, are hex digits
    // and would otherwise be read as part of the escape.
    lib.pm.saveAs (u8 ("Gro\xc3\x9f" "e \xc3\x9c" "bung"));
    Stage stage (p, lib.pm);
    auto& bar = stage.bar;
    // Stands in for typing a name and confirming it. The dialog must already be open, so each case
    // calls this after the bar's own method.
    auto submit = [&stage] (const juce::String& text)
    {
        stage.prompt.editor.setText (text, false);
        stage.prompt.submit();
    };

    switch (which)
    {
        case Dialog::save:
            lib.pm.loadFactory (0);
            bar.saveDialog (false);
            break;
        case Dialog::saveFailed:
            // A file where the folder would go: the longest of the messages.
            lib.pm.loadFactory (0);
            // The folder has to go first, as a file cannot be written at a path that a folder
            // holds. The two presets saved above go with it.
            lib.pm.userFolder().deleteRecursively();
            lib.pm.userFolder().replaceWithText ("in the way");
            bar.saveDialog (true);
            submit ("Neu");
            break;
        case Dialog::rename:
            // The 3 here and the 4 under remove are the action numbers menuChosen takes; the
            // highlight numbers in menuPage count rows instead.
            bar.menuChosen (3, lib.pm.getCurrentEntry());
            // Submits the name the preset already has, so the page shows the answer to an
            // unchanged name.
            submit (lib.pm.currentName());
            break;
        case Dialog::overwrite:
            bar.saveDialog (true);
            submit (u8 ("K\xc3\xb6lner Bass"));
            // Lets the message loop run for 20 ms, so that anything the submit has deferred
            // happens before the snapshot. Without it the picture could be taken too early.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            break;
        case Dialog::remove:
            bar.menuChosen (4, lib.pm.getCurrentEntry());
            break;
    }
    return gallery::snapshot (stage);
}

struct Pages
{
    Pages()
    {
        // The strings become part of the page names, so Dialog::remove appears as
        // "preset_delete_brask" and the like.
        const std::pair<const char*, Dialog> dialogs[] {
            { "save", Dialog::save }, { "save_failed", Dialog::saveFailed }, { "rename", Dialog::rename },
            { "overwrite", Dialog::overwrite }, { "delete", Dialog::remove },
        };
        for (const auto& p : products)
        {
            const auto id = juce::String (p.name).fromFirstOccurrenceOf ("-", false, false).toLowerCase();
            const auto* product = &p;
            pages.emplace_back ("preset_menu_" + id, [product] { return menuPage (*product); });
            for (const auto& [name, which] : dialogs)
            {
                // A structured binding cannot be captured by a lambda in C++17, hence the plain
                // copy.
                const auto w = which;
                pages.emplace_back ("preset_" + juce::String (name) + "_" + id, [product, w] { return dialogPage (*product, w); });
            }
        }
    }
    std::vector<gallery::GalleryPage> pages;
};

// Its constructor adds six pages per product, one menu and five dialogs, 24 in all. Rendering
// waits until a page's callback is called.
const Pages registered;
} // namespace
