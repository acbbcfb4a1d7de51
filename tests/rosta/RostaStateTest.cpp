// The plug-in state: round trip of parameters, preset selections, modified
// flags, scale and tab; foreign and broken data ignored.
#include "tests/rosta/RostaRig.h"
#include <limits>

using namespace rostatest;

namespace
{
using RostaStateTest = RostaTest;

juce::MemoryBlock stateOf (RostaProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Null when the header or the XML text cannot be read, so the tests assert on the result before
// they edit the tree.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

void restore (RostaProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

struct Selection
{
    int index;
    bool dirty;
    bool operator== (const Selection& o) const { return index == o.index && dirty == o.dirty; }
};

std::array<Selection, 4> selections (RostaProcessor& p)
{
    return { Selection { p.rostaPm.getCurrentIndex(), p.rostaPm.dirty.load() },
             Selection { p.braskPm.getCurrentIndex(), p.braskPm.dirty.load() },
             Selection { p.dunvelPm.getCurrentIndex(), p.dunvelPm.dirty.load() },
             Selection { p.orbelPm.getCurrentIndex(), p.orbelPm.dirty.load() } };
}
} // namespace

TEST_F (RostaStateTest, RoundTripRestoresEverything)
{
    RostaProcessor a;
    // Every parameter somewhere on its legal values.
    const auto& params = a.getParameters();
    // The stride of 37 modulo 101 gives neighbours different values: parameters 0, 1, 2 and 3 get
    // 0.00, 0.37, 0.74 and 0.10 before snapping.
    for (int i = 0; i < params.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        const auto& range = ranged->getNormalisableRange();
        // Snapping first gives a stepped parameter a value its range can express; one between
        // steps could be rounded on the way through the state and fail the comparison.
        const float plain = range.snapToLegalValue (range.convertFrom0to1 ((float) ((i * 37) % 101) / 100.0f));
        ranged->setValueNotifyingHost (range.convertTo0to1 (plain));
    }
    // Set after the parameters, because a parameter change can raise the modified flags. The flags
    // alternate so that a restore giving all four the same value fails.
    a.rostaPm.setCurrentIndex (6);
    a.rostaPm.dirty.store (false);
    a.braskPm.setCurrentIndex (12);
    a.braskPm.dirty.store (true);
    a.dunvelPm.setCurrentIndex (33);
    a.dunvelPm.dirty.store (false);
    a.orbelPm.setCurrentIndex (99);
    a.orbelPm.dirty.store (true);
    a.uiScale.store (1.25f);
    a.uiTab.store (2);
    const auto saved = stateOf (a);

    RostaProcessor b;
    restore (b, saved);
    for (int i = 0; i < params.size(); ++i)
        EXPECT_FLOAT_EQ (b.getParameters()[i]->getValue(), params[i]->getValue())
            << dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i])->paramID;
    EXPECT_TRUE (selections (b) == selections (a));
    EXPECT_EQ (b.getCurrentProgram(), 6);
    EXPECT_EQ (b.uiScale.load(), 1.25f);
    EXPECT_EQ (b.uiTab.load(), 2);
}

TEST_F (RostaStateTest, ModifiedStationPresetComesBackModified)
{
    RostaProcessor a;
    a.setCurrentProgram (4);
    // Comes after the program, which selects presets for the stations too and could otherwise
    // replace this choice.
    a.braskPm.loadFactory (12);
    setPlain (a, "b_b1gain", 5.0f);
    ASSERT_TRUE (a.braskPm.dirty.load());
    const auto saved = stateOf (a);

    RostaProcessor b;
    restore (b, saved);
    EXPECT_EQ (b.braskPm.currentFactoryIndex(), 12);
    EXPECT_TRUE (b.braskPm.dirty.load());
    // Restoring writes the parameters of the other stations as well, yet the flags must end as
    // saved: raised for the edited station and for the whole, clear for these two.
    EXPECT_FALSE (b.dunvelPm.dirty.load());
    EXPECT_FALSE (b.orbelPm.dirty.load());
    EXPECT_EQ (b.dunvelPm.currentFactoryIndex(), 15);
    EXPECT_EQ (b.getCurrentProgram(), 4);
    EXPECT_TRUE (b.rostaPm.dirty.load());
    EXPECT_NEAR (getPlain (b, "b_b1gain"), 5.0f, 1e-5f);
}

