#include "core/dsp/TPDetector.h"
#include <cmath>

namespace zdsp
{
TPDetector::TPDetector() noexcept
{
    // Prototype: a Blackman-windowed sinc of 48 taps at 4 times the rate,
    // centred between taps 23 and 24; phase p takes every fourth tap from p.
    constexpr int length = phases * taps;
    double h[length];
    for (int i = 0; i < length; ++i)
    {
        const double x = (i - 23.5) * 0.25;
        const double sinc = std::fabs (x) < 1e-9 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        const double window = 0.42 - 0.5 * std::cos (2.0 * M_PI * i / 47.0)
                            + 0.08 * std::cos (4.0 * M_PI * i / 47.0);
        h[i] = window * sinc;
    }

    for (int p = 0; p < phases; ++p)
    {
        double sum = 0.0;
        for (int k = 0; k < taps; ++k)
            sum += h[p + phases * k];
        for (int k = 0; k < taps; ++k)
        {
            coefs[p][k] = (float) (h[p + phases * k] / sum);
            lanes[k][p] = coefs[p][k];
        }
    }
}

void TPDetector::clear() noexcept
{
    for (auto& v : history)
        v = 0.0f;
    historyPos = 0;
}
} // namespace zdsp
