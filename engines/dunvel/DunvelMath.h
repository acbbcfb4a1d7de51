#pragma once
#include "engines/dunvel/DunvelFastMath.h"
#include <cmath>
#include <cstdint>

/** Level, gain and follower conventions shared by every DUNVEL stage. The
    conversions take the math form M (LibmMath or FastMath) as a template
    argument; LibmMath is the default. */
namespace zdunvel
{
/** Most samples a stage's chunk pass takes at once (its scratch arrays live
    on the stack). */
constexpr int kChunk = 64;

/** Linear level to dB, limited below at -120 dB (a level at or below 1e-9
    counts as -120 dB). */
template <typename M = LibmMath>
inline float levelToDb (float level) noexcept
{
    if (! (level > 1.0e-9f))
        return -120.0f;
    const float db = 8.6858896380650366f * M::log (level);  // 20 / ln 10
    return db < -120.0f ? -120.0f : db;
}

/** dB to linear gain; -120 dB and below give exactly 0. */
template <typename M = LibmMath>
inline float dbToGain (float db) noexcept
{
    if (! (db > -120.0f))
        return 0.0f;
    return M::exp (0.11512925464970229f * db);  // 10^(dB / 20)
}

/** A gain reduction in dB (positive) to linear gain; 120 dB or more give 0. */
template <typename M = LibmMath>
inline float reductionToGain (float reductionDb) noexcept
{
    if (! (reductionDb < 120.0f))
        return 0.0f;
    return M::exp (-0.11512925464970229f * reductionDb);
}

/** The exp and log a sample-by-sample recursion waits for: the math form's
    chainExp and chainLog where it has them (FloatMath), else its exp and
    log. */
template <typename M>
inline float chainExp (float x) noexcept
{
    if constexpr (requires { M::chainExp (x); })
        return M::chainExp (x);
    else
        return M::exp (x);
}

template <typename M>
inline float chainLog (float x) noexcept
{
    if constexpr (requires { M::chainLog (x); })
        return M::chainLog (x);
    else
        return M::log (x);
}

/** levelToDb over n <= kChunk levels. */
template <typename M>
inline void levelToDb (const float* level, float* db, int n) noexcept
{
    float ln[kChunk];
    M::log (level, ln, n);
    for (int i = 0; i < n; ++i)
    {
        const float d = 8.6858896380650366f * ln[i];
        db[i] = ! (level[i] > 1.0e-9f) ? -120.0f : (d < -120.0f ? -120.0f : d);
    }
}

/** dbToGain over n <= kChunk values. */
template <typename M>
inline void dbToGain (const float* db, float* gain, int n) noexcept
{
    float x[kChunk];
    for (int i = 0; i < n; ++i)
        x[i] = 0.11512925464970229f * db[i];
    M::exp (x, gain, n);
    for (int i = 0; i < n; ++i)
        gain[i] = ! (db[i] > -120.0f) ? 0.0f : gain[i];
}

/** reductionToGain over n <= kChunk values. */
template <typename M>
inline void reductionToGain (const float* reductionDb, float* gain, int n) noexcept
{
    float x[kChunk];
    for (int i = 0; i < n; ++i)
        x[i] = -0.11512925464970229f * reductionDb[i];
    M::exp (x, gain, n);
    for (int i = 0; i < n; ++i)
        gain[i] = ! (reductionDb[i] < 120.0f) ? 0.0f : gain[i];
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

/** x limited to lo..hi (lo <= hi); a NaN passes. In two steps, each of
    which is one SSE max or min instead of a branch. */
inline float clampf (float x, float lo, float hi) noexcept
{
    const float t = x < lo ? lo : x;
    return t > hi ? hi : t;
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

/** floor (x) exactly, without the C library's call for every sample: by
    the truncating conversion where |x| < 4.5e15, std::floor elsewhere (and
    for NaN and infinities). A whole x (-0 included) comes back as it is. */
inline double floorExact (double x) noexcept
{
    if (! (std::fabs (x) < 4.5e15))
        return std::floor (x);
    const double t = static_cast<double> (static_cast<std::int64_t> (x));
    return t == x ? x : (t > x ? t - 1.0 : t);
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
    return static_cast<std::int64_t> (floorExact (phase));
}
} // namespace zdunvel
