/*
 * Exercises preset files end to end: naming, writing, listing, reading and refusing them, on real
 * files below the home folder that ScopedHome provides. A typical test sets values on the
 * processor, saves through the manager or writes a file by hand, loads the entry by its index and
 * compares the processor's values. Files written by hand need refresh() before they can be found,
 * while saveAs() lists its own file. The tests also watch the manager's dirty flag, the current
 * index and the rig's notification count, which tell an applied load from a refused one. The name
 * rule and the number reader are tested directly, without files.
 */
#include "HostTestSupport.h"
#include "core/presets/SafeXml.h"

using namespace hosttest;

namespace
{
struct PresetFiles : ::testing::Test
{
    // Must stay declared before rig, so that the home folder is in place when the manager is built
    // and still there when it is destroyed.
    ScopedHome home;
    ManagerRig rig;

    // Returns the raw bytes, so a changed line ending or encoding shows up in a comparison as
    // well. A file that does not exist gives an empty block.
    juce::MemoryBlock bytesOf (const juce::File& f) const
    {
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return b;
    }
};

// JUCE expects plain ASCII when a String is built from a char pointer, so literals with escaped
// bytes have to go through fromUTF8.
juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }
} // namespace

TEST_F (PresetFiles, FolderIsUnderTheHomeFolderPerProduct)
{
    EXPECT_EQ (rig.pm.userFolder(),
               home.folder.getChildFile ("Library/Audio/Presets/Kelvra Audio Productions/Z-BRASK"));
    EXPECT_FALSE (rig.pm.userFolder().exists()); // listing never creates it
}

TEST_F (PresetFiles, WrittenFileMatchesTheLayoutByteForByte)
{
    // Every row moves off its default, so a default cannot pass for a stored value in the file or
    // after loading.
    rig.proc.set ("gain", 6.0f);
    rig.proc.set ("freq", 20.0f);
    rig.proc.set ("mix", 0.3f);
    rig.proc.set ("mode", 2.0f);
    rig.proc.set ("bands", 12.0f);
    rig.proc.set ("on", 0.0f);
    rig.proc.set ("bypass", 1.0f);

    // The outer spaces are trimmed, while the ampersand and the non-ASCII letters stay in the file
    // name. Inside the XML those same characters are escaped.
    ASSERT_TRUE (rig.pm.saveAs (utf8 ("  Bass & S\xc3\xbc\xc3\x9f ")));
    const auto file = rig.folder().getChildFile (utf8 ("Bass & S\xc3\xbc\xc3\x9f.zpreset"));
    ASSERT_TRUE (file.existsAsFile());

    // The layout is fixed down to the CRLF line ends and the empty line after the declaration.
    // Elements follow the table's row order. 0.3 appears as the float nearest to it, printed with
    // 15 decimals, which is enough to read back exactly the same float.
    const char* expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<ZPreset product=\"Z-BRASK\" name=\"Bass &amp; S&#252;&#223;\" version=\"1\">\r\n"
        "  <Param id=\"gain\" value=\"6.0\"/>\r\n"
        "  <Param id=\"freq\" value=\"20.0\"/>\r\n"
        "  <Param id=\"mix\" value=\"0.300000011920929\"/>\r\n"
        "  <Param id=\"mode\" value=\"2.0\"/>\r\n"
        "  <Param id=\"bands\" value=\"12.0\"/>\r\n"
        "  <Param id=\"on\" value=\"0.0\"/>\r\n"
        "</ZPreset>\r\n";
    EXPECT_EQ (file.loadFileAsString().toStdString(), std::string (expected));

    // Reading it back gives the same values; bypass is not part of a preset.
    rig.proc.set ("gain", -3.0f);
    // The values must differ from the saved ones before loading, otherwise a load that did nothing
    // would pass.
    rig.proc.set ("mix", 1.0f);
    rig.proc.set ("on", 1.0f);
    rig.proc.set ("bypass", 0.0f);
    rig.pm.load (rig.pm.indexOfFile (file));
    EXPECT_EQ (rig.proc.get ("gain"), 6.0f);
    EXPECT_EQ (rig.proc.get ("freq"), 20.0f);
    EXPECT_EQ (rig.proc.get ("mix"), 0.3f);
    EXPECT_EQ (rig.proc.get ("mode"), 2.0f);
    EXPECT_EQ (rig.proc.get ("bands"), 12.0f);
    EXPECT_EQ (rig.proc.get ("on"), 0.0f);
    EXPECT_EQ (rig.proc.get ("bypass"), 0.0f);
    EXPECT_EQ (rig.pm.currentName(), utf8 ("Bass & S\xc3\xbc\xc3\x9f"));
}

