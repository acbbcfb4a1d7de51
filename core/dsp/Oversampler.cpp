#include "core/dsp/Oversampler.h"
#include <cmath>

namespace zdsp
{
namespace
{
constexpr int ringMask = Oversampler::ringSize - 1;

/** Windowed-sinc low-pass of n taps (n odd, centre (n - 1) / 2) with the
    angular cut-off w in radians per sample (centre tap w / pi given exactly),
    Blackman-Harris windowed, each tap rounded to float and the whole kernel
    scaled to a DC gain of 1. */
std::vector<float> designLowPass (int n, double w, double centreTap)
{
    const double m = (double) (n - 1);
    const int centre = (n - 1) / 2;
    std::vector<float> h ((size_t) n);
    double sum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double t = (double) (i - centre);
        const double ideal = t == 0.0 ? centreTap : std::sin (w * t) / (M_PI * t);
        const double window = 0.35875 - 0.48829 * std::cos (2.0 * M_PI * i / m)
                            + 0.14128 * std::cos (4.0 * M_PI * i / m)
                            - 0.01168 * std::cos (6.0 * M_PI * i / m);
        h[(size_t) i] = (float) (window * ideal);
        sum += (double) h[(size_t) i];
    }

    for (auto& tap : h)
        tap = (float) ((double) tap / sum);

    return h;
}

/** Zero-stuffing interpolator: pushes x and returns the two high-rate samples
    (even taps, then odd taps), with the factor 2 that zero-stuffing loses. */
inline void upStage (const float* h, int n, float* ring, int& pos, float x, float& y0, float& y1) noexcept
{
    pos = (pos + ringMask) & ringMask;
    ring[pos] = x;

    float even = 0.0f;
    float odd = 0.0f;
    for (int j = 0; 2 * j < n; ++j)
    {
        const float r = ring[(pos + j) & ringMask];
        even += h[2 * j] * r;
        if (2 * j + 1 < n)
            odd += h[2 * j + 1] * r;
    }
    y0 = 2.0f * even;
    y1 = 2.0f * odd;
}

/** Decimator: filters at the earlier sample a only, then takes b as history. */
inline float downStage (const float* h, int n, float* ring, int& pos, float a, float b) noexcept
{
    pos = (pos + ringMask) & ringMask;
    ring[pos] = a;

    float y = 0.0f;
    for (int k = 0; k < n; ++k)
        y += h[k] * ring[(pos + k) & ringMask];

    pos = (pos + ringMask) & ringMask;
    ring[pos] = b;
    return y;
}
} // namespace

Oversampler::Oversampler()
    : kernel1 (designLowPass (kernel1Size, 1.4451326206513049, 0.46)),
      kernel2 (designLowPass (kernel2Size, 1.2566370614359172, 0.4))
{
}

void Oversampler::clear() noexcept
{
    for (int i = 0; i < ringSize; ++i)
    {
        upRing1[i] = 0.0f;
        downRing1[i] = 0.0f;
        upRing2[i] = 0.0f;
        downRing2[i] = 0.0f;
    }
    upPos1 = downPos1 = upPos2 = downPos2 = 0;
}

void Oversampler::upsample (float x, int factor, float out[4]) noexcept
{
    if (factor == 1)
    {
        out[0] = x;
    }
    else if (factor == 2)
    {
        upStage (kernel1.data(), kernel1Size, upRing1, upPos1, x, out[0], out[1]);
    }
    else if (factor == 4)
    {
        float s0, s1;
        upStage (kernel1.data(), kernel1Size, upRing1, upPos1, x, s0, s1);
        upStage (kernel2.data(), kernel2Size, upRing2, upPos2, s0, out[0], out[1]);
        upStage (kernel2.data(), kernel2Size, upRing2, upPos2, s1, out[2], out[3]);
    }
}

float Oversampler::downsample (const float in[4], int factor) noexcept
{
    if (factor == 1)
        return in[0];

    if (factor == 2)
        return downStage (kernel1.data(), kernel1Size, downRing1, downPos1, in[0], in[1]);

    if (factor == 4)
    {
        const float ya = downStage (kernel2.data(), kernel2Size, downRing2, downPos2, in[0], in[1]);
        const float yb = downStage (kernel2.data(), kernel2Size, downRing2, downPos2, in[2], in[3]);
        return downStage (kernel1.data(), kernel1Size, downRing1, downPos1, ya, yb);
    }

    return 0.0f;
}
} // namespace zdsp
