// The LOAD menu and the save, quick overwrite, rename and delete actions of
// the preset bar over a real manager in a private home.
#include "tests/ui/PresetActionRig.h"
#include "ui/DesktopServices.h"
#include "ui/LookAndFeel.h"
#include "ui/PresetFileActions.h"

using namespace presetactiontest;

namespace
{
// Walks the top level without descending into submenus. The items are copied out, so the result
// stays usable when the menu passed in is a temporary, as it is with makeMenu() below.
std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());
    return items;
}

// The tests expect submit() to hand back the message that keeps the prompt open, and an empty
// string once a name is accepted. These two refusals come from the name itself, before a file is
// written.
const juce::String kNoName ("Bitte einen Namen eingeben.");
const juce::String kTaken ("Dieser Name ist schon vergeben.");

juce::String cannotSave()
{
    return u8 ("Speichern nicht m\xc3\xb6glich (Ordner schreibgesch\xc3\xbctzt?).");
}

juce::String cannotRename()
{
    return u8 ("Umbenennen nicht m\xc3\xb6glich.");
}

// The last literal is cut after \x9c because a hex escape swallows the hex digits that follow it:
// the "be" of the next word would become part of the escape. Other literals with an umlaut before
// a to f are split for the same reason.
juce::String existsQuestion (const char* name)
{
    return u8 ("\xe2\x80\x9e") + name + u8 ("\xe2\x80\x9c existiert bereits.\n\xc3\x9c" "berschreiben?");
}

/** Clicks a button and runs the posted click. */
void click (juce::Button& b)
{
    // triggerClick() only posts a command message, so without the pump the button's handler would
    // not have run when the caller checks the outcome.
    b.triggerClick();
    eventrig::pump();
}

// The selection is returned by value, as it is at this moment. menuChosen() takes such an entry
// beside the item id, which lets a test hand it an entry that has since stopped being the current
// one.
std::optional<PresetManager::Entry> current (const ActionRig& rig)
{
    return rig.pm.getCurrentEntry();
}
} // namespace

//==============================================================================
TEST (PresetBarMenu, ItemsInOrderWithTheirEnabling_NoneTicked)
{
    struct Row
    {
        int id; // 0: separator
        juce::String text;
        bool enabled;
    };
    // The kind of the current preset changes three rows: item 1 saves at once on a user preset but
    // leads to a dialog (hence the ellipsis) on a factory one, and renaming and deleting are
    // enabled for user presets only.
    for (const bool isUser : { false, true })
    {
        SCOPED_TRACE (isUser ? "user preset current" : "factory preset current");
        const std::vector<Row> expected {
            { 10, u8 ("Preset-Liste \xc3\xb6" "ffnen \xe2\x80\xa6"), true },
            { 0, {}, false },
            { 1, isUser ? u8 ("Speichern (\xc3\xbc" "berschreiben)") : u8 ("Speichern \xe2\x80\xa6"), true },
            { 2, u8 ("Speichern unter \xe2\x80\xa6"), true },
            { 3, u8 ("Umbenennen \xe2\x80\xa6"), isUser },
            { 4, u8 ("L\xc3\xb6schen \xe2\x80\xa6"), isUser },
            { 0, {}, false },
            { 5, u8 ("Importieren \xe2\x80\xa6"), true },
            { 6, u8 ("Exportieren \xe2\x80\xa6"), true },
            { 7, u8 ("Preset-Ordner \xc3\xb6" "ffnen"), true },
            { 0, {}, false },
            { 8, "Init laden", true },
        };
        const auto items = itemsOf (zui::PresetBar::makeMenu (isUser));
        // Fatal, because the loop below indexes both lists with the same i and would read past the
        // end of the shorter one.
        ASSERT_EQ (items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& item = items[i];
            EXPECT_EQ (item.isSeparator, expected[i].id == 0);
            EXPECT_FALSE (item.isTicked);
            EXPECT_EQ (item.subMenu, nullptr);
            // A separator carries no meaningful id, text or enabled state, so the row's remaining
            // columns are compared for real items only.
            if (expected[i].id == 0)
                continue;
            EXPECT_EQ (item.itemID, expected[i].id);
            EXPECT_EQ (item.text, expected[i].text);
            EXPECT_EQ (item.isEnabled, expected[i].enabled);
        }
    }
}

