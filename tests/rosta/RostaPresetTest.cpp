// Series presets, the four preset managers, host programs and the station
// presets shared with the single plug-ins.
#include "plugin/BraskProduct.h"
#include "plugin/DunvelProduct.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "tests/rosta/RostaRig.h"
#include <cmath>

using namespace rostatest;

namespace
{
using RostaPresetTest = RostaTest;

// Stations are numbered 0, 1 and 2 for BRASK, DUNVEL and ORBEL in all the helpers and loops below.
const ParamTable& tableOf (int s) { return RostaProcessor::stationParams (s); }
const FactoryPresetList& presetsOf (int s) { return RostaProcessor::stationPresets (s); }

// Joined to an engine's bare parameter id, this gives the id in the processor: "bands" of station
// 0 becomes "b_bands".
const char* prefixOf (int s) { return s == 0 ? "b_" : s == 1 ? "d_" : "o_"; }

// The result refers into p, so it must not outlive the processor.
PresetManager& managerOf (RostaProcessor& p, int s)
{
    return s == 0 ? p.braskPm : s == 1 ? p.dunvelPm : p.orbelPm;
}

/** Every parameter of the station except its bypass holds factory preset
    `index`: the preset's value where it lists one, else the default. */
void expectStationHolds (RostaProcessor& p, int station, int index)
{
    // The index is not checked here. A row's -1 must be turned into 0 by the caller first.
    const auto& preset = presetsOf (station)[(size_t) index];
    for (const auto& def : tableOf (station))
    {
        // The table lists the bypass too, but presets leave it alone, so the tests check it on its
        // own.
        if (juce::String (def.id) == "bypass")
            continue;
        const juce::String id = juce::String (prefixOf (station)) + def.id;
        auto* param = p.apvts.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        // getDefaultValue is normalised to 0..1 while getPlain returns plain units, hence the
        // conversion.
        float expected = param->convertFrom0to1 (param->getDefaultValue());
        // Sending the listed value to 0..1 and back applies the parameter's own range and step,
        // just as setting it does, so a value the range rounds still compares equal.
        for (const auto& [key, value] : preset.values)
            if (juce::String (key) == def.id)
                expected = param->convertFrom0to1 (param->convertTo0to1 (value));
        // The tolerance grows with the value: 0.0001 around 0, but about 0.1 around 1000, where
        // float rounding is coarser.
        EXPECT_NEAR (getPlain (p, id), expected, 1e-4f * (1.0f + std::abs (expected)))
            << id << " in preset " << index << " of station " << station;
    }
}

// A snapshot of the normalised values in parameter order. Two snapshots of one processor can be
// compared as a whole or index by index.
std::vector<float> allValues (RostaProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}

/** The series presets with the station presets they must select, by name. */
struct SeriesRow
{
    // The names are UTF-8 bytes, so they must pass through String::fromUTF8 before they are
    // compared.
    const char* name;
    // Preset indexes per station, where -1 means the station is switched off and has no preset
    // name. The last number is the value of the "order" parameter.
    int brask, dunvel, orbel, order;
    const char* braskName;
    const char* dunvelName;
    const char* orbelName;
};

// The row position is the program number, so rows must keep the order of the processor's list. A
// hex escape swallows every hex digit that follows it, so the letter after one must not be a to f;
// here it is l, r or z.
const SeriesRow kSeries[] {
    { "Init", 0, 0, 0, 0, "00 - Init (flat, 6 bands)", "00 - Init", "000 - Init (Transparent)" },
    { "Club Master Lock", 4, 1, 10, 0, "04 - 4-Band Kick & Bass Lock", "01 - Subquake Pumper",
      "010 - Amsterdam (Festival Mainstage Loudness)" },
    { "Berlin Warehouse Rosta", 27, 2, 2, 0, "27 - 7-Band Techno Rumble Pump", "02 - Beton-Bunker 4x4",
      "002 - Berlin (Sub-Heavy Warehouse Glue)" },
    { "Vocal Pocket to Gold", 3, -1, 40, 0, "03 - 3-Band Vocal Pocket", nullptr,
      "040 - Nashville (Vocal & Acoustic Gold-Standard)" },
    { "Hip-Hop Knock Finish", 26, 15, 39, 0, "26 - 7-Band Hip-Hop Low End", "15 - Infraschall-Klatsche",
      "039 - Atlanta (808-Sub-Dominanz & Snap)" },
    { "Techno Pump & Polish", 27, 6, 14, 2, "27 - 7-Band Techno Rumble Pump", "06 - Sidechain-Abrissbirne",
      "014 - Frankfurt (Trance & Techno Euphoria)" },
    { "Out of Control Master", 12, 37, 87, 0, "12 - 9-Band Acid Resonance", "37 - Unberechenbarer Wahnsinn",
      "087 - Rotterdam (Hardcore- & Gabber-Brickwall)" },
    { "Cinematic Wide Master", 38, -1, 61, 0, "38 - 11-Band Cinematic Wide", nullptr,
      "061 - Mumbai (Bollywood-Orchester-F\xc3\xbclle)" },
    { "Lo-Fi Telephone Squeeze", 19, 25, 97, 0, "19 - 4-Band Lo-Fi Telephone", "25 - Dampfhammer-Walzer",
      "097 - Leipzig (Underground-Vinyl-W\xc3\xa4rme)" },
    { "Dub Sub Kingston", 34, 4, 100, 0, "34 - 9-Band Sub Harmonic Brask", "04 - Tiefdruck-Gebiet",
      "100 - Kingston (Legend\xc3\xa4rer Dub-Sub-Bass)" },
    { "Psy Squelch Speed", 37, 18, 60, 2, "37 - 11-Band Psy Squelch", "18 - Polyrhythmik-Maschine",
      "060 - Tel Aviv (Psy-Trance-Pr\xc3\xa4zision & Speed)" },
    { "Total Hyper Brask", 40, 50, 63, 4, "40 - 12-Band Hyper Brask Overdrive", "50 - Totaler Systemkollaps",
      "063 - Bangalore (Futuristische DSP-Veredelung)" },
};
} // namespace

