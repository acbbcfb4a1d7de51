#pragma once
#include "core/params/ParamCache.h"

namespace zdunvel
{
/** Row numbers of the DUNVEL parameter table. */
enum DunvelRow : int
{
    p1on = 0, p1duck, p1punch, p1atk, p1rel, p1relsync, p1sc, p1makeup, p1sync, p1rate,
    p2on, p2drive, p2slam, p2ratio, p2thr, p2knee, p2gain, p2subboost, p2lowsat,
    wkon, wkmode, wkswing, wkdrift, wkfb, wkcross, wkrate, wkchaos,
    input, output, mix, limiter, bypass,
    kNumRows
};

/** The parameter values one block works with, read once at its start. */
struct DunvelSnapshot
{
    float value[kNumRows] {};

    /** Audio thread: one relaxed load per row, clamped to the row's range. */
    void read (const ParamCache& cache, const ParamTable& defs) noexcept
    {
        for (int row = 0; row < kNumRows; ++row)
            value[row] = readParam (cache, defs[(size_t) row], (size_t) row);
    }

    float operator[] (DunvelRow row) const noexcept { return value[row]; }

    /** Switch rows are on above 0.5. */
    bool on (DunvelRow row) const noexcept { return value[row] > 0.5f; }

    /** The two division rows: nearest index, 0..2. */
    int choice (DunvelRow row) const noexcept
    {
        const float v = value[row];
        const int idx = static_cast<int> (v + 0.5f);
        return idx < 0 ? 0 : (idx > 2 ? 2 : idx);
    }
};
} // namespace zdunvel
