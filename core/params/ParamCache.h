#pragma once
#include "core/params/ParamDef.h"
#include <atomic>
#include <cmath>
#include <vector>

/** Entry i points at the host parameter's atomic raw value (real units) of
    row i of the table the cache was bound with; empty when the tree lacks it. */
using ParamCache = std::vector<std::atomic<float>*>;

/** Reads entry `row` once (relaxed) and returns it clamped to the row's range.
    A value that is not finite reads as the row's default, so one bad value
    from outside can never reach the signal path. Audio thread safe. */
inline float readParam (const ParamCache& cache, const ParamDef& def, size_t row) noexcept
{
    float v = def.def;
    if (row < cache.size() && cache[row] != nullptr)
        v = cache[row]->load (std::memory_order_relaxed);
    if (! std::isfinite (v))
        v = def.def;
    const float lo = def.min < def.max ? def.min : def.max;
    const float hi = def.min < def.max ? def.max : def.min;
    return v < lo ? lo : (v > hi ? hi : v);
}