TEST (PresetBarMenu, EachIdRunsItsAction_OthersDoNothing)
{
    // Ids 2, 5, 6, 7 and 8 are run here; 1, 3 and 4 need their dialogs or files and have tests of
    // their own. The rig records file chooser requests and revealed folders in lists, so their
    // sizes tell whether an action ran.
    ActionRig rig;
    rig.savePreset ("Mein Master", 3.0f);
    const auto user = current (rig);
    const auto docs = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // Nothing for a dismissed menu or an unknown id.
    for (const int id : { 0, -1, 9, 11, 99 })
    {
        // Read afresh for each id, so that a notification is blamed on the id that caused it. Ids
        // 9 and 11 are the unused neighbours of the real ids 8 and 10, and 0 is what a popup menu
        // returns when it is dismissed.
        const int notified = rig.notified;
        rig.bar->menuChosen (id, user);
        EXPECT_FALSE (rig.prompt.isVisible()) << id;
        EXPECT_FALSE (rig.confirm.isVisible()) << id;
        EXPECT_TRUE (rig.requests.empty()) << id;
        EXPECT_TRUE (rig.revealed.empty()) << id;
        EXPECT_EQ (rig.notified, notified) << id;
        EXPECT_EQ (rig.pm.currentName(), "Mein Master") << id;
    }

    // "Speichern unter" proposes a new name even on a user preset.
    rig.bar->menuChosen (2, user);
    ASSERT_TRUE (rig.prompt.isVisible());
    EXPECT_EQ (rig.prompt.title, "PRESET SPEICHERN");
    EXPECT_EQ (rig.prompt.okButton.getButtonText(), "SPEICHERN");
    // The name "Mein Master" has no " - ", so nothing is left to put in front of the suffix; see
    // the table in TheProposedName.
    EXPECT_EQ (rig.prompt.editor.getText(), "(eigen)");
    // Nothing was submitted or cancelled, so the prompt is still open and has to be hidden by hand
    // before the next action.
    rig.prompt.setVisible (false);

    rig.bar->menuChosen (5, user);
    ASSERT_EQ (rig.requests.size(), 1u);
    EXPECT_EQ (rig.requests[0].title, "Preset importieren");
    EXPECT_EQ (rig.requests[0].start, docs);
    EXPECT_EQ (rig.requests[0].patterns, "*.zpreset");
    EXPECT_FALSE (rig.requests[0].save);

    rig.bar->menuChosen (6, user);
    ASSERT_EQ (rig.requests.size(), 2u);
    EXPECT_EQ (rig.requests[1].title, "Preset exportieren");
    // Exporting starts from a complete file name built from the current preset, while importing
    // starts from the bare documents folder.
    EXPECT_EQ (rig.requests[1].start, docs.getChildFile ("Mein Master.zpreset"));
    EXPECT_EQ (rig.requests[1].patterns, "*.zpreset");
    EXPECT_TRUE (rig.requests[1].save);

    // The folder is made when it is missing, then shown.
    ASSERT_TRUE (rig.folder().deleteRecursively());
    rig.bar->menuChosen (7, user);
    EXPECT_TRUE (rig.folder().isDirectory());
    ASSERT_EQ (rig.revealed.size(), 1u);
    EXPECT_EQ (rig.revealed[0], rig.folder());

    // "Init laden" loads factory row 0 although a user preset is current.
    rig.pm.refresh();
    // Moves the gain away from the value Init stores, so that the 0 dB expected below can come
    // only from the load and not from an untouched parameter.
    rig.proc.setGain (5.0f);
    rig.bar->menuChosen (8, user);
    EXPECT_EQ (rig.pm.currentName(), "000 - Init (Transparent)");
    EXPECT_FLOAT_EQ (rig.gain(), 0.0f);
    EXPECT_FALSE (rig.pm.dirty.load());
}

