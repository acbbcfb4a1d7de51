/*
 * Runs the preset bar's SAVE dialog and LOAD menu: saving, renaming, deleting and revealing the
 * folder, with import and export handed on to presetfiles. showMenu remembers the entry that is
 * current when the menu opens, and the rename and delete paths compare it again with the manager's
 * selection before they act. Dialogs answer later, so their callbacks hold a SafePointer to the
 * bar and do nothing once it is gone. A prompt's check returns an error text, or an empty string,
 * which closes the prompt.
 */
#include "ui/PresetBar.h"
#include "core/presets/SafeXml.h"
#include "ui/PresetFileActions.h"

namespace zui
{
namespace
{
using Safe = juce::Component::SafePointer<PresetBar>;

// juce::String's plain const char* constructor expects ASCII, so texts with umlauts, quotes or
// ellipses written as byte escapes go through here.
juce::String u8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

juce::String noName()
{
    return "Bitte einen Namen eingeben.";
}

juce::String cannotRename()
{
    return u8 ("Umbenennen nicht m\xc3\xb6glich.");
}

/** The entry the user acted on is still the current user preset (the host or
    another editor may have moved the selection since the menu opened). */
bool stillCurrent (const PresetManager& pm, const std::optional<PresetManager::Entry>& selected)
{
    if (! selected.has_value() || ! selected->isUser)
        return false;
    const auto now = pm.getCurrentEntry();
    // User entries are matched by file, not by list index, since an index may mean another preset
    // once the list has changed.
    return now.has_value() && now->isUser && now->file == selected->file;
}

// Runs when the save prompt is confirmed. A free name, or the current user preset's own name, is
// saved at once; for another name that exists the prompt closes and the confirmation card decides.
juce::String saveCheck (PresetBar& bar, const juce::String& text)
{
    auto& pm = bar.manager;
    const auto n = PresetManager::sanitizeName (text);
    if (n.isEmpty())
        return noName();

    const auto current = pm.getCurrentEntry();
    const bool isCurrent = current.has_value() && current->isUser && current->name == n;
    if (pm.exists (n) && ! isCurrent)
    {
        // Asked once the prompt has closed: the validator's empty answer closes it.
        juce::MessageManager::callAsync ([safe = Safe (&bar), n]
        {
            auto* b = safe.getComponent();
            if (b == nullptr)
                return;
            // The literal is split because B and E are hex digits and would otherwise be read as
            // part of the escape before them.
            b->confirm.open (presetfiles::existsMessage (n), u8 ("\xc3\x9c" "BERSCHREIBEN"), [safe, n]
            {
                if (auto* owner = safe.getComponent())
                    owner->manager.saveAs (n);
            });
        });
        return {};
    }
    if (pm.saveAs (n))
        return {};
    return u8 ("Speichern nicht m\xc3\xb6glich (Ordner schreibgesch\xc3\xbctzt?).");
}

// Renames by writing a copy under the new name and then deleting the old file. The selection is
// checked again because it may have moved while the prompt was open.
juce::String renameCheck (PresetBar& bar, const std::optional<PresetManager::Entry>& selected, const juce::String& text)
{
    auto& pm = bar.manager;
    if (PresetManager::sanitizeName (text).isEmpty())
        return noName();
    if (pm.exists (text))
        return "Dieser Name ist schon vergeben.";
    if (! stillCurrent (pm, selected))
        return cannotRename();
    const auto old = selected->file;
    auto xml = SafeXml::readFile (old);
    if (xml == nullptr)
        return cannotRename();

    // The stored values move to the new name; the parameters and the
    // modified flag are left alone.
    const auto n = PresetManager::sanitizeName (text);
    xml->setAttribute ("name", n);
    // The new file has to be written before the old one is deleted: a failed write returns here
    // with the old preset still in place.
    if (! PresetManager::writeFile (*xml, old.getSiblingFile (n + PresetManager::kExtension)))
        return cannotRename();

    old.deleteFile();
    pm.refresh();
    // The old index cannot be relied on after the refresh, so the renamed preset is looked up by
    // name. It is selected rather than loaded, which keeps unsaved edits.
    const auto entries = pm.getEntries();
    int index = -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).isUser && entries.getReference (i).name == n)
            index = i;
    if (index >= 0)
        pm.setCurrentIndex (index);
    pm.notify();
    return {};
}

void renameDialog (PresetBar& bar, const std::optional<PresetManager::Entry>& selected)
{
    if (! stillCurrent (bar.manager, selected))
        return;
    bar.prompt.open ("PRESET UMBENENNEN", selected->name, "UMBENENNEN",
                     [safe = Safe (&bar), selected] (const juce::String& text) -> juce::String
                     {
                         auto* b = safe.getComponent();
                         return b != nullptr ? renameCheck (*b, selected, text) : juce::String();
                     });
}

