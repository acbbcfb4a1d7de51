#include "engines/orbel/StereoImager.h"
#include "tests/engines/orbel/OrbelFixture.h"
#include "tests/support/common/TestSignals.h"
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace zorbel;

namespace
{
constexpr double kRate = 48000.0;

struct ImagerRig
{
    StereoImager imager;

    ImagerRig (std::initializer_list<std::pair<ParamRow, float>> values, float glowMacro = 0.0f)
    {
        BlockParams p = BlockParams::defaults();
        for (const auto& [row, v] : values)
            p.value[row] = v;
        imager.prepare ((float) kRate);
        imager.reset();
        imager.setUp (p, glowMacro);
    }

    void run (orbeltest::Stereo& s)
    {
        for (int i = 0; i < s.size(); i += 32)
            imager.process (s.l.data() + i, s.r.data() + i, std::min (32, s.size() - i));
    }
};

/** Analog Butterworth prototypes (corner pre-warped) as complex responses. */
std::complex<double> butterworth (bool high, double f, double f0)
{
    const std::complex<double> s (0.0, std::tan (M_PI * f / kRate) / std::tan (M_PI * f0 / kRate));
    const auto d = s * s + std::sqrt (2.0) * s + 1.0;
    return high ? s * s / d : 1.0 / d;
}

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
} // namespace

// The side is split at 120 Hz and 2 kHz and each band gets its own factor:
// sub band (1 - "imsub"), low-mid "imlow", high "imhigh" x (1 + 0.6 glow).
// Measured on side-only input (the mid, and so the glow path, stays silent).
TEST (StereoImager, SideBandsGetTheirWidths)
{
    struct Case { float sub, low, high, glow, macro; };
    const Case cases[] = {
        { 0.85f, 1.0f, 1.12f, 0.2f, 0.25f },  // defaults: glow 0.275, high x1.3048, sub kept at 15 %
        { 1.0f, 0.0f, 2.0f, 1.0f, 0.0f },     // high x3.2
        { 0.0f, 1.5f, 0.5f, 0.0f, 0.0f },
        { 1.0f, 1.0f, 1.0f, 0.0f, 0.0f },     // sub mono: the sub band leaves the side
    };
    for (const auto& c : cases)
    {
        const double glow = std::min (c.glow + 0.3 * c.macro, 1.0);
        const double kS = 1.0 - c.sub, kH = c.high * (1.0 + 0.6 * glow);
        for (double f : { 30.0, 120.0, 500.0, 2000.0, 8000.0 })
        {
            ImagerRig rig ({ { kImSub, c.sub }, { kImLow, c.low }, { kImHigh, c.high }, { kImGlow, c.glow } }, c.macro);
            orbeltest::Stereo s (48000);
            for (int i = 0; i < s.size(); ++i)
            {
                s.l[(size_t) i] = (float) (0.2 * std::sin (2.0 * M_PI * f * i / kRate));
                s.r[(size_t) i] = -s.l[(size_t) i];
            }
            rig.run (s);
            std::vector<float> side ((size_t) s.size()), mid ((size_t) s.size());
            for (int i = 0; i < s.size(); ++i)
            {
                side[(size_t) i] = 0.5f * (s.l[(size_t) i] - s.r[(size_t) i]);
                mid[(size_t) i] = 0.5f * (s.l[(size_t) i] + s.r[(size_t) i]);
            }
            const auto h1 = butterworth (false, f, 120.0), h2 = butterworth (false, f, 2000.0);
            const double expected = std::abs (kS * h1 + (double) c.low * (h2 - h1) + kH * (1.0 - h2));
            EXPECT_NEAR (amplitudeAt (side, f, 24000) / 0.2, expected, 2e-3 * std::max (expected, 1.0))
                << f << " Hz, sub " << c.sub << " low " << c.low << " high " << c.high;
            EXPECT_EQ (orbeltest::maxAbs (mid), 0.0f);
        }
    }
}

// Mono in, mono out while there is no glow; all widths 0 make any input mono.
TEST (StereoImager, MonoStaysMonoAndZeroWidthIsMono)
{
    ImagerRig rig ({ { kImGlow, 0.0f } });
    const auto x = ztest::whiteNoise (20000, 0.5f, 8);
    orbeltest::Stereo s (x, x);
    rig.run (s);
    EXPECT_EQ (s.l, x);
    EXPECT_EQ (s.r, x);

    ImagerRig narrow ({ { kImSub, 1.0f }, { kImLow, 0.0f }, { kImHigh, 0.0f }, { kImGlow, 0.0f } });
    orbeltest::Stereo st (ztest::whiteNoise (20000, 0.5f, 9), ztest::whiteNoise (20000, 0.5f, 10));
    const auto in = st;
    narrow.run (st);
    for (int i = 0; i < st.size(); ++i)
    {
        ASSERT_EQ (st.l[(size_t) i], st.r[(size_t) i]);
        ASSERT_EQ (st.l[(size_t) i], 0.5f * (in.l[(size_t) i] + in.r[(size_t) i]));
    }

    // The whole engine keeps a dual-mono input dual mono when no glow is set.
    orbeltest::OrbelRig engine;
    engine.set ("imglow", 0.0f);
    engine.set ("amglow", 0.0f);
    engine.prepare (48000.0);
    const auto out = engine.processed (orbeltest::program (48000, 48000.0, 0.9f, 12, true));
    EXPECT_EQ (out.l, out.r);
}

// The glow widens even mono material, and only its top octave: the side
// gains 0.18 x glow of the all-passed mid above about 6 kHz.
TEST (StereoImager, GlowWidensOnlyTheAir)
{
    for (double f : { 1000.0, 4000.0, 12000.0 })
    {
        ImagerRig rig ({ { kImGlow, 1.0f } });
        orbeltest::Stereo s (48000);
        for (int i = 0; i < s.size(); ++i)
            s.l[(size_t) i] = s.r[(size_t) i] = (float) (0.2 * std::sin (2.0 * M_PI * f * i / kRate));
        rig.run (s);
        std::vector<float> side ((size_t) s.size());
        for (int i = 0; i < s.size(); ++i)
            side[(size_t) i] = 0.5f * (s.l[(size_t) i] - s.r[(size_t) i]);
        const double expected = 0.18 * std::abs (butterworth (true, f, 6000.0));  // the all-pass keeps the level
        EXPECT_NEAR (amplitudeAt (side, f, 24000) / 0.2, expected, 1e-3) << f << " Hz";
    }
}
