#pragma once
#include <cmath>

namespace ztest
{
/** Steady-state gain of a sine through a per-sample processor, as a meter
    would read it.

    A unit sine at freqHz is fed through `process` (callable double -> double,
    wrap float processors as needed); the first settleSamples outputs are
    discarded, then a least-squares fit of a sine and cosine at freqHz over
    measureSamples outputs gives the amplitude. The fit needs no whole number
    of periods, so leakage does not limit short windows; anything that is
    not the test frequency (noise, distortion) only adds scatter. */
template <typename Processor>
double sineGain (Processor&& process, double freqHz, double sampleRate, int settleSamples, int measureSamples)
{
    const double w = 2.0 * M_PI * freqHz / sampleRate;
    for (int n = 0; n < settleSamples; ++n)
        process (std::sin (w * n));

    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (int k = 0; k < measureSamples; ++k)
    {
        const int n = settleSamples + k;
        const double s = std::sin (w * n), c = std::cos (w * n);
        const double y = process (s);
        ss += s * s; cc += c * c; sc += s * c;
        ys += y * s; yc += y * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    return std::hypot (a, b);
}
} // namespace ztest