TEST (PresetBarMenu, QuickOverwriteSavesTheSelectedUserPresetAtOnce_OnAFactoryPresetItAsks)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    // Saving leaves the gain at 1 dB on disk. With the parameter moved to 4 dB, a stored value of
    // 4 proves that the file was rewritten from the live state.
    auto a = current (rig);
    rig.proc.setGain (4.0f);
    const int notified = rig.notified;
    rig.bar->menuChosen (1, a);
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), 4.0f);
    EXPECT_FALSE (rig.pm.dirty.load());
    EXPECT_GT (rig.notified, notified);
    // A question would be posted rather than shown at once, so the queue has to run before its
    // absence means anything.
    eventrig::pump();
    EXPECT_FALSE (rig.prompt.isVisible());
    EXPECT_FALSE (rig.confirm.isVisible());

    // Factory row 1 is "001 - Berlin". There is no file to overwrite, so the same menu id falls
    // back to the save dialog with the proposal "Berlin (eigen)".
    rig.pm.loadFactory (1);
    rig.bar->menuChosen (1, current (rig));
    ASSERT_TRUE (rig.prompt.isVisible());
    EXPECT_EQ (rig.prompt.editor.getText(), "Berlin (eigen)");
}

TEST (PresetBarMenu, TheLoadButtonOpensTheMenu_AChoiceArrivingAfterTheBarIsGoneDoesNothing)
{
    // Declared before the rig, so that it is destroyed after the bar that refers to it.
    zui::LookAndFeel look { zui::Theme::orbel() };
    ActionRig rig;
    rig.bar->setLookAndFeel (&look);
    rig.savePreset ("Mein Master", 3.0f);
    auto window = std::make_unique<eventrig::Window> (*rig.bar, 600, 30);
    auto& desktop = juce::Desktop::getInstance();
    // Counted once the bar's window exists, so exactly one component more means that the menu, and
    // nothing else, has opened.
    const int before = desktop.getNumComponents();

    // Up from nothing highlighted lands on the last item, "Init laden".
    auto openAtInit = [&]() -> juce::Component*
    {
        rig.bar->loadButton.triggerClick();
        eventrig::pump();
        if (desktop.getNumComponents() != before + 1)
            return nullptr;
        // The desktop keeps its components from back to front, so the last index is the menu that
        // has just come up. JUCE owns this window: the pointer must not be used after the menu has
        // closed and messages have been pumped.
        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        return menu;
    };

    auto* menu = openAtInit();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (&menu->getLookAndFeel(), &look) << "the menu window is drawn in the panel's look";
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_EQ (rig.pm.currentName(), "000 - Init (Transparent)");
    EXPECT_EQ (desktop.getNumComponents(), before);

    // Moves the selection away from Init again; otherwise a second, unwanted load of Init could
    // not be told from no load at all.
    ASSERT_TRUE (rig.pm.selectUser ("Mein Master"));
    const int notified = rig.notified;
    menu = openAtInit();
    ASSERT_NE (menu, nullptr);
    // The window was built on the bar, so it goes first. There is no pump between here and the key
    // press: the menu window must still exist when the key reaches it, and the choice must arrive
    // with the bar already destroyed. The manager lives on in the rig and shows whether anything
    // was loaded.
    window.reset();
    rig.bar.reset();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_EQ (rig.pm.currentName(), "Mein Master");
    EXPECT_EQ (rig.notified, notified);
    // Clears away a menu that may still be open, since a leftover window would upset later tests
    // that look at the desktop's components.
    juce::PopupMenu::dismissAllActiveMenus();
    eventrig::pump();
}

