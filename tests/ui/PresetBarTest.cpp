/*
 * Checks how the preset bar names, steps through and lists presets, and how it lays itself out and
 * paints. Most tests build a BarRig over a small factory list, act on the bar and read the result
 * from the manager; one takes its lists from the real product managers. Menus are flattened by
 * itemsOf() and shapeOf() so they can be compared with tables, where an item's id is its entry's
 * index plus one and 0 means no choice. Clicks and menu windows depend on posted messages, so
 * those tests pump the queue before they look, while the poll for the modified mark is called by
 * hand.
 */
#include "tests/ui/EventRig.h"
#include "tests/ui/PresetBarRig.h"
#include "rosta/RostaProcessor.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include <map>

using namespace presetbartest;

namespace
{
// Literals with bytes above 127 have to pass through here, because juce::String's plain char
// constructor takes ASCII.
const juce::String u8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

/** The top level of a menu: every item in order. */
std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    // Copies, not references: each copied item carries its own submenu, so shapeOf() can go on
    // reading after the iterator is gone.
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());
    return items;
}

// Three rows in two categories, the last without a number. They take indices 0 to 2, so user
// presets start at index 3, which is menu id 4.
std::vector<PresetManager::FactoryItem> demoFactory()
{
    return { { "000 - Init (Transparent)", "Init" }, { "001 - Berlin", "Club" }, { u8 ("Gr\xc3\xbcn"), "Club" } };
}
} // namespace

