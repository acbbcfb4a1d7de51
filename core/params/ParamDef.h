#pragma once
#include "core/params/PKind.h"
#include <cstring>
#include <vector>

/** One row of an engine's static parameter table. Values are in the kind's
    real unit; choice rows hold item indices. Tables end with "bypass". */
struct ParamDef
{
    const char* id;    ///< parameter id without prefix (ASCII, unique in its table)
    const char* name;  ///< display name for the host (UTF-8), without prefix
    float min;
    float max;
    float def;
    PKind kind;
};

using ParamTable = std::vector<ParamDef>;

/** Row position of an id in a table, or -1. Message thread / set-up only. */
inline int findParamRow (const ParamTable& defs, const char* id) noexcept
{
    for (size_t i = 0; i < defs.size(); ++i)
        if (std::strcmp (defs[i].id, id) == 0)
            return static_cast<int> (i);
    return -1;
}
