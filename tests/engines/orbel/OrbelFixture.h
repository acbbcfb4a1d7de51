#pragma once
#include "engines/orbel/ZOrbelEngine.h"
#include "tests/support/common/EngineRig.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbeltest
{
/** A stereo signal as two channels of equal length. */
struct Stereo
{
    std::vector<float> l, r;

    Stereo() = default;
    explicit Stereo (int n) : l ((size_t) n, 0.0f), r ((size_t) n, 0.0f) {}
    Stereo (std::vector<float> left, std::vector<float> right) : l (std::move (left)), r (std::move (right)) {}

    int size() const { return (int) l.size(); }
};

/** An engine whose parameter cache points at the fixture's own atomics, as the
    processor's parameter tree would provide them. */
class OrbelRig : public ztest::EngineRig<ZOrbelEngine>
{
public:
    /** The "000 - Init (Transparent)" state: defaults plus its ten values. */
    void applyInit()
    {
        const auto& defs = ZOrbelEngine::paramDefs();
        for (size_t i = 0; i < defs.size(); ++i)
            values[i].store (defs[i].def);
        set ("amglow", 0.0f);
        set ("hgon", 0.0f);
        set ("hgdrive", 0.0f);
        set ("hgglow", 0.0f);
        set ("imsub", 0.0f);
        set ("imhigh", 1.0f);
        set ("imglow", 0.0f);
        set ("tsdyn", 0.0f);
        set ("teon", 0.0f);
        set ("amtarget", -14.0f);
    }

    /** Processes the signal in place in blocks of `block` samples. */
    void run (Stereo& s, int block = 512)
    {
        const int n = s.size();
        for (int start = 0; start < n; start += block)
        {
            const int len = std::min (block, n - start);
            engine->process (s.l.data() + start, s.r.data() + start, nullptr, nullptr, len);
        }
    }

    /** Processes a copy and returns it. */
    Stereo processed (Stereo s, int block = 512)
    {
        run (s, block);
        return s;
    }

};

inline float maxAbs (const std::vector<float>& x, int from = 0)
{
    float m = 0.0f;
    for (size_t i = (size_t) from; i < x.size(); ++i)
        m = std::max (m, std::fabs (x[i]));
    return m;
}
} // namespace orbeltest

namespace orbeltest
{
/** Program-like stereo material: a few partials per channel plus smoothed
    noise, scaled so the larger channel peaks at `peak` (linear). Band-limited
    enough that its true peak stays within about 1 dB of its sample peak. */
inline Stereo program (int n, double sampleRate, float peak, std::uint32_t seed = 1, bool dualMono = false)
{
    Stereo s (n);
    std::uint32_t state = seed * 2654435761u + 1u;
    auto rnd = [&state]() {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;
        return (double) state / 4294967296.0;
    };
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& x = ch == 0 ? s.l : s.r;
        if (ch == 1 && dualMono)
        {
            x = s.l;
            break;
        }
        double f[5], a[5], ph[5];
        for (int k = 0; k < 5; ++k)
        {
            f[k] = 40.0 * std::pow (2.0, rnd() * 8.0);
            a[k] = 0.2 + rnd();
            ph[k] = 6.283185307179586 * rnd();
        }
        double lp1 = 0.0, lp2 = 0.0;
        const double c = 1.0 - std::exp (-2.0 * M_PI * 3000.0 / sampleRate);
        for (int i = 0; i < n; ++i)
        {
            double v = 0.0;
            for (int k = 0; k < 5; ++k)
                v += a[k] * std::sin (2.0 * M_PI * f[k] * i / sampleRate + ph[k]);
            lp1 += c * ((rnd() * 2.0 - 1.0) * 3.0 - lp1);
            lp2 += c * (lp1 - lp2);
            x[(size_t) i] = (float) (v + lp2);
        }
    }
    const float m = std::max (maxAbs (s.l), maxAbs (s.r));
    for (int i = 0; i < n; ++i)
    {
        s.l[(size_t) i] *= peak / m;
        s.r[(size_t) i] *= peak / m;
    }
    return s;
}

/** Gain in dB of the engine for a sine at `freq` on both channels, from a
    least-squares sine fit of the left output once everything has settled
    (needs no whole number of periods). */
inline double sineGainDb (OrbelRig& rig, double freq, double sampleRate, float amplitude = 0.1f)
{
    const int n = (int) (sampleRate * 0.6), skip = n / 2;
    Stereo s (n);
    for (int i = 0; i < n; ++i)
        s.l[(size_t) i] = s.r[(size_t) i] = (float) (amplitude * std::sin (2.0 * M_PI * freq * i / sampleRate));
    rig.run (s);
    const double w = 2.0 * M_PI * freq / sampleRate;
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (int i = skip; i < n; ++i)
    {
        const double sn = std::sin (w * i), cs = std::cos (w * i), y = s.l[(size_t) i];
        ss += sn * sn; cc += cs * cs; sc += sn * cs;
        ys += y * sn; yc += y * cs;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    return 20.0 * std::log10 (std::hypot (a, b) / amplitude);
}
} // namespace orbeltest
