// Parameter tree, buses, order table and the fixed answers of Z-ROSTA.
#include "core/params/ParamText.h"
#include "tests/rosta/RostaRig.h"

using namespace rostatest;

namespace
{
struct Expected
{
    juce::String id, name;
};

// Rebuilds the expected list from the engines' own tables: 96 + 32 + 47 station rows, then 5 own
// rows, 180 in all. The order of the stations array is the order in which the host sees them.
std::vector<Expected> expectedParameters()
{
    std::vector<Expected> rows;
    const std::pair<const ParamTable*, std::pair<const char*, const char*>> stations[] {
        { &ZBraskEngine::paramDefs(), { "b_", "Brask " } },
        { &ZDunvelEngine::paramDefs(), { "d_", "Dunvel " } },
        { &ZOrbelEngine::paramDefs(), { "o_", "Orbel " } },
    };
    // Both id and name get the station's prefix, which keeps ids such as the stations' own
    // "bypass" apart from the plain one at the end.
    for (const auto& [table, prefixes] : stations)
        for (const auto& def : *table)
            rows.push_back ({ juce::String (prefixes.first) + def.id,
                              juce::String (prefixes.second) + juce::String::fromUTF8 (def.name) });
    rows.push_back ({ "order", "Order" });
    rows.push_back ({ "bOn", "Z-BRASK On" });
    rows.push_back ({ "dOn", "Z-DUNVEL On" });
    rows.push_back ({ "oOn", "Z-ORBEL On" });
    rows.push_back ({ "bypass", "Bypass" });
    return rows;
}
} // namespace

using RostaLayoutTest = RostaTest;

TEST_F (RostaLayoutTest, HostSees180ParametersInStationOrderWithPrefixedIdsAndNames)
{
    // The table sizes are fixed here too, because the expected list is derived from those tables
    // and would follow any change in them.
    EXPECT_EQ (ZBraskEngine::paramDefs().size(), 96u);
    EXPECT_EQ (ZDunvelEngine::paramDefs().size(), 32u);
    EXPECT_EQ (ZOrbelEngine::paramDefs().size(), 47u);

    RostaProcessor p;
    const auto& params = p.getParameters();
    const auto expected = expectedParameters();
    // Both counts are asserted before the loop indexes up to 179 in either list.
    ASSERT_EQ (params.size(), 180);
    ASSERT_EQ ((int) expected.size(), 180);
    for (int i = 0; i < 180; ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr) << i;
        EXPECT_EQ (withId->paramID, expected[(size_t) i].id) << i;
        EXPECT_EQ (withId->getName (100), expected[(size_t) i].name) << i;
        // JUCE uses the version hint to order parameters in Audio Units, so it belongs to what
        // hosts rely on.
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
    }

    // Spot checks of the host names the users see.
    EXPECT_EQ (params[0]->getName (100), "Brask Bands");
    EXPECT_EQ (params[95]->getName (100), "Brask Bypass");
    EXPECT_EQ (params[127]->getName (100), "Dunvel Bypass");
    EXPECT_EQ (params[128]->getName (100), "Orbel Oversampling");
    EXPECT_EQ (params[174]->getName (100), "Orbel Bypass");
}

TEST_F (RostaLayoutTest, OwnRowsAndOrderTexts)
{
    const auto& defs = RostaProcessor::rostaDefs();
    ASSERT_EQ (defs.size(), 5u);
    // Written out by hand rather than derived, so a change of range, default or kind in the table
    // fails here. All three stations start switched on.
    const struct { const char* id; float min, max, def; PKind kind; } rows[] {
        { "order", 0, 5, 0, PKind::rostaOrder },
        { "bOn", 0, 1, 1, PKind::onOff },
        { "dOn", 0, 1, 1, PKind::onOff },
        { "oOn", 0, 1, 1, PKind::onOff },
        { "bypass", 0, 1, 0, PKind::onOff },
    };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_STREQ (defs[i].id, rows[i].id);
        EXPECT_EQ (defs[i].min, rows[i].min);
        EXPECT_EQ (defs[i].max, rows[i].max);
        EXPECT_EQ (defs[i].def, rows[i].def);
        EXPECT_EQ (defs[i].kind, rows[i].kind);
    }

    RostaProcessor p;
    auto* order = p.apvts.getParameter ("order");
    ASSERT_NE (order, nullptr);
    const char* texts[] { "BRASK > DUNVEL > ORBEL", "BRASK > ORBEL > DUNVEL", "DUNVEL > BRASK > ORBEL",
                          "DUNVEL > ORBEL > BRASK", "ORBEL > BRASK > DUNVEL", "ORBEL > DUNVEL > BRASK" };
    // The text is asked for by normalised position, as a host does: with a range of 0 to 5, value
    // 3 sits at 0.6 and must read "DUNVEL > ORBEL > BRASK".
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ (order->getText (order->convertTo0to1 ((float) v), 100), texts[v]) << v;
}

