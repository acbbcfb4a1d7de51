// Session state the way damaged files, other plug-ins and careless hosts hand
// it over: random bytes, truncated and bit-flipped chunks, XML of other types
// and hostile XML, and the states of the other products. Each is ignored or
// applied within range without a crash, and a valid state still restores
// exactly afterwards.
#include "tests/stress/StressProducts.h"
#include <iostream>

using namespace zstress;

namespace
{
// Takes the scratch HOME from ProductFixture, so the program changes below work without the user's
// presets.
template <typename P>
struct StateStress : ProductFixture<P>
{
};

using Bytes = std::vector<char>;

Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const char*> (block.getData());
    return Bytes (p, p + block.getSize());
}

/** The framework's binary wrapper around any text, with a chosen length field. */
Bytes wrap (const std::string& text, std::int64_t lengthField = -1)
{
    // Layout: four bytes of magic, four of length, the text, then one zero byte. A text of 5
    // characters gives 14 bytes. A negative lengthField stands for the true text length; any other
    // value is written as given, even when it lies.
    Bytes b (8 + text.size() + 1, 0);
    const juce::uint32 magic = 0x21324356;
    const auto length = (juce::uint32) (lengthField >= 0 ? lengthField : (std::int64_t) text.size());
    std::memcpy (b.data(), &magic, 4);
    std::memcpy (b.data() + 4, &length, 4);
    std::memcpy (b.data() + 8, text.data(), text.size());
    return b;
}

