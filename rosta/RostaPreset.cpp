/*
 * Supplies the fixed rows that RostaProcessor turns into station presets, switches and chain
 * order.
 */
#include "rosta/RostaPreset.h"

// "Vocal Pocket to Gold" loads BRASK 3 and ORBEL 40, switches DUNVEL off through its -1 and uses
// order 0. A row's position is its host program number, so inserting one renumbers those after it.
const std::vector<RostaPreset>& rostaPresets()
{
    // Station columns are factory indices of the BRASK, DUNVEL and ORBEL lists.
    static const std::vector<RostaPreset> presets {
        { "Init",                    "Init",         0,  0,   0, 0 },
        { "Club Master Lock",        "Club",         4,  1,  10, 0 },
        { "Berlin Warehouse Rosta",  "Club",        27,  2,   2, 0 },
        { "Vocal Pocket to Gold",    "Vocal",        3, -1,  40, 0 },
        { "Hip-Hop Knock Finish",    "Urban",       26, 15,  39, 0 },
        { "Techno Pump & Polish",    "Club",        27,  6,  14, 2 },
        { "Out of Control Master",   "Experimental", 12, 37, 87, 0 },
        { "Cinematic Wide Master",   "Score",       38, -1,  61, 0 },
        { "Lo-Fi Telephone Squeeze", "Experimental", 19, 25, 97, 0 },
        { "Dub Sub Kingston",        "Bass",        34,  4, 100, 0 },
        { "Psy Squelch Speed",       "Club",        37, 18,  60, 2 },
        { "Total Hyper Brask",       "Experimental", 40, 50, 63, 4 },
    };
    return presets;
}
