#include "ui/PresetFileActions.h"
#include "core/presets/SafeXml.h"

namespace zui::presetfiles
{
namespace
{
using Request = PresetBar::FileRequest;

/** Hands the answer to `then` only while the bar exists. */
void ask (PresetBar& bar, const Request& request, std::function<void (PresetBar&, const juce::File&)> then)
{
    auto done = [safe = juce::Component::SafePointer<PresetBar> (&bar), then = std::move (then)] (const juce::File& f)
    {
        if (auto* b = safe.getComponent())
            then (*b, f);
    };
    if (bar.askForFile)
    {
        bar.askForFile (request, std::move (done));
        return;
    }

    // Replacing the chooser closes one still open; without a native dialog
    // on this desktop the framework shows its own.
    bar.fileChooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns, true);
    const int flags = juce::FileBrowserComponent::canSelectFiles
                      | (request.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                      : juce::FileBrowserComponent::openMode);
    bar.fileChooser->launchAsync (flags, [done = std::move (done)] (const juce::FileChooser& chooser)
                                  { done (chooser.getResult()); });
}

juce::File documents()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

const juce::String kPattern = juce::String ("*") + PresetManager::kExtension;

/** Copies source to target (which does not exist) through a hidden temporary
    file, so a failed copy never leaves a partial preset in the list. */
bool copyInto (const juce::File& source, const juce::File& target)
{
    const auto temp = target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName() + "-", ".tmp", false);
    if (source.copyFileTo (temp) && temp.moveFileTo (target))
        return true;
    temp.deleteFile();
    return false;
}

void importChosen (PresetBar& bar, const juce::File& chosen)
{
    auto& pm = bar.manager;
    if (! chosen.existsAsFile())
        return;
    const auto root = SafeXml::readFile (chosen);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("ZPreset")
        || root->getStringAttribute ("product") != pm.product)
        return;

    // The name is outside input: sanitising leaves no separator, so the copy
    // stays in the user folder whatever the file says.
    const auto name = root->hasAttribute ("name") ? root->getStringAttribute ("name") : chosen.getFileNameWithoutExtension();
    auto n = PresetManager::sanitizeName (name);
    if (n.isEmpty())
        n = "Import";

    const auto folder = pm.userFolder();
    if (! folder.isDirectory() && (folder.createDirectory().failed() || ! folder.isDirectory()))
        return;
    const auto target = folder.getNonexistentChildFile (n, PresetManager::kExtension);
    if (target.getParentDirectory() != folder || ! copyInto (chosen, target))
        return;

    pm.refresh();
    const auto entries = pm.getEntries();
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries.getReference (i);
        if (e.isUser && e.file.getFullPathName().equalsIgnoreCase (target.getFullPathName()))
        {
            pm.load (i);
            return;
        }
    }
}

void exportChosen (PresetBar& bar, const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto current = bar.manager.getCurrentEntry();
    std::shared_ptr<juce::XmlElement> xml = bar.manager.capture (current ? current->name : juce::String());
    const auto target = exportTarget (chosen);

    // The chooser warned about the file it returned; a file that only the
    // forced extension hits is asked about here.
    if (target != chosen && target.exists())
    {
        bar.confirm.open (existsMessage (target.getFileName()), juce::String::fromUTF8 ("\xc3\x9c" "BERSCHREIBEN"),
                          [safe = juce::Component::SafePointer<PresetBar> (&bar), xml, target]
                          {
                              if (safe != nullptr)
                                  PresetManager::writeFile (*xml, target);
                          });
        return;
    }
    PresetManager::writeFile (*xml, target);
}
} // namespace

juce::String existsMessage (const juce::String& name)
{
    return juce::String::fromUTF8 ("\xe2\x80\x9e") + name
           + juce::String::fromUTF8 ("\xe2\x80\x9c existiert bereits.\n\xc3\x9c" "berschreiben?");
}

juce::File exportTarget (const juce::File& chosen)
{
    return chosen.withFileExtension (PresetManager::kExtension);
}

void importPreset (PresetBar& bar)
{
    ask (bar, { "Preset importieren", documents(), kPattern, false }, importChosen);
}

void exportPreset (PresetBar& bar)
{
    const auto name = PresetManager::sanitizeName (bar.manager.currentName()) + PresetManager::kExtension;
    ask (bar, { "Preset exportieren", documents().getChildFile (name), kPattern, true }, exportChosen);
}
} // namespace zui::presetfiles
