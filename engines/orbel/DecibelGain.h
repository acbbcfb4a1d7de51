#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorbel
{
/** The engine's dB-to-gain rule for gains worked out on every sample, whose
    dB values stay within +-60: 0 dB (every amount at 0, or no lead) is exactly 1;
    otherwise 2^(db log2(10) / 20), split into 2^n (set in the exponent) and
    2^f for |f| <= 1/2 (degree-7 Taylor polynomial, truncation below 6e-9).
    Relative error below 1e-6 against 10^(db/20). */
inline float decibelGain (float db) noexcept
{
    if (db == 0.0f)
        return 1.0f;
    constexpr float log2Of10Over20 = 0.166096404744368f;
    constexpr float roundMagic = 12582912.0f;  // 1.5 * 2^23
    const float y = std::clamp (db, -60.0f, 60.0f) * log2Of10Over20;
    const float n = (y + roundMagic) - roundMagic;
    const float f = y - n;
    const float p = 1.0f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f
                    + f * (0.00133335581f + f * (0.000154035304f + f * 0.0000152527338f))))));
    std::int32_t bits;
    std::memcpy (&bits, &p, sizeof bits);
    bits += (std::int32_t) n * (1 << 23);
    float g;
    std::memcpy (&g, &bits, sizeof g);
    return g;
}
} // namespace zorbel
