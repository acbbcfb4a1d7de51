/*
 * Checks what the processors' common base does outside audio processing: its starting values, the
 * interface scale kept in the state, the unwrapping of binary state chunks and the CPU load
 * reading. Chunks are built by hand so that single header bytes can be damaged. A recurring rule
 * is that values which are not finite as a float come back as the default.
 */
#include "HostTestSupport.h"
#include <limits>

using namespace hosttest;

namespace
{
juce::MemoryBlock chunkOf (const juce::String& xmlText)
{
    // Integers are written low byte first: bytes 0 to 3 hold the magic number, 4 to 7 the length
    // of the text in bytes without the closing zero, and the text starts at byte 8. The tests
    // below patch these offsets.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}
} // namespace

TEST (ZProcessorBase, StartsWithDefaults)
{
    TestProcessor p;
    EXPECT_EQ (p.cpuLoad.load(), 0.0f);
    EXPECT_EQ (p.sampleRate.load(), 48000.0);
    EXPECT_FLOAT_EQ (p.uiScale.load(), 0.85f);
}

TEST (ZProcessorBase, UiScaleFromStateIsKeptUnlessMissingOrNotFinite)
{
    struct Case { const char* stored; float expected; };
    // Finite values are not clamped, so 3 and 0.2 stay. 1e39 is a valid double but beyond the
    // float range of about 3.4e38, so it counts as infinite.
    const Case cases[] = {
        { nullptr, 0.85f }, { "1.2", 1.2f }, { "3", 3.0f }, { "0.2", 0.2f },
        { "nan", 0.85f }, { "inf", 0.85f }, { "-inf", 0.85f }, { "1e39", 0.85f },
    };
    for (const auto& c : cases)
    {
        TestProcessor p;
        // Differs from the default, so 0.85 afterwards means it was really set and not just left.
        p.uiScale.store (1.0f);
        juce::ValueTree state ("STATE");
        if (c.stored != nullptr)
            state.setProperty ("uiScale", juce::String (c.stored), nullptr);
        p.readUiScale (state);
        EXPECT_FLOAT_EQ (p.uiScale.load(), c.expected) << (c.stored != nullptr ? c.stored : "(missing)");
    }

    TestProcessor p;
    p.uiScale.store (std::numeric_limits<float>::quiet_NaN());
    juce::ValueTree state ("STATE");
    p.writeUiScale (state);
    p.readUiScale (state);
    EXPECT_FLOAT_EQ (p.uiScale.load(), 0.85f);

    p.uiScale.store (0.85f);
    p.writeUiScale (state);
    // As a double, 0.85f is about 0.85000002, so a comparison with the literal 0.85 would fail.
    EXPECT_EQ ((double) state.getProperty ("uiScale"), (double) 0.85f); // widened, not rounded
}

TEST (ZProcessorBase, StateChunkRejectsBrokenWrappersAndDocumentTypes)
{
    const juce::String good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE a=\"1\"/>";
    EXPECT_NE (ZProcessorBase::stateFromBinary (chunkOf (good).getData(), (int) chunkOf (good).getSize()), nullptr);

    auto block = chunkOf (good);
    // Eight bytes are the header alone, with no text after it.
    EXPECT_EQ (ZProcessorBase::stateFromBinary (block.getData(), 8), nullptr);
    EXPECT_EQ (ZProcessorBase::stateFromBinary (nullptr, 100), nullptr);

    auto wrongMagic = chunkOf (good);
    static_cast<char*> (wrongMagic.getData())[0] = 0;
    EXPECT_EQ (ZProcessorBase::stateFromBinary (wrongMagic.getData(), (int) wrongMagic.getSize()), nullptr);

    auto zeroLength = chunkOf (good);
    for (int i = 4; i < 8; ++i)
        static_cast<char*> (zeroLength.getData())[i] = 0;
    EXPECT_EQ (ZProcessorBase::stateFromBinary (zeroLength.getData(), (int) zeroLength.getSize()), nullptr);

    // The wrapper is intact here; the document type declaration is what gets the chunk refused.
    const juce::String withDtd = "<?xml version=\"1.0\"?><!DOCTYPE STATE SYSTEM \"/etc/passwd\"><STATE a=\"&x;\"/>";
    auto dtd = chunkOf (withDtd);
    EXPECT_EQ (ZProcessorBase::stateFromBinary (dtd.getData(), (int) dtd.getSize()), nullptr);

    // A length beyond the chunk reads what is there.
    auto longLength = chunkOf (good);
    // Byte 5 is the second lowest of the length, so the claimed length is at least 0x7f00 = 32512
    // bytes.
    static_cast<unsigned char*> (longLength.getData())[5] = 0x7f;
    EXPECT_NE (ZProcessorBase::stateFromBinary (longLength.getData(), (int) longLength.getSize()), nullptr);
}

TEST (ZProcessorBase, NonFiniteStateValuesRestoreAsDefaults)
{
    TestProcessor p;
    // Moves the values off what the state must produce; gain left at 5 or mix at 0.4 would show
    // that a bad value had been skipped instead of reset.
    p.set ("gain", 5.0f);
    p.set ("mix", 0.4f);
    p.set ("freq", 300.0f);

    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <STATE>"
                              "<PARAM id=\"gain\" value=\"nan\"/><PARAM id=\"mix\" value=\"1e39\"/>"
                              "<PARAM id=\"freq\" value=\"250\"/><PARAM id=\"bands\" value=\"-inf\"/></STATE>";
    auto block = chunkOf (text);
    auto xml = ZProcessorBase::stateFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    p.apvts.replaceState (juce::ValueTree::fromXml (*xml));

    EXPECT_EQ (p.get ("gain"), 0.0f);
    EXPECT_EQ (p.get ("mix"), 1.0f);
    EXPECT_EQ (p.get ("bands"), 6.0f);
    EXPECT_NEAR (p.get ("freq"), 250.0f, 0.01f);
    for (auto* param : p.getParameters())
        EXPECT_TRUE (std::isfinite (param->getValue()));
}

TEST (ZProcessorBase, LoadMeasurerFeedsCpuLoad)
{
    TestProcessor p;
    p.prepareLoadAndRate (44100.0, 64);
    EXPECT_EQ (p.sampleRate.load(), 44100.0);
    for (int block = 0; block < 50; ++block)
    {
        // The timer reports when it leaves scope, so publishCpuLoad() sees the blocks before this
        // one. Many rounds let the smoothed load settle.
        juce::AudioProcessLoadMeasurer::ScopedTimer timer (p.loadMeasurer, 64);
        p.publishCpuLoad();
        // Busy for longer than the block's 1.45 ms budget.
        const auto until = juce::Time::getMillisecondCounterHiRes() + 3.0;
        while (juce::Time::getMillisecondCounterHiRes() < until) {}
    }
    // 3 ms of work in a 1.45 ms block is about twice the budget, so the upper bound checks that
    // the published load is capped at 1.
    EXPECT_GT (p.cpuLoad.load(), 0.5f);
    EXPECT_LE (p.cpuLoad.load(), 1.0f);
}