TEST_F (RostaStateTest, KeysOfTheStateTree)
{
    RostaProcessor p;
    const auto xml = xmlOf (stateOf (p));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "STATE");
    // Saved sessions hold these names, so renaming one in the processor would leave older sessions
    // without that value.
    for (const char* key : { "presetName", "presetUser", "presetFactory", "presetDirty",
                             "brask_presetName", "brask_presetUser", "brask_presetFactory", "brask_presetDirty",
                             "dunvel_presetName", "dunvel_presetFactory", "orbel_presetName", "orbel_presetDirty",
                             "uiScale", "uiTab" })
        EXPECT_TRUE (xml->hasAttribute (key)) << key;
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Club Master Lock");
    EXPECT_EQ (xml->getIntAttribute ("brask_presetFactory"), 4);
    EXPECT_EQ (xml->getIntAttribute ("dunvel_presetFactory"), 1);
    EXPECT_EQ (xml->getIntAttribute ("orbel_presetFactory"), 10);
    EXPECT_EQ (xml->getNumChildElements(), 180);
}

TEST_F (RostaStateTest, ScaleAndTabAreKeptUnclampedOrDefaulted)
{
    RostaProcessor source;
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);

    RostaProcessor p;
    xml->setAttribute ("uiTab", 7);
    xml->setAttribute ("uiScale", 3.0);
    restore (p, blockOf (*xml));
    EXPECT_EQ (p.uiTab.load(), 7);
    EXPECT_EQ (p.uiScale.load(), 3.0f);

    // p still holds 7 and 3.0 from the restore above, so reading 0 and 0.85 shows that a missing
    // attribute resets the field instead of leaving it alone.
    xml->removeAttribute ("uiTab");
    xml->removeAttribute ("uiScale");
    restore (p, blockOf (*xml));
    EXPECT_EQ (p.uiTab.load(), 0);
    EXPECT_EQ (p.uiScale.load(), 0.85f);

    xml->setAttribute ("uiScale", "nan");
    // The field already holds the default after the previous step; moving it to 1.1 tells a reset
    // from a restore that did nothing.
    p.uiScale.store (1.1f);
    restore (p, blockOf (*xml));
    EXPECT_EQ (p.uiScale.load(), 0.85f) << "a broken scale becomes the default";
}

TEST_F (RostaStateTest, LowerCaseRootIsAcceptedForeignRootIgnored)
{
    RostaProcessor source;
    source.setCurrentProgram (8);
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);

    xml->setTagName ("state");
    RostaProcessor p;
    restore (p, blockOf (*xml));
    EXPECT_EQ (p.getCurrentProgram(), 8);
    EXPECT_EQ (getPlain (p, "b_bands"), getPlain (source, "b_bands"));
    EXPECT_EQ (xmlOf (stateOf (p))->getTagName(), "STATE");

    // A second processor, since p now holds the source's state and a wrongly accepted block would
    // leave it unchanged.
    RostaProcessor q;
    q.uiTab.store (1);
    const auto before = stateOf (q);
    // STATES begins with the accepted name, so a check of the prefix alone would let it through.
    for (const char* tag : { "ZPreset", "STATES", "Other" })
    {
        xml->setTagName (tag);
        restore (q, blockOf (*xml));
        EXPECT_EQ (stateOf (q), before) << tag;
    }
}

TEST_F (RostaStateTest, BrokenDataChangesNothing)
{
    RostaProcessor source;
    source.setCurrentProgram (10);
    const auto good = stateOf (source);

    RostaProcessor p;
    p.uiTab.store (2);
    p.uiScale.store (1.3f);
    const auto before = stateOf (p);

    // The binary form is a four-byte marker, a four-byte text length and then the XML text. The
    // cases damage these parts or cut the block short.
    std::vector<juce::MemoryBlock> broken;
    broken.emplace_back (good.getData(), 8);                            // header only
    // The header still states the full length, but the bytes run out before the root element
    // closes.
    broken.emplace_back (good.getData(), good.getSize() / 2);           // truncated XML
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;
    broken.push_back (wrongMagic);
    auto zeroLength = good;
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    broken.push_back (zeroLength);
    auto garbage = good;
    // Starts past the header, so the block is taken for XML and the failure has to come from the
    // parser.
    for (size_t i = 8; i < garbage.getSize(); i += 7)
        static_cast<char*> (garbage.getData())[i] = '<';
    broken.push_back (garbage);
    const char text[] = "not a state at all";
    broken.emplace_back (text, sizeof (text));

    for (size_t i = 0; i < broken.size(); ++i)
    {
        // p is kept from case to case, so a block that gets through can also fail the cases after
        // it; look at the first one reported.
        restore (p, broken[i]);
        EXPECT_EQ (stateOf (p), before) << "case " << i;
    }
    p.setStateInformation (nullptr, 0);
    p.setStateInformation (good.getData(), 0);
    EXPECT_EQ (stateOf (p), before);
}
