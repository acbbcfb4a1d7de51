#pragma once
#include "core/params/ParamDef.h"
#include <juce_core/juce_core.h>

/** One parameter table handled by a preset manager: the table (static, not
    owned, lives as long as the program) and the prefix that turns its row ids
    into the parameter tree's ids ("" in the single plug-ins; "b_", "d_", "o_"
    or "" in the series plug-in). */
struct PresetSection
{
    const ParamTable* defs = nullptr;
    juce::String prefix;
};
