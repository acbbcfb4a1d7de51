/*
 * Joins factory presets and user preset files into one list, moves parameter values between that
 * list and the plug-in, and keeps a selection and a modified flag. A load raises the loading flag
 * while values are written, so the listener callback leaves dirty alone, then moves the selection,
 * clears dirty and notifies. A save writes the file first and rebuilds the list afterwards,
 * because the new entry is then selected by name. Disk access and parameter writes stay outside
 * listLock, so code that needs an entry over that time works on a copy and looks its position up
 * again. The plug-in state carries only the selection and the flag, not parameter values.
 */
#include "core/presets/PresetManager.h"
#include "core/host/ParamUtil.h"
#include "core/presets/SafeXml.h"
#include <algorithm>
#include <cstring>

namespace
{
    // Counted in code points, not bytes: 64 accented letters from the allowed set take 128 bytes
    // in UTF-8.
    constexpr int kMaxNameLength = 64;

    const juce::String& allowedNameChars()
    {
        // Built on the first call and then shared. The set has no slash, backslash or colon, so a
        // name made from it stays a single path component when it becomes a file name.
        static const juce::String chars = juce::String::fromUTF8 (
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.,()+&'!#"
            "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f"                   // äöüÄÖÜß
            "\xc3\xa9\xc3\xa8\xc3\xaa\xc3\xa1\xc3\xa0\xc3\xa2\xc3\xb3\xc3\xb2\xc3\xb4"   // éèêáàâóòô
            "\xc3\xad\xc3\xac\xc3\xae\xc3\xba\xc3\xb9\xc3\xbb\xc3\xb1\xc3\xa7"           // íìîúùûñç
            "\xc3\x89\xc3\x88\xc3\x81\xc3\x80\xc3\x93\xc3\x92\xc3\x8d\xc3\x9a\xc3\x91\xc3\x87"); // ÉÈÁÀÓÒÍÚÑÇ
        return chars;
    }

    juce::Identifier stateKey (const juce::String& prefix, const char* name)
    {
        return juce::Identifier (prefix + name);
    }
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& tree,
                              std::vector<PresetSection> sectionList,
                              juce::String productId,
                              std::vector<FactoryItem> factory,
                              std::function<void (int)> loader)
    : apvts (tree),
      sections (std::move (sectionList)),
      product (std::move (productId)),
      factoryList (std::move (factory)),
      onLoadFactory (std::move (loader)),
      lifetime (std::make_shared<Lifetime>())
{
    lifetime->owner = this;

    // Two sections can produce the same tree id. The check keeps it to one registration per id,
    // which the destructor undoes with one removal each.
    forEachPresetParameter ([this] (const ParamDef&, const juce::String& id, juce::RangedAudioParameter&)
    {
        if (listenedIds.contains (id))
            return;
        apvts.addParameterListener (id, this);
        listenedIds.add (id);
    });
    // The list is still empty here, so refresh finds no earlier selection and settles on index 0.
    refresh();
}

PresetManager::~PresetManager()
{
    for (const auto& id : listenedIds)
        apvts.removeParameterListener (id, this);

    // A notification being delivered right now finishes before we go.
    std::lock_guard<std::mutex> guard (lifetime->lock);
    // A posted call that already holds the shared Lifetime may be waiting for this mutex; it then
    // sees a null owner and leaves without touching the manager. The guard is released at the end
    // of this body, before the lifetime member itself is destroyed.
    lifetime->owner = nullptr;
}

// The order must be kept, since an item's position here becomes its factoryIndex and the number
// handed to the loader. A null name or category becomes an empty string, so no item is dropped and
// later indices do not shift.
std::vector<PresetManager::FactoryItem> PresetManager::factoryItems (const FactoryPresetList& presets)
{
    std::vector<FactoryItem> items;
    items.reserve (presets.size());
    for (const auto& p : presets)
        items.emplace_back (juce::String::fromUTF8 (p.name != nullptr ? p.name : ""),
                            juce::String::fromUTF8 (p.category != nullptr ? p.category : ""));
    return items;
}

