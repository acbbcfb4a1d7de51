#pragma once
#include <utility>
#include <vector>

/** A factory preset: parameter ids without prefix and values in real units
    (choices and switches by index). Parameters it does not list take their
    defaults when it is applied, except "bypass". */
struct FactoryPreset
{
    const char* name;      ///< UTF-8
    const char* category;  ///< UTF-8
    std::vector<std::pair<const char*, float>> values;
};

using FactoryPresetList = std::vector<FactoryPreset>;
