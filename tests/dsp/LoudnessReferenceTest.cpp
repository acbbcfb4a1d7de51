// The loudness meter and the true-peak detector against ffmpeg's ebur128
// filter, an independent BS.1770 / EBU R128 implementation, on signals made
// here: every 100 ms reading, the loudness range and the true peak.
#include "core/dsp/LoudnessMeter.h"
#include "core/dsp/TPDetector.h"
#include "tests/support/common/FfmpegLoudness.h"
#include "tests/support/common/PinkNoise.h"
#include "tests/support/common/TestSignals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using Channels = std::vector<std::vector<float>>;

float dbToGain (double db)
{
    return (float) std::pow (10.0, db / 20.0);
}

std::vector<float> silence (double seconds, int sr)
{
    return std::vector<float> ((size_t) std::lround (seconds * sr), 0.0f);
}

std::vector<float> concat (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

/** Peak-level sine of the given length; phase in radians. */
std::vector<float> tone (double hz, double peakDb, double seconds, int sr, double phase = 0.0)
{
    return ztest::sine (hz, sr, (int) std::lround (seconds * sr), dbToGain (peakDb), phase);
}

/** Pink noise at an RMS level in dBFS. */
std::vector<float> pink (double rmsDb, double seconds, int sr, std::uint32_t seed)
{
    return ztest::pinkNoise ((int) std::lround (seconds * sr), dbToGain (rmsDb), seed);
}

struct SignalCase
{
    std::string name;
    int sampleRate;
    std::function<Channels (int)> make; ///< one channel = the meter's left input, right silent
    bool endsWithDefinedRange = true;   ///< false: the final percentiles fall between sparse values
};

/** Our readings after every complete block. */
struct OurReadings
{
    std::vector<float> momentary, shortTerm, integrated, range;
    double truePeakDb = -200.0;
};

OurReadings measureOurs (const Channels& ch, int sampleRate)
{
    OurReadings r;
    auto meter = std::make_unique<zdsp::LoudnessMeter>();
    meter->prepare (sampleRate);
    zdsp::TPDetector tpL, tpR;
    float peak = 0.0f;

    const bool stereo = ch.size() > 1;
    for (size_t i = 0; i < ch[0].size(); ++i)
    {
        const float l = ch[0][i];
        const float rr = stereo ? ch[1][i] : 0.0f;
        meter->process (l, rr);
        peak = std::max ({ peak, tpL.process (l), tpR.process (rr) });
        if ((i + 1) % (size_t) meter->blockSize == 0)
        {
            r.momentary.push_back (meter->momentary);
            r.shortTerm.push_back (meter->shortTerm);
            r.integrated.push_back (meter->integrated);
            r.range.push_back (meter->range);
        }
    }
    r.truePeakDb = peak > 0.0f ? 20.0 * std::log10 (peak) : -200.0;
    return r;
}

/** A reading of the reference at or below -70 LUFS means the window is
    gated out (ffmpeg shows -120.7 for silence); ours then reads -70 or less. */
void expectReading (double ours, double ref, double tolerance, const std::string& what, size_t block)
{
    if (ref > -70.0) // false for NaN too, which ffmpeg shows for digital silence
    {
        EXPECT_NEAR (ours, ref, tolerance) << what << " after block " << block + 1;
    }
    else
    {
        EXPECT_LE (ours, -70.0 + tolerance) << what << " after block " << block + 1 << " (reference " << ref << ")";
    }
}

/** BS.1770 integrated loudness (LUFS) of the reference's 400 ms values up to
    block `last`, with the relative gate moved by gateShift LU. */
double integratedFromWindows (const std::vector<ztest::FfmpegLoudness::Block>& blocks, size_t last, double gateShift)
{
    std::vector<double> loudness;
    double power = 0.0;
    for (size_t b = 3; b <= last && b < blocks.size(); ++b)
    {
        if (blocks[b].momentary > -70.0)
        {
            loudness.push_back (blocks[b].momentary);
            power += std::pow (10.0, (blocks[b].momentary + 0.691) / 10.0);
        }
    }
    if (loudness.empty())
        return -70.0;

    const double gate = 10.0 * std::log10 (power / (double) loudness.size()) - 0.691 - 10.0 + gateShift;
    double sum = 0.0;
    int n = 0;
    for (const double l : loudness)
    {
        if (l >= gate)
        {
            sum += std::pow (10.0, (l + 0.691) / 10.0);
            ++n;
        }
    }
    return n > 0 ? 10.0 * std::log10 (sum / n) - 0.691 : -70.0;
}

/** How far the reference's integrated loudness at block `last` moves when
    its relative gate moves as far as resolving it to our 0.1 LU bins can:
    a window counts when its bin is at or above the gate's bin, which lets in
    windows up to 0.1 LU under the exact gate (the small margin above covers
    the reference's own resolution). */
double gateSensitivity (const std::vector<ztest::FfmpegLoudness::Block>& blocks, size_t last)
{
    return std::fabs (integratedFromWindows (blocks, last, -0.1) - integratedFromWindows (blocks, last, 0.02));
}

/** True when the reference's gated short-term values up to block `last`
    lie within 0.1 LU of each other around both the 10th and the 95th
    percentile, whichever of the usual index conventions is taken. */
bool rangeIsWellDefined (const std::vector<ztest::FfmpegLoudness::Block>& blocks, size_t last)
{
    std::vector<double> values;
    double power = 0.0;
    for (size_t b = 29; b <= last && b < blocks.size(); ++b)
    {
        if (blocks[b].shortTerm > -70.0)
        {
            values.push_back (blocks[b].shortTerm);
            power += std::pow (10.0, blocks[b].shortTerm / 10.0);
        }
    }
    if (values.size() < 2)
        return true; // both sides then report no range

    const double gate = 10.0 * std::log10 (power / (double) values.size()) - 20.0;
    std::vector<double> gated;
    for (const double v : values)
        if (v >= gate)
            gated.push_back (v);
    std::sort (gated.begin(), gated.end());

    const double n = (double) gated.size();
    for (const double p : { 0.1, 0.95 })
    {
        const auto lo = (size_t) std::max (0.0, std::floor (p * (n - 1.0)) - 1.0);
        const auto hi = (size_t) std::min (n - 1.0, std::ceil (p * n));
        if (gated[hi] - gated[lo] > 0.1)
            return false;
    }
    return true;
}

void PrintTo (const SignalCase& c, std::ostream* os)
{
    *os << c.name << " at " << c.sampleRate << " Hz";
}

class LoudnessAgainstFfmpeg : public ::testing::TestWithParam<SignalCase> {};
} // namespace