juce::String PresetManager::treeId (const PresetSection& section, const ParamDef& row) const
{
    return section.prefix + juce::String::fromUTF8 (row.id);
}

void PresetManager::parameterChanged (const juce::String&, float)
{
    // The callbacks caused by a load run inside the parameter setters on the loading thread, so a
    // relaxed read is enough for them to see the flag.
    if (! loading.load (std::memory_order_relaxed))
        dirty.store (true);
}

//==============================================================================
juce::Array<PresetManager::Entry> PresetManager::buildList() const
{
    juce::Array<Entry> list;
    list.ensureStorageAllocated (static_cast<int> (factoryList.size()));
    // Factory entries come first, so in a freshly built list the position of a factory entry
    // equals its factoryIndex.
    for (size_t i = 0; i < factoryList.size(); ++i)
        list.add ({ factoryList[i].first, factoryList[i].second, false, static_cast<int> (i), {} });

    const auto folder = userFolder();
    if (folder.isDirectory())
    {
        // Only the folder itself is searched, not its subfolders.
        auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kExtension);
        // A stable merge sort: the natural comparison need not be a strict
        // weak order for odd names, and this sort stays within bounds anyway.
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            // Numbers compare by value and case is ignored: "Pad 2" comes before "pad 10".
            return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension(), false) < 0;
        });
        for (const auto& f : files)
            list.add ({ f.getFileNameWithoutExtension(), kUserCategory, true, -1, f });
    }
    return list;
}

void PresetManager::refresh()
{
    // Listing reads the disk, so it happens outside the lock; only the swap
    // and the selection are guarded.
    auto fresh = buildList();

    const juce::ScopedLock sl (listLock);
    bool hadUser = false, hadFactory = false;
    juce::String userName;
    int factoryIndex = -1;
    // The selection is remembered by identity, because positions move when files come or go. With
    // ten factory presets and user files A and C, C stands at 11; once B is added it stands at 12.
    // The name is copied, as the swap below takes the old entries away.
    if (juce::isPositiveAndBelow (currentIndex, entries.size()))
    {
        const auto& e = entries.getReference (currentIndex);
        if (e.isUser)
        {
            hadUser = true;
            userName = e.name;
        }
        else
        {
            hadFactory = true;
            factoryIndex = e.factoryIndex;
        }
    }

    // The old list now sits in fresh, which was declared before the lock and is therefore
    // destroyed after the lock is released.
    entries.swapWith (fresh);
    // Fallback when the old entry is gone or none was selected. In an empty list 0 is outside the
    // range and so reads as no selection.
    currentIndex = 0;
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries.getReference (i);
        if ((hadUser && e.isUser && e.name == userName)
            || (hadFactory && ! e.isUser && e.factoryIndex == factoryIndex))
        {
            currentIndex = i;
            break;
        }
    }
}

juce::Array<PresetManager::Entry> PresetManager::getEntries() const
{
    const juce::ScopedLock sl (listLock);
    return entries;
}

int PresetManager::getNumEntries() const
{
    const juce::ScopedLock sl (listLock);
    return entries.size();
}

// Returns a copy, because a reference into entries would dangle once another thread's refresh
// swaps the list.
std::optional<PresetManager::Entry> PresetManager::getEntry (int index) const
{
    const juce::ScopedLock sl (listLock);
    if (! juce::isPositiveAndBelow (index, entries.size()))
        return std::nullopt;
    return entries.getReference (index);
}

int PresetManager::getCurrentIndex() const
{
    const juce::ScopedLock sl (listLock);
    return currentIndex;
}

void PresetManager::setCurrentIndex (int index)
{
    const juce::ScopedLock sl (listLock);
    // Stored unchecked; the methods that look up the selected entry test the range themselves.
    currentIndex = index;
}