TEST (PresetBarDisplay, ShowsFactoryNamesWithoutTheirNumberAndEverythingInCapitals)
{
    struct Row
    {
        juce::String name;
        bool isUser;
        juce::String shown;
    };
    // The number goes only if the name is a factory one and the text before the first " - " is all
    // digits and not empty: "7 - Bass - Deep" loses "7 - " and keeps its second dash. A user may
    // have typed the number on purpose, so it stays. Capitals are made character by character,
    // which leaves the sharp s as it is.
    const Row rows[] {
        { "000 - Init (Transparent)", false, "INIT (TRANSPARENT)" },
        { "000 - Init (Transparent)", true, "000 - INIT (TRANSPARENT)" },
        { "A1 - Wide", false, "A1 - WIDE" },                // not all digits
        { " - Wide", false, " - WIDE" },                    // dash at position 0
        { "7 - Bass - Deep", false, "BASS - DEEP" },        // only the first dash
        { "12-Tight", false, "12-TIGHT" },
        { u8 ("033 - K\xc3\xb6ln \xc3\xa4tzend \xc3\xbc" "ber"), false, u8 ("K\xc3\x96LN \xc3\x84TZEND \xc3\x9c" "BER") },
        { u8 ("Stra\xc3\x9f" "e"), true, u8 ("STRA\xc3\x9f" "E") },
        { "", false, "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (zui::PresetBar::shownName (row.name, row.isUser), row.shown) << row.name;
}

TEST (PresetBarDisplay, TheModifiedMarkAppearsAndClearsWithThePoll)
{
    BarRig rig (demoFactory());
    auto& bar = *rig.bar;
    rig.pm.loadFactory (0);
    bar.displayPrefix = "B ";
    // Nothing in this test pumps messages, so the bar's own timer cannot fire and the poll happens
    // exactly where it is called.
    bar.timerCallback();
    EXPECT_EQ (bar.displayText(), "B INIT (TRANSPARENT)");
    EXPECT_FALSE (bar.lastDirty);

    rig.proc.setGain (3.0f);
    // displayText() is worked out on request and shows the star at once. lastDirty is what the
    // poll saw last, and it catches up only at the next call.
    EXPECT_EQ (bar.displayText(), "B INIT (TRANSPARENT) *");
    EXPECT_FALSE (bar.lastDirty) << "only the poll sees it";
    bar.timerCallback();
    EXPECT_TRUE (bar.lastDirty);

    // Saving clears the modified state. The new preset is a user preset, so its "001 - " is shown,
    // unlike that of the factory row before it.
    ASSERT_TRUE (rig.pm.saveAs ("001 - Mine"));
    EXPECT_EQ (bar.displayText(), "B 001 - MINE");
    bar.timerCallback();
    EXPECT_FALSE (bar.lastDirty);

    rig.proc.setGain (-3.0f);
    bar.timerCallback();
    EXPECT_TRUE (bar.lastDirty);
    // Index 2 is the factory entry "Grün"; loading it discards the edit and with it the mark.
    rig.pm.load (2);
    bar.timerCallback();
    EXPECT_FALSE (bar.lastDirty);
    EXPECT_EQ (bar.displayText(), u8 ("B GR\xc3\x9cN"));
}

TEST (PresetBarNavigation, StepsWrapAroundBetweenLastAndFirst)
{
    BarRig rig (demoFactory());
    // Saved in reverse order on purpose: user presets are sorted by name after the factory rows,
    // giving Alpha at index 3 and Zeta at index 4.
    for (auto n : { "Zeta", "Alpha" })
        ASSERT_TRUE (rig.pm.saveAs (n));
    ASSERT_EQ (rig.pm.getNumEntries(), 5);
    auto& bar = *rig.bar;

    rig.pm.load (0);
    juce::StringArray forward;
    // Five steps over five entries visit indices 1, 2, 3, 4 and 0, so the last step is the wrap
    // from the end to the start.
    for (int i = 0; i < 5; ++i)
    {
        bar.nextButton.triggerClick();
        eventrig::pump();
        forward.add (rig.pm.currentName());
    }
    EXPECT_EQ (forward.joinIntoString ("|"), u8 ("001 - Berlin|Gr\xc3\xbcn|Alpha|Zeta|000 - Init (Transparent)"));

    // From index 0 this wraps the other way, to index 4, and the next step goes on to 3.
    bar.stepBack();
    EXPECT_EQ (rig.pm.currentName(), "Zeta");
    bar.stepBack();
    EXPECT_EQ (rig.pm.currentName(), "Alpha");

    // A selection outside the list still lands on an entry.
    for (int outside : { -1, 99 })
    {
        // The test pins only that the step ends inside the list, not which entry it picks.
        rig.pm.setCurrentIndex (outside);
        bar.stepForward();
        EXPECT_GE (rig.pm.getCurrentIndex(), 0);
        EXPECT_LT (rig.pm.getCurrentIndex(), 5);
    }
}

TEST (PresetBarNavigation, AnEmptyListMakesBothStepsDoNothing)
{
    BarRig rig ({});
    ASSERT_EQ (rig.pm.getNumEntries(), 0);
    rig.bar->stepForward();
    rig.bar->stepBack();
    EXPECT_EQ (rig.notified, 0);
    EXPECT_EQ (rig.bar->displayText(), "");
    // Index 0 is passed as the current entry although the list is empty, so building the menu must
    // not look that entry up. The factory heading is still there, with a count of 0.
    const auto items = itemsOf (zui::PresetBar::makeList (rig.pm.getEntries(), 0));
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front().text, "Werkspresets (0)");
}

//==============================================================================
namespace
{
/** What a factory section of a list looks like. */
struct Shape
{
    int count = 0;                  // the number in the header
    juce::StringArray submenus;     // names in order
    std::vector<int> sizes;         // items per submenu
    bool everyEntryOnce = false;    // ids 1..count each once, named as their entry
    juce::StringArray userItems;    // items after "Eigene Presets"
    bool userItemsEnabled = false;
};

// Reads the menu front to back with one running index: an optional heading, the run of submenus, a
// separator, the user heading, then whatever is left as user items. Each look at an item is
// guarded by the size, so a menu of another shape fails expectations instead of reading out of
// range.
Shape shapeOf (const juce::PopupMenu& menu, const juce::Array<PresetManager::Entry>& entries)
{
    Shape s;
    const auto items = itemsOf (menu);
    size_t i = 0;
    // From "Werkspresets (12)" this takes "12)", and getIntValue() stops at the bracket and gives
    // 12.
    if (i < items.size() && items[i].isSectionHeader)
        s.count = items[i++].text.fromFirstOccurrenceOf ("(", false, false).getIntValue();
    std::map<int, int> seen;
    bool named = true;
    for (; i < items.size() && items[i].subMenu != nullptr; ++i)
    {
        s.submenus.add (items[i].text);
        const auto sub = itemsOf (*items[i].subMenu);
        s.sizes.push_back ((int) sub.size());
        for (const auto& item : sub)
        {
            ++seen[item.itemID];
            // The range check has to come first, since the id minus one is used as an index into
            // the entries.
            named = named && item.itemID >= 1 && item.itemID <= entries.size()
                    && item.text == entries[item.itemID - 1].name && item.isEnabled;
        }
    }
    // As many different ids as the heading promises, none below 1 or above that count and none
    // twice: together this means exactly 1 to count. An id above the count would be a user preset
    // that strayed into a factory submenu.
    s.everyEntryOnce = named && (int) seen.size() == s.count;
    for (const auto& [id, n] : seen)
        s.everyEntryOnce = s.everyEntryOnce && n == 1 && id <= s.count;

    EXPECT_TRUE (i < items.size() && items[i].isSeparator);
    ++i;
    EXPECT_TRUE (i < items.size() && items[i].isSectionHeader && items[i].text == "Eigene Presets");
    // Stays true when no user items follow; a disabled item turns it to false.
    s.userItemsEnabled = true;
    for (++i; i < items.size(); ++i)
    {
        s.userItems.add (items[i].text);
        s.userItemsEnabled = s.userItemsEnabled && items[i].isEnabled;
    }
    return s;
}
} // namespace

TEST (PresetBarList, EveryProductsFactoryListIsGroupedByCategoryOrInBlocksOf25)
{
    // Has to stand before the processor, so that the managers find the private, empty home when
    // they are built and no real user presets get into the lists.
    ztest::ScopedHome home;
    RostaProcessor rosta;
    struct Row
    {
        const char* what;
        PresetManager& pm;
        int count;
        int submenus;
        bool byCategory;
    };
    const Row rows[] {
        { "series", rosta.rostaPm, 12, 7, true },
        { "BRASK", rosta.braskPm, 41, 11, true },
        { "DUNVEL", rosta.dunvelPm, 51, 4, true },
        { "ORBEL", rosta.orbelPm, 101, 5, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto entries = row.pm.getEntries();
        // With -1 as the current index nothing is selected, which does not matter for the grouping
        // checked here.
        const auto s = shapeOf (zui::PresetBar::makeList (entries, -1), entries);
        EXPECT_EQ (s.count, row.count);
        EXPECT_EQ (s.submenus.size(), row.submenus);
        EXPECT_TRUE (s.everyEntryOnce);
        if (row.byCategory)
        {
            juce::StringArray categories;
            // Collects the categories in the order in which they first appear, and the submenus
            // have to follow that same order.
            for (const auto& e : entries)
                categories.addIfNotAlreadyThere (e.category);
            EXPECT_EQ (s.submenus, categories);
        }
        // With no user presets the section holds a single disabled hint instead of being empty.
        EXPECT_EQ (s.userItems, juce::StringArray (u8 ("(noch keine \xe2\x80\x93 mit SAVE anlegen)")));
        EXPECT_FALSE (s.userItemsEnabled);
    }

    const auto orbel = rosta.orbelPm.getEntries();
    const auto s = shapeOf (zui::PresetBar::makeList (orbel, -1), orbel);
    // 101 entries make four full blocks and one of a single entry. That last block names its one
    // preset at both ends of the label.
    EXPECT_EQ (s.sizes, (std::vector<int> { 25, 25, 25, 25, 1 }));
    EXPECT_EQ (s.submenus[0], u8 ("000 \xe2\x80\x93 024   Init \xe2\x80\xa6 Mailand"));
    EXPECT_EQ (orbel[0].name, "000 - Init (Transparent)");
    EXPECT_EQ (orbel[24].name, "024 - Mailand (Designer-Harmonik & Seide)");
    EXPECT_EQ (orbel[100].name, u8 ("100 - Kingston (Legend\xc3\xa4rer Dub-Sub-Bass)"));
    EXPECT_EQ (s.submenus[4], u8 ("100 \xe2\x80\x93 100   Kingston \xe2\x80\xa6 Kingston"));
}

TEST (PresetBarList, FifteenCategoriesSwitchFromCategoriesToBlocks)
{
    struct Row
    {
        int presets, categories;
        std::vector<int> sizes;
        bool byCategory;
    };
    // Up to 14 categories get a submenu each; from 15 on the names no longer matter and the list
    // is cut into blocks of 25. numbered() deals presets out in turn, so 28 over 14 gives 2 each,
    // while 26 over 15 gives blocks of 25 and 1.
    const Row rows[] {
        { 28, 14, { 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }, true },
        { 15, 15, { 15 }, false },
        { 26, 15, { 25, 1 }, false },
        { 50, 20, { 25, 25 }, false },
        { 3, 1, { 3 }, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.presets) + " presets in " + juce::String (row.categories));
        BarRig rig (numbered (row.presets, row.categories));
        const auto entries = rig.pm.getEntries();
        const auto s = shapeOf (zui::PresetBar::makeList (entries, 0), entries);
        EXPECT_EQ (s.count, row.presets);
        EXPECT_EQ (s.sizes, row.sizes);
        EXPECT_TRUE (s.everyEntryOnce);
        // Tells the two layouts apart by the first label: a block's label starts with a preset
        // number such as "000", a category's with its name.
        EXPECT_EQ (s.submenus[0].startsWith ("Cat 0"), row.byCategory);
    }
}

TEST (PresetBarList, ChunkLabelsJoinTheNumbersAndTheShortNames)
{
    struct Row
    {
        juce::String first, last, label;
    };
    // The label is number, dash, number, three blanks, then the two short names around an
    // ellipsis. A short name ends at the first " (", so "2 - A (b) (c)" gives "A". Without a " - "
    // the whole name takes the number's place and the short name is empty, which leaves bare
    // blanks around the ellipsis.
    const Row rows[] {
        { "025 - Rom (Warm)", "049 - Oslo (Kalt)", u8 ("025 \xe2\x80\x93 049   Rom \xe2\x80\xa6 Oslo") },
        { "Plain", "Other", u8 ("Plain \xe2\x80\x93 Other    \xe2\x80\xa6 ") },
        { "1 - No Paren", "2 - A (b) (c)", u8 ("1 \xe2\x80\x93 2   No Paren \xe2\x80\xa6 A") },
    };
    for (const auto& row : rows)
        EXPECT_EQ (zui::PresetBar::chunkLabel (row.first, row.last), row.label);
}

TEST (PresetBarList, UserPresetsFollowUnderTheirHeading_TheCurrentEntryAndItsSubmenuAreTicked)
{
    BarRig rig (demoFactory());
    for (auto n : { "Mine", "Another" })
        ASSERT_TRUE (rig.pm.saveAs (n));
    const auto entries = rig.pm.getEntries();

    struct Row
    {
        int current;
        juce::String tickedSubmenu; // empty: none
        juce::String tickedItem;
    };
    // Sorting puts "Another" at index 3 and "Mine" at 4. User presets sit at the top level of the
    // menu, so for index 4 there is no submenu to tick; -1 ticks nothing at all.
    const Row rows[] { { 0, "Init", "000 - Init (Transparent)" }, { 2, "Club", u8 ("Gr\xc3\xbcn") }, { 4, "", "Mine" }, { -1, "", "" } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.current);
        const auto menu = zui::PresetBar::makeList (entries, row.current);
        const auto s = shapeOf (menu, entries);
        EXPECT_EQ (s.userItems.joinIntoString ("|"), "Another|Mine");
        EXPECT_TRUE (s.userItemsEnabled);

        juce::StringArray tickedMenus, tickedItems;
        // The second argument makes the iterator go into submenus as well, so a stray tick
        // anywhere in the menu is found.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (! item.isTicked)
                continue;
            (item.subMenu != nullptr ? tickedMenus : tickedItems).add (item.text);
            if (item.subMenu == nullptr)
            {
                EXPECT_EQ (item.itemID, row.current + 1);
            }
        }
        EXPECT_EQ (tickedMenus.joinIntoString ("|"), row.tickedSubmenu);
        EXPECT_EQ (tickedItems.joinIntoString ("|"), row.tickedItem);
    }
}