std::string repeat (const std::string& s, int n)
{
    std::string out;
    out.reserve (s.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

/** A saved state of product Q after a seeded random setting. */
template <typename Q>
Bytes savedState (std::uint64_t seed)
{
    // The state comes from a processor of its own, so the one under test is not touched. A NaN
    // share of 0.0 keeps every value a finite number that can be compared after a restore. The
    // same seed gives the same settings again.
    auto proc = makeProcessor<Q> ({ true, false });
    std::mt19937_64 rng (seed);
    randomiseParams (*proc, rng, 0.0);
    juce::MemoryBlock block;
    proc->getStateInformation (block);
    return toBytes (block);
}

Bytes currentState (juce::AudioProcessor& proc)
{
    juce::MemoryBlock block;
    proc.getStateInformation (block);
    return toBytes (block);
}

/** Where two state chunks part, with the text around it. */
std::string difference (const Bytes& got, const Bytes& want)
{
    // Finds the first unequal byte, or the end of the shorter chunk when one is a prefix of the
    // other. With i = 100 the text shown runs from byte 40 up to byte 160, and both ends are
    // clamped to each chunk's own size.
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    const size_t from = i > 60 ? i - 60 : 0;
    auto around = [&] (const Bytes& b) { return std::string (b.data() + std::min (from, b.size()), b.data() + std::min (i + 60, b.size())); };
    return "differs at byte " + std::to_string (i) + ":\n  got  " + around (got) + "\n  want " + around (want);
}

/** One hostile chunk and whether it must leave the state exactly as it was. */
struct Chunk
{
    // Shown in the failure trace together with the chunk's size, so it should tell the cases
    // apart.
    std::string what;
    Bytes data;
    // True demands an unchanged state. False allows either outcome, and only the range checks then
    // apply.
    bool mustBeIgnored;
};

/** XML documents no plug-in of ours wrote, wrapped as state chunks. */
std::vector<Chunk> hostileXml (const std::string& stateText)
{
    // Put before most documents, so that a refusal is due to what follows and not to a missing
    // declaration.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    std::vector<Chunk> list {
        { "preset document", wrap (decl + "<ZPreset product=\"Z-DUNVEL\" name=\"x\" version=\"1\"><Param id=\"mix\" value=\"0\"/></ZPreset>"), true },
        { "other root", wrap (decl + "<PLUGINSTATE><PARAM id=\"mix\" value=\"0\"/></PLUGINSTATE>"), true },
        { "external DTD", wrap (decl + "<!DOCTYPE STATE SYSTEM \"file:///etc/passwd\"><STATE/>"), true },
        { "external entity", wrap (decl + "<!DOCTYPE STATE [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><STATE presetName=\"&x;\"/>"), true },
        { "entity expansion", wrap (decl + "<!DOCTYPE STATE [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><STATE presetName=\"&c;&c;&c;\"/>"), true },
        { "deep nesting", wrap (decl + "<STATE>" + repeat ("<a>", 100000) + repeat ("</a>", 100000) + "</STATE>"), true },
        { "unclosed nesting", wrap (decl + "<STATE>" + repeat ("<PARAM>", 50000)), true },
        { "nesting behind a quote", wrap (decl + "<STATE><P\"" + repeat ("<c>", 250000) + "\"/></STATE>"), true },
        { "instruction inside", wrap (decl + "<STATE presetName=\"x\"><?pi?>text</STATE>"), true },
        { "not XML", wrap ("this is not xml at all"), true },
        { "empty text", wrap (""), true },
        { "NUL inside", wrap (std::string ("<STATE presetName=\"a\0b\"/>", 26)), true },
        { "huge attribute", wrap (decl + "<STATE presetName=\"" + std::string (4 << 20, 'x') + "\"/>"), false },
        { "many PARAMs", wrap (decl + "<STATE>" + repeat ("<PARAM id=\"mix\" value=\"0.5\"/>", 100000) + "</STATE>"), false },
        { "broken values", wrap (decl + "<STATE>"
                                          "<PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"output\" value=\"inf\"/>"
                                          "<PARAM id=\"input\" value=\"-1e39\"/><PARAM id=\"limiter\" value=\"abc\"/>"
                                          "<PARAM id=\"bypass\" value=\"\"/><PARAM id=\"\" value=\"1\"/><PARAM value=\"1\"/>"
                                          "<PARAM id=\"mix\"><PARAM id=\"output\" value=\"5\"/></PARAM>"
                                          "<PARAM id=\"no such id\" value=\"1\"/></STATE>"), false },
        { "not UTF-8", wrap (decl + "<STATE presetName=\"\xff\xfe\" presetUser=\"1\"/><!-- \xf0"), true },
        { "broken keys", wrap (decl + "<STATE presetName=\"\xc3\xa4\" presetUser=\"1\" presetFactory=\"2147483647\""
                                          " presetDirty=\"maybe\" uiScale=\"nan\"/>"), false },
        { "negative factory, huge scale", wrap (decl + "<STATE presetFactory=\"-5\" uiScale=\"1e300\"/>"), false },
        { "lower-case root", wrap (decl + "<state presetUser=\"0\" presetFactory=\"0\"/>"), false },
    };

    // The valid text inside wrappers whose length field lies.
    for (std::int64_t len : { (std::int64_t) 0, (std::int64_t) 0xffffffff, (std::int64_t) 1, (std::int64_t) 0x7fffffff,
                              (std::int64_t) 0x80000000, (std::int64_t) stateText.size() / 2, (std::int64_t) stateText.size() * 2 })
    {
        // For a text of 1000 characters the length 500 cuts the document short, so it must be
        // refused. Lengths 2000 and 0x7fffffff claim more than is there but leave the whole text
        // readable, so they may be applied. Zero and anything above 0x7fffffff, which is negative
        // as a signed 32-bit number, must be ignored.
        const bool shortened = len > 0 && len <= 0x7fffffff && (size_t) len < stateText.size();
        list.push_back ({ "length field " + std::to_string (len), wrap (stateText, len), len == 0 || len > 0x7fffffff || shortened });
    }
    return list;
}
} // namespace

// Runs each test below once for every type in Products, with TypeParam as the product.
TYPED_TEST_SUITE (StateStress, Products, ProductName);