TEST (RostaOrder, SequencesMatchTheOrderTextsAndClamp)
{
    // Station names in the order texts map onto station indices.
    const char* names[] { "BRASK", "DUNVEL", "ORBEL" };
    const auto& texts = ptypes::choices (PKind::rostaOrder);
    ASSERT_EQ (texts.size(), 6u);
    for (int v = 0; v < 6; ++v)
    {
        // Spells the sequence out and compares it with the choice text, tying the two tables
        // together. For v = 3 the text demands the sequence 1, 2, 0.
        const auto& seq = RostaProcessor::orderOf (v);
        const juce::String expected = juce::String (names[seq[0]]) + " > " + names[seq[1]] + " > " + names[seq[2]];
        EXPECT_EQ (expected, juce::String (texts[(size_t) v])) << v;
    }
    // Values outside 0 to 5 take the nearest end: -3 gives the first order and 9 the last, the
    // reverse of the first.
    EXPECT_EQ (RostaProcessor::orderOf (-3), (RostaProcessor::Sequence { 0, 1, 2 }));
    EXPECT_EQ (RostaProcessor::orderOf (9), (RostaProcessor::Sequence { 2, 1, 0 }));
}

TEST_F (RostaLayoutTest, BusesFixedAnswersAndLayouts)
{
    RostaProcessor p;
    EXPECT_EQ (p.getName(), "Z-ROSTA");
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);

    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 0.5);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBypassParameter(), p.apvts.getParameter ("bypass"));

    using CS = juce::AudioChannelSet;
    // The arguments run input, output, sidechain, but the sidechain is added as the second input
    // bus, since the position sets its index.
    auto layout = [] (CS in, CS out, CS sc)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.inputBuses.add (sc);
        l.outputBuses.add (out);
        return l;
    };
    // Main input and output must match and be mono or stereo, so disabled main buses fail even
    // though they match. The sidechain may be off, mono or stereo, independent of the main width.
    const struct { CS in, out, sc; bool ok; } cases[] {
        { CS::mono(), CS::mono(), CS::disabled(), true },
        { CS::stereo(), CS::stereo(), CS::disabled(), true },
        { CS::stereo(), CS::stereo(), CS::mono(), true },
        { CS::mono(), CS::mono(), CS::stereo(), true },
        { CS::mono(), CS::stereo(), CS::disabled(), false },
        { CS::stereo(), CS::mono(), CS::disabled(), false },
        { CS::create5point1(), CS::create5point1(), CS::disabled(), false },
        { CS::stereo(), CS::stereo(), CS::create5point1(), false },
        { CS::disabled(), CS::disabled(), CS::disabled(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (layout (c.in, c.out, c.sc)), c.ok)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.sc.getDescription();
}

TEST_F (RostaLayoutTest, EachEngineReadsOnlyItsOwnStationParameters)
{
    RostaProcessor p;
    // Pairs each engine with its table and id prefix, which together name the host parameters it
    // should read.
    const std::pair<EngineBase*, std::pair<const ParamTable*, const char*>> stations[] {
        { &p.braskEngine, { &ZBraskEngine::paramDefs(), "b_" } },
        { &p.dunvelEngine, { &ZDunvelEngine::paramDefs(), "d_" } },
        { &p.orbelEngine, { &ZOrbelEngine::paramDefs(), "o_" } },
    };
    for (const auto& [engine, table] : stations)
    {
        // Asserted first, because the loop indexes the cache by table row.
        ASSERT_EQ (engine->cache.size(), table.first->size());
        // Compares addresses, not values: each cache slot must point to the very atomic the host
        // parameter writes. Two parameters with equal values could otherwise hide a mix-up.
        for (size_t i = 0; i < table.first->size(); ++i)
            EXPECT_EQ (engine->cache[i], p.apvts.getRawParameterValue (juce::String (table.second) + (*table.first)[i].id))
                << table.second << (*table.first)[i].id;
    }

    // "b_bands" moves only the BRASK station's view.
    const float before = p.dunvelEngine.cache[0]->load();
    // Slot 0 of two engines shows the separation in use: the BRASK slot follows the change to 11,
    // while the DUNVEL slot keeps its earlier value.
    setPlain (p, "b_bands", 11.0f);
    EXPECT_EQ (p.braskEngine.cache[0]->load(), 11.0f);
    EXPECT_EQ (p.dunvelEngine.cache[0]->load(), before);
}

TEST (RostaNames, NamesOfGivesNameAndCategoryInOrder)
{
    // Covers a plain name, a name with bytes beyond ASCII that must be read as UTF-8, and a row
    // with null texts.
    const FactoryPresetList list {
        { "A", "Cat", {} },
        { "Gr\xc3\xbc" "n", "Farbe", {} },
        { nullptr, nullptr, {} },
    };
    const auto names = RostaProcessor::namesOf (list);
    ASSERT_EQ (names.size(), 3u);
    EXPECT_EQ (names[0].first, "A");
    EXPECT_EQ (names[0].second, "Cat");
    EXPECT_EQ (names[1].first, juce::String::fromUTF8 ("Gr\xc3\xbcn"));
    // Null texts become empty strings, and the row is kept, so positions in the result still match
    // the preset indices.
    EXPECT_TRUE (names[2].first.isEmpty());
    EXPECT_TRUE (names[2].second.isEmpty());
}