//==============================================================================
TEST (PresetBarSave, TheProposedName)
{
    struct Row
    {
        const char* current;
        bool isUser, asNew;
        const char* proposed;
    };
    // The proposal is the part after the first " - ", cut at the first " (", trimmed, with
    // "(eigen)" appended. "Mein - Bass (alt) (2)" becomes "Bass (alt) (2)", then "Bass", then
    // "Bass (eigen)". Only a user preset saved under its own name (asNew false) skips all this.
    const Row rows[] {
        { "000 - Init (Transparent)", false, false, "Init (eigen)" },
        { "000 - Init (Transparent)", false, true, "Init (eigen)" },
        { "Mein Master", true, false, "Mein Master" },      // SAVE keeps a user preset's name
        { "Mein Master", true, true, "(eigen)" },           // no " - ": empty part
        { "Mein - Bass (alt) (2)", true, true, "Bass (eigen)" },
        { "001 - Berlin", false, false, "Berlin (eigen)" },
        { "A - B - C (x)", false, false, "B - C (eigen)" }, // only the first " - "
        { "A - B(x)", false, false, "B(x) (eigen)" },       // "(" without a space stays
        { "7 -   Weit (x)", false, false, "Weit (eigen)" },  // trimmed
        { "", false, false, "(eigen)" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (zui::PresetBar::proposedName (u8 (row.current), row.isUser, row.asNew), u8 (row.proposed))
            << row.current << " " << row.isUser << row.asNew;

    ActionRig rig;
    rig.pm.loadFactory (0);
    // The handler is called directly, so the prompt is there without a pump. This ties the table
    // above to what the real button puts into the editor.
    rig.bar->saveButton.onClick();
    ASSERT_TRUE (rig.prompt.isVisible());
    EXPECT_EQ (rig.prompt.editor.getText(), "Init (eigen)");
}

TEST (PresetBarSave, EmptyNamesKeepThePromptOpen_ANewNameSavesAndCloses)
{
    ActionRig rig;
    rig.pm.loadFactory (0);
    rig.proc.setGain (2.5f);
    rig.bar->saveDialog (false);
    // Blanks and characters that cannot stand in a file name are dropped before the name is
    // judged, so "///" counts as empty just like "   ".
    for (const char* text : { "", "   ", "///", "<>|*?", "\t\"\"" })
    {
        EXPECT_EQ (rig.submit (text), kNoName) << text;
        EXPECT_TRUE (rig.prompt.isVisible()) << text;
    }
    // The refused names left no trace: even the preset folder is created only by a save that goes
    // ahead.
    EXPECT_FALSE (rig.folder().exists());

    const int notified = rig.notified;
    // The slash is removed rather than replaced and the outer blanks go, so the file, the current
    // name and the selection all read "GrünBlau".
    EXPECT_EQ (rig.submit (u8 ("  Gr\xc3\xbcn/Blau  ")), "");
    EXPECT_FALSE (rig.prompt.isVisible());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf (u8 ("Gr\xc3\xbc" "nBlau"))), 2.5f);
    EXPECT_EQ (rig.pm.currentName(), u8 ("Gr\xc3\xbc" "nBlau"));
    EXPECT_FALSE (rig.pm.dirty.load());
    EXPECT_GT (rig.notified, notified);
}

TEST (PresetBarSave, AnotherPresetsNameClosesThePromptThenAsks_CancelKeepsBoth_ConfirmOverwrites)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    rig.savePreset ("B", 2.0f);
    // "B" was saved last and is the current preset, so "A" is another preset's name. The 5 dB
    // differ from both stored values and show which file, if either, was written.
    rig.proc.setGain (5.0f);

    // The order matters: cancelling first must leave A at 1 dB and B current, which is also the
    // state the second round starts from. Confirming then writes 5 dB and makes A current.
    for (const bool confirmIt : { false, true })
    {
        rig.bar->saveDialog (true);
        EXPECT_EQ (rig.submit ("A"), "");
        EXPECT_FALSE (rig.prompt.isVisible());
        EXPECT_FALSE (rig.confirm.isVisible()) << "asked only after the prompt has gone";
        eventrig::pump();
        ASSERT_TRUE (rig.confirm.isVisible());
        EXPECT_EQ (rig.confirm.message, existsQuestion ("A"));
        EXPECT_EQ (rig.confirm.okButton.getButtonText(), u8 ("\xc3\x9c" "BERSCHREIBEN"));
        click (confirmIt ? rig.confirm.okButton : rig.confirm.cancelButton);
        EXPECT_FALSE (rig.confirm.isVisible());
        EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), confirmIt ? 5.0f : 1.0f);
        EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("B")), 2.0f);
        EXPECT_EQ (rig.pm.currentName(), confirmIt ? "A" : "B");
    }
}

TEST (PresetBarSave, SaveOnTheCurrentUserPresetOverwritesItWithoutAQuestion)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    rig.proc.setGain (-6.0f);
    // With asNew false the dialog proposes the preset's own name. Submitting it unchanged
    // overwrites at once, since the user has already named the very preset being edited.
    rig.bar->saveDialog (false);
    EXPECT_EQ (rig.prompt.editor.getText(), "A");
    EXPECT_EQ (rig.submit ("A"), "");
    // Gives a posted question the chance to appear, as in the test above, before its absence is
    // checked.
    eventrig::pump();
    EXPECT_FALSE (rig.confirm.isVisible());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), -6.0f);
}