TYPED_TEST (StateStress, BrokenAndForeignStatesAreHarmlessAndAValidStateStillRestores)
{
    using P = TypeParam;
    const auto seed = testSeed (1501);
    std::mt19937_64 rng (seed);
    const auto valid = savedState<P> (seed);
    // Guards the subtraction below: 8 header bytes and the final zero byte come off, so a chunk of
    // 1009 bytes yields 1000 characters of text.
    ASSERT_GT (valid.size(), 9u);
    const std::string text (valid.data() + 8, valid.size() - 9);

    std::vector<Chunk> chunks = hostileXml (text);

    // Random bytes, some behind a valid header.
    for (int i = 0; i < 150 * scale(); ++i)
    {
        // Sizes run from 0 to twice the valid chunk, so empty and oversized input both occur.
        Bytes b ((size_t) std::uniform_int_distribution<int> (0, (int) valid.size() * 2) (rng));
        for (auto& c : b)
            c = (char) rng();
        // Every second chunk gets the valid header if it has room for those 8 bytes. That takes it
        // past the header check to the XML parser, so it is not required to be ignored.
        const bool header = i % 2 == 1 && b.size() >= 8;
        if (header)
            std::memcpy (b.data(), valid.data(), 8);
        chunks.push_back ({ "random bytes", std::move (b), ! header });
    }

    // Truncations: every cut near the header, then spread over the text.
    // Only a cut behind the text's last byte keeps a readable document.
    const size_t textEnd = 8 + text.size();
    // Cuts at each of the first 64 bytes, then in even strides: a chunk of 4000 bytes moves by 20
    // at scale 1 and by 1 at scale 20. The last possible cut equals textEnd, and it alone may be
    // applied.
    for (size_t k = 0; k < valid.size(); k += (k < 64 ? 1 : std::max<size_t> (1, valid.size() / (200 * (size_t) scale()))))
        chunks.push_back ({ "truncated to " + std::to_string (k), Bytes (valid.begin(), valid.begin() + (long) k), k < textEnd });
    // Added by itself because the strides above can step over this cut.
    chunks.push_back ({ "without its final byte", Bytes (valid.begin(), valid.end() - 1), false });

    // Bit flips: they may hit a value and be applied, or break the document.
    for (int i = 0; i < 300 * scale(); ++i)
    {
        auto b = valid;
        const int flips = std::uniform_int_distribution<int> (1, 16) (rng);
        // The same bit can be picked twice and flip back, so a chunk may even end up valid.
        for (int f = 0; f < flips; ++f)
            b[(size_t) std::uniform_int_distribution<int> (0, (int) b.size() - 1) (rng)] ^= (char) (1 << (rng() % 8));
        chunks.push_back ({ "bit flips", std::move (b), false });
    }

    // What the other products save.
    AllProducts::forEach ([&]<typename Q>() { chunks.push_back ({ std::string ("state of ") + Q::name, savedState<Q> (seed + 1), false }); });

    auto proc = makeProcessor<P> ({ true, P::hasSidechain });
    proc->prepareToPlay (48000.0, 512);
    // uiScale, checked after each chunk, belongs to this base class and cannot be reached through
    // the JUCE pointer.
    auto* base = dynamic_cast<ZProcessorBase*> (proc.get());
    ASSERT_NE (base, nullptr);
    int ignored = 0, applied = 0;
    for (size_t i = 0; i < chunks.size(); ++i)
    {
        const auto& c = chunks[i];
        SCOPED_TRACE (c.what + " (" + std::to_string (c.data.size()) + " bytes)");
        // Taken anew for each chunk, since applied chunks pile up on the one processor and the
        // comparison must be with the state just before this chunk.
        const auto before = currentState (*proc);

        // An exact-size copy, so reading past the host's chunk cannot go unseen
        // in the sanitizer build.
        auto copy = std::make_unique<char[]> (std::max<size_t> (1, c.data.size()));
        if (! c.data.empty())
            std::memcpy (copy.get(), c.data.data(), c.data.size());
        // An empty chunk is passed as a null pointer with size 0, so that case is covered too.
        proc->setStateInformation (c.data.empty() ? nullptr : copy.get(), (int) c.data.size());

        const auto after = currentState (*proc);
        if (c.mustBeIgnored)
        {
            ASSERT_TRUE (after == before) << "changed the state";
        }
        (after == before ? ignored : applied)++;
        // The checks from here on hold for ignored and applied chunks alike; -1 means every
        // parameter is in range.
        ASSERT_EQ (firstParamOutOfRange (*proc), -1);
        ASSERT_TRUE (std::isfinite (base->uiScale.load()));
        ASSERT_GE (proc->getCurrentProgram(), 0);
        // With no programs at all the limit is still 1, so that program 0 passes.
        ASSERT_LT (proc->getCurrentProgram(), std::max (1, proc->getNumPrograms()));

        if (i % 16 == 0)
        {
            // Rendering after each chunk would be slow, so every 16th, starting with the first, is
            // followed by four blocks of 512 samples to show that the engine still gives bounded
            // output.
            ASSERT_TRUE (checkBound (render (*proc, noise (2048, 0.5f, (std::uint32_t) i), fixedBlocks (512)), kGuardBound).ok());
        }
    }

    // One processor has now taken every chunk, so anything left behind shows up as a byte
    // difference. The valid state was saved without a sidechain, so the saved bytes must not
    // depend on the layout either.
    proc->setStateInformation (valid.data(), (int) valid.size());
    const auto restored = currentState (*proc);
    EXPECT_TRUE (restored == valid) << "the valid state did not restore exactly: " << difference (restored, valid);
    std::cout << "[   state  ] " << P::name << ": " << chunks.size() << " chunks, " << ignored << " ignored, "
              << applied << " applied" << std::endl;
}

