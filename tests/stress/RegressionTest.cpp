// Focused checks for faults the stress suites found, each on the smallest
// fixture that shows it.
#include "core/host/ParamUtil.h"
#include "core/presets/SafeXml.h"
#include "plugin/ZProcessor.h"
#include "tests/support/juce/ScopedHome.h"
#include "tests/plugin/TestEngine.h"
#include "tests/stress/StressRig.h"
#include <gtest/gtest.h>

namespace
{
/** Records the transport each engine call receives. */
class TransportRecorder : public TestEngine
{
public:
    void process (float* l, float* r, const float* scL, const float* scR, int n) override
    {
        if (calls < (int) ppq.size())
        {
            ppq[(size_t) calls] = ppqPosition;
            lengths[(size_t) calls] = n;
        }
        ++calls;
        TestEngine::process (l, r, scL, scR, n);
    }

    std::array<double, 8> ppq {};
    std::array<int, 8> lengths {};
    int calls = 0;
};
} // namespace

template <>
struct ProductTraits<TransportRecorder> : ProductTraits<TestEngine>
{
};

// A host block longer than the prepared maximum reaches the engine in chunks;
// each chunk used to start at the host block's position, so tempo-synced
// stages jumped back at every chunk.
TEST (StressRegression, ChunksOfALongHostBlockCarryTheirOwnHostPosition)
{
    ztest::ScopedHome home;
    ZProcessor<TransportRecorder> proc;
    proc.prepareToPlay (48000.0, 512);

    zstress::FakePlayHead head;
    head.bpm = 120.0;
    head.ppq = 10.0;
    proc.setPlayHead (&head);

    const int n = 3 * 4096 + 100;
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);

    ASSERT_EQ (proc.engine.calls, 4);
    int start = 0;
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_DOUBLE_EQ (proc.engine.ppq[(size_t) k], 10.0 + start * 2.0 / 48000.0) << "chunk " << k;
        start += proc.engine.lengths[(size_t) k];
    }

    // A stopped host does not move: every chunk sees its position unchanged.
    head.playing = false;
    proc.engine.calls = 0;
    proc.processBlock (buffer, midi);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ (proc.engine.ppq[(size_t) k], 10.0) << "chunk " << k;
    proc.setPlayHead (nullptr);
}

// The framework's XML parser reads a document cut off inside an element as
// far as it goes: a state chunk cut inside the root's start tag restored an
// empty tree (preset selection and modified flag taken from the stub), and a
// truncated preset file would have reset every parameter to its default.
TEST (StressRegression, IncompleteDocumentsAreRefused)
{
    const juce::String complete ("<?xml version=\"1.0\"?> <ZPreset product=\"Z-TEST\" name=\"a\">"
                                 "<Param id=\"gain\" value=\"3\"/><!-- note --><![CDATA[x]]></ZPreset>");
    ASSERT_NE (SafeXml::parseText (complete), nullptr);
    for (int k = 0; k < complete.length(); ++k)
        EXPECT_EQ (SafeXml::parseText (complete.substring (0, k)), nullptr) << complete.substring (0, k);

    for (const char* text : { "<a>", "<a><b/>", "<a></b></a></a>", "</a>", "<a/><", "<a attr=\"x/>", "<!-- <a/> -->",
                              "<a><!-- </a>", "<a><![CDATA[</a>", "<a></a", "just text" })
        EXPECT_EQ (SafeXml::parseText (text), nullptr) << text;
    for (const char* text : { "<a/>", "<a></a>", "<a b='>'/>", "<?xml version=\"1.0\"?><a><b/><c>t</c></a>\n" })
        EXPECT_NE (SafeXml::parseText (text), nullptr) << text;
}

// The framework's parser loops for ever on a processing instruction inside an
// element followed by text ("<a><?x?>t</a>"), also where a broken attribute
// makes it read a quoted stretch as markup; and it recurses once per level of
// nesting, also behind such a quote. All found by the preset-file fuzzer: a
// preset file or session state of a few bytes froze the calling thread, and
// one under the size limit overflowed its stack.
TEST (StressRegression, MarkupTheParserCannotSurviveIsRefused)
{
    for (const char* text : { "<-><?\?>\"", "<ZPreset><?pi?>text</ZPreset>", "<a><b/><?x y?> t</a>", "<a><?x?></a>",
                              "<Z p=\"\"n=\"\"><P\"<?\"\"\"/></?>0", "<a b=\"<c>\"/>", "<a/><?after?>",
                              "<?\?><t d=\"\"><P d=\"\"><t t=\"\"n=\"\"></><!<?\?>></></>", "<a><!x></a>",
                              "<a><!-- <? --></a>", "<a><![CDATA[<?]]></a>" })
        EXPECT_EQ (SafeXml::parseText (text), nullptr) << text;
    EXPECT_NE (SafeXml::parseText ("<?xml version=\"1.0\"?><?other?><a b=\"x>y\"/>"), nullptr);

    // Text that is not UTF-8: the framework's string functions can read past it.
    for (const char* text : { "<a b=\"\xf0\"/>", "<a>\xff</a>", "<a/>\xe2\x82", "<a b=\"\xc3\"/>" })
        EXPECT_EQ (SafeXml::parseText (juce::String::fromUTF8 (text, (int) std::strlen (text))), nullptr) << text;
    EXPECT_NE (SafeXml::parseText (juce::String::fromUTF8 ("<a b=\"\xc3\xa4\xf0\x9f\x94\x8a\"/>")), nullptr);

    std::string hidden = "<Z><P\"";
    for (int i = 0; i < 300000; ++i)
        hidden += "<c>";
    hidden += "\"/></Z>";
    EXPECT_EQ (SafeXml::parseText (juce::String::fromUTF8 (hidden.c_str())), nullptr);
}

TEST (StressRegression, TruncatedStateChunkChangesNothing)
{
    ztest::ScopedHome home;
    ZProcessor<TestEngine> source, target;
    source.setCurrentProgram (2);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    juce::MemoryBlock before;
    target.getStateInformation (before);
    const auto* data = static_cast<const char*> (chunk.getData());
    for (int k = 9; k < (int) chunk.getSize() - 1; ++k)
    {
        target.setStateInformation (data, k);
        juce::MemoryBlock after;
        target.getStateInformation (after);
        ASSERT_TRUE (after == before) << "cut at " << k << ": " << juce::String (data + 8, (size_t) k - 8);
    }
    target.setStateInformation (data, (int) chunk.getSize());
    EXPECT_EQ (target.getCurrentProgram(), 2);
}

// A log-range value (Hz, ms, Q) written into a state came back a unit in the
// last place off: the float inverse of the mapping is not exact.
TEST (StressRegression, LogRangeValuesRoundTripExactly)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> u (0.0f, 1.0f);
    const std::pair<float, float> ranges[] = { { 20.0f, 20000.0f }, { 0.1f, 100.0f }, { 10.0f, 1000.0f },
                                               { 0.1f, 18.0f }, { 1.0f, 1000.0f }, { 5.0f, 24000.0f } };
    for (const auto& [lo, hi] : ranges)
    {
        const auto range = ParamUtil::logRange (lo, hi);
        int exact = 0;
        for (int i = 0; i < 20000; ++i)
        {
            const float v = range.convertFrom0to1 (u (rng));
            const float back = range.convertFrom0to1 (range.convertTo0to1 (v));
            exact += back == v ? 1 : 0;
            ASSERT_EQ (back, v) << lo << ".." << hi;
        }
        EXPECT_EQ (exact, 20000);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (range.convertTo0to1 (lo)), lo);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (range.convertTo0to1 (hi)), hi);
    }
}