TEST (PresetBarSave, TheOverwriteQuestionPostedBeforeTheBarWentIsDropped)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    rig.savePreset ("B", 2.0f);
    rig.bar->saveDialog (true);
    EXPECT_EQ (rig.submit ("A"), "");
    // The question is already in the queue at this point but has not run. The confirm card belongs
    // to the rig and outlives the bar, so it can still be asked whether something opened it.
    rig.bar.reset();
    eventrig::pump();
    EXPECT_FALSE (rig.confirm.isVisible());
}

TEST (PresetBarSave, AFolderThatCannotBeWrittenKeepsThePromptOpen)
{
    // A file where the product's folder should be: no user can create it.
    {
        ActionRig rig;
        // The parent must exist first, or the blocking file could not be written at the product
        // folder's path.
        ASSERT_TRUE (PresetManager::presetRoot().createDirectory().wasOk());
        ASSERT_TRUE (rig.folder().replaceWithText ("in the way"));
        rig.bar->saveDialog (true);
        EXPECT_EQ (rig.submit ("Neu"), cannotSave());
        EXPECT_TRUE (rig.prompt.isVisible());
    }
    // A folder (not empty) under the preset's file name: the file cannot be written.
    {
        ActionRig rig;
        // The directory takes the preset's own file name, extension included. A directory with
        // something inside cannot be replaced by a file, whatever rights the user has.
        ASSERT_TRUE (rig.fileOf ("Neu").createDirectory().wasOk());
        ASSERT_TRUE (rig.fileOf ("Neu").getChildFile ("inside").replaceWithText ("x"));
        rig.bar->saveDialog (true);
        EXPECT_EQ (rig.submit ("Neu"), cannotSave());
        EXPECT_TRUE (rig.prompt.isVisible());
        // The blocking directory is not a file, so the count is 0 unless the failed save left one
        // of its own behind.
        EXPECT_EQ (rig.folder().getNumberOfChildFiles (juce::File::findFiles), 0) << "no temporary file left";
    }
    // A read-only folder (root writes anyway: then there is nothing to see).
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    // GTEST_SKIP() leaves the whole test, so this case stands last and the two above are checked
    // for root as well.
    if (! readOnlyHolds (rig.folder()))
        GTEST_SKIP() << "a read-only folder is writable for this user";
    rig.bar->saveDialog (true);
    EXPECT_EQ (rig.submit ("Neu"), cannotSave());
    EXPECT_TRUE (rig.prompt.isVisible());
    EXPECT_FALSE (rig.fileOf ("Neu").exists());
    // Entries of a read-only folder cannot be deleted, so the rights come back before the rig is
    // torn down.
    makeWritable (rig.folder());
}

//==============================================================================
TEST (PresetBarRename, MessagesForNamesThatCannotBeUsed)
{
    ActionRig rig;
    rig.savePreset ("B", 2.0f);
    // Saved last, so "A" is the preset being renamed and "B" is the other one whose name is taken.
    rig.savePreset ("A", 1.0f);
    rig.bar->menuChosen (3, current (rig));
    ASSERT_TRUE (rig.prompt.isVisible());
    EXPECT_EQ (rig.prompt.title, "PRESET UMBENENNEN");
    EXPECT_EQ (rig.prompt.okButton.getButtonText(), "UMBENENNEN");
    EXPECT_EQ (rig.prompt.editor.getText(), "A");

    // Names are cleaned before they are compared: "  A/ " turns into "A". The preset's own name
    // counts as taken too, so renaming to itself is refused and not treated as a silent success.
    const std::pair<const char*, juce::String> rows[] {
        { "", kNoName }, { "///", kNoName }, { "A", kTaken }, { "  A/ ", kTaken }, { "B", kTaken },
    };
    // One prompt serves all these attempts and the two write failures below, because a refusal
    // leaves it open for the next try.
    for (const auto& [text, message] : rows)
    {
        EXPECT_EQ (rig.submit (text), message) << text;
        EXPECT_TRUE (rig.prompt.isVisible()) << text;
    }
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), 1.0f);
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("B")), 2.0f);

    // A folder (not empty) under the new file's name: the write fails, for root too.
    ASSERT_TRUE (rig.fileOf ("C").createDirectory().wasOk());
    ASSERT_TRUE (rig.fileOf ("C").getChildFile ("inside").replaceWithText ("x"));
    EXPECT_EQ (rig.submit ("C"), cannotRename());
    EXPECT_TRUE (rig.fileOf ("A").existsAsFile());
    // The two files are A and B; the directory standing in for C is not counted.
    EXPECT_EQ (rig.folder().getNumberOfChildFiles (juce::File::findFiles), 2) << "no temporary file left";
    // Frees the name again, so that the next refusal can come only from the unreadable old file.
    ASSERT_TRUE (rig.fileOf ("C").deleteRecursively());

    // An old file that is no longer a document.
    ASSERT_TRUE (rig.fileOf ("A").replaceWithText ("<ZPreset"));
    EXPECT_EQ (rig.submit ("C"), cannotRename());
    EXPECT_FALSE (rig.fileOf ("C").exists());
    EXPECT_TRUE (rig.fileOf ("A").exists());
}