TYPED_TEST (StateStress, StateSaveAndRestoreWhileAudioRunsOnAnotherThread)
{
    using P = TypeParam;
    const auto seed = testSeed (1502);
    std::mt19937_64 rng (seed);
    auto proc = makeProcessor<P> ({ true, P::hasSidechain });
    proc->prepareToPlay (48000.0, 512);
    std::vector<Bytes> states;
    for (int i = 0; i < 4; ++i)
        states.push_back (savedState<P> (seed + (std::uint64_t) i));

    // Atomic because two threads share them: the test thread sets stop, and the audio thread sets
    // bad. The assertion on bad waits until the threads have joined.
    std::atomic<bool> stop { false }, bad { false };
    std::thread audio ([&]
    {
        const auto input = noise (4096, 1.0f, 5);
        while (! stop.load())
        {
            // Each pass runs 16 blocks of 256 samples, and stop is read only between passes, so
            // the join waits for the current pass to end.
            const auto out = render (*proc, input, fixedBlocks (256));
            if (! checkBound (out, kGuardBound).ok())
                bad.store (true);
        }
    });

    for (int i = 0; i < 40 * scale(); ++i)
    {
        // Walks the four states in turn, saving after each restore. Every third round also changes
        // the program, so all three operations overlap with audio.
        const auto& s = states[(size_t) i % states.size()];
        proc->setStateInformation (s.data(), (int) s.size());
        (void) currentState (*proc);
        if (i % 3 == 0)
            proc->setCurrentProgram (i % std::max (1, proc->getNumPrograms()));
    }
    stop.store (true);
    audio.join();
    EXPECT_FALSE (bad.load());
    // The exact comparison comes after the join, when no audio thread can disturb it. It shows
    // that the concurrent phase left no lasting damage.
    proc->setStateInformation (states[0].data(), (int) states[0].size());
    const auto restored = currentState (*proc);
    EXPECT_TRUE (restored == states[0]) << difference (restored, states[0]);
}
