#pragma once
#include "tests/support/juce/BundleHost.h"
#include <map>
#include <ostream>
#include <vector>

namespace ztest
{
/** One plug-in in one format, as tests/bundles/plugins.json describes it. */
struct BundleCase
{
    juce::String target;   // CMake target, e.g. "ZOrbel"
    juce::String product;  // plug-in name, e.g. "Z-ORBEL"
    juce::String format;   // "VST3" or "LV2"
    BundleRef ref;         // where JUCE finds it in the build tree
    bool built = false;    // the target <target>_<format> exists in this build
    bool sidechain = false;
    std::map<int, int> latency; // sample rate -> samples
    int programs = 0;
    juce::StringArray firstPrograms;
    juce::String stateProgram; // name of the program for the state round trip

    /** "ZOrbel_VST3", also the test name. */
    juce::String name() const { return target + "_" + format; }
};

/** Every row and format of the table, in table order. The table and the list
    of built targets come from the build (Z_PLUGIN_TABLE, Z_BUILT_BUNDLES,
    Z_BINARY_DIR). A table that cannot be read gives no cases. */
std::vector<BundleCase> loadBundleCases();

/** Test output names a case by target and format. */
inline void PrintTo (const BundleCase& c, std::ostream* os) { *os << c.name(); }
} // namespace ztest
