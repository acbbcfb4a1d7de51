#include "engines/orbel/HarmonicGloss.h"
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

using namespace zorbel;

namespace
{
constexpr float kRate = 48000.0f;

BlockParams params (std::initializer_list<std::pair<ParamRow, float>> values)
{
    BlockParams p = BlockParams::defaults();
    for (const auto& [row, v] : values)
        p.value[row] = v;
    return p;
}

/** One Gloss stage (both channels fed the same signal), set up once. */
struct GlossRig
{
    std::unique_ptr<HarmonicGloss> gloss = std::make_unique<HarmonicGloss>();
    BlockParams p;

    explicit GlossRig (const BlockParams& params_, float glowMacro = 0.0f) : p (params_)
    {
        gloss->prepare (kRate);
        gloss->reset();
        gloss->setUp (p, glowMacro, true);
    }

    /** Runs x through the left channel (the right gets a copy) in runs of 32. */
    std::vector<float> run (std::vector<float> x)
    {
        std::vector<float> r = x;
        for (size_t i = 0; i < x.size(); i += 32)
        {
            const int n = (int) std::min<size_t> (32, x.size() - i);
            gloss->process (x.data() + i, r.data() + i, n);
        }
        return x;
    }
};

/** Amplitude of the component at freq in x[from..], by least squares. */
double amplitudeAt (const std::vector<float>& x, double freq, int from)
{
    const double w = 2.0 * M_PI * freq / kRate;
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = (size_t) from; i < x.size(); ++i)
    {
        const double s = std::sin (w * (double) i), c = std::cos (w * (double) i);
        ss += s * s; cc += c * c; sc += s * c; ys += x[i] * s; yc += x[i] * c;
    }
    const double det = ss * cc - sc * sc;
    return std::hypot ((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det);
}

std::vector<float> sine (double freq, float amplitude, int n)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (amplitude * std::sin (2.0 * M_PI * freq * i / kRate));
    return x;
}

/** In-place radix-2 FFT. */
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> wl = std::polar (1.0, -2.0 * M_PI / (double) len);
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= wl)
            {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}
} // namespace

// The stage delays by exactly 39 samples at every factor and when off (the
// shaped path's impulse response is centred there; the bypass is a copy).
TEST (HarmonicGloss, PathDelayIs39SamplesAlways)
{
    for (float ovs : { 0.0f, 1.0f, 2.0f })
    {
        GlossRig rig (params ({ { kOvs, ovs }, { kHgDrive, 0.0f }, { kHgGlow, 0.0f } }));
        std::vector<float> x (400, 0.0f);
        x[50] = 1.0e-3f;
        const auto y = rig.run (x);
        const auto peak = std::max_element (y.begin(), y.end(), [] (float a, float b) { return std::fabs (a) < std::fabs (b); });
        EXPECT_EQ (peak - y.begin(), 50 + HarmonicGloss::kPathDelay) << "ovs " << ovs;
    }

    GlossRig off (params ({ { kHgOn, 0.0f } }));
    const auto x = ztest::whiteNoise (300, 0.5f, 3);
    const auto y = off.run (x);
    for (size_t i = 0; i < y.size(); ++i)
        ASSERT_EQ (y[i], i < 39 ? 0.0f : x[i - 39]);
}

// With the exciter on, the summed path at low level (where the shaper and
// exciter are linear) has the same smooth response at 2x and 4x as at 1x,
// where both paths are aligned by construction: no comb across the top
// octaves. Without alignment the exciter, leading by 31 or 39 samples, would
// put +3 / -4.5 dB peaks and notches into 2..20 kHz.
TEST (HarmonicGloss, ExciterMeetsTheShapedPathWithoutCombing)
{
    auto response = [] (float ovs, double f, float glow) {
        GlossRig rig (params ({ { kOvs, ovs }, { kHgDrive, 0.0f }, { kHgGlow, glow } }));
        return 20.0 * std::log10 (amplitudeAt (rig.run (sine (f, 1.0e-3f, 6000)), f, 2000) / 1.0e-3);
    };
    for (float ovs : { 1.0f, 2.0f })
    {
        // Up to 16 kHz the oversampler is flat; above it its own roll-off
        // (measured without the exciter) is allowed for.
        double ripple = 0.0;
        for (double f = 2000.0; f <= 20000.0; f += 125.0)
        {
            const double deviation = response (ovs, f, 1.0f) - response (0.0f, f, 1.0f);
            const double droop = f > 16000.0 ? response (ovs, f, 0.0f) - response (0.0f, f, 0.0f) : 0.0;
            const double excess = f > 16000.0 ? std::max (0.0, droop - deviation) + std::max (0.0, deviation) : std::fabs (deviation);
            ripple = std::max (ripple, excess);
        }
        std::printf ("[          ] %dx with the exciter: largest deviation from the aligned 1x response, 2..20 kHz: %.3f dB\n",
                     ovs < 1.5f ? 2 : 4, ripple);
        EXPECT_LT (ripple, 0.1) << "ovs " << ovs;
    }
}