std::optional<PresetManager::Entry> PresetManager::getCurrentEntry() const
{
    const juce::ScopedLock sl (listLock);
    if (! juce::isPositiveAndBelow (currentIndex, entries.size()))
        return std::nullopt;
    return entries.getReference (currentIndex);
}

juce::String PresetManager::currentName() const
{
    const juce::ScopedLock sl (listLock);
    return juce::isPositiveAndBelow (currentIndex, entries.size()) ? entries.getReference (currentIndex).name
                                                                   : juce::String();
}

int PresetManager::currentFactoryIndex() const
{
    const juce::ScopedLock sl (listLock);
    if (! juce::isPositiveAndBelow (currentIndex, entries.size()))
        return -1;
    const auto& e = entries.getReference (currentIndex);
    return e.isUser ? -1 : e.factoryIndex;
}

int PresetManager::indexOfUser (const juce::String& name) const
{
    const juce::ScopedLock sl (listLock);
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).isUser && entries.getReference (i).name == name)
            return i;
    return -1;
}

int PresetManager::indexOfFile (const juce::File& file) const
{
    const juce::ScopedLock sl (listLock);
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).isUser && entries.getReference (i).file == file)
            return i;
    return -1;
}

// Search and selection share one lock, so the index found cannot go stale in between, as it could
// with indexOfUser followed by setCurrentIndex.
bool PresetManager::selectUser (const juce::String& name)
{
    const juce::ScopedLock sl (listLock);
    for (int i = 0; i < entries.size(); ++i)
    {
        if (entries.getReference (i).isUser && entries.getReference (i).name == name)
        {
            currentIndex = i;
            return true;
        }
    }
    return false;
}

// Leaves the selection as it is when no factory entry has this index.
void PresetManager::selectFactory (int factoryIndex)
{
    const juce::ScopedLock sl (listLock);
    for (int i = 0; i < entries.size(); ++i)
    {
        if (! entries.getReference (i).isUser && entries.getReference (i).factoryIndex == factoryIndex)
        {
            currentIndex = i;
            return;
        }
    }
}

void PresetManager::selectLoaded (int index, const juce::File& file)
{
    // Another thread may have rebuilt the list while the file was applied:
    // select the loaded file wherever it now stands.
    const juce::ScopedLock sl (listLock);
    // The usual case, where the list did not change. Comparing the file as well as the range
    // catches a list that was rebuilt with another entry at this index.
    if (juce::isPositiveAndBelow (index, entries.size()) && entries.getReference (index).file == file)
    {
        currentIndex = index;
        return;
    }
    for (int i = 0; i < entries.size(); ++i)
    {
        if (entries.getReference (i).isUser && entries.getReference (i).file == file)
        {
            currentIndex = i;
            return;
        }
    }
}

//==============================================================================
void PresetManager::load (int index)
{
    const auto entry = getEntry (index);
    if (! entry.has_value())
        return;

    if (! entry->isUser)
    {
        // loadFactory does its own flag handling, selection and notification, so nothing may
        // follow here.
        loadFactory (entry->factoryIndex);
        return;
    }

    const auto root = SafeXml::readFile (entry->file);
    // The root tag is checked before any parameter is touched, so a rejected file leaves the
    // current sound, selection and dirty flag alone.
    if (root != nullptr && root->getTagName().equalsIgnoreCase ("ZPreset"))
    {
        loading.store (true, std::memory_order_relaxed);
        applyDocument (*root);
        loading.store (false, std::memory_order_relaxed);
        selectLoaded (index, entry->file);
        dirty.store (false);
    }
    notify();
}

