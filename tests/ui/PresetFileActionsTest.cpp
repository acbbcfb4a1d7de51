// Import and export of preset files through the preset bar: which files are
// taken, where the copy goes, what the export writes and when it asks first.
#include "tests/ui/PresetActionRig.h"
#include "ui/PresetFileActions.h"
#include <sys/stat.h>

using namespace presetactiontest;

namespace
{
// Starts the cut-off and the entity document as well, so a missing declaration can't be the reason
// those two are refused.
const juce::String kHead ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

/** A source file outside the user folder. */
juce::File source (const ActionRig& rig, const juce::String& fileName, const juce::String& text)
{
    // The folder has to exist before the text is written, because writing a file does not create
    // its parent. filesBelowHome() leaves "src" out, so sources never count as stray copies.
    auto f = rig.home.folder.getChildFile ("src").getChildFile (fileName);
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}

/** Every file below the home folder outside "src", the trash and the
    temporary folders. */
juce::Array<juce::File> filesBelowHome (const ActionRig& rig)
{
    // Searches recursively, while the callers count rig.folder() flat. A copy that landed beside
    // the user folder or in a subfolder of it makes the two counts differ. Links are not followed,
    // which keeps the walk inside the home folder.
    juce::Array<juce::File> found;
    // ~/.cache is the desktop's: fontconfig fills it when it first starts
    // under a new HOME, which in a program running this test alone happens
    // during the import.
    for (const auto& f : rig.home.folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        if (! f.isAChildOf (rig.home.folder.getChildFile ("src")) && ! f.isAChildOf (rig.home.folder.getChildFile (".cache")))
            found.add (f);
    return found;
}

// Menu id 5 asks for the file and has to come first, because choose() answers that request. An
// empty juce::File as f plays a cancelled chooser.
void importFile (ActionRig& rig, const juce::File& f)
{
    rig.bar->menuChosen (5, rig.pm.getCurrentEntry());
    rig.choose (f);
}
} // namespace

//==============================================================================
TEST (PresetImport, WhichFilesAreTakenAndUnderWhatName)
{
    // importedAs is the bare preset name without extension, from which rig.fileOf() gives the
    // place where the copy must lie.
    struct Row
    {
        const char* label;
        const char* fileName;
        juce::String text;
        const char* importedAs; // nullptr: refused
    };
    // Stores gain 4.5, which differs from the 1.0 saved and the 2.0 set before the import, so the
    // gain alone shows whether the preset was loaded. The root goes into both tags, which keeps
    // the odd-case root well-formed.
    const auto doc = [] (const char* root, const char* attributes)
    {
        return kHead + "<" + root + " " + u8 (attributes) + "><Param id=\"gain\" value=\"4.5\"/></" + root + ">\n";
    };
    // A missing name and an empty one end differently: without the attribute "Aus Datei.xml" gives
    // "Aus Datei", but name="" gives "Import" even though the file is called Leer. Slashes are
    // dropped and dots stay, so "../../x" turns into the plain file name "....x". Case is ignored
    // in the root tag but counts in the product.
    const Row rows[] {
        { "named", "x.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"Fremd\""), "Fremd" },
        { "no name: the file name", "Aus Datei.xml", doc ("ZPreset", "product=\"Z-BRASK\""), "Aus Datei" },
        { "empty name", "Leer.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"\""), "Import" },
        { "name sanitised away", "x.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"///\""), "Import" },
        { "name climbing out", "x.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"../../x\""), "....x" },
        { "absolute name", "x.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"/etc/passwd\""), "etcpasswd" },
        { "umlaut name", "x.zpreset", doc ("ZPreset", "product=\"Z-BRASK\" name=\"K\xc3\xb6ln\""), "K\xc3\xb6ln" },
        { "root in any case", "x.zpreset", doc ("zPrEsEt", "product=\"Z-BRASK\" name=\"Klein\""), "Klein" },
        { "other root", "x.zpreset", doc ("ZPresets", "product=\"Z-BRASK\" name=\"R\""), nullptr },
        { "state root", "x.zpreset", doc ("STATE", "product=\"Z-BRASK\" name=\"R\""), nullptr },
        { "other product", "x.zpreset", doc ("ZPreset", "product=\"Z-ORBEL\" name=\"R\""), nullptr },
        { "product in other case", "x.zpreset", doc ("ZPreset", "product=\"z-brask\" name=\"R\""), nullptr },
        { "no product", "x.zpreset", doc ("ZPreset", "name=\"R\""), nullptr },
        { "not XML", "x.zpreset", "ZPreset product=Z-BRASK", nullptr },
        { "cut off", "x.zpreset", kHead + "<ZPreset product=\"Z-BRASK\" name=\"R\"><Param id=\"gain\"", nullptr },
        { "entity", "x.zpreset", kHead + "<!DOCTYPE ZPreset [<!ENTITY e \"R\">]><ZPreset product=\"Z-BRASK\" name=\"&e;\"/>", nullptr },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        ActionRig rig;
        // Gives both outcomes their baseline: one file and a current entry. A refusal must leave
        // it at one file, an import must make it two.
        rig.savePreset ("Vorher", 1.0f);
        // Moves the gain off the saved 1.0. A refusal that reloaded "Vorher" would then show up as
        // 1.0 where 2.0 is expected.
        rig.proc.setGain (2.0f);
        // Read after the setup, which may have notified already; only the difference made by the
        // import counts.
        const int notified = rig.notified;
        const auto src = source (rig, row.fileName, row.text);
        importFile (rig, src);

        const auto files = rig.folder().findChildFiles (juce::File::findFiles, false, "*");
        EXPECT_EQ (filesBelowHome (rig).size(), files.size()) << "nothing outside the user folder";
        if (row.importedAs == nullptr)
        {
            EXPECT_EQ (files.size(), 1);
            EXPECT_EQ (rig.pm.currentName(), "Vorher");
            EXPECT_FLOAT_EQ (rig.gain(), 2.0f);
            EXPECT_EQ (rig.notified, notified);
            continue;
        }
        const auto copy = rig.fileOf (u8 (row.importedAs));
        ASSERT_TRUE (copy.existsAsFile()) << copy.getFullPathName();
        EXPECT_EQ (copy.getParentDirectory(), rig.folder());
        EXPECT_EQ (files.size(), 2);
        // The copy is byte for byte the source, so sanitising touches the file name only. The copy
        // of "../../x" still carries that text in its name attribute.
        EXPECT_TRUE (copy.hasIdenticalContentTo (src));
        EXPECT_EQ (rig.pm.getCurrentEntry()->file, copy);
        EXPECT_FLOAT_EQ (rig.gain(), 4.5f);
        // Loading moves the gain from 2.0 to 4.5, and this change must not count as an edit by the
        // user.
        EXPECT_FALSE (rig.pm.dirty.load());
        EXPECT_GT (rig.notified, notified);
    }
}

