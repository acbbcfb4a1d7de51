#pragma once
#include "core/params/ParamCache.h"
#include "core/params/ParamDef.h"
#include <cstddef>

namespace zorbel
{
/** Rows of the ORBEL parameter table; the value is the slot in the engine's
    ParamCache. The order is fixed: it is the order of the host parameters. */
enum ParamRow : std::size_t
{
    kOvs = 0, kAmOn, kAmTarget, kAmStyle, kAmGlow, kAmMatch,
    kAmG1, kAmG2, kAmG3, kAmG4, kAmG5, kAmG6, kAmGain,
    kImOn, kImSub, kImLow, kImHigh, kImGlow,
    kTsOn, kTsSub, kTsLow, kTsHigh, kTsAir, kTsF1, kTsF2, kTsF3, kTsF4, kTsDyn,
    kHgOn, kHgType, kHgDrive, kHgColor, kHgTexture, kHgGlow,
    kTeOn, kTeAttack, kTeSustain, kTePunch, kTeSharp,
    kLmOn, kLmCeiling, kLmRelease, kLmTp, kLmClip,
    kInGain, kOutGain,
    kBypass,
    kNumParams
};

/** The 47 rows (ending with "bypass"), built once on first use. Any thread. */
const ParamTable& paramTable();

/** One block's parameter values in real units, each read once from the cache,
    clamped to its row's range, a non-finite value replaced by the default. */
struct BlockParams
{
    float value[kNumParams] {};

    float operator[] (ParamRow row) const noexcept { return value[row]; }

    /** Switch rows count as on above 0.5. */
    bool on (ParamRow row) const noexcept { return value[row] > 0.5f; }

    /** Audio thread: reads every row but "bypass" (which the engine never
        uses; it keeps its default here). */
    static BlockParams read (const ParamCache& cache) noexcept;

    /** Every row at its default. */
    static BlockParams defaults() noexcept;
};
} // namespace zorbel