TEST_F (PresetFiles, LongNameMovesVersionToAnIndentedSecondLine)
{
    ASSERT_TRUE (rig.pm.saveAs ("A Very Long Preset Name For Wrapping Test"));
    const auto text = rig.folder().getChildFile ("A Very Long Preset Name For Wrapping Test.zpreset").loadFileAsString();
    // The nine spaces before "version" line it up with the first attribute, behind the element
    // name and its space.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<ZPreset product=\"Z-BRASK\" name=\"A Very Long Preset Name For Wrapping Test\"\r\n"
                                  "         version=\"1\">\r\n"
                                  "  <Param id=\"gain\" value=\"0.0\"/>\r\n"))
        << text;
}

TEST_F (PresetFiles, SeveralSectionsWritePrefixedIdsAndReadThemAsWritten)
{
    TestProcessor proc ({ { &table(), "b_" }, { &otherTable(), "d_" } });
    // Only user presets matter here, so the factory list is empty and its loader does nothing.
    PresetManager series (proc.apvts, { { &table(), "b_" }, { &otherTable(), "d_" } }, "Z-ROSTA", {}, [] (int) {});
    proc.set ("b_gain", 3.0f);
    proc.set ("d_drive", 0.5f);
    // capture() builds the document in memory, so the ids can be checked before any file is
    // written.
    const auto xml = series.capture ("S");
    juce::StringArray ids;
    for (auto* c : xml->getChildIterator())
        ids.add (c->getStringAttribute ("id"));
    // The two tables have nine rows, but both "bypass" rows are left out, which leaves seven ids
    // in section order. The prefixes tell the sections apart when the file is read.
    EXPECT_EQ (ids.joinIntoString (","), "b_gain,b_freq,b_mix,b_mode,b_bands,b_on,d_drive");

    ASSERT_TRUE (series.saveAs ("S"));
    proc.set ("b_gain", 0.0f);
    proc.set ("d_drive", 0.0f);
    series.load (series.indexOfUser ("S"));
    EXPECT_EQ (proc.get ("b_gain"), 3.0f);
    EXPECT_EQ (proc.get ("d_drive"), 0.5f);
}

TEST (PresetNames, NameRule)
{
    // Characters outside the allowed set are removed, not replaced, and outer spaces are trimmed.
    // Dots stay but slashes go, so "../../etc/passwd" becomes one plain file name. In the row
    // split by a bar, everything up to and including the bar is dropped. Names are cut to 64
    // characters: the 70 digits lose six. In the last row the cut leaves a space at the end, which
    // is trimmed to give 63, so trimming must also happen after the cut.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        { "  Bass: Sub/Low  ", "Bass SubLow" },
        { "Mix 1.2", "Mix 1.2" },
        { " : / \\ : ", "" },
        { "../../etc/passwd", "....etcpasswd" },
        { "a/b\\c", "abc" },
        { "Tab\tInside", "TabInside" },
        { "-_.,()+&'!#", "-_.,()+&'!#" },
        { "\xc3\x8a\xc3\x82\xc3\x94\xc3\x8c\xc3\x8e\xc3\x99\xc3\x9b|\xc3\xaa\xc3\xa2\xc3\xb4\xc3\xac\xc3\xae\xc3\xb9\xc3\xbb",
          "\xc3\xaa\xc3\xa2\xc3\xb4\xc3\xac\xc3\xae\xc3\xb9\xc3\xbb" },
        { "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f \xc3\x89\xc3\x88\xc3\x81\xc3\x80\xc3\x93\xc3\x92\xc3\x8d\xc3\x9a\xc3\x91\xc3\x87",
          "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f \xc3\x89\xc3\x88\xc3\x81\xc3\x80\xc3\x93\xc3\x92\xc3\x8d\xc3\x9a\xc3\x91\xc3\x87" },
        { "Cafe\xcc\x81", "Cafe" },                      // combining accent dropped
        { "\xe2\x82\xac\xe2\x9c\x93\xf0\x9f\x8e\xb5", "" }, // nothing allowed
        { "1234567890123456789012345678901234567890123456789012345678901234567890",
          "1234567890123456789012345678901234567890123456789012345678901234" },
        { "123456789012345678901234567890123456789012345678901234567890123 ABCDEF",
          "123456789012345678901234567890123456789012345678901234567890123" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetManager::sanitizeName (juce::String::fromUTF8 (c.in)), juce::String::fromUTF8 (c.out)) << c.in;
}