TEST_F (RostaPresetTest, FreshInstanceIsOnClubMasterLock)
{
    // Nothing is loaded by the test, so all that follows is the state the constructor leaves
    // behind.
    RostaProcessor p;
    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_EQ (p.rostaPm.currentName(), "Club Master Lock");
    EXPECT_FALSE (p.rostaPm.dirty.load());
    // The same three indexes as row 1 of kSeries.
    const int chosen[] { 4, 1, 10 };
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ (managerOf (p, s).currentFactoryIndex(), chosen[s]) << s;
        EXPECT_FALSE (managerOf (p, s).dirty.load()) << s;
        // The manager's index alone would not show whether the preset's values really reached the
        // parameters.
        expectStationHolds (p, s, chosen[s]);
    }
    for (const char* id : { "bOn", "dOn", "oOn" })
        EXPECT_EQ (getPlain (p, id), 1.0f) << id;
    for (const char* id : { "b_bypass", "d_bypass", "o_bypass", "bypass" })
        EXPECT_EQ (getPlain (p, id), 0.0f) << id;
    EXPECT_EQ (getPlain (p, "order"), 0.0f);

    // The managers' identities: products and state-key prefixes.
    EXPECT_EQ (p.rostaPm.product, "Z-ROSTA");
    EXPECT_EQ (p.braskPm.product, "Z-BRASK");
    EXPECT_EQ (p.dunvelPm.product, "Z-DUNVEL");
    EXPECT_EQ (p.orbelPm.product, "Z-ORBEL");
    // The series manager is the one that works without a prefix.
    EXPECT_TRUE (p.rostaPm.stateKeyPrefix.isEmpty());
    EXPECT_EQ (p.braskPm.stateKeyPrefix, "brask_");
    EXPECT_EQ (p.dunvelPm.stateKeyPrefix, "dunvel_");
    EXPECT_EQ (p.orbelPm.stateKeyPrefix, "orbel_");
    // The sizes include preset 0, so the highest valid indexes are 40, 50 and 100, and kSeries
    // uses all three.
    EXPECT_EQ ((int) p.braskPm.factoryList.size(), 41);
    EXPECT_EQ ((int) p.dunvelPm.factoryList.size(), 51);
    EXPECT_EQ ((int) p.orbelPm.factoryList.size(), 101);
}