TEST (PresetBarRename, TheFileMovesWithItsStoredValues_ParametersAndModifiedMarkStay)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    // The live gain of 7 dB now differs from the stored 1 dB. A rename that saved the current
    // state instead of carrying over the file would leave 7 in the new file.
    rig.proc.setGain (7.0f);
    rig.bar->menuChosen (3, current (rig));
    const int notified = rig.notified;
    EXPECT_EQ (rig.submit (u8 ("  Sch\xc3\xb6n/er  ")), "");
    EXPECT_FALSE (rig.prompt.isVisible());

    const auto renamed = rig.fileOf (u8 ("Sch\xc3\xb6ner"));
    EXPECT_FALSE (rig.fileOf ("A").exists());
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (renamed), 1.0f);
    const auto xml = SafeXml::readFile (renamed);
    ASSERT_NE (xml, nullptr);
    // The name is held twice, as the file name and as this attribute, and a rename has to change
    // both.
    EXPECT_EQ (xml->getStringAttribute ("name"), u8 ("Sch\xc3\xb6ner"));
    const auto text = renamed.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    EXPECT_TRUE (text.contains ("\r\n"));

    EXPECT_EQ (rig.pm.currentName(), u8 ("Sch\xc3\xb6ner"));
    EXPECT_FLOAT_EQ (rig.gain(), 7.0f);
    // The edit to 7 dB is still unsaved after the rename, so the modified mark must survive it.
    EXPECT_TRUE (rig.pm.dirty.load());
    EXPECT_TRUE (rig.bar->displayText().endsWith (" *"));
    EXPECT_GT (rig.notified, notified);
}

TEST (PresetBarRename, AReadOnlyFolderRefusesTheNewFile)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    if (! readOnlyHolds (rig.folder()))
        GTEST_SKIP() << "a read-only folder is writable for this user";
    rig.bar->menuChosen (3, current (rig));
    EXPECT_EQ (rig.submit ("C"), cannotRename());
    // Restored before the checks, so a failed expectation cannot leave the folder locked.
    makeWritable (rig.folder());
    EXPECT_TRUE (rig.fileOf ("A").existsAsFile());
    EXPECT_FALSE (rig.fileOf ("C").exists());
}