// Aliasing of a full-scale 5 kHz sine through each character at full drive:
// the energy that lands off the harmonic bins falls as the factor rises.
TEST (HarmonicGloss, AliasingFallsWithTheOversamplingFactor)
{
    const int n = 16384, k = 1707;  // 5001 Hz, an exact bin, odd so no alias meets a harmonic
    const double f0 = k * (double) kRate / n;
    const char* names[] = { "TUBE", "TAPE", "TRANSFORMER", "QUANTUM" };
    for (int type = 0; type < 4; ++type)
    {
        double previous = 1e9;
        for (float ovs : { 0.0f, 1.0f, 2.0f })
        {
            GlossRig rig (params ({ { kOvs, ovs }, { kHgType, (float) type }, { kHgDrive, 1.0f },
                                    { kHgTexture, 1.0f }, { kHgGlow, 0.0f } }));
            const auto y = rig.run (sine (f0, 1.0f, 3 * n));
            std::vector<std::complex<double>> spec ((size_t) n);
            for (int i = 0; i < n; ++i)
                spec[(size_t) i] = y[(size_t) (2 * n + i)];
            fft (spec);
            double harmonic = 0.0, off = 0.0;
            for (int b = 1; b < n / 2; ++b)
                (b % k == 0 ? harmonic : off) += std::norm (spec[(size_t) b]);
            const double db = 10.0 * std::log10 (off / harmonic);
            std::printf ("[          ] %-11s %dx: energy off the harmonics %.1f dB\n", names[type], ovs < 0.5f ? 1 : (ovs < 1.5f ? 2 : 4), db);
            EXPECT_LT (db, previous) << names[type] << " ovs " << ovs;
            previous = db;
        }
    }
}

// The colour tilt only shapes what the shaper sees: at low level (linear
// shaping) the tone of the path does not depend on it.
TEST (HarmonicGloss, ColourTiltIsUndoneAfterTheShaper)
{
    for (double f : { 100.0, 900.0, 5000.0 })
    {
        GlossRig flat (params ({ { kHgDrive, 0.0f }, { kHgGlow, 0.0f }, { kHgColor, 0.0f } }));
        GlossRig tilted (params ({ { kHgDrive, 0.0f }, { kHgGlow, 0.0f }, { kHgColor, 1.0f } }));
        const double a = amplitudeAt (flat.run (sine (f, 1.0e-3f, 20000)), f, 10000);
        const double b = amplitudeAt (tilted.run (sine (f, 1.0e-3f, 20000)), f, 10000);
        EXPECT_NEAR (20.0 * std::log10 (b / a), 0.0, 0.01) << f;
    }
    GlossRig silent (params ({ { kHgType, 0.0f }, { kHgDrive, 1.0f } }));
    const auto y = silent.run (std::vector<float> (2000, 0.0f));
    EXPECT_EQ (orbeltest::maxAbs (y), 0.0f);  // "TUBE" maps silence to silence
}

// A runaway value at the shaper is dropped at that one sample; the next sample
// is whole again.
TEST (HarmonicGloss, RunawayShaperValueCostsOneSample)
{
    auto x = sine (440.0, 0.1f, 4000);
    auto spiked = x;
    spiked[2000] = 5.0e7f;
    GlossRig a (params ({ { kOvs, 0.0f }, { kHgGlow, 0.0f } })), b (params ({ { kOvs, 0.0f }, { kHgGlow, 0.0f } }));
    const auto ya = a.run (x), yb = b.run (spiked);
    EXPECT_EQ (yb[2039], 0.0f);
    for (size_t i = 2040; i < yb.size(); ++i)
        ASSERT_NEAR (yb[i], ya[i], 2.0e-3f) << i;
    for (size_t i = 0; i < 2039; ++i)
        ASSERT_EQ (yb[i], ya[i]) << i;

    // At 2x the up-sampling filter spreads the spike: its skirts stay below
    // the runaway limit and leave a DC-blocker tail, but the path recovers.
    auto longX = sine (440.0, 0.1f, 30000);
    auto longSpiked = longX;
    longSpiked[2000] = 5.0e7f;
    GlossRig c (params ({ { kOvs, 1.0f }, { kHgGlow, 0.0f } })), d (params ({ { kOvs, 1.0f }, { kHgGlow, 0.0f } }));
    const auto yc = c.run (longX), yd = d.run (longSpiked);
    for (size_t i = 2000 + 14400; i < yd.size(); ++i)
        ASSERT_NEAR (yd[i], yc[i], 2.0e-3f) << i;
}