TEST_F (PresetFiles, SavingRefusesUnusableNamesAndStaysInsideTheFolder)
{
    // Nothing usable is left of either name, so the save must stop before it creates the folder or
    // notifies anyone.
    EXPECT_FALSE (rig.pm.saveAs (" : / : "));
    EXPECT_FALSE (rig.pm.saveAs (utf8 ("\xe2\x82\xac")));
    EXPECT_FALSE (rig.folder().exists());
    EXPECT_EQ (rig.notified, 0);

    ASSERT_TRUE (rig.pm.saveAs ("../../../escape"));
    ASSERT_TRUE (rig.pm.saveAs ("sub/dir"));
    juce::StringArray names;
    // Searches the whole home folder, not just the preset folder, so a file that ended up
    // elsewhere would appear here with a different relative path.
    for (const auto& f : home.folder.findChildFiles (juce::File::findFiles, true))
        names.add (f.getRelativePathFrom (rig.folder()));
    // The order of a directory listing is not fixed, so the names are sorted before they are
    // joined.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString ("|"), "......escape.zpreset|subdir.zpreset");

    // exists() puts the name through the same rule as saveAs(): "sub/dir" and "  subdir " both
    // become "subdir".
    EXPECT_TRUE (rig.pm.exists ("sub/dir"));
    EXPECT_TRUE (rig.pm.exists ("  subdir "));
    EXPECT_FALSE (rig.pm.exists ("sub"));
    EXPECT_FALSE (rig.pm.exists (""));
}

TEST_F (PresetFiles, SaveReplacesAFileOfTheSameNameAndFailsWithoutTouchingIt)
{
    ASSERT_TRUE (rig.pm.saveAs ("Keep"));
    const auto file = rig.folder().getChildFile ("Keep.zpreset");
    rig.proc.set ("gain", 9.0f);
    ASSERT_TRUE (rig.pm.saveAs ("Keep"));
    EXPECT_TRUE (file.loadFileAsString().contains ("<Param id=\"gain\" value=\"9.0\"/>"));

    // A write-protected folder: the save fails and the old file stays as it was.
    const auto before = bytesOf (file);
    // A different value makes the new content differ from the old, so even a partly successful
    // save would show in the byte comparison.
    rig.proc.set ("gain", -9.0f);
    ASSERT_TRUE (rig.folder().setReadOnly (true));
    if (! rig.folder().hasWriteAccess()) // root ignores permissions
    {
        const int notifiedBefore = rig.notified;
        // Set by hand so that a failed save that wrongly cleared the flag would be noticed.
        rig.pm.dirty = true;
        EXPECT_FALSE (rig.pm.saveAs ("Keep"));
        EXPECT_TRUE (rig.pm.dirty.load());
        EXPECT_EQ (rig.notified, notifiedBefore);
        EXPECT_EQ (bytesOf (file), before);
    }
    // The folder has to be writable again for the steps below. The checks in the block above are
    // EXPECTs, which do not leave the test, so this line is reached even when one of them fails.
    rig.folder().setReadOnly (false);

    // A folder in place of the file cannot be replaced either.
    rig.folder().getChildFile ("Dir.zpreset").getChildFile ("inner").create();
    // The file "inner" keeps the folder from being empty, and its survival shows that the failed
    // save did not clear the folder away.
    EXPECT_FALSE (rig.pm.saveAs ("Dir"));
    EXPECT_TRUE (rig.folder().getChildFile ("Dir.zpreset/inner").existsAsFile());

    // No temporary file is ever left behind or listed.
    for (const auto& f : rig.folder().findChildFiles (juce::File::findFiles, false, "*"))
        EXPECT_TRUE (f.getFileName() == "Keep.zpreset") << f.getFileName();
}

TEST_F (PresetFiles, TemporaryFilesOfAnInterruptedSaveAreNeverListed)
{
    // One leftover holds a complete preset and the other is cut short, so it is the file name that
    // keeps them out of the list, not the content.
    rig.writeFile (".Crash.zpreset-.tmp", presetText ("<Param id=\"gain\" value=\"1\"/>"));
    rig.writeFile (".Crash.zpreset-2.tmp", "<?xml");
    rig.writeFile ("Good.zpreset", presetText ("<Param id=\"gain\" value=\"1\"/>"));
    rig.pm.refresh();
    const auto entries = rig.pm.getEntries();
    // Three factory entries come first, followed by the one user file. ASSERT protects the access
    // to entry 3 below.
    ASSERT_EQ (entries.size(), 4);
    EXPECT_EQ (entries[3].name, "Good");
}

