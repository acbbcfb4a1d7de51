#pragma once
#include <vector>

/** One series preset of Z-ROSTA: which factory preset each station loads
    (-1 switches the station off), and the station order. */
struct RostaPreset
{
    const char* name;      ///< UTF-8
    const char* category;  ///< UTF-8
    int brask;             ///< BRASK factory preset index, or -1: station off
    int dunvel;            ///< DUNVEL factory preset index, or -1: station off
    int orbel;             ///< ORBEL factory preset index, or -1: station off
    int order;             ///< value of "order", 0..5
};

/** The twelve series presets in program order, built on first use (thread
    safe) and kept until the program ends. */
const std::vector<RostaPreset>& rostaPresets();
