// Hostile preset files in every preset manager's user folder: the corpus of
// tests/stress/corpus ("reject-*" files must change nothing, "accept-*" files
// load within range) plus files made here that no repository should hold:
// oversized files, deep nesting (also behind a broken attribute's quote),
// many thousand parameters, a FIFO, links to a device and to nothing, and a
// folder with a preset's name.
#include "tests/stress/StressProducts.h"
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zstress;

namespace
{
template <typename P>
struct PresetCorpus : ProductFixture<P>
{
};

juce::File corpusFolder()
{
    return juce::File (Z_SOURCE_DIR).getChildFile ("tests/stress/corpus");
}

std::string repeat (const std::string& s, int n)
{
    std::string out;
    out.reserve (s.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

/** Writes the generated hostile entries into a folder. */
void writeGenerated (const juce::File& folder)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZPreset product=\"Z-DUNVEL\" name=\"g\" version=\"1\">\r\n";
    const std::string tail = "</ZPreset>\r\n";
    auto put = [&] (const char* name, const std::string& text) { folder.getChildFile (name).replaceWithData (text.data(), text.size()); };

    put ("reject-over-size-limit.zpreset", head + "<Param id=\"mix\" value=\"0.1\" pad=\"" + std::string ((1 << 20) + 16, 'p') + "\"/>" + tail);
    put ("accept-just-under-size-limit.zpreset", head + "<Param id=\"mix\" value=\"0.2\" pad=\"" + std::string ((1 << 20) - 400, 'p') + "\"/>" + tail);
    put ("accept-many-params.zpreset", head + repeat ("  <Param id=\"mix\" value=\"0.35\"/>\r\n", 25000) + tail);
    put ("reject-deep-nesting-100000.zpreset", head + repeat ("<a>", 100000) + repeat ("</a>", 100000) + tail);
    put ("reject-nesting-behind-a-quote.zpreset", head + "<P\"" + repeat ("<c>", 250000) + "\"/>" + tail);

    const auto fifo = folder.getChildFile ("reject-fifo.zpreset").getFullPathName();
    ::mkfifo (fifo.toRawUTF8(), 0600);
    const auto link = folder.getChildFile ("reject-link-to-device.zpreset").getFullPathName();
    ::symlink ("/dev/zero", link.toRawUTF8());
    folder.getChildFile ("reject-folder.zpreset").createDirectory();
    const auto dangling = folder.getChildFile ("reject-dangling-link.zpreset").getFullPathName();
    ::symlink ("/nonexistent/preset.zpreset", dangling.toRawUTF8());
}
} // namespace

TYPED_TEST_SUITE (PresetCorpus, Products, ProductName);

TYPED_TEST (PresetCorpus, HostileFilesAreRefusedOrLoadWithinRange)
{
    using P = TypeParam;
    auto proc = std::make_unique<typename P::Proc>();
    proc->prepareToPlay (48000.0, 512);
    const auto corpus = corpusFolder().findChildFiles (juce::File::findFiles, false, "*.zpreset");
    ASSERT_GE (corpus.size(), 20) << corpusFolder().getFullPathName();
    int loaded = 0, refused = 0;

    for (auto* manager : P::presetManagers (*proc))
    {
        SCOPED_TRACE (manager->product.toStdString());
        const auto folder = manager->userFolder();
        ASSERT_TRUE (folder.createDirectory().wasOk());
        for (const auto& f : corpus)
            ASSERT_TRUE (f.copyFileTo (folder.getChildFile (f.getFileName())));
        writeGenerated (folder);
        manager->refresh();

        for (int i = 0; i < manager->getNumEntries(); ++i)
        {
            const auto entry = manager->getEntry (i);
            if (! entry.has_value() || ! entry->isUser)
                continue;
            SCOPED_TRACE (entry->name.toStdString());
            const bool mustRefuse = entry->name.startsWith ("reject-");

            // Start from a known setting with the modified flag raised.
            manager->loadFactory (0);
            const int before = manager->getCurrentIndex();
            randomiseParams (*proc, *std::make_unique<std::mt19937_64> ((std::uint64_t) i), 0.0);
            const auto values = snapshot (*proc);
            ASSERT_TRUE (manager->dirty.load());

            manager->load (i);

            ASSERT_EQ (firstParamOutOfRange (*proc), -1);
            if (mustRefuse)
            {
                EXPECT_EQ (snapshot (*proc), values) << "a refused file changed parameters";
                EXPECT_EQ (manager->getCurrentIndex(), before);
                EXPECT_TRUE (manager->dirty.load());
                ++refused;
            }
            else
            {
                EXPECT_EQ (manager->getCurrentIndex(), i) << "an acceptable file was not loaded";
                EXPECT_FALSE (manager->dirty.load());
                ++loaded;
            }
        }
    }

    const auto out = render (*proc, noise (48000, 0.5f, 1), fixedBlocks (512));
    EXPECT_TRUE (checkBound (out, kGuardBound).ok());
    std::cout << "[  presets ] " << P::name << ": " << loaded << " loaded, " << refused << " refused" << std::endl;
}
