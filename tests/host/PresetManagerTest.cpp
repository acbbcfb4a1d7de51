/*
 * Drives a PresetManager through a rig that joins it to a processor, a preset folder and a counter
 * of change notifications. The list under test is the three factory entries, Init, Loud and Soft,
 * followed by the user files, so user entries start at index 3. Tests write files first and then
 * call refresh() before they look them up by name. The body of a test runs on the message thread,
 * and calls posted from other threads arrive when it runs the dispatch loop. The last two tests
 * put a second thread against the manager and are mainly of use under the thread sanitizer.
 */
#include "HostTestSupport.h"
#include <atomic>
#include <functional>
#include <thread>

using namespace hosttest;

namespace
{
struct Presets : ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the home is in place before the
    // rig exists and outlasts it.
    ScopedHome home;
    ManagerRig rig;

    // Keeps the order of the list and does not sort, so a test can check the manager's own
    // ordering.
    juce::StringArray userNames() const
    {
        juce::StringArray names;
        for (const auto& e : rig.pm.getEntries())
            if (e.isUser)
                names.add (e.name);
        return names;
    }

    // Does not refresh; the caller does so once all its files are written.
    void addUserFile (const juce::String& name) const
    {
        rig.writeFile (name + ".zpreset", presetText ("<Param id=\"gain\" value=\"1\"/>"));
    }
};
} // namespace

TEST_F (Presets, WithoutUserFilesTheListIsTheFactoryList)
{
    // Ends the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ (rig.pm.getNumEntries(), 3);
    const auto entries = rig.pm.getEntries();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (entries[i].name, juce::String (factory()[(size_t) i].name));
        EXPECT_EQ (entries[i].category, juce::String (factory()[(size_t) i].category));
        EXPECT_FALSE (entries[i].isUser);
        EXPECT_EQ (entries[i].factoryIndex, i);
        EXPECT_EQ (entries[i].file, juce::File());
    }
    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);
    EXPECT_FALSE (rig.pm.dirty.load());
    EXPECT_EQ (rig.notified, 0);

    // Up to here the test has made no preset folder; an empty one must give the same list.
    rig.folder().createDirectory();
    rig.pm.refresh();
    EXPECT_EQ (rig.pm.getNumEntries(), 3);
}

TEST_F (Presets, UserFilesFollowInNaturalCaseInsensitiveOrder)
{
    // Numbers inside names compare by value: bass 2 comes before Bass 10, where plain text order
    // would put the 10 first. The double space in "Bass  1" must survive in the entry's name.
    for (auto n : { "Bass 10", "bass 2", "Acid", "Bass  1", "zeta", "Alpha 007", "Alpha 7x", "Mix 1.2" })
        addUserFile (n);
    rig.writeFile ("Other.xml", presetText (""));
    rig.writeFile ("NoExt", presetText (""));
    rig.writeFile ("Upper.ZPRESET", presetText (""));
    // A folder is no preset even when its name ends in the extension, and files inside subfolders
    // are not listed.
    rig.folder().getChildFile ("Sub.zpreset").createDirectory();
    rig.folder().getChildFile ("Sub.zpreset/Inner.zpreset").replaceWithText (presetText (""));
    rig.folder().getChildFile ("Deeper").createDirectory();
    rig.folder().getChildFile ("Deeper/Deep.zpreset").replaceWithText (presetText (""));
    rig.pm.refresh();

    // The framework's wildcard match ignores the case of the extension.
    EXPECT_EQ (userNames().joinIntoString ("|"), "Acid|Alpha 007|Alpha 7x|Bass  1|bass 2|Bass 10|Mix 1.2|Upper|zeta");
    for (const auto& e : rig.pm.getEntries())
    {
        if (! e.isUser)
            continue;
        EXPECT_EQ (e.category, "Eigene Presets");
        EXPECT_EQ (e.factoryIndex, -1);
        EXPECT_EQ (e.file.getFileNameWithoutExtension(), e.name);
        EXPECT_EQ (e.file.getParentDirectory(), rig.folder());
    }
    // The eight names added in the loop plus Upper.
    EXPECT_EQ (rig.pm.getNumEntries(), 3 + 9);
}