// Opening a pipe that has no writer blocks, and /dev/zero has no end. An import that read its
// source before checking what kind of file it is would hang here instead of failing.
TEST (PresetImport, CancelledAFolderOrASpecialFileChangeNothing)
{
    ActionRig rig;
    rig.savePreset ("Vorher", 1.0f);
    const auto src = rig.home.folder.getChildFile ("src");
    // Also creates the missing "src" above it. mkfifo and symlink need that folder, as neither
    // makes parent directories.
    ASSERT_TRUE (src.getChildFile ("Ordner.zpreset").createDirectory().wasOk());
    ::mkfifo (src.getChildFile ("fifo.zpreset").getFullPathName().toRawUTF8(), 0600);
    ::symlink ("/dev/zero", src.getChildFile ("zero.zpreset").getFullPathName().toRawUTF8());
    // The padding alone is 2^20 + 16 = 1048592 characters, so the file is larger than 1 MiB. It is
    // otherwise well-formed with the right root and product, which leaves its size as the reason
    // for refusal.
    const auto big = source (rig, "gross.zpreset",
                             kHead + "<ZPreset product=\"Z-BRASK\" name=\"g\" pad=\"" + juce::String::repeatedString ("p", (1 << 20) + 16) + "\"/>");
    // One rig serves all six answers, because none of them may change anything: the single file
    // stays "Vorher" throughout.
    for (const auto& f : { juce::File(), src.getChildFile ("fehlt.zpreset"), src.getChildFile ("Ordner.zpreset"),
                           src.getChildFile ("fifo.zpreset"), src.getChildFile ("zero.zpreset"), big })
    {
        const int notified = rig.notified;
        importFile (rig, f);
        EXPECT_EQ (rig.folder().getNumberOfChildFiles (juce::File::findFiles), 1) << f.getFileName();
        EXPECT_EQ (rig.pm.currentName(), "Vorher");
        EXPECT_EQ (rig.notified, notified);
    }
}

