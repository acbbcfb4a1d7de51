#pragma once
#include <cstring>
#include "core/params/FactoryPreset.h"
#include "core/presets/PresetSection.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

/** The preset library of one plug-in, or of one station or the series of the
    series plug-in: factory presets first, then the user's ".zpreset" files of
    the product's folder in natural name order; the selected entry; a modified
    flag; the preset files; and the four current-preset keys of the plug-in
    state.

    Threads: the editor calls on the message thread; the processor calls from
    host threads (construction, program changes, state save and restore);
    parameterChanged may run on any thread including the audio thread. The
    entry list and the selection are guarded by a short internal lock, held
    only while they are read, copied or replaced (never while parameters are
    set, files are read or callbacks run), so readers on different threads
    always see a whole list. The audio thread never touches them. */
class PresetManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One row of the list. */
    struct Entry
    {
        juce::String name;        ///< factory name, or the file name without extension
        juce::String category;    ///< factory category, or "Eigene Presets"
        bool isUser = false;      ///< a user file
        int factoryIndex = -1;    ///< index into the factory list, -1 for a user file
        juce::File file;          ///< the user file; empty for factory entries
    };

    /** (name, category) of one factory preset. */
    using FactoryItem = std::pair<juce::String, juce::String>;

    /** Extension of preset files, with the dot. */
    static constexpr const char* kExtension = ".zpreset";

    /** Category of every user entry. */
    static constexpr const char* kUserCategory = "Eigene Presets";

    /** Registers as listener of every parameter of every section except the
        "bypass" rows (each parameter at most once; ids missing from the tree
        are skipped) and builds the list; entry 0 selected, nothing notified.
        The tree must outlive the manager. loadFactory applies factory preset i
        (0 <= i < factoryList size) synchronously through the parameters'
        notifying setters. */
    PresetManager (juce::AudioProcessorValueTreeState& tree,
                   std::vector<PresetSection> sections,
                   juce::String product,
                   std::vector<FactoryItem> factoryList,
                   std::function<void (int)> onLoadFactory);

    /** Removes every listener registration; the tree must still exist. */
    ~PresetManager() override;

    /** The (name, category) list of an engine's factory presets, in order. */
    static std::vector<FactoryItem> factoryItems (const FactoryPresetList& presets);

    /** Run by notify() on the message thread. Set and emptied by the editor
        panel on the message thread only. */
    std::function<void()> onChange;

    /** Put before the four state keys ("brask_" etc. for the series plug-in's
        station managers). Set right after construction. */
    juce::String stateKeyPrefix;

    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<PresetSection> sections;
    const juce::String product;                  ///< folder name and "product" of saved files
    const std::vector<FactoryItem> factoryList;
    const std::function<void (int)> onLoadFactory;

    /** A listened parameter changed since the last load, save or state restore. */
    std::atomic<bool> dirty { false };

    /** True only while load or loadFactory applies values. */
    std::atomic<bool> loading { false };

    /** Marks the preset modified unless a load is applying values. Any thread
        (also the audio thread): no lock, no allocation. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==========================================================================
    // List and selection (any thread)

    /** Rebuilds the list from the factory list and the user folder; keeps the
        selected user entry by name or factory entry by index, else selects
        entry 0. Leaves dirty alone and notifies nothing. */
    void refresh();

    /** A copy of the whole list, taken under the lock (for menus and lists). */
    juce::Array<Entry> getEntries() const;

    int getNumEntries() const;

    /** Entry at index, or nothing when index is outside the list. */
    std::optional<Entry> getEntry (int index) const;

    /** Index of the selected entry; outside the list means none. */
    int getCurrentIndex() const;

    /** Moves the selection without loading anything (any value is accepted;
        outside the list means none). */
    void setCurrentIndex (int index);

    /** The selected entry, or nothing. */
    std::optional<Entry> getCurrentEntry() const;

    /** Name of the selected entry; empty when none is selected. */
    juce::String currentName() const;

    /** Factory index of the selected entry; -1 for a user entry or none. */
    int currentFactoryIndex() const;

    /** Index of the first user entry with exactly this name, or -1. */
    int indexOfUser (const juce::String& name) const;

    /** Index of the user entry for this file, or -1. */
    int indexOfFile (const juce::File& file) const;

    /** Selects the first user entry with exactly this name; false (selection
        unchanged) when there is none. */
    bool selectUser (const juce::String& name);

    //==========================================================================
    // Loading and saving

    /** Loads entry index: a factory entry through loadFactory; a user file is
        read (SafeXml: size cap, no external content), every listed parameter
        except "bypass" reset to its default and the file's values applied
        (clamped to each range; a missing value or text without a number gives
        0, a non-finite number the parameter's default); then it is selected,
        dirty cleared and notify() run. An unreadable or foreign file changes
        nothing but still notifies. An index outside the list is ignored
        without notification. */
    void load (int index);

    /** Applies factory preset i through onLoadFactory while loading is set,
        clears dirty, selects its entry and notifies; ignored (no notification)
        outside 0..factoryList size - 1. */
    void loadFactory (int factoryIndex);

    /** The preset document of the current values: root "ZPreset" with
        "product", "name" (as given) and "version" "1", one "Param" per listed
        row except "bypass" (bare ids with one section, prefixed ids with
        several). Message thread or host thread. */
    std::unique_ptr<juce::XmlElement> capture (const juce::String& name) const;

    /** A file (not a folder) exists in the user folder for sanitizeName(name). */
    bool exists (const juce::String& name) const;

    /** Writes capture(n) as n + ".zpreset" into the user folder (created when
        missing), n = sanitizeName(name), replacing a file of that name through
        a hidden temporary file that is never listed; then refreshes, selects
        it, clears dirty and notifies. False when n is empty or the folder or
        file cannot be written; an existing file of that name is then untouched
        and nothing changes. */
    bool saveAs (const juce::String& name);

    /** Writes a document with the framework's default text format through a
        hidden temporary file next to target ("." + file name + "-N.tmp", never
        matching "*.zpreset") that is then renamed over target, so target is
        either the old or the new file, never a partial one. False (target
        untouched, temporary file removed) when anything fails. For every
        writer of preset files (save, rename, export). */
    static bool writeFile (const juce::XmlElement& xml, const juce::File& target);

    /** The name rule: trim, keep only the allowed characters, first 64 code
        points, trim again. Empty means not usable. */
    static juce::String sanitizeName (const juce::String& name);

    /** The user's home folder / "Library/Audio/Presets/Kelvra Audio
        Productions" (the home folder follows $HOME). Not created. */
    static juce::File presetRoot();

    /** presetRoot() / product. Not created. */
    juce::File userFolder() const;

    //==========================================================================
    // Notification and state

    /** Runs onChange: at once on the message thread, otherwise posted there;
        a posted call runs the onChange of its delivery time and does nothing
        when the manager is gone or onChange is empty by then. */
    void notify();

    /** Sets prefix + "presetName", "presetUser", "presetFactory", "presetDirty". */
    void writeState (juce::ValueTree& state) const;

    /** Refreshes, selects the stored entry (keeping refresh's choice when it no
        longer exists), restores dirty and notifies. Loads no values. */
    void readState (const juce::ValueTree& state);