TEST_F (Presets, RefreshKeepsTheSelectionByNameOrFactoryIndex)
{
    for (auto n : { "A", "B", "C" })
        addUserFile (n);
    rig.pm.refresh();
    ASSERT_TRUE (rig.pm.selectUser ("B"));

    // The user files go from A, B, C to B, C, Z, so B moves from index 4 to 3. A selection kept by
    // number would now be on C.
    rig.folder().getChildFile ("A.zpreset").moveFileTo (rig.folder().getChildFile ("Z.zpreset"));
    rig.pm.refresh();
    EXPECT_EQ (rig.pm.currentName(), "B");

    // With the selected file gone there is no name left to follow, and the selection falls back to
    // the first entry.
    rig.folder().getChildFile ("B.zpreset").deleteFile();
    rig.pm.refresh();
    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);

    rig.pm.loadFactory (2);
    addUserFile ("0 first");
    rig.pm.refresh();
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 2);
    EXPECT_EQ (rig.pm.currentName(), "Soft");

    // An index outside the list is taken as "nothing selected": empty name, no entry, factory
    // index -1. The next refresh turns that into entry 0.
    rig.pm.setCurrentIndex (99);
    EXPECT_EQ (rig.pm.currentName(), "");
    EXPECT_FALSE (rig.pm.getCurrentEntry().has_value());
    EXPECT_EQ (rig.pm.currentFactoryIndex(), -1);
    rig.pm.refresh();
    EXPECT_EQ (rig.pm.getCurrentIndex(), 0);
}

TEST_F (Presets, FactoryLoadAppliesThePresetOverDefaultsAndKeepsBypass)
{
    // Moves mix off its default of 1 so that the load has something to bring back, and switches
    // bypass on, which a load must leave alone.
    rig.proc.set ("mix", 0.1f);
    rig.proc.set ("bypass", 1.0f);
    rig.pm.loadFactory (1);
    EXPECT_EQ (rig.proc.get ("gain"), 6.0f);
    EXPECT_EQ (rig.proc.get ("mode"), 2.0f);
    EXPECT_EQ (rig.proc.get ("mix"), 1.0f);
    EXPECT_EQ (rig.proc.get ("bypass"), 1.0f);
    EXPECT_EQ (rig.pm.currentName(), "Loud");
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 1);

    // A user file that names only one parameter resets all others but bypass.
    rig.writeFile ("One.zpreset", presetText ("<Param id=\"bands\" value=\"9\"/>"));
    rig.pm.refresh();
    rig.pm.load (rig.pm.indexOfUser ("One"));
    // Loud had left gain at 6 and mode at 2, so the zeros show that defaults were applied before
    // the file's own value.
    EXPECT_EQ (rig.proc.get ("gain"), 0.0f);
    EXPECT_EQ (rig.proc.get ("mode"), 0.0f);
    EXPECT_EQ (rig.proc.get ("bands"), 9.0f);
    EXPECT_EQ (rig.proc.get ("bypass"), 1.0f);
    EXPECT_EQ (rig.pm.currentFactoryIndex(), -1);

    // Loading a factory entry through load() goes through loadFactory.
    rig.pm.load (2);
    EXPECT_EQ (rig.proc.get ("mix"), 0.5f);
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 2);
}