TEST (PresetImport, TheSameFileTwiceGivesTwoNumberedCopies_EachLoaded)
{
    ActionRig rig;
    const auto src = source (rig, "x.zpreset", kHead + "<ZPreset product=\"Z-BRASK\" name=\"Fremd\"><Param id=\"gain\" value=\"-3\"/></ZPreset>");
    importFile (rig, src);
    EXPECT_EQ (rig.pm.currentName(), "Fremd");
    // Without this the gain would still be -3 from the first import, and the check below could not
    // tell whether the second copy was loaded.
    rig.proc.setGain (8.0f);
    importFile (rig, src);
    // Only the beginning of the second name is fixed here, so the form of the number may change
    // without breaking the test.
    EXPECT_NE (rig.pm.currentName(), "Fremd");
    EXPECT_TRUE (rig.pm.currentName().startsWith ("Fremd")) << rig.pm.currentName();
    EXPECT_FLOAT_EQ (rig.gain(), -3.0f);
    const auto copies = rig.folder().findChildFiles (juce::File::findFiles, false, "*.zpreset");
    ASSERT_EQ (copies.size(), 2);
    for (const auto& c : copies)
        EXPECT_TRUE (c.hasIdenticalContentTo (src)) << c.getFileName();
}

TEST (PresetImport, HostileCorpusFilesAreRefusedOrCopiedIntoTheUserFolderOnly)
{
    const auto corpus = juce::File (Z_SOURCE_DIR).getChildFile ("tests/stress/corpus")
                            .findChildFiles (juce::File::findFiles, false, "*.zpreset");
    // A moved or emptied corpus would otherwise let the loop run zero times and the test pass its
    // checks on files unseen.
    ASSERT_GE (corpus.size(), 20);
    int imported = 0;
    for (const auto& f : corpus)
    {
        SCOPED_TRACE (f.getFileName());
        ActionRig rig ("Z-DUNVEL");
        // Makes index 0 the known starting point, which a refused file must leave selected.
        rig.pm.loadFactory (0);
        importFile (rig, f);
        const auto files = rig.folder().findChildFiles (juce::File::findFiles, false, "*");
        EXPECT_EQ (filesBelowHome (rig).size(), files.size());
        // The prefix makes refusal a must. Other files may go either way, but an accepted one has
        // to leave exactly one identical copy, and that copy must be the current entry.
        if (f.getFileName().startsWith ("reject-"))
        {
            EXPECT_EQ (files.size(), 0);
        }
        EXPECT_LE (files.size(), 1);
        if (files.size() == 1)
        {
            ++imported;
            EXPECT_TRUE (files[0].hasIdenticalContentTo (f));
            EXPECT_EQ (rig.pm.getCurrentEntry()->file, files[0]) << "the copy is loaded";
        }
        else
        {
            EXPECT_EQ (rig.pm.getCurrentIndex(), 0);
        }
    }
    // If every file were refused, the checks on the copy would never have run.
    EXPECT_GT (imported, 0);
}

TEST (PresetImport, AnAnswerArrivingAfterTheBarIsGoneDoesNothing)
{
    ActionRig rig;
    const auto src = source (rig, "x.zpreset", kHead + "<ZPreset product=\"Z-BRASK\" name=\"Fremd\"/>");
    // The two steps of importFile() are spelled out so that the bar can be destroyed between the
    // request and its answer.
    rig.bar->menuChosen (5, rig.pm.getCurrentEntry());
    rig.bar.reset();
    rig.choose (src);
    // This rig saved no preset, so a missing folder shows that the late answer did not even create
    // it.
    EXPECT_FALSE (rig.folder().exists());
}

//==============================================================================
TEST (PresetExport, TheFileAlwaysGetsThePresetExtension)
{
    struct Row
    {
        const char* chosen;
        const char* written;
    };
    // The last extension is replaced, not added to: "a.b.txt" keeps its first dot and becomes
    // "a.b.zpreset". An upper-case extension is rewritten in lower case too.
    const Row rows[] {
        { "out.zpreset", "out.zpreset" },
        { "out.xml", "out.zpreset" },
        { "out", "out.zpreset" },
        { "a.b.txt", "a.b.zpreset" },
        { "out.ZPRESET", "out.zpreset" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosen);
        ActionRig rig;
        rig.savePreset ("Mein Master", 1.5f);
        // The saved file holds 1.5 and the processor now -4. Finding -4 in the export proves it is
        // written from the current values and not copied from the preset's file, while the name
        // still comes from the entry.
        rig.proc.setGain (-4.0f);
        const auto out = rig.home.folder.getChildFile ("out");
        ASSERT_TRUE (out.createDirectory().wasOk());
        rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
        rig.choose (out.getChildFile (row.chosen));

        const auto written = out.findChildFiles (juce::File::findFiles, false, "*");
        // Counts every file in the folder, so a second one left under the chosen name would fail
        // as well.
        ASSERT_EQ (written.size(), 1);
        EXPECT_EQ (written[0].getFileName(), row.written);
        const auto xml = SafeXml::readFile (written[0]);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "ZPreset");
        EXPECT_EQ (xml->getStringAttribute ("product"), "Z-BRASK");
        EXPECT_EQ (xml->getStringAttribute ("name"), "Mein Master");
        EXPECT_FLOAT_EQ (ActionRig::storedGain (written[0]), -4.0f) << "the values of now";
        EXPECT_TRUE (written[0].loadFileAsString().startsWith ("<?xml"));
        EXPECT_FALSE (rig.confirm.isVisible());
    }
}

