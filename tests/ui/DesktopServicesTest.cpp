/*
 * Exercises the desktop helpers against throwaway folders, so the user's own trash and file
 * manager stay out of it. The Trash fixture redirects the environment that homeTrash() depends on,
 * and its tests move small preset files and then inspect the resulting files and info folders. The
 * reveal tests instead swap PATH, first so that no opener can be found, then so that a recording
 * script is found in its place.
 */
#include "ui/DesktopServices.h"
#include "tests/support/common/ScopedEnv.h"
#include "tests/support/juce/ScopedHome.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/stat.h>

using zui::desktop::encodeTrashPath;
using zui::desktop::homeTrash;
using zui::desktop::moveToTrash;

namespace
{
/** HOME in a temporary folder and XDG_DATA_HOME unset (a test may set it). */
struct Trash : ::testing::Test
{
    ztest::ScopedHome home;
    // Unset, so the trash falls back to .local/share/Trash under the temporary HOME. The
    // destructor restores the value from before the test, even if the test body has called setenv
    // itself.
    ztest::ScopedEnv dataHome { "XDG_DATA_HOME", nullptr };

    juce::File makePreset (const juce::String& name, const juce::String& text = "<ZPreset/>") const
    {
        auto f = home.folder.getChildFile ("Library/Audio/Presets/Kelvra Audio Productions/Z-BRASK").getChildFile (name);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    static juce::StringPairArray readInfo (const juce::File& f)
    {
        juce::StringPairArray values;
        juce::StringArray lines;
        lines.addLines (f.loadFileAsString());
        EXPECT_EQ (lines[0], "[Trash Info]");
        // Starts after the header line and splits at the first "=", so a value may itself contain
        // one.
        for (int i = 1; i < lines.size(); ++i)
            if (lines[i].contains ("="))
                values.set (lines[i].upToFirstOccurrenceOf ("=", false, false),
                            lines[i].fromFirstOccurrenceOf ("=", false, false));
        return values;
    }
};
} // namespace

TEST_F (Trash, FileGoesToTheHomeTrashWithARestoreRecord)
{
    const auto preset = makePreset (juce::String::fromUTF8 ("Bass Drücker #1.zpreset"), "<ZPreset name=\"a\"/>");
    const auto original = preset.getFullPathName();
    ASSERT_TRUE (moveToTrash (preset));

    EXPECT_FALSE (preset.exists());
    const auto trash = home.folder.getChildFile (".local/share/Trash");
    EXPECT_EQ (homeTrash(), trash);
    const auto trashed = trash.getChildFile ("files").getChildFile (preset.getFileName());
    ASSERT_TRUE (trashed.existsAsFile());
    EXPECT_EQ (trashed.loadFileAsString(), "<ZPreset name=\"a\"/>");

    const auto values = readInfo (trash.getChildFile ("info").getChildFile (preset.getFileName() + ".trashinfo"));
    EXPECT_EQ (values["Path"], encodeTrashPath (original));
    // The check above uses the same encoder on both sides; this literal pins its output. A space
    // becomes %20, # becomes %23, and ü its two UTF-8 bytes, %C3%BC.
    EXPECT_TRUE (values["Path"].contains ("Bass%20Dr%C3%BCcker%20%231.zpreset")) << values["Path"];
    // Local time, seconds, no zone: YYYY-MM-DDThh:mm:ss.
    const auto date = values["DeletionDate"];
    // Ten characters of date, the T and eight of time make 19, so a zone suffix or fractions of a
    // second would fail.
    EXPECT_EQ (date.length(), 19) << date;
    EXPECT_EQ (date.substring (4, 5), "-");
    EXPECT_EQ (date.substring (10, 11), "T");

    // Trash folders a user may not share.
    struct stat st {};
    ASSERT_EQ (::stat (trash.getFullPathName().toRawUTF8(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: full access for the owner, none
    // for group or others.
    EXPECT_EQ (st.st_mode & 0777, 0700u);
}

TEST_F (Trash, NameClashesAreNumberedAndTheDataHomeIsHonoured)
{
    // This local hides the fixture member of the same name, whose destructor still undoes the
    // setenv calls made here.
    const auto dataHome = home.folder.getChildFile ("data");
    ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (homeTrash(), dataHome.getChildFile ("Trash"));

    juce::StringArray texts { "one", "two", "three" };
    // Each move frees the original path, so the next pass creates the same name again and only the
    // trash sees a clash. The number starts at 2 and goes before the extension.
    for (const auto& t : texts)
        ASSERT_TRUE (moveToTrash (makePreset ("Same.zpreset", t)));

    const auto files = dataHome.getChildFile ("Trash/files");
    const auto info = dataHome.getChildFile ("Trash/info");
    const juce::StringArray names { "Same.zpreset", "Same.2.zpreset", "Same.3.zpreset" };
    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (files.getChildFile (names[i]).loadFileAsString(), texts[i]) << names[i];
        // The record takes the numbered name, so each trashed file keeps a record of its own.
        EXPECT_TRUE (info.getChildFile (names[i] + ".trashinfo").existsAsFile()) << names[i];
    }

    // A relative XDG_DATA_HOME is not used.
    ::setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ (homeTrash(), home.folder.getChildFile (".local/share/Trash"));
}

TEST_F (Trash, AFailedMoveLeavesTheFileInPlace)
{
    // A plain file where the trash folder would be: nothing can be created.
    home.folder.getChildFile (".local/share").createDirectory();
    // Blocks the folder with a file of the same name, which makes the move fail before the preset
    // may be touched.
    home.folder.getChildFile (".local/share/Trash").replaceWithText ("not a folder");
    const auto preset = makePreset ("Keep.zpreset", "kept");
    EXPECT_FALSE (moveToTrash (preset));
    EXPECT_EQ (preset.loadFileAsString(), "kept");

    EXPECT_FALSE (moveToTrash (home.folder.getChildFile ("missing.zpreset")));
}

TEST (DesktopReveal, NothingHappensWithoutAFolderOrAnOpener)
{
    ztest::TempFolder temp;
    const juce::File folder (juce::String (temp.path()));
    EXPECT_FALSE (zui::desktop::revealFolder (folder.getChildFile ("missing")));

    // Declared after the first check, so only the second one runs with the replaced PATH.
    const ztest::ScopedEnv path ("PATH", temp.path().c_str()); // a PATH without xdg-open
    EXPECT_FALSE (zui::desktop::revealFolder (folder));
}

TEST (DesktopReveal, TheOpenerGetsThePathAsOneArgument)
{
    // A stand-in opener that records its arguments, one per line.
    ztest::TempFolder temp;
    const juce::File dir (juce::String (temp.path()));
    const auto log = dir.getChildFile ("args.txt");
    const auto opener = dir.getChildFile ("xdg-open");
    // Written to a side file and renamed, so the log appears complete.
    opener.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.getFullPathName()
                            + ".part'; done\nmv '" + log.getFullPathName() + ".part' '" + log.getFullPathName() + "'\n",
                            false, false, "\n");
    ASSERT_EQ (::chmod (opener.getFullPathName().toRawUTF8(), 0755), 0);
    // A shell would split this name at the spaces and semicolon and expand $HOME and the
    // backticks; getting it back unchanged as one line shows it was passed as a single literal
    // argument.
    const auto folder = dir.getChildFile ("Presets; rm -rf $HOME `x`");
    ASSERT_TRUE (folder.createDirectory());

    bool started = false;
    {
        // The temporary folder comes first so that the script wins over an installed xdg-open; the
        // system folders stay because the script needs mv. PATH is restored before the wait below.
        const ztest::ScopedEnv path ("PATH", (temp.path() + ":/usr/bin:/bin").c_str());
        started = zui::desktop::revealFolder (folder);
    }
    ASSERT_TRUE (started);

    // The opener runs on its own; allow it a generous while to finish.
    for (int i = 0; i < 2000 && ! log.existsAsFile(); ++i)
        juce::Thread::sleep (5);
    juce::StringArray lines;
    lines.addLines (log.loadFileAsString().trimEnd());
    // Fatal, so the line below never compares against a missing entry; an argument split in two
    // would give two lines.
    ASSERT_EQ (lines.size(), 1);
    EXPECT_EQ (lines[0], folder.getFullPathName());
}