TEST_P (LoudnessAgainstFfmpeg, ReadingsRangeAndTruePeakMatchTheReference)
{
    if (ztest::FfmpegLoudness::programPath().empty())
        GTEST_SKIP() << "ffmpeg is not installed: the comparison with its ebur128 filter is skipped";

    const auto& param = GetParam();
    const Channels signal = param.make (param.sampleRate);
    const auto ref = ztest::FfmpegLoudness::measure (signal, param.sampleRate);
    ASSERT_TRUE (ref.ok) << ref.error;

    const auto ours = measureOurs (signal, param.sampleRate);
    const size_t blocks = ref.blocks.size();
    ASSERT_EQ (ours.momentary.size(), blocks);
    ASSERT_GE (blocks, 60u);
    ASSERT_EQ (blocks % 10, 0u) << "signals end on a whole second, where the range is recomputed";

    int rangeChecks = 0;
    for (size_t b = 0; b < blocks; ++b)
    {
        const auto& r = ref.blocks[b];
        if (b < 3)
        {
            EXPECT_EQ (ours.momentary[b], -70.0f);
            EXPECT_EQ (ours.integrated[b], -70.0f);
        }
        else
        {
            expectReading (ours.momentary[b], r.momentary, 0.1, "momentary", b);

            // Our relative gate is resolved to 0.1 LU bins. While it sweeps
            // over many windows of almost the same loudness, a fraction of a
            // bin moves the reading by more than the tolerance; the tolerance
            // grows by what such a move does to the reference's own windows.
            const double tolerance = 0.1 + gateSensitivity (ref.blocks, b);
            expectReading (ours.integrated[b], r.integrated, tolerance, "integrated", b);
        }

        if (b < 29)
            EXPECT_EQ (ours.shortTerm[b], -70.0f);
        else
            expectReading (ours.shortTerm[b], r.shortTerm, 0.1, "short-term", b);

        // Our range is recomputed once a second; compare it there, where
        // the reference's short-term values are dense around both
        // percentiles (between sparse values the percentile convention alone
        // moves the range by more than the tolerance). ffmpeg shows a range
        // of 20 LU over its first few short-term values, so the comparison
        // starts with the second second of short-term values.
        if (b >= 39 && (b + 1) % 10 == 0 && rangeIsWellDefined (ref.blocks, b))
        {
            ++rangeChecks;
            EXPECT_NEAR (ours.range[b], r.range, 0.2) << "range after block " << b + 1;
        }
    }
    const bool finalRangeDefined = rangeIsWellDefined (ref.blocks, blocks - 1);
    EXPECT_EQ (finalRangeDefined, param.endsWithDefinedRange) << "the test signal does not do what it is meant to";

    // The programme's final figures, always compared.
    EXPECT_NEAR (ours.integrated.back(), ref.blocks.back().integrated, 0.1) << "final integrated";
    if (finalRangeDefined)
    {
        EXPECT_NEAR (ours.range.back(), ref.blocks.back().range, 0.2) << "final range";
        EXPECT_GT (rangeChecks, 0);
    }
    EXPECT_NEAR (ours.truePeakDb, ref.truePeakDb, 0.5) << "true peak";
}