TEST_F (RostaPresetTest, EveryProgramSetsStationsSwitchesBypassesAndOrder)
{
    RostaProcessor p;
    // An assertion that stops the test, because the loop reads kSeries at the same index and the
    // table has 12 rows.
    ASSERT_EQ (p.getNumPrograms(), 12);
    for (int i = 0; i < 12; ++i)
    {
        const auto& row = kSeries[i];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (p.getProgramName (i), juce::String::fromUTF8 (row.name));

        // Leave the instance in a state the program has to clean up.
        for (const char* id : { "b_bypass", "d_bypass", "o_bypass", "bypass" })
            setPlain (p, id, 1.0f);
        setPlain (p, "b_master", 3.0f);
        // No row uses order 5, so a program that failed to write the order would be caught in
        // every pass.
        setPlain (p, "order", 5.0f);
        // No row selects DUNVEL preset 9 either, so the manager's index has to move each time.
        p.dunvelPm.loadFactory (9);

        p.setCurrentProgram (i);
        EXPECT_EQ (p.getCurrentProgram(), i);
        EXPECT_EQ (p.rostaPm.currentName(), juce::String::fromUTF8 (row.name));
        EXPECT_FALSE (p.rostaPm.dirty.load());

        // Lined up by station number, so that one loop can check all three stations.
        const int cols[] { row.brask, row.dunvel, row.orbel };
        const char* names[] { row.braskName, row.dunvelName, row.orbelName };
        const char* switches[] { "bOn", "dOn", "oOn" };
        for (int s = 0; s < 3; ++s)
        {
            EXPECT_EQ (getPlain (p, switches[s]), cols[s] >= 0 ? 1.0f : 0.0f) << s;
            EXPECT_EQ (getPlain (p, juce::String (prefixOf (s)) + "bypass"), 0.0f) << s;
            // A switched-off station is still reset to its preset 0. For "Vocal Pocket to Gold"
            // DUNVEL has -1: dOn must be 0, yet its manager must show index 0 and its parameters
            // must hold that preset.
            const int index = std::max (cols[s], 0);
            auto& pm = managerOf (p, s);
            EXPECT_EQ (pm.currentFactoryIndex(), index) << s;
            EXPECT_FALSE (pm.dirty.load()) << s;
            expectStationHolds (p, s, index);
            // The preset the row chooses, by name (a switched-off station shows its preset 0).
            const juce::String expectedName = juce::String::fromUTF8 (names[s] != nullptr ? names[s]
                                                                                         : presetsOf (s)[0].name);
            EXPECT_EQ (pm.currentName(), expectedName) << s;
        }
        EXPECT_EQ (getPlain (p, "order"), (float) row.order);
        EXPECT_EQ (getPlain (p, "bypass"), 1.0f) << "the master bypass is not part of a series preset";
        // Cleared so that the next pass really switches the master bypass on again.
        setPlain (p, "bypass", 0.0f);
    }
}