private:
    juce::String treeId (const PresetSection& section, const ParamDef& row) const;

    /** Calls fn (row, tree id, parameter) for every row of every section but
        "bypass" whose parameter the tree holds, in section and row order. */
    template <typename Fn>
    void forEachPresetParameter (Fn&& fn) const
    {
        for (const auto& section : sections)
        {
            if (section.defs == nullptr)
                continue;
            for (const auto& row : *section.defs)
            {
                if (std::strcmp (row.id, "bypass") == 0)
                    continue;
                const auto id = treeId (section, row);
                if (auto* p = apvts.getParameter (id))
                    fn (row, id, *p);
            }
        }
    }
    juce::Array<Entry> buildList() const;
    void applyDocument (const juce::XmlElement& root);
    void selectLoaded (int index, const juce::File& file);
    void selectFactory (int factoryIndex);

    // Lets a notification posted to the message thread find out whether the
    // manager still exists; the destructor waits for a delivery in progress.
    struct Lifetime
    {
        std::mutex lock;
        PresetManager* owner = nullptr;
    };
    std::shared_ptr<Lifetime> lifetime;

    juce::StringArray listenedIds;

    mutable juce::CriticalSection listLock;
    juce::Array<Entry> entries;   // guarded by listLock
    int currentIndex = 0;         // guarded by listLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
