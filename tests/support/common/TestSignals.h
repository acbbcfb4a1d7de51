/*
 * Generates repeatable sine and noise buffers and measures a buffer's level in decibels.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

/** Deterministic test signals. */
namespace ztest
{
inline std::vector<float> sine (double freqHz, double sampleRate, int n, float amplitude = 1.0f, double phase = 0.0)
{
    std::vector<float> x ((size_t) n);
    const double w = 2.0 * M_PI * freqHz / sampleRate;
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (amplitude * std::sin (w * i + phase));
    return x;
}

/** xorshift-based white noise in -amplitude..amplitude, repeatable per seed. */
inline std::vector<float> whiteNoise (int n, float amplitude = 1.0f, std::uint32_t seed = 1)
{
    std::vector<float> x ((size_t) n);
    // Xorshift never leaves zero, so a zero seed becomes 1 and gives the same noise as seed 1.
    std::uint32_t s = seed ? seed : 1;
    for (auto& v : x)
    {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        v = amplitude * (float) ((double) s / 2147483648.0 - 1.0);
    }
    return x;
}

inline double rmsDb (const float* x, int n)
{
    double acc = 0.0;
    for (int i = 0; i < n; ++i)
        acc += (double) x[i] * x[i];
    // The 1e-30 keeps the logarithm finite: silence or n = 0 gives -300 dB. A long full-scale sine
    // gives about -3 dB.
    return 10.0 * std::log10 (acc / std::max (n, 1) + 1e-30);
}
} // namespace ztest