INSTANTIATE_TEST_SUITE_P (
    Signals, LoudnessAgainstFfmpeg,
    ::testing::Values (
        SignalCase { "Sine1k_m18_Stereo", 48000, [] (int sr) { auto x = tone (1000, -18, 6, sr); return Channels { x, x }; } },
        SignalCase { "Sine1k_m23_Stereo", 48000, [] (int sr) { auto x = tone (1000, -23, 6, sr); return Channels { x, x }; } },
        SignalCase { "Sine997_m18_Stereo", 48000, [] (int sr) { auto x = tone (997, -18, 6, sr); return Channels { x, x }; } },
        SignalCase { "Sine997_m18_OneChannel", 48000, [] (int sr) { return Channels { tone (997, -18, 6, sr) }; } },
        SignalCase { "Sine1k_m23_OneChannel", 48000, [] (int sr) { return Channels { tone (1000, -23, 6, sr) }; } },
        SignalCase { "TwoSections_m23_m30", 48000, [] (int sr)
        {
            // 997 Hz at -23 and -30 LUFS (stereo peak levels -23.0 + 0.03 etc.)
            auto x = concat ({ tone (997, -22.97, 10, sr), tone (997, -29.97, 10, sr) });
            return Channels { x, x };
        } },
        SignalCase { "PinkNoise_Loud", 48000, [] (int sr) { return Channels { pink (-9, 12, sr, 1), pink (-9, 12, sr, 2) }; } },
        SignalCase { "PinkNoise_m29", 48000, [] (int sr) { return Channels { pink (-29, 12, sr, 3), pink (-29, 12, sr, 4) }; } },
        SignalCase { "PinkNoise_m54", 48000, [] (int sr) { return Channels { pink (-54, 12, sr, 5), pink (-54, 12, sr, 6) }; } },
        SignalCase { "PinkNoise_RisingLevels", 48000, [] (int sr)
        {
            std::vector<float> l, r;
            for (int step = 0; step < 6; ++step)
            {
                const auto a = pink (-34 + 5 * step, 8, sr, 10 + (std::uint32_t) step);
                const auto b = pink (-34 + 5 * step, 8, sr, 20 + (std::uint32_t) step);
                l.insert (l.end(), a.begin(), a.end());
                r.insert (r.end(), b.begin(), b.end());
            }
            return Channels { l, r };
        } },
        SignalCase { "SilenceGapsAndQuietPassage", 48000, [] (int sr)
        {
            // Silence (absolute gate), a passage far below the rest (relative
            // gate) and a very quiet passage under -70 LUFS.
            auto x = concat ({ silence (1.3, sr), tone (1000, -20, 8, sr), silence (3.05, sr),
                               tone (1000, -26, 8, sr), tone (1000, -45, 5, sr),
                               tone (1000, -85, 4, sr), silence (2, sr), tone (1000, -20, 8.65, sr) });
            return Channels { x, x };
        }, false },
        SignalCase { "QuarterRateSineBetweenPeaks", 48000, [] (int sr)
        {
            // Samples at +-45 degrees: the true peak lies 3 dB above the
            // samples. Faded in, so that no onset transient overshoots.
            auto x = tone (sr / 4.0, -6, 6, sr, M_PI / 4.0);
            const size_t fade = (size_t) sr / 20;
            for (size_t i = 0; i < fade; ++i)
                x[i] *= (float) (0.5 - 0.5 * std::cos (M_PI * (double) i / (double) fade));
            return Channels { x, x };
        } },
        SignalCase { "PinkNoise_44k1", 44100, [] (int sr) { return Channels { pink (-19, 12, sr, 7), pink (-19, 12, sr, 8) }; } },
        SignalCase { "TwoSections_96k", 96000, [] (int sr)
        {
            auto l = concat ({ pink (-24, 5, sr, 30), pink (-36, 5, sr, 31) });
            auto r = concat ({ pink (-24, 5, sr, 32), pink (-36, 5, sr, 33) });
            return Channels { l, r };
        } }),
    [] (const auto& info) { return info.param.name; });