TEST (PresetBarList, AChoiceFromAStaleListFindsItsEntryAgainOrDoesNothing)
{
    BarRig rig (demoFactory());
    for (auto n : { "Bass", "Lead" })
        ASSERT_TRUE (rig.pm.saveAs (n));
    rig.pm.load (0);
    // The copy plays the part of the list the user is looking at; the ids passed to choose() refer
    // to it and not to the manager's present list.
    const auto shown = rig.pm.getEntries(); // 3 factory, then Bass (4), Lead (5)
    auto& bar = *rig.bar;

    // Another instance saves "Acid", which sorts first: every user index moves.
    ASSERT_TRUE (rig.pm.saveAs ("Acid"));
    rig.pm.load (0);
    // Id 5 is "Lead", at index 4 of the shown list. After "Acid" came in, index 4 holds "Bass" and
    // "Lead" has moved to 5, so using the id directly would load the wrong preset.
    bar.choose (5, shown);
    EXPECT_EQ (rig.pm.currentName(), "Lead");
    bar.choose (2, shown);
    EXPECT_EQ (rig.pm.currentName(), "001 - Berlin");

    // "Bass" was deleted meanwhile: choosing it does nothing.
    ASSERT_TRUE (rig.pm.userFolder().getChildFile ("Bass.zpreset").deleteFile());
    rig.pm.refresh();
    const int notified = rig.notified;
    const int current = rig.pm.getCurrentIndex();
    // 4 is the deleted "Bass", 0 a dismissed menu, and -1 and 99 lie outside the shown list.
    for (int result : { 4, 0, -1, 99 })
    {
        bar.choose (result, shown);
        EXPECT_EQ (rig.notified, notified) << result;
        EXPECT_EQ (rig.pm.getCurrentIndex(), current) << result;
    }
}