void PresetManager::applyDocument (const juce::XmlElement& root)
{
    // Defaults go in first, so a parameter the file does not mention cannot keep its value from
    // the previous preset.
    forEachPresetParameter ([] (const ParamDef&, const juce::String&, juce::RangedAudioParameter& p)
    {
        p.setValueNotifyingHost (p.getDefaultValue());
    });

    // The counterpart of capture, which writes bare ids for a single section. With prefix "b_",
    // the id "gain" becomes "b_gain", while "b_gain" stays as it is. With several sections the
    // prefix is empty and ids are used as written.
    const juce::String prefix = sections.size() == 1 ? sections.front().prefix : juce::String();
    for (auto* child : root.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("Param"))
            continue;

        auto id = child->getStringAttribute ("id");
        if (prefix.isNotEmpty() && ! id.startsWith (prefix))
            id = prefix + id;

        auto* p = apvts.getParameter (id);
        // Ids the tree does not know are skipped, and the rest of the file still applies.
        if (p == nullptr)
            continue;

        // A missing value, or text without a number, reads as 0; a number that
        // is not finite is unreadable and gives the parameter's default.
        float value = 0.0f;
        if (SafeXml::readNumber (child->getStringAttribute ("value"), value))
            ParamUtil::setPlainAndNotify (*p, value);
        else
            p->setValueNotifyingHost (p->getDefaultValue());
    }
}

void PresetManager::loadFactory (int factoryIndex)
{
    if (! juce::isPositiveAndBelow (factoryIndex, static_cast<int> (factoryList.size())))
        return;

    loading.store (true, std::memory_order_relaxed);
    // Without a loader no values change, but the entry is still selected and reported.
    if (onLoadFactory)
        onLoadFactory (factoryIndex);
    loading.store (false, std::memory_order_relaxed);
    dirty.store (false);
    selectFactory (factoryIndex);
    notify();
}

std::unique_ptr<juce::XmlElement> PresetManager::capture (const juce::String& name) const
{
    auto root = std::make_unique<juce::XmlElement> ("ZPreset");
    root->setAttribute ("product", product);
    root->setAttribute ("name", name);
    root->setAttribute ("version", "1");

    const bool single = sections.size() == 1;
    forEachPresetParameter ([&] (const ParamDef& row, const juce::String& id, juce::RangedAudioParameter& p)
    {
        auto* child = root->createNewChildElement ("Param");
        child->setAttribute ("id", single ? juce::String::fromUTF8 (row.id) : id);
        // Stored in real units rather than the normalised 0 to 1 value, matching the plain values
        // applyDocument sets: on a linear range of 0 to 20, a normalised 0.5 is written as 10.
        child->setAttribute ("value", static_cast<double> (p.convertFrom0to1 (p.getValue())));
    });
    return root;
}

bool PresetManager::exists (const juce::String& name) const
{
    // Uses the same name rule as saveAs, so both mean the same file: " Pad* " is looked up as
    // "Pad".
    const auto n = sanitizeName (name);
    return n.isNotEmpty() && userFolder().getChildFile (n + kExtension).existsAsFile();
}