TEST_F (PresetFiles, ReaderRules)
{
    struct Case
    {
        const char* what;
        juce::String text;
        float gain, mix, mode;   // expected after the load
        bool applied;            // selection moved and flag cleared
    };
    const juce::String bad = "<Param id=\"gain\" value=\"7\"/>";
    // An applied file first puts everything at its default (gain 0, mix 1, mode 0), then sets what
    // it lists. A refused file leaves the starting values -5, 0.25 and 1. A missing value reads as
    // 0, so mix goes to 0 rather than to its default of 1. 1e9 still fits a float and clamps to
    // 24, but 1e39 does not fit, counts as non-finite and gives the default.
    const Case cases[] = {
        { "root in other case, extra content", presetText ("<param id=\"gain\" value=\"7\" x=\"1\"/><Other id=\"mix\" value=\"0\"/>text", "zpreset"), 7.0f, 1.0f, 0.0f, true },
        { "only some values: others to default", presetText ("<Param id=\"mode\" value=\"3\"/>"), 0.0f, 1.0f, 3.0f, true },
        { "missing and unreadable values read as 0", presetText ("<Param id=\"gain\"/><Param id=\"mix\" value=\"abc\"/>"), 0.0f, 0.0f, 0.0f, true },
        { "out of range values clamp", presetText ("<Param id=\"gain\" value=\"1e9\"/><Param id=\"mode\" value=\"-5\"/>"), 24.0f, 1.0f, 0.0f, true },
        { "later element wins, unknown ids skipped", presetText ("<Param id=\"gain\" value=\"1\"/><Param id=\"nope\" value=\"1\"/><Param id=\"gain\" value=\"2\"/><Param value=\"3\"/>"), 2.0f, 1.0f, 0.0f, true },
        { "id attribute is case-sensitive", presetText ("<Param ID=\"gain\" VALUE=\"5\"/>"), 0.0f, 1.0f, 0.0f, true },
        { "non-finite values give the default", presetText ("<Param id=\"gain\" value=\"nan\"/><Param id=\"mix\" value=\"-inf\"/><Param id=\"mode\" value=\"1e39\"/>"), 0.0f, 1.0f, 0.0f, true },
        { "foreign root", presetText (bad, "Preset"), -5.0f, 0.25f, 1.0f, false },
        { "broken xml", "<?xml version=\"1.0\"?>\n<ZPreset>" + bad, -5.0f, 0.25f, 1.0f, false },
        { "empty file", "", -5.0f, 0.25f, 1.0f, false },
        { "not xml", "gain=7", -5.0f, 0.25f, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        const auto f = rig.writeFile ("Case.zpreset", c.text);
        rig.pm.refresh();
        // Selects another entry first, so that a current index equal to the loaded file can only
        // come from the load under test.
        rig.pm.loadFactory (0);
        // These edits must follow loadFactory, which puts the defaults back and would overwrite
        // them.
        rig.proc.set ("gain", -5.0f);
        rig.proc.set ("mix", 0.25f);
        rig.proc.set ("mode", 1.0f);
        const int index = rig.pm.indexOfFile (f);
        ASSERT_GE (index, 0);
        // Taken after the setup, because the steps above may notify as well.
        const int notifiedBefore = rig.notified;
        rig.pm.load (index);
        EXPECT_EQ (rig.proc.get ("gain"), c.gain) << c.what;
        EXPECT_EQ (rig.proc.get ("mix"), c.mix) << c.what;
        EXPECT_EQ (rig.proc.get ("mode"), c.mode) << c.what;
        EXPECT_EQ (rig.pm.getCurrentIndex() == index, c.applied) << c.what;
        EXPECT_EQ (rig.pm.dirty.load(), ! c.applied) << c.what;
        // A refused file notifies exactly once too, just like an applied one.
        EXPECT_EQ (rig.notified, notifiedBefore + 1) << c.what;
    }
}

TEST (PresetFilesPrefix, OneSectionAddsItsPrefixToBareIds)
{
    // The home folder must exist before the rig, because the manager takes its preset folder from
    // it.
    ScopedHome home;
    ManagerRig rig ("b_");
    // Mixes a bare id with an already prefixed one; both must reach the parameters "b_gain" and
    // "b_mix".
    rig.writeFile ("P.zpreset", presetText ("<Param id=\"gain\" value=\"4\"/><Param id=\"b_mix\" value=\"0.5\"/>"));
    rig.pm.refresh();
    rig.pm.load (rig.pm.indexOfUser ("P"));
    EXPECT_EQ (rig.proc.get ("b_gain"), 4.0f);
    EXPECT_EQ (rig.proc.get ("b_mix"), 0.5f);

    // Saved station presets carry the bare ids, so the single plug-in reads them.
    ASSERT_TRUE (rig.pm.saveAs ("Station"));
    const auto text = rig.folder().getChildFile ("Station.zpreset").loadFileAsString();
    EXPECT_TRUE (text.contains ("<Param id=\"gain\" value=\"4.0\"/>"));
    EXPECT_FALSE (text.contains ("b_"));

    // Uses the same product name and home as the first rig and therefore the same folder. It is
    // built after the save, so "Station" is listed without a refresh().
    ManagerRig single;
    single.pm.load (single.pm.indexOfUser ("Station"));
    EXPECT_EQ (single.proc.get ("gain"), 4.0f);
    EXPECT_EQ (single.proc.get ("mix"), 0.5f);
}

TEST_F (PresetFiles, HostileFilesChangeNothingAndLeaveGoodFilesAlone)
{
    rig.proc.set ("gain", 3.0f);
    ASSERT_TRUE (rig.pm.saveAs ("Good"));
    const auto good = rig.folder().getChildFile ("Good.zpreset");
    // The reference for the last checks: whatever happens to the other files, these bytes must not
    // change.
    const auto goodBytes = bytesOf (good);

    // The DTD file defines an entity that points at this text. Were it pulled into the preset, its
    // gain of 24 would be told apart from the 3 set before each load.
    const auto secret = home.folder.getChildFile ("secret.txt");
    secret.replaceWithText ("<Param id=\"gain\" value=\"24\"/>");
    const auto dtdFile = home.folder.getChildFile ("evil.dtd");
    dtdFile.replaceWithText ("<!ENTITY leak SYSTEM \"" + secret.getFullPathName() + "\">");

    // Opens 200000 elements and closes none, so a parser that recurses once per level would run
    // very deep.
    const auto deep = juce::String::repeatedString ("<a>", 200000);

    struct Case { const char* name; juce::String text; };
    // Only NaNValues is well formed with a plain root and no DOCTYPE, so it alone is expected to
    // load. The others must be refused whole: ExternalDtd also holds an ordinary gain of -1, which
    // must not be applied either.
    const Case cases[] = {
        { "ExternalDtd", "<?xml version=\"1.0\"?>\n<!DOCTYPE ZPreset SYSTEM \"" + dtdFile.getFullPathName()
                             + "\">\n<ZPreset>&leak;<Param id=\"gain\" value=\"-1\"/></ZPreset>\n" },
        { "DevZeroDtd", "<?xml version=\"1.0\"?>\n<!DOCTYPE ZPreset SYSTEM \"/dev/zero\">\n<ZPreset a=\"&x;\">&x;</ZPreset>\n" },
        { "ParameterEntity", "<!DOCTYPE z [<!ENTITY % p SYSTEM \"/dev/zero\"> %p;]><ZPreset>&p;</ZPreset>" },
        { "RecursiveEntity", "<!DOCTYPE ZPreset [<!ENTITY a \"&a;&a;\">]><ZPreset><Param id=\"gain\" value=\"&a;\"/></ZPreset>" },
        { "LowerCaseDoctype", "<!doctype ZPreset SYSTEM \"/dev/zero\"><ZPreset/>" },
        { "DeepNesting", "<ZPreset>" + deep },
        { "NaNValues", presetText ("<Param id=\"gain\" value=\"NaN\"/><Param id=\"freq\" value=\"inf\"/>") },
    };
    for (const auto& c : cases)
        rig.writeFile (juce::String (c.name) + ".zpreset", c.text);

    // 50 MB of valid-looking content: over the size cap, so unreadable.
    {
        const auto big = rig.folder().getChildFile ("Big.zpreset");
        juce::FileOutputStream out (big);
        out << "<?xml version=\"1.0\"?>\n<ZPreset>";
        // Each line is 30 bytes, so one block is 34952 lines or 1048560 bytes, and fifty blocks
        // make about 52.4 million bytes, above the 50 million checked below.
        const auto mebibyte = juce::String::repeatedString ("<Param id=\"gain\" value=\"-2\"/>\n", 1024 * 1024 / 30);
        for (int i = 0; i < 50; ++i)
            out.write (mebibyte.toRawUTF8(), mebibyte.getNumBytesAsUTF8());
        out << "</ZPreset>\n";
        // getSize() asks the file system, which does not count bytes still held in the stream's
        // buffer.
        out.flush();
        EXPECT_GT (big.getSize(), 50 * 1000 * 1000);
    }
    // A preset name that is a link to a device that never ends.
    juce::File ("/dev/zero").createSymbolicLink (rig.folder().getChildFile ("Zero.zpreset"), true);
    // A link to a file elsewhere is read like a file (it is the user's own link).
    secret.createSymbolicLink (rig.folder().getChildFile ("Link.zpreset"), true);

    rig.pm.refresh();
    const auto entries = rig.pm.getEntries();
    for (const auto& e : entries)
    {
        // Covers all hand-made files, including Big and the two links. Link leads to a document
        // whose root is Param, so it is refused as a foreign root.
        if (! e.isUser || e.name == "Good")
            continue;
        rig.pm.loadFactory (0);
        // 3 differs from the default 0 and from the gains in the files (-1, -2 and 24), so any
        // applied value would show.
        rig.proc.set ("gain", 3.0f);
        const int before = rig.notified;
        rig.pm.load (rig.pm.indexOfFile (e.file));
        EXPECT_EQ (rig.notified, before + 1) << e.name;
        for (auto* p : rig.proc.getParameters())
            EXPECT_TRUE (std::isfinite (p->getValue())) << e.name;
        if (e.name == "NaNValues")
        {
            // The file was accepted, so both values went to their defaults and 3 is gone.
            EXPECT_EQ (rig.proc.get ("gain"), 0.0f);      // default, not NaN
            EXPECT_EQ (rig.proc.get ("freq"), 1000.0f);
        }
        else
        {
            // An unchanged gain and a flag that is still set show that the load was refused as a
            // whole.
            EXPECT_EQ (rig.proc.get ("gain"), 3.0f) << e.name;
            EXPECT_TRUE (rig.pm.dirty.load()) << e.name;
        }
    }

    // Saving over the hostile names and next to them leaves the good file alone.
    EXPECT_TRUE (rig.pm.saveAs ("../Good"));
    // With the slashes removed these names turn into "..Good" and "a....Good", so they become
    // files of their own beside "Good.zpreset".
    EXPECT_TRUE (rig.pm.saveAs ("a/../../Good"));
    EXPECT_TRUE (rig.folder().getChildFile ("..Good.zpreset").existsAsFile());
    EXPECT_TRUE (rig.folder().getChildFile ("a....Good.zpreset").existsAsFile());
    EXPECT_EQ (bytesOf (good), goodBytes);
    EXPECT_EQ (secret.loadFileAsString(), "<Param id=\"gain\" value=\"24\"/>");
    // Looks for files that ended up outside the preset folder. Symbolic links are not followed, so
    // the search stays inside the home folder.
    for (const auto& f : home.folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        EXPECT_TRUE (f.isAChildOf (rig.folder()) || f == secret || f == dtdFile) << f.getFullPathName();
}

TEST (SafeXmlNumbers, OnlyFiniteNumbersAreRead)
{
    struct Case { const char* text; bool ok; float value; };
    // Text without a number counts as readable and gives 0. 1e39 is a finite double but exceeds
    // the float range, so it is refused along with nan and inf.
    const Case cases[] = {
        { "1.5", true, 1.5f }, { "-2e3", true, -2000.0f }, { " 7 ", true, 7.0f }, { "abc", true, 0.0f },
        { "", true, 0.0f }, { "nan", false, 0 }, { "-NaN", false, 0 }, { "inf", false, 0 },
        { "1e39", false, 0 }, { "-1e400", false, 0 },
    };
    for (const auto& c : cases)
    {
        // 123 is in none of the cases, so finding it afterwards shows that a refused text left the
        // output untouched.
        float v = 123.0f;
        EXPECT_EQ (SafeXml::readNumber (c.text, v), c.ok) << c.text;
        EXPECT_EQ (v, c.ok ? c.value : 123.0f) << c.text;
    }
}