TEST_F (Presets, ModifiedFlagAndNotificationRules)
{
    addUserFile ("User");
    // The root element is never closed, so the text does not parse. The file is still listed and
    // has an index; it is loading it that fails.
    rig.writeFile ("Broken.zpreset", "<ZPreset><Param id=\"gain\" value=\"7\"/>");
    rig.pm.refresh();
    // Broken is entry 3 and User entry 4. The saveAs step adds Saved between them, which moves
    // User, so steps using these two numbers must stay ahead of it in the table.
    const int user = rig.pm.indexOfUser ("User");
    const int broken = rig.pm.indexOfUser ("Broken");
    juce::ValueTree stored ("STATE");
    stored.setProperty ("presetDirty", true, nullptr);

    // One action with the flag it starts from, the flag it must leave and how many notifications
    // it must add.
    struct Step
    {
        const char* what;
        bool dirtyBefore;
        std::function<void()> run;
        bool dirtyAfter;
        int notifications;
    };
    // A broken file notifies but leaves the flag, while an index out of range does neither.
    // Parameter changes set the flag without notifying, and bypass does not count as a change.
    // readState takes the flag from the state, with a missing key read as false.
    const Step steps[] = {
        { "parameter change", false, [&] { rig.proc.set ("gain", 1.0f); }, true, 0 },
        { "bypass change", false, [&] { rig.proc.set ("bypass", 1.0f - rig.proc.get ("bypass")); }, false, 0 },
        { "parameter change on another thread", false, [&] { std::thread t ([&] { rig.proc.set ("mix", 0.7f); }); t.join(); }, true, 0 },
        { "load user file", true, [&] { rig.pm.load (user); }, false, 1 },
        { "load factory entry", true, [&] { rig.pm.load (1); }, false, 1 },
        { "loadFactory", true, [&] { rig.pm.loadFactory (2); }, false, 1 },
        { "loadFactory out of range", true, [&] { rig.pm.loadFactory (3); rig.pm.loadFactory (-1); }, true, 0 },
        { "load out of range", true, [&] { rig.pm.load (-1); rig.pm.load (rig.pm.getNumEntries()); }, true, 0 },
        { "load broken file", true, [&] { rig.pm.load (broken); }, true, 1 },
        { "saveAs", true, [&] { rig.pm.saveAs ("Saved"); }, false, 1 },
        { "failed saveAs", true, [&] { rig.pm.saveAs ("///"); }, true, 0 },
        { "refresh", true, [&] { rig.pm.refresh(); }, true, 0 },
        { "writeState", true, [&] { juce::ValueTree t ("STATE"); rig.pm.writeState (t); }, true, 0 },
        { "readState with stored flag", false, [&] { rig.pm.readState (stored); }, true, 1 },
        { "readState without keys", true, [&] { rig.pm.readState (juce::ValueTree ("STATE")); }, false, 1 },
        { "capture and exists", true, [&] { rig.pm.capture ("x"); rig.pm.exists ("User"); }, true, 0 },
    };
    for (const auto& s : steps)
    {
        // All steps share one rig, so the flag is forced here and notifications are counted as a
        // difference; neither depends on the step before.
        rig.pm.dirty = s.dirtyBefore;
        const int before = rig.notified;
        s.run();
        EXPECT_EQ (rig.pm.dirty.load(), s.dirtyAfter) << s.what;
        EXPECT_EQ (rig.notified - before, s.notifications) << s.what;
    }
}

TEST_F (Presets, ChangesMadeWhileTheLoaderRunsDoNotCount)
{
    // A second manager over the rig's parameters, with a loader that changes one more parameter
    // after applying the preset.
    PresetManager pm (rig.proc.apvts, { { &table(), "" } }, "Z-BRASK", PresetManager::factoryItems (factory()),
                      [this] (int i)
                      {
                          ParamUtil::applyPreset (rig.proc.apvts, table(), "", factory()[(size_t) i]);
                          rig.proc.set ("bands", 11.0f); // a change arriving during the load
                      });
    // Starts from true, so the false below proves that the load cleared the flag even though bands
    // moved during it.
    pm.dirty = true;
    pm.loadFactory (1);
    EXPECT_FALSE (pm.dirty.load());
    rig.proc.set ("bands", 4.0f);
    EXPECT_TRUE (pm.dirty.load());
}

TEST_F (Presets, ManagersOfSharedParametersMarkEachOther)
{
    // A series manager over the station's parameters sees a station load as a change.
    TestProcessor proc ({ { &table(), "b_" }, { &otherTable(), "" } });
    PresetManager station (proc.apvts, { { &table(), "b_" } }, "Z-BRASK", PresetManager::factoryItems (factory()),
                           [&] (int i) { ParamUtil::applyPreset (proc.apvts, table(), "b_", factory()[(size_t) i]); });
    // The loader of the series loads through the station, so one manager's load runs nested inside
    // the other's.
    PresetManager series (proc.apvts, { { &table(), "b_" }, { &otherTable(), "" } }, "Z-ROSTA", { { "Init", "Init" } },
                          [&] (int) { station.loadFactory (1); proc.set ("drive", 0.9f); });
    // Both flags end false: the series ignores changes made during its own load, and drive lies
    // outside the parameters the station watches.
    series.loadFactory (0);
    EXPECT_FALSE (series.dirty.load());
    EXPECT_FALSE (station.dirty.load());
    // Now the station loads on its own. To the series these are changes from outside a load, so
    // its flag alone goes up.
    station.loadFactory (2);
    EXPECT_TRUE (series.dirty.load());
    EXPECT_FALSE (station.dirty.load());
}