TEST (PresetExport, CancelledWritesNothing_NoCurrentEntryExportsAnEmptyName)
{
    ActionRig rig;
    const auto out = rig.home.folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory().wasOk());
    rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
    EXPECT_EQ (rig.requests.back().start.getFileName(), "000 - Init (Transparent).zpreset");
    rig.choose ({});
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // With index -1 no entry is current, and the name proposed to the chooser shrinks to the bare
    // extension.
    rig.pm.setCurrentIndex (-1);
    rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
    EXPECT_EQ (rig.requests.back().start.getFileName(), ".zpreset");
    rig.choose (out.getChildFile ("leer.zpreset"));
    const auto xml = SafeXml::readFile (out.getChildFile ("leer.zpreset"));
    ASSERT_NE (xml, nullptr);
    // The default tells an empty attribute from a missing one, since both would read as "" without
    // it.
    EXPECT_EQ (xml->getStringAttribute ("name", "absent"), "");
}

TEST (PresetExport, AFileHitOnlyByTheForcedExtensionIsReplacedOnlyAfterTheQuestion)
{
    ActionRig rig;
    rig.savePreset ("Mein Master", 1.5f);
    const auto out = rig.home.folder.getChildFile ("out");
    const auto existing = out.getChildFile ("out.zpreset");
    ASSERT_TRUE (out.createDirectory().wasOk());
    ASSERT_TRUE (existing.replaceWithText ("kept"));

    // Declining comes first because it leaves "kept" in place for the second round. The other
    // order would overwrite the text that the refusal is checked against.
    for (const bool confirmIt : { false, true })
    {
        rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
        // out.xml does not exist, so a chooser has nothing to ask about. The clash with
        // out.zpreset arises only once the extension is forced.
        rig.choose (out.getChildFile ("out.xml"));
        EXPECT_EQ (existing.loadFileAsString(), "kept") << "not before the answer";
        ASSERT_TRUE (rig.confirm.isVisible());
        // The literal is split after \x9c because a hex escape swallows every hex digit that
        // follows, and the "be" of the next word would become part of it.
        EXPECT_EQ (rig.confirm.message, u8 ("\xe2\x80\x9eout.zpreset\xe2\x80\x9c existiert bereits.\n\xc3\x9c" "berschreiben?"));
        EXPECT_EQ (rig.confirm.okButton.getButtonText(), u8 ("\xc3\x9c" "BERSCHREIBEN"));
        (confirmIt ? rig.confirm.okButton : rig.confirm.cancelButton).triggerClick();
        // triggerClick() only posts the click, so its effect can be checked only after the
        // messages have been pumped.
        eventrig::pump();
        EXPECT_EQ (existing.loadFileAsString() == "kept", ! confirmIt);
    }
    EXPECT_FLOAT_EQ (ActionRig::storedGain (existing), 1.5f);
    EXPECT_FALSE (out.getChildFile ("out.xml").exists());

    // The chooser itself asked about the file it returned.
    ASSERT_TRUE (existing.replaceWithText ("kept"));
    rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
    rig.choose (existing);
    EXPECT_FALSE (rig.confirm.isVisible());
    EXPECT_FLOAT_EQ (ActionRig::storedGain (existing), 1.5f);
}

TEST (PresetExport, AnAnswerOrAConfirmationAfterTheBarIsGoneDoesNothing)
{
    for (const bool goneBeforeAnswer : { true, false })
    {
        SCOPED_TRACE (goneBeforeAnswer ? "gone before the answer" : "gone before the confirmation");
        ActionRig rig;
        const auto out = rig.home.folder.getChildFile ("out");
        ASSERT_TRUE (out.createDirectory().wasOk());
        ASSERT_TRUE (out.getChildFile ("b.zpreset").replaceWithText ("kept"));

        rig.bar->menuChosen (6, rig.pm.getCurrentEntry());
        if (goneBeforeAnswer)
            rig.bar.reset();
        rig.choose (out.getChildFile ("b.xml"));
        EXPECT_EQ (rig.confirm.isVisible(), ! goneBeforeAnswer);
        // Has an effect only in the second round, where it removes the bar while the question is
        // open. The dialog belongs to the rig and outlives the bar, so its button can still be
        // clicked.
        rig.bar.reset();
        rig.confirm.okButton.triggerClick();
        eventrig::pump();
        EXPECT_EQ (out.getChildFile ("b.zpreset").loadFileAsString(), "kept");
        // b.zpreset is the one file allowed, so b.xml must not have been written either.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}
