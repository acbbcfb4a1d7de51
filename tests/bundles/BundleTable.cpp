/*
 * Flattens the JSON plug-in table into one test case per row and format, marking which ones this
 * build has, so the test suites can be instantiated from the list.
 */
#include "tests/bundles/BundleTable.h"

namespace ztest
{
std::vector<BundleCase> loadBundleCases()
{
    std::vector<BundleCase> cases;
    const auto table = juce::JSON::parse (juce::File (Z_PLUGIN_TABLE));
    const auto built = juce::StringArray::fromTokens (Z_BUILT_BUNDLES, ",", {});
    const auto* rows = table["plugins"].getArray();
    if (rows == nullptr)
        return cases;

    for (const auto& row : *rows)
    {
        const auto artefacts = juce::File (Z_BINARY_DIR).getChildFile (row["artefacts"].toString());
        const auto* formats = row["formats"].getArray();
        // A row without a formats array adds no case; the rows after it still count.
        if (formats == nullptr)
            continue;

        for (const auto& f : *formats)
        {
            BundleCase c;
            c.target = row["target"].toString();
            c.product = row["product"].toString();
            c.format = f.toString();
            // Matches a whole list entry, e.g. "ZOrbel_VST3". An unbuilt case stays in the list,
            // and the fixtures skip it.
            c.built = built.contains (c.target + "_" + c.format);
            c.sidechain = (bool) row["sidechain"];
            c.programs = (int) row["programs"];
            c.stateProgram = row["stateProgram"].toString();
            // VST3 is located by bundle path, LV2 by URI plus the folder holding it; any format
            // but "VST3" takes the LV2 branch.
            if (c.format == "VST3")
                c.ref = { "VST3", artefacts.getChildFile ("VST3").getChildFile (c.product + ".vst3").getFullPathName(), {} };
            else
                c.ref = { "LV2", row["lv2uri"].toString(), artefacts.getChildFile ("LV2").getFullPathName() };

            // JSON keys are text, so "48000" becomes the int key 48000.
            if (auto* lat = row["latency"].getDynamicObject())
                for (const auto& p : lat->getProperties())
                    c.latency[p.name.toString().getIntValue()] = (int) p.value;

            if (const auto* names = row["firstPrograms"].getArray())
                for (const auto& n : *names)
                    c.firstPrograms.add (n.toString());

            cases.push_back (c);
        }
    }
    return cases;
}
} // namespace ztest