void deleteQuestion (PresetBar& bar, const std::optional<PresetManager::Entry>& selected)
{
    if (! stillCurrent (bar.manager, selected))
        return;
    const auto message = u8 ("Preset \xe2\x80\x9e") + selected->name
                         + u8 ("\xe2\x80\x9c l\xc3\xb6schen?\n(Die Datei wandert in den Papierkorb.)");
    bar.confirm.open (message, u8 ("L\xc3\x96SCHEN"), [safe = Safe (&bar), selected]
    {
        auto* b = safe.getComponent();
        // The card may have stayed open while the selection moved, so the check is repeated before
        // the file is touched.
        if (b == nullptr || ! stillCurrent (b->manager, selected))
            return;
        const auto file = selected->file;
        if (file != juce::File() && file.existsAsFile() && ! desktop::moveToTrash (file))
            file.deleteFile();
        // The selection moves to the first entry without loading it.
        b->manager.setCurrentIndex (0);
        b->manager.refresh();
        b->manager.notify();
    });
}

void revealPresetFolder (PresetBar& bar)
{
    const auto folder = bar.manager.userFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
    // Calling an empty std::function throws, so a cleared revealFolder is skipped.
    if (bar.revealFolder)
        bar.revealFolder (folder);
}
} // namespace

// SAVE on a user preset offers its own name. Otherwise the part after the first " - " is taken,
// cut at " (", and marked: "03 - Warm Bass (Soft)" gives "Warm Bass (eigen)".
juce::String PresetBar::proposedName (const juce::String& current, bool isUser, bool asNew)
{
    if (! asNew && isUser)
        return current.trim();
    const juce::String dash (" - ");
    const int at = current.indexOf (dash);
    auto tail = at < 0 ? juce::String() : current.substring (at + dash.length());
    const int paren = tail.indexOf (" (");
    if (paren >= 0)
        tail = tail.substring (0, paren);
    return (tail + " (eigen)").trim();
}

void PresetBar::saveDialog (bool asNew)
{
    const auto current = manager.getCurrentEntry();
    const bool isUser = current.has_value() && current->isUser;
    prompt.open ("PRESET SPEICHERN", proposedName (manager.currentName(), isUser, asNew), "SPEICHERN",
                 [safe = Safe (this)] (const juce::String& text) -> juce::String
                 {
                     auto* bar = safe.getComponent();
                     return bar != nullptr ? saveCheck (*bar, text) : juce::String();
                 });
}

// The ids must agree with the switch in menuChosen and stay above 0, which JUCE reports for a
// dismissed menu. Items 3 and 4 are greyed out unless a user preset is current.
juce::PopupMenu PresetBar::makeMenu (bool isUser)
{
    juce::PopupMenu menu;
    menu.addItem (10, u8 ("Preset-Liste \xc3\xb6" "ffnen \xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem (1, isUser ? u8 ("Speichern (\xc3\xbc" "berschreiben)") : u8 ("Speichern \xe2\x80\xa6"));
    menu.addItem (2, u8 ("Speichern unter \xe2\x80\xa6"));
    menu.addItem (3, u8 ("Umbenennen \xe2\x80\xa6"), isUser);
    menu.addItem (4, u8 ("L\xc3\xb6schen \xe2\x80\xa6"), isUser);
    menu.addSeparator();
    menu.addItem (5, u8 ("Importieren \xe2\x80\xa6"));
    menu.addItem (6, u8 ("Exportieren \xe2\x80\xa6"));
    menu.addItem (7, u8 ("Preset-Ordner \xc3\xb6" "ffnen"));
    menu.addSeparator();
    menu.addItem (8, "Init laden");
    return menu;
}

void PresetBar::showMenu()
{
    const auto selected = manager.getCurrentEntry();
    auto menu = makeMenu (selected.has_value() && selected->isUser);
    menu.setLookAndFeel (&getLookAndFeel()); // the menu window is not our child
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&loadButton),
                        [safe = Safe (this), selected] (int id)
                        {
                            if (auto* bar = safe.getComponent())
                                bar->menuChosen (id, selected);
                        });
}

void PresetBar::menuChosen (int id, const std::optional<Entry>& selected)
{
    const bool isUser = selected.has_value() && selected->isUser;
    switch (id)
    {
        case 1:
            // Without a user preset there is no own file to overwrite, so the dialog asks for a
            // name; with one, the same name is written without a question.
            if (! isUser)
                saveDialog (true);
            else if (stillCurrent (manager, selected))
                manager.saveAs (selected->name);
            break;
        case 2: saveDialog (true); break;
        case 3: renameDialog (*this, selected); break;
        case 4: deleteQuestion (*this, selected); break;
        case 5: presetfiles::importPreset (*this); break;
        case 6: presetfiles::exportPreset (*this); break;
        case 7: revealPresetFolder (*this); break;
        case 8: manager.loadFactory (0); break;
        case 10: showList(); break;
        default: break;
    }
}
} // namespace zui