TEST_F (Presets, StateKeysRoundTrip)
{
    addUserFile ("Mine");
    rig.pm.refresh();
    rig.pm.stateKeyPrefix = "dunvel_";

    struct Case { std::function<void()> select; bool dirty; const char* name; bool isUser; int factoryIndex; };
    // With nothing selected, the state holds an empty name and factory index 0; a user file is
    // written with factory index -1.
    const Case cases[] = {
        { [&] { rig.pm.loadFactory (2); }, false, "Soft", false, 2 },
        { [&] { rig.pm.loadFactory (1); }, true, "Loud", false, 1 },
        { [&] { rig.pm.load (rig.pm.indexOfUser ("Mine")); }, true, "Mine", true, -1 },
        { [&] { rig.pm.setCurrentIndex (-1); }, false, "", false, 0 },
    };
    for (const auto& c : cases)
    {
        c.select();
        // Set after select(), because a load clears the flag.
        rig.pm.dirty = c.dirty;
        juce::ValueTree state ("STATE");
        rig.pm.writeState (state);
        ASSERT_EQ (state.getNumProperties(), 4);
        EXPECT_EQ (state.getProperty ("dunvel_presetName").toString(), c.name);
        EXPECT_EQ ((bool) state.getProperty ("dunvel_presetUser"), c.isUser);
        EXPECT_EQ ((int) state.getProperty ("dunvel_presetFactory"), c.factoryIndex);
        EXPECT_EQ ((bool) state.getProperty ("dunvel_presetDirty"), c.dirty);

        // Through XML text, as the host stores it, into a fresh manager.
        const auto restored = juce::ValueTree::fromXml (state.toXmlString());
        ManagerRig other;
        other.pm.stateKeyPrefix = "dunvel_";
        other.pm.readState (restored);
        // The case without a selection comes back as Init, since its stored factory index is 0.
        EXPECT_EQ (other.pm.currentName(), c.name[0] != 0 ? juce::String (c.name) : juce::String ("Init")) << c.name;
        EXPECT_EQ (other.pm.dirty.load(), c.dirty) << c.name;
        EXPECT_EQ (other.notified, 1);
    }
}

TEST_F (Presets, StateNamingAVanishedUserFileKeepsRefreshChoiceAndTheFlag)
{
    addUserFile ("Gone");
    rig.pm.refresh();
    rig.pm.load (rig.pm.indexOfUser ("Gone"));
    rig.pm.dirty = true;
    juce::ValueTree state ("STATE");
    rig.pm.writeState (state);
    rig.folder().getChildFile ("Gone.zpreset").deleteFile();

    rig.pm.loadFactory (2);
    // loadFactory (2) cleared the flag, so the true below comes from the state, while the
    // selection stays on Soft because no file called Gone is found.
    rig.pm.readState (state);
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 2);
    EXPECT_TRUE (rig.pm.dirty.load());

    // A factory index beyond the list, or one written as broken text.
    juce::ValueTree beyond ("STATE");
    beyond.setProperty ("presetFactory", 17, nullptr);
    rig.pm.readState (beyond);
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 2);
    // Text that is no number converts to the integer 0, which is a valid index, so this selects
    // the first entry, whereas 17 left the selection alone.
    beyond.setProperty ("presetFactory", "nan", nullptr);
    rig.pm.readState (beyond);
    EXPECT_EQ (rig.pm.currentFactoryIndex(), 0);
}

