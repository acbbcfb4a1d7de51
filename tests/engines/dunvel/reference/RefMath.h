#pragma once
#include <cmath>
#include <cstdint>
#include "engines/dunvel/DunvelSnapshot.h"

/** Level, gain and follower conventions shared by every DUNVEL stage. */
namespace dunvelref
{
using namespace zdunvel;  // the snapshot and its row names

/** Linear level to dB, limited below at -120 dB (a level at or below 1e-9
    counts as -120 dB). */
inline float levelToDb (float level) noexcept
{
    if (! (level > 1.0e-9f))
        return -120.0f;
    const float db = 8.6858896380650366f * std::log (level);  // 20 / ln 10
    return db < -120.0f ? -120.0f : db;
}

/** dB to linear gain; -120 dB and below give exactly 0. */
inline float dbToGain (float db) noexcept
{
    if (! (db > -120.0f))
        return 0.0f;
    return std::exp (0.11512925464970229f * db);  // 10^(dB / 20)
}

/** A gain reduction in dB (positive) to linear gain; 120 dB or more give 0. */
inline float reductionToGain (float reductionDb) noexcept
{
    if (! (reductionDb < 120.0f))
        return 0.0f;
    return std::exp (-0.11512925464970229f * reductionDb);
}

/** Coefficient of a one-pole follower with time constant `seconds`. */
inline float followerCoef (float seconds, float sampleRate) noexcept
{
    return std::exp (-1.0f / (seconds * sampleRate));
}

/** One step of a one-pole follower: y moves (1 - c) of the way towards x. */
inline void follow (float& y, float x, float c) noexcept
{
    y = y + (1.0f - c) * (x - y);
}

/** Attack/release follower: attack when the input is above the value. */
inline void followAr (float& y, float x, float attack, float release) noexcept
{
    follow (y, x, x > y ? attack : release);
}

inline float clampf (float x, float lo, float hi) noexcept
{
    return x < lo ? lo : (x > hi ? hi : x);
}

/** Removes unusable sample values: not finite or |x| >= 1e6 becomes 0, and so
    does |x| < 1e-20; everything else passes unchanged. */
inline float sanitise (float x) noexcept
{
    const float a = std::fabs (x);
    if (! (a < 1.0e6f) || a < 1.0e-20f)
        return 0.0f;
    return x;
}

/** floor() of a beat phase as a 64-bit step number, saturating instead of
    overflowing for positions far outside any musical range. */
inline std::int64_t floorToStep (double phase) noexcept
{
    constexpr double limit = 9.0e18;
    if (! (phase > -limit))
        return phase != phase ? 0 : -static_cast<std::int64_t> (limit);
    if (phase > limit)
        return static_cast<std::int64_t> (limit);
    return static_cast<std::int64_t> (std::floor (phase));
}
} // namespace dunvelref