TEST_F (RostaPresetTest, ProgramsOutsideTheListAreEmptyAndIgnored)
{
    RostaProcessor p;
    // Program 7 is neither the first nor the start-up program, so falling back to one of those
    // cannot pass for ignoring the call.
    p.setCurrentProgram (7);
    // An edit on top of the program, so that the snapshot holds more than what loading program 7
    // gives.
    setPlain (p, "b_master", -2.0f);
    const auto before = allValues (p);
    // One below the list, the first index past it, and one far outside.
    for (const int i : { -1, 12, 1000 })
    {
        EXPECT_TRUE (p.getProgramName (i).isEmpty()) << i;
        p.setCurrentProgram (i);
        EXPECT_EQ (allValues (p), before) << i;
        EXPECT_EQ (p.getCurrentProgram(), 7) << i;
    }
    // Program names are fixed: the call is accepted but changes nothing.
    p.changeProgramName (3, "Renamed");
    EXPECT_EQ (p.getProgramName (3), "Vocal Pocket to Gold");
}

TEST_F (RostaPresetTest, UserSeriesPresetStoresAllStationsAndLoadsWithoutStationManagers)
{
    RostaProcessor p;
    // From this program the edits touch each station, the order, one switch and one bypass, so
    // that the file can be checked for each kind.
    p.setCurrentProgram (9);
    setPlain (p, "b_bands", 9.0f);
    setPlain (p, "d_p1duck", 0.3f);
    setPlain (p, "o_ingain", 2.0f);
    setPlain (p, "order", 3.0f);
    setPlain (p, "dOn", 0.0f);
    setPlain (p, "b_bypass", 1.0f);
    EXPECT_TRUE (p.rostaPm.dirty.load());
    ASSERT_TRUE (p.rostaPm.saveAs ("My Chain"));
    EXPECT_EQ (p.getCurrentProgram(), 0) << "a user preset is no program";

    // The folder is named after the manager's product and the file after the preset.
    const auto file = home.presetFolder ("Z-ROSTA").getChildFile ("My Chain.zpreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("product"), "Z-ROSTA");
    juce::StringArray ids;
    for (auto* c : xml->getChildWithTagNameIterator ("Param"))
        ids.add (c->getStringAttribute ("id"));
    // An exact count, so it has to be updated when a stored parameter is added or removed.
    EXPECT_EQ (ids.size(), 176);
    for (const char* id : { "b_bands", "d_p1duck", "o_ingain", "order", "bOn", "dOn", "oOn" })
        EXPECT_TRUE (ids.contains (id)) << id;
    // The bare "bands" is in this list to show that station ids are stored with their prefix.
    for (const char* id : { "bypass", "b_bypass", "d_bypass", "o_bypass", "bands" })
        EXPECT_FALSE (ids.contains (id)) << id;

    // Another program, then the user file back: values from the file only.
    p.setCurrentProgram (2);
    // The index is looked up by name, because load takes a position in the manager's list.
    const int userIndex = p.rostaPm.indexOfUser ("My Chain");
    ASSERT_GE (userIndex, 0);
    p.rostaPm.load (userIndex);
    EXPECT_EQ (getPlain (p, "b_bands"), 9.0f);
    EXPECT_NEAR (getPlain (p, "d_p1duck"), 0.3f, 1e-5f);
    EXPECT_NEAR (getPlain (p, "o_ingain"), 2.0f, 1e-5f);
    EXPECT_EQ (getPlain (p, "order"), 3.0f);
    // Program 2 had switched DUNVEL on, so this 0 can only come from the file.
    EXPECT_EQ (getPlain (p, "dOn"), 0.0f);
    // The 1 set before saving was cleared by program 2, and the file holds nothing that could
    // bring it back.
    EXPECT_EQ (getPlain (p, "b_bypass"), 0.0f) << "no bypass travels in a preset";
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_FALSE (p.rostaPm.dirty.load());

    // The station managers keep their last selection and show it modified.
    const int berlin[] { 27, 2, 2 };
    // These are the indexes of row 2. Loading a user series preset writes the parameters without
    // selecting anything in the station managers, so they still name the Berlin presets while the
    // values have moved on.
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ (managerOf (p, s).currentFactoryIndex(), berlin[s]) << s;
        EXPECT_TRUE (managerOf (p, s).dirty.load()) << s;
    }
}