bool PresetManager::writeFile (const juce::XmlElement& xml, const juce::File& target)
{
    // The temporary file is hidden and ends in ".tmp", so a crash while it is
    // written never leaves anything that lists as a preset.
    const auto folder = target.getParentDirectory();
    // Placed in the target's own folder, so the final replacement is a rename within one volume.
    const auto temp = folder.getNonexistentChildFile ("." + target.getFileName() + "-", ".tmp", false);

    bool written = false;
    {
        // The inner scope closes the stream before the file is moved over the target.
        juce::FileOutputStream out (temp);
        if (out.openedOk())
        {
            xml.writeTo (out, juce::XmlElement::TextFormat());
            // Flushed before the status is read, so an error that appears only when buffered data
            // reaches the disk still counts as a failure.
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    if (written && temp.replaceFileIn (target))
        return true;

    temp.deleteFile();
    return false;
}

bool PresetManager::saveAs (const juce::String& name)
{
    const auto n = sanitizeName (name);
    if (n.isEmpty())
        return false;

    const auto folder = userFolder();
    if (! folder.isDirectory() && (folder.createDirectory().failed() || ! folder.isDirectory()))
        return false;

    // Captures under the cleaned name, so the name inside the document matches the file name.
    const auto xml = capture (n);
    if (! writeFile (*xml, folder.getChildFile (n + kExtension)))
        return false;

    // The new file must be in the list before selectUser can find it; refresh alone would keep the
    // previous selection.
    refresh();
    selectUser (n);
    dirty.store (false);
    notify();
    return true;
}

juce::String PresetManager::sanitizeName (const juce::String& name)
{
    const auto& allowed = allowedNameChars();
    juce::String kept;
    int count = 0;
    const auto trimmed = name.trim();
    // Only kept characters count towards the limit, so dropped ones do not use it up.
    for (auto p = trimmed.getCharPointer(); ! p.isEmpty() && count < kMaxNameLength;)
    {
        const auto c = p.getAndAdvance();
        if (allowed.containsChar (c))
        {
            kept += c;
            ++count;
        }
    }
    // Dropping characters or cutting at the limit can leave a space at the end: "Pad *" becomes
    // "Pad " and then "Pad".
    return kept.trim();
}

juce::File PresetManager::presetRoot()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library/Audio/Presets/Kelvra Audio Productions");
}

juce::File PresetManager::userFolder() const
{
    return presetRoot().getChildFile (product);
}

//==============================================================================
void PresetManager::notify()
{
    // onChange belongs to the message thread (the editor sets and clears it
    // there): another thread must not even test it, so it always posts.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        if (onChange)
            onChange();
        return;
    }

    // Captures a weak pointer instead of this, so a message still queued neither keeps the
    // Lifetime alive nor reaches a destroyed manager.
    juce::MessageManager::callAsync ([weak = std::weak_ptr<Lifetime> (lifetime)]
    {
        const auto life = weak.lock();
        if (life == nullptr)
            return;
        // Held while onChange runs, which is what makes the destructor wait for a delivery in
        // progress.
        std::lock_guard<std::mutex> guard (life->lock);
        if (life->owner != nullptr && life->owner->onChange)
            life->owner->onChange();
    });
}

void PresetManager::writeState (juce::ValueTree& state) const
{
    juce::String name;
    bool isUser = false;
    // With nothing selected, an empty name, false and 0 are stored, which readState takes as
    // factory preset 0. A user entry stores -1 here and is found again by its name.
    int factoryIndex = 0;
    if (const auto e = getCurrentEntry())
    {
        name = e->name;
        isUser = e->isUser;
        factoryIndex = e->factoryIndex;
    }
    state.setProperty (stateKey (stateKeyPrefix, "presetName"), name, nullptr);
    state.setProperty (stateKey (stateKeyPrefix, "presetUser"), isUser, nullptr);
    state.setProperty (stateKey (stateKeyPrefix, "presetFactory"), factoryIndex, nullptr);
    state.setProperty (stateKey (stateKeyPrefix, "presetDirty"), dirty.load(), nullptr);
}

void PresetManager::readState (const juce::ValueTree& state)
{
    const bool isUser = state.getProperty (stateKey (stateKeyPrefix, "presetUser"), false);
    const auto name = state.getProperty (stateKey (stateKeyPrefix, "presetName"), juce::String()).toString();
    const int factoryIndex = state.getProperty (stateKey (stateKeyPrefix, "presetFactory"), 0);
    const bool wasDirty = state.getProperty (stateKey (stateKeyPrefix, "presetDirty"), false);

    // Rebuilt first, so user files added since the last listing can be selected.
    refresh();
    if (isUser)
        selectUser (name);
    else
        selectFactory (factoryIndex);
    // Set from the stored flag because the parameter values are restored elsewhere, and an edited
    // preset has to show as edited again.
    dirty.store (wasDirty);
    notify();
}
