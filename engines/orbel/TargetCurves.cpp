/*
 * Looks up a style's row in a constant table with static storage, so the returned pointer stays
 * valid.
 */
#include "engines/orbel/TargetCurves.h"

namespace zorbel
{
const float* targetCurve (int style) noexcept
{
    static constexpr float curves[kNumStyles][kNumMatchBands] = {
        { 4.0f, 2.0f, 0.0f, -3.0f, -7.0f, -12.0f },    // NEUTRAL
        { 5.5f, 3.5f, 0.0f, -2.5f, -6.5f, -12.0f },    // PUNCHY
        { 3.5f, 1.5f, -0.5f, -2.5f, -5.5f, -9.5f },    // WIDE
        { 5.0f, 3.0f, 0.5f, -2.0f, -6.0f, -10.5f },    // CRUSH
    };
    // Keeps the row index in bounds: -1 reads row 0, 7 reads row 3.
    const int s = style < 0 ? 0 : (style > kNumStyles - 1 ? kNumStyles - 1 : style);
    return curves[s];
}
} // namespace zorbel