namespace
{
/** A station preset saved in Z-ROSTA is listed and loaded by the single
    plug-in, and one saved by the single plug-in is listed and loaded by the
    station, which alone changes. */
template <typename Engine>
void checkSharedWithSingle (const ScopedHome& home, int station, const char* product, const char* id, float a, float b)
{
    SCOPED_TRACE (product);
    RostaProcessor p;
    auto& pm = managerOf (p, station);
    const juce::String prefix = prefixOf (station);
    const juce::String rostaId = prefix + id;

    // Saved in Z-ROSTA: the single plug-in's folder, bare ids, its product.
    setPlain (p, rostaId, a);
    // Saved through the station's manager, not through rostaPm, which would write the whole chain.
    ASSERT_TRUE (pm.saveAs ("From Rosta"));
    const auto file = home.presetFolder (product).getChildFile ("From Rosta.zpreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("product"), product);
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("Param"))
    {
        ++params;
        // The single plug-in knows its parameters by bare id, so a prefixed id would match nothing
        // there.
        EXPECT_FALSE (child->getStringAttribute ("id").startsWith (prefix));
        EXPECT_NE (child->getStringAttribute ("id"), "bypass");
    }
    // One less than the table, for the bypass that is not stored.
    EXPECT_EQ (params, (int) Engine::paramDefs().size() - 1);

    // ... listed by the single plug-in and loaded there with the same values.
    ZProcessor<Engine> single;
    // This plug-in is created after the save, so its list already has the file. The station
    // manager existed before its file does and is refreshed further down.
    const int inSingle = single.presetManager.indexOfUser ("From Rosta");
    ASSERT_GE (inSingle, 0);
    single.presetManager.load (inSingle);
    for (const auto& def : Engine::paramDefs())
    {
        if (juce::String (def.id) != "bypass")
        {
            // The same parameter under its two ids, bare in the single plug-in and prefixed in the
            // series.
            EXPECT_NEAR (single.apvts.getRawParameterValue (def.id)->load(), getPlain (p, prefix + def.id), 1e-5f)
                << def.id;
        }
    }

    // Saved by the single plug-in: listed in the station, loaded into it only.
    auto* param = single.apvts.getParameter (id);
    // b must differ from a, or the load below would prove nothing; for BRASK "bands" goes from 7
    // to 5.
    param->setValueNotifyingHost (param->convertTo0to1 (b));
    ASSERT_TRUE (single.presetManager.saveAs ("From Single"));
    pm.refresh();
    const int inStation = pm.indexOfUser ("From Single");
    ASSERT_GE (inStation, 0);
    // Taken right before the load, so any difference found later comes from the load alone.
    const auto before = allValues (p);
    // The edit at the top had already marked the series preset modified. It is cleared so that the
    // flag checked below is set by this load.
    p.rostaPm.dirty.store (false);
    pm.load (inStation);
    EXPECT_NEAR (getPlain (p, rostaId), b, 1e-5f);
    EXPECT_FALSE (pm.dirty.load());
    EXPECT_TRUE (p.rostaPm.dirty.load()) << "the series preset is now modified";
    const auto after = allValues (p);
    for (int i = 0; i < (int) after.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p.getParameters()[i]);
        if (! withId->paramID.startsWith (prefix))
        {
            // Exact equality, covering the other two stations as well as the order, the switches
            // and the master bypass.
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << withId->paramID;
        }
    }
}
} // namespace

TEST_F (RostaPresetTest, StationPresetsAreSharedWithTheSinglePlugins)
{
    // Engine, station number, product and bare id must all describe the same station. The three
    // calls can reuse the preset names in one home folder, because each product has a folder of
    // its own.
    checkSharedWithSingle<ZBraskEngine> (home, 0, "Z-BRASK", "bands", 7.0f, 5.0f);
    checkSharedWithSingle<ZDunvelEngine> (home, 1, "Z-DUNVEL", "p1rate", 2.0f, 1.0f);
    checkSharedWithSingle<ZOrbelEngine> (home, 2, "Z-ORBEL", "ingain", 3.5f, -4.0f);
}