namespace
{
/** The desktop windows that are not in `known`, oldest first. */
std::vector<juce::Component*> newWindows (const juce::Array<juce::Component*>& known)
{
    std::vector<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); ! known.contains (c))
            found.push_back (c);
    return found;
}

/** Opens the list by a click on the display and walks it by keys to the
    first item of the second category ("001 - Berlin"), short of Return;
    returns the window of that submenu, or null. */
juce::Component* openListAtBerlin (zui::PresetBar& bar, const juce::Array<juce::Component*>& known)
{
    // Menu windows come from posted messages: on a busy machine they may take
    // more than one short pump, so wait for them (bounded).
    const auto waitFor = [&known] (size_t count)
    {
        auto menus = newWindows (known);
        for (int i = 0; i < 100 && menus.size() < count; ++i)
        {
            eventrig::pump();
            menus = newWindows (known);
        }
        return menus;
    };
    bar.display.mouseUp (eventrig::release (bar.display, { 10, 10 }));
    auto menus = waitFor (1);
    if (menus.size() != 1)
        return nullptr;
    // The section heading cannot be highlighted, so the first Down lands on "Init" and the second
    // on "Club". Right then opens that submenu with its first item highlighted. The keys go to the
    // parent window, since the submenu has no window yet.
    for (auto key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::rightKey })
        menus[0]->keyPressed (juce::KeyPress (key));
    menus = waitFor (2);
    return menus.size() == 2 ? menus[1] : nullptr;
}
} // namespace

