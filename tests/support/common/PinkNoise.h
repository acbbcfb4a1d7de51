#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ztest
{
/** Repeatable pink (-3 dB per octave) noise: xorshift white noise through
    Paul Kellet's economy filter, scaled to an RMS level of about `rms`
    (linear; within 0.1 dB over a few seconds). Peaks reach about 12 to 14 dB
    above the RMS level. */
inline std::vector<float> pinkNoise (int n, float rms = 0.25f, std::uint32_t seed = 1)
{
    std::vector<float> x ((std::size_t) (n > 0 ? n : 0));
    std::uint32_t s = seed ? seed : 1;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (auto& v : x)
    {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        const double white = (double) s / 2147483648.0 - 1.0;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        const double pink = b0 + b1 + b2 + white * 0.1848;
        v = (float) (rms * 0.5783 * pink);
    }
    return x;
}
} // namespace ztest