// Switching Gloss or the factor never replays audio that sat in a ring
// while its path was idle.
TEST (HarmonicGloss, SwitchingReplaysNoStaleAudio)
{
    struct Step { float hgon, ovs; };
    const Step sequences[][3] = {
        { { 1, 0 }, { 0, 0 }, { 1, 0 } },  // shaped ring idle while off
        { { 0, 1 }, { 1, 1 }, { 0, 1 } },  // bypass ring idle while on
        { { 1, 0 }, { 1, 2 }, { 1, 0 } },  // 1x top-up ring idle at 4x
        { { 1, 1 }, { 1, 0 }, { 1, 1 } },  // 2x: ring re-timed by a factor change
    };
    for (const auto& seq : sequences)
    {
        auto gloss = std::make_unique<HarmonicGloss>();
        gloss->prepare (kRate);
        gloss->reset();
        std::vector<float> l (4800), r (4800);
        for (int s = 0; s < 3; ++s)
        {
            const auto p = params ({ { kHgOn, seq[s].hgon }, { kOvs, seq[s].ovs }, { kHgGlow, 0.0f } });
            const bool loud = s == 0;
            for (int i = 0; i < 4800; ++i)
                l[(size_t) i] = r[(size_t) i] = loud ? 0.5f * (float) std::sin (0.5 * i) : 0.0f;
            gloss->setUp (p, 0.0f, s == 0);
            for (int i = 0; i < 4800; i += 32)
                gloss->process (l.data() + i, r.data() + i, 32);
            // Replayed audio would jump by up to 0.25 per sample; what may come
            // out (once the cleared ring has run through) is the smooth decay
            // of the frozen DC blocker.
            float jump = 0.0f;
            for (size_t i = 1; s == 2 && i < l.size(); ++i)
                if (l[i - 1] != 0.0f)
                    jump = std::max (jump, std::fabs (l[i] - l[i - 1]));
            EXPECT_LT (jump, 1.0e-3f) << seq[0].hgon << seq[0].ovs << " -> " << seq[1].hgon << seq[1].ovs;
        }
    }
}

// The shaper's AVX lanes and its four lanes give the same samples: every
// character at every factor, driven hard, with texture (the sine, the
// clamps and the one-pole memories all at work) and odd run lengths.
TEST (HarmonicGloss, WideAndFourLaneShapersGiveTheSameSamples)
{
    const auto x = ztest::whiteNoise (3000, 1.5f, 29);
    const int lengths[] = { 32, 5, 17, 32, 1, 29 };
    for (float ovs : { 0.0f, 1.0f, 2.0f })
        for (int type = 0; type < 4; ++type)
        {
            const BlockParams p = params ({ { kOvs, ovs }, { kHgType, (float) type }, { kHgDrive, 0.9f },
                                            { kHgTexture, 0.7f }, { kHgColor, 0.6f }, { kHgGlow, 0.5f } });
            std::vector<float> out[2][2];
            for (int wide = 0; wide < 2; ++wide)
            {
                GlossRig rig (p);
                rig.gloss->allowWideShaper (wide == 1);
                std::vector<float> l = x, r (x.size());
                for (size_t i = 0; i < x.size(); ++i)
                    r[i] = -0.5f * x[x.size() - 1 - i];
                for (size_t off = 0, k = 0; off < x.size(); ++k)
                {
                    const int n = (int) std::min<size_t> ((size_t) lengths[k % 6], x.size() - off);
                    rig.gloss->process (l.data() + off, r.data() + off, n);
                    off += (size_t) n;
                }
                out[wide][0] = l;
                out[wide][1] = r;
            }
            EXPECT_EQ (out[1][0], out[0][0]) << "factor setting " << ovs << ", character " << type;
            EXPECT_EQ (out[1][1], out[0][1]) << "factor setting " << ovs << ", character " << type;
        }
}