//==============================================================================
TEST (PresetBarDelete, ConfirmedTheFileGoesToTheTrashWithItsRecord_TheSelectionMovesToTheFirstEntry)
{
    ActionRig rig;
    rig.savePreset (u8 ("M\xc3\xbcll 1"), 1.0f);
    const auto file = rig.fileOf (u8 ("M\xc3\xbcll 1"));
    // Kept from before the deletion, to show that the trash holds the same content and not a
    // rewritten copy.
    const auto bytes = file.loadFileAsString();
    // An unsaved edit that has to survive: deleting moves the selection to entry 0 without loading
    // it, so the gain stays at 9 dB and the state stays modified.
    rig.proc.setGain (9.0f);

    rig.bar->menuChosen (4, current (rig));
    ASSERT_TRUE (rig.confirm.isVisible());
    EXPECT_EQ (rig.confirm.message,
               u8 ("Preset \xe2\x80\x9eM\xc3\xbcll 1\xe2\x80\x9c l\xc3\xb6schen?\n(Die Datei wandert in den Papierkorb.)"));
    EXPECT_EQ (rig.confirm.okButton.getButtonText(), u8 ("L\xc3\x96SCHEN"));

    // ABBRECHEN keeps it.
    click (rig.confirm.cancelButton);
    EXPECT_TRUE (file.existsAsFile());

    rig.bar->menuChosen (4, current (rig));
    // Taken after the dialog has opened, so the increase checked below belongs to the deletion
    // itself.
    const int notified = rig.notified;
    click (rig.confirm.okButton);
    EXPECT_FALSE (file.exists());
    // The rig's private home contains the data folder, so the real trash of whoever runs the tests
    // is not involved. The file lies under "files" and its record, with ".trashinfo" appended to
    // the full file name, under "info".
    const auto trash = rig.home.folder.getChildFile ("xdg-data/Trash");
    const auto trashed = trash.getChildFile ("files").getChildFile (file.getFileName());
    EXPECT_EQ (trashed.loadFileAsString(), bytes);
    const auto info = trash.getChildFile ("info").getChildFile (file.getFileName() + ".trashinfo");
    juce::StringArray lines;
    lines.addLines (info.loadFileAsString());
    // Fatal, because the three lines after it are read by index.
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[0], "[Trash Info]");
    // The preset's name has an umlaut and a blank in it, so the plain path would not do here.
    EXPECT_EQ (lines[1], "Path=" + zui::desktop::encodeTrashPath (file.getFullPathName()));
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];

    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);
    EXPECT_EQ (rig.pm.indexOfFile (file), -1);
    EXPECT_FLOAT_EQ (rig.gain(), 9.0f) << "nothing is loaded";
    EXPECT_TRUE (rig.pm.dirty.load());
    EXPECT_GT (rig.notified, notified);
}

TEST (PresetBarDelete, WithoutATrashTheFileIsDeleted_AFileAlreadyGoneStillMovesTheSelection)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    rig.savePreset ("B", 2.0f);

    // The data folder is a file: no trash can be made there.
    ASSERT_TRUE (rig.home.folder.getChildFile ("xdg-data").replaceWithText ("no folder"));
    // "B" is current, having been saved last. With no trash to move it to, the confirmed deletion
    // removes the file for good.
    rig.bar->menuChosen (4, current (rig));
    click (rig.confirm.okButton);
    EXPECT_FALSE (rig.fileOf ("B").exists());
    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);

    ASSERT_TRUE (rig.pm.selectUser ("A"));
    rig.bar->menuChosen (4, current (rig));
    // The file vanishes while the question is open. Confirming must still take the entry out of
    // the list and move the selection, not stop because there is nothing left to delete.
    ASSERT_TRUE (rig.fileOf ("A").deleteFile());
    const int notified = rig.notified;
    click (rig.confirm.okButton);
    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);
    EXPECT_EQ (rig.pm.indexOfUser ("A"), -1) << "the list is read again";
    EXPECT_GT (rig.notified, notified);
}

//==============================================================================
// The host (a program change) or another editor may move the selection while
// a menu or dialog is open: the actions on "the current preset" must not hit
// the preset selected now.
TEST (PresetBarStaleSelection, ActionsOnAUserPresetDoNothingOnceItIsNoLongerCurrent)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    // Captured before B is saved, so from the next line on it describes a preset that exists but
    // is no longer current.
    const auto a = current (rig);
    rig.savePreset ("B", 2.0f);
    // Checks that neither file was rewritten, removed or added to, and that B is still selected.
    // Run after each stale action.
    const auto intact = [&]
    {
        EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), 1.0f);
        EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("B")), 2.0f);
        EXPECT_EQ (rig.folder().getNumberOfChildFiles (juce::File::findFiles), 2);
        EXPECT_EQ (rig.pm.currentName(), "B");
    };
    // Differs from both stored values, so an overwrite that hit the wrong preset would show up as
    // 9 dB in one of the files.
    rig.proc.setGain (9.0f);

    // The menu was built while A was current.
    for (const int id : { 1, 3, 4 })
    {
        rig.bar->menuChosen (id, a);
        EXPECT_FALSE (rig.prompt.isVisible()) << id;
        EXPECT_FALSE (rig.confirm.isVisible()) << id;
        intact();
    }

    // The dialog was opened while A was current.
    ASSERT_TRUE (rig.pm.selectUser ("A"));
    rig.bar->menuChosen (3, a);
    ASSERT_TRUE (rig.pm.selectUser ("B"));
    // The prompt opened for A must not rename B, nor A behind the user's back. It answers with the
    // ordinary failure message and stays open, which is why it is hidden by hand.
    EXPECT_EQ (rig.submit ("C"), cannotRename());
    rig.prompt.setVisible (false);
    intact();

    ASSERT_TRUE (rig.pm.selectUser ("A"));
    rig.bar->menuChosen (4, a);
    ASSERT_TRUE (rig.pm.selectUser ("B"));
    click (rig.confirm.okButton);
    intact();

    // A list read again with A still selected is the same preset.
    ASSERT_TRUE (rig.pm.selectUser ("A"));
    rig.bar->menuChosen (4, a);
    // Reading the list again must not make the open question stale: what counts is which preset is
    // selected, not whether the list is still the one it came from.
    rig.pm.refresh();
    click (rig.confirm.okButton);
    EXPECT_FALSE (rig.fileOf ("A").exists());
}