TEST_F (Presets, NotifyIsDirectOnTheMessageThreadAndPostedFromOthers)
{
    std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
    rig.pm.onChange = [&]
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++onMessageThread;
        else
            ++elsewhere;
    };
    // The count is 1 before any dispatch loop has run, so this call was direct.
    rig.pm.notify();
    EXPECT_EQ (onMessageThread.load(), 1);

    std::thread host ([&] { rig.pm.loadFactory (1); });
    host.join();
    // Still 1 after the join: the load on the host thread has only posted its notification.
    EXPECT_EQ (onMessageThread.load(), 1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (onMessageThread.load(), 2);
    EXPECT_EQ (elsewhere.load(), 0);

    // Emptied before delivery: nothing runs.
    std::thread host2 ([&] { rig.pm.notify(); });
    host2.join();
    auto saved = rig.pm.onChange;
    // The callback has to be empty while the loop runs and back before the second run, which shows
    // that the pending call was used up and not merely delayed.
    rig.pm.onChange = nullptr;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    rig.pm.onChange = saved;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (onMessageThread.load(), 2);

    // Gone before delivery: nothing runs, nothing crashes.
    int reached = 0;
    {
        // The rig ends with its block, after the post and before the loop runs. The counter lives
        // outside the block, so it can be read afterwards.
        ManagerRig shortLived;
        shortLived.pm.onChange = [&reached] { ++reached; };
        std::thread host3 ([&] { shortLived.pm.notify(); });
        host3.join();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (reached, 0);
}

// A host thread notifies while the message thread opens and closes editors
// (sets and empties onChange): the host thread must never read the callback.
// The thread sanitizer build reports the race if it does.
TEST_F (Presets, NotifyFromAHostThreadWhileEditorsComeAndGo)
{
    std::atomic<int> delivered { 0 };
    std::thread host ([&]
    {
        for (int i = 0; i < 2000; ++i)
            rig.pm.notify();
    });
    for (int i = 0; i < 2000; ++i)
    {
        if (i % 2 == 0)
            rig.pm.onChange = [&delivered] { ++delivered; };
        else
            rig.pm.onChange = nullptr;
    }
    host.join();
    // The loop above ends on i = 1999, which empties onChange, so a callback is set again for the
    // calls still waiting.
    rig.pm.onChange = [&delivered] { ++delivered; };
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    // Every posted call found the callback of its delivery time.
    EXPECT_GT (delivered.load(), 0);
    // The callback refers to a local of this test, which ends before the fixture's manager does.
    rig.pm.onChange = nullptr;
}

// Program changes and state restores on a host thread while the message
// thread lists, loads, saves and reads the selection. Run it under the
// thread sanitizer build to check the locking.
TEST_F (Presets, HostThreadProgramChangesDuringListingAndLoading)
{
    for (int i = 0; i < 6; ++i)
        addUserFile ("User " + juce::String (i));
    rig.pm.refresh();
    juce::ValueTree state ("STATE");
    rig.pm.writeState (state);

    std::atomic<bool> stop { false };
    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            rig.pm.loadFactory (i % 3);
            (void) rig.pm.currentFactoryIndex();
            if (i % 7 == 0)
                rig.pm.readState (state);
            // A tree of the thread's own, so that writing state shares nothing with the message
            // thread but the manager.
            juce::ValueTree out ("STATE");
            rig.pm.writeState (out);
            rig.proc.set ("gain", (float) (i % 20));
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        const auto entries = rig.pm.getEntries(); // what a menu build uses
        int users = 0;
        for (const auto& e : entries)
            users += e.isUser ? 1 : 0;
        // At least six, not exactly six, because the saves below add files.
        EXPECT_GE (users, 6);
        rig.pm.load (3 + round % 6);
        rig.pm.load (round % 3);
        (void) rig.pm.currentName();
        rig.pm.refresh();
        // Ten rounds save, 0 to 180 in steps of 20, and round % 3 gives 0, 2, 1 in turn, so three
        // names are written over and over.
        if (round % 20 == 0)
            rig.pm.saveAs ("Saved " + juce::String (round % 3));
        const int n = rig.pm.getNumEntries();
        // Steps to the next entry and wraps round: with n = 12, index 11 gives 24 % 12 = 0, and -1
        // also gives 0.
        rig.pm.load ((rig.pm.getCurrentIndex() + n + 1) % n);
    }
    // Must come before the join, as the host loop runs until it sees the flag.
    stop = true;
    host.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // Three factory entries, six User files and the three Saved names.
    EXPECT_EQ (rig.pm.getNumEntries(), 3 + 6 + 3);
    for (auto* p : rig.proc.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}
