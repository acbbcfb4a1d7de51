#pragma once
#include <cmath>
#include <cstring>

namespace zorbel
{
/** Four single-precision values worked on side by side: SIMD lanes where the
    compiler has them, plain code otherwise, the same IEEE operations either
    way. */
typedef float GlossLanes __attribute__ ((vector_size (4 * sizeof (float))));

inline GlossLanes loadLanes (const float* p) noexcept
{
    GlossLanes v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

inline void storeLanes (float* p, GlossLanes v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

inline GlossLanes splat (float x) noexcept
{
    return GlossLanes { x, x, x, x };
}

inline float magnitude (float x) noexcept
{
    return std::fabs (x);
}

inline GlossLanes magnitude (GlossLanes x) noexcept
{
    return x < splat (0.0f) ? -x : x;
}

/** a < b ? c : d, lane by lane for lanes. */
inline float lessSelect (float a, float b, float c, float d) noexcept
{
    return a < b ? c : d;
}

inline GlossLanes lessSelect (GlossLanes a, GlossLanes b, GlossLanes c, GlossLanes d) noexcept
{
    return a < b ? c : d;
}
} // namespace zorbel