TEST (PresetBarList, AnItemChosenInTheOpenListLoads_AChoiceArrivingAfterTheBarIsGoneDoesNothing)
{
    // Outlives the rig by being declared first; the bar and its menu windows refer to it.
    zui::LookAndFeel look { zui::Theme::brask() };
    auto rig = std::make_unique<BarRig> (demoFactory());
    rig->bar->setLookAndFeel (&look);
    rig->pm.load (0);
    auto window = std::make_unique<eventrig::Window> (*rig->bar, 600, 30);
    // Filled after the bar's window has opened, so that what newWindows() finds later can only be
    // menus.
    juce::Array<juce::Component*> known;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        known.add (juce::Desktop::getInstance().getComponent (i));

    auto* sub = openListAtBerlin (*rig->bar, known);
    ASSERT_NE (sub, nullptr);
    // Covers the list and the open submenu, since each is a window of its own and must take on the
    // look.
    for (auto* menu : newWindows (known))
        EXPECT_EQ (&menu->getLookAndFeel(), &look) << "menu windows are drawn in the panel's look";
    sub->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_EQ (rig->pm.currentName(), "001 - Berlin");
    EXPECT_TRUE (newWindows (known).empty());

    // Back to index 0, so that a late load of "001 - Berlin" would be seen as a change of index.
    rig->pm.load (0);
    const int notified = rig->notified;
    sub = openListAtBerlin (*rig->bar, known);
    ASSERT_NE (sub, nullptr);
    // The window holds the bar and goes first. Pumping in between could close the menu and leave
    // "sub" dangling, so the key follows directly and its choice finds the bar gone.
    window.reset();
    rig->bar.reset();
    sub->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_EQ (rig->pm.getCurrentIndex(), 0);
    EXPECT_EQ (rig->notified, notified);
    juce::PopupMenu::dismissAllActiveMenus();
    eventrig::pump();
}

