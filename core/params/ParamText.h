#pragma once
#include "core/params/PKind.h"
#include <string>
#include <vector>

/** Display text and item lists of parameter values, free of JUCE and of state;
    callable on any thread. */
namespace ptypes
{
/** The item texts of a choice kind, index 0 first; one shared empty list for
    kinds without items. The same list object is returned on every call. */
const std::vector<const char*>& choices (PKind kind);

/** Display text of a value in real units, at most 47 bytes (UTF-8/ASCII).
    Non-finite or huge values never cause undefined behaviour: whole-number
    kinds clamp in float first and show NaN as the low end (index 0 for
    choices). Allocates: not for the audio thread. */
std::string format (PKind kind, float value);
} // namespace ptypes