//==============================================================================
namespace
{
/** The bar over its prompt and card, as a panel holds them. */
struct Face : juce::Component
{
    explicit Face (ActionRig& r) : rig (r)
    {
        addAndMakeVisible (*rig.bar);
        addChildComponent (rig.prompt);
        addChildComponent (rig.confirm);
    }
    void resized() override
    {
        rig.bar->setBounds (0, 0, getWidth(), 30);
        rig.prompt.setBounds (getLocalBounds());
        rig.confirm.setBounds (getLocalBounds());
    }
    ActionRig& rig;
};

juce::KeyPress typed (juce::juce_wchar c)
{
    // The third argument is the character a text editor inserts; a key code alone would be a key
    // press that types nothing.
    return juce::KeyPress (c, {}, c);
}
} // namespace

TEST (PresetBarInAWindow, SaveByKeys_TheQuestionAnsweredByAClickBesideAndByKeys_RenameEscaped)
{
    ActionRig rig;
    rig.savePreset ("A", 1.0f);
    rig.pm.loadFactory (0);
    rig.proc.setGain (3.0f);
    Face face (rig);
    eventrig::Window window (face, 1344, 756);

    // Runs the save by mouse and keys up to the open question. An ASSERT in here leaves only this
    // lambda, not the test that calls it.
    auto saveAsA = [&]
    {
        rig.bar->saveButton.triggerClick();
        eventrig::pump();
        ASSERT_TRUE (rig.prompt.isVisible());
        ASSERT_TRUE (rig.prompt.editor.hasKeyboardFocus (true));
        window.press (typed ('A')); // replaces the selected proposal
        EXPECT_EQ (rig.prompt.editor.getText(), "A");
        window.press (juce::KeyPress (juce::KeyPress::returnKey));
        eventrig::pump();
        // The question is posted by the submission, which may itself come from a message, so one
        // round of the queue is not enough to rely on.
        eventrig::pump();
        EXPECT_FALSE (rig.prompt.isVisible());
        ASSERT_TRUE (rig.confirm.isVisible());
    };

    saveAsA();
    // The point (5, 5) lies in the corner, beside the card in the middle. Releasing the mouse
    // there counts as cancelling, so A keeps its 1 dB.
    rig.confirm.mouseUp (eventrig::release (rig.confirm, { 5.0f, 5.0f }));
    EXPECT_FALSE (rig.confirm.isVisible());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), 1.0f);

    // After the cancel the factory preset is still current and the gain still 3 dB, so the same
    // steps lead to the same question again.
    saveAsA();
    rig.confirm.okButton.grabKeyboardFocus();
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    eventrig::pump();
    EXPECT_FALSE (rig.confirm.isVisible());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (rig.fileOf ("A")), 3.0f);
    EXPECT_EQ (rig.pm.currentName(), "A");

    rig.bar->menuChosen (3, current (rig));
    ASSERT_TRUE (rig.prompt.isVisible());
    window.press (typed ('B'));
    // Escape closes the prompt and throws the typed "B" away; the rename must not run with what
    // the editor held.
    window.press (eventrig::escape());
    eventrig::pump();
    EXPECT_FALSE (rig.prompt.isVisible());
    EXPECT_TRUE (rig.fileOf ("A").existsAsFile());
    EXPECT_FALSE (rig.fileOf ("B").exists());
}