//==============================================================================
TEST (PresetBarLayout, TheBarPlacesItsControlsOnlyWhileItLaysItselfOut)
{
    BarRig rig (demoFactory());
    auto& bar = *rig.bar;
    bar.setSize (600, 30);
    // Worked from the right at this size: LOAD starts at 600 - 66 = 534, SAVE at 534 - 6 - 66 =
    // 462 and the next button at 462 - 8 - 30 = 424. The display fills the rest from 34 to 420, 4
    // pixels clear of both arrows.
    EXPECT_EQ (bar.loadButton.getBounds(), juce::Rectangle<int> (534, 0, 66, 30));
    EXPECT_EQ (bar.saveButton.getBounds(), juce::Rectangle<int> (462, 0, 66, 30));
    EXPECT_EQ (bar.nextButton.getBounds(), juce::Rectangle<int> (424, 0, 30, 30));
    EXPECT_EQ (bar.prevButton.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (bar.display.getBounds(), juce::Rectangle<int> (34, 0, 386, 30));

    // The buttons and gaps alone need 214 pixels at the size above, so plain subtraction would
    // give the display a negative width here.
    bar.setSize (100, 30); // too narrow: the controls shrink, none below zero
    for (auto* c : bar.getChildren())
        EXPECT_GE (c->getWidth(), 0);

    // With this off, whoever owns the bar places the controls, and a resize must not undo those
    // bounds.
    bar.selfLayout = false;
    bar.display.setBounds (1, 2, 3, 4);
    bar.setSize (700, 40);
    EXPECT_EQ (bar.display.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (PresetBarLayout, ControlsCarryTheirCaptionsTooltipsAndPlainLook)
{
    BarRig rig (demoFactory());
    auto& bar = *rig.bar;
    const std::pair<juce::TextButton*, const char*> buttons[] {
        { &bar.prevButton, "<" }, { &bar.nextButton, ">" }, { &bar.saveButton, "SAVE" }, { &bar.loadButton, "LOAD" }
    };
    for (const auto& [button, caption] : buttons)
    {
        EXPECT_EQ (button->getButtonText(), caption);
        EXPECT_EQ (button->getProperties()["kind"].toString(), "plain");
        EXPECT_TRUE (button->isVisible());
        EXPECT_TRUE (button->getTooltip().isNotEmpty());
    }
    EXPECT_EQ (bar.nextButton.getTooltip(), u8 ("N\xc3\xa4" "chstes Preset"));
    EXPECT_EQ (bar.display.getTooltip(), u8 ("Preset w\xc3\xa4hlen"));
    EXPECT_TRUE (bar.isTimerRunning());
    // In milliseconds, which makes eight polls a second for the modified mark.
    EXPECT_EQ (bar.getTimerInterval(), 125);
}

TEST (PresetBarDisplay, TheLcdLookShrinksTheNameInHalfSteps_ALongNameKeepsTheSmallestSize)
{
    const juce::String name ("BUDAPEST (THERMAL-ANALOG-GLUE)");
    // Measures with the real font, so the expected sizes do not depend on the exact widths of the
    // characters.
    const auto widthAt = [&] (float size) { return zui::textWidth (zui::Fonts::monoF (size), name); };
    struct Row
    {
        const char* what;
        float width, expected;
    };
    // h = 40: sizes 22.4, 21.9, ... while above 15.2, so 15.4 is the last.
    const Row rows[] {
        { "fits at once", widthAt (22.4f) + 0.01f, 22.4f },
        { "fits at 19.9", widthAt (20.0f), 19.9f },
        { "never fits", 1.0f, 15.4f },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (zui::PresetBar::Display::lcdFontHeight (name, 40.0f, row.width), row.expected, 1.0e-3f) << row.what;
}

TEST (PresetBarDisplay, LcdAndPlainLooksDrawTheirBackgroundAndArrow)
{
    const auto theme = zui::Theme::orbel();
    zui::LookAndFeel lnf (theme);
    for (bool lcd : { true, false })
    {
        SCOPED_TRACE (lcd);
        BarRig rig (demoFactory(), lcd);
        auto& display = rig.bar->display;
        display.setLookAndFeel (&lnf);
        display.setSize (300, 41);
        juce::Image image (juce::Image::ARGB, 300, 41, true);
        {
            juce::Graphics g (image);
            // The plain look's background is translucent, so the image needs a known colour
            // beneath it for the expected value to be worked out.
            g.fillAll (juce::Colours::white);
            display.paintEntireComponent (g, true);
        }
        const float h = 40.0f;
        const int arrowX = juce::roundToInt (300.5f - 0.45f * h);
        // Both samples share one column; this one is near the top edge, clear of the arrow, which
        // is sampled at half height.
        const auto background = image.getPixelAt (arrowX, 6);
        const auto arrow = image.getPixelAt (arrowX, juce::roundToInt (0.5f + 0.5f * h));
        // The arrow: its colour at alpha 0xE6 over the display's background.
        const auto under = lcd ? theme.screen : juce::Colours::white.interpolatedWith (juce::Colours::black, 0x73 / 255.0f);
        const auto expected = under.interpolatedWith (lcd ? theme.accentColour : theme.textDim, 0xE6 / 255.0f);
        EXPECT_NEAR (background.getRed(), under.getRed(), 2);
        EXPECT_NEAR (background.getGreen(), under.getGreen(), 2);
        // A wider margin than for the background, because the arrow is blended on top of a colour
        // that has already been rounded.
        EXPECT_NEAR (arrow.getRed(), expected.getRed(), 4);
        EXPECT_NEAR (arrow.getGreen(), expected.getGreen(), 4);
        EXPECT_NEAR (arrow.getBlue(), expected.getBlue(), 4);
        display.setLookAndFeel (nullptr);
    }
}
