// sox's equaliser, shelving and two-pole filter effects implement the same
// cookbook forms as the band types; a sine run through sox must come out
// with the gain the band design promises.
#include "engines/brask/BandDesign.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The sox command line spells this rate out again as "-r 48000", so the two must change together.
constexpr double kRate = 48000.0;
constexpr int kSegment = 48000;      // one second per test frequency
constexpr float kAmplitude = 0.1f;   // headroom for +12 dB

bool haveSox()
{
    return std::system ("sox --version > /dev/null 2>&1") == 0;
}

/** A folder that exists for the lifetime of one test. */
struct TempFolder
{
    TempFolder()
    {
        // The random suffix keeps test processes running at the same time from sharing a folder.
        std::random_device rd;
        path = fs::temp_directory_path() / ("brask_sox_" + std::to_string (rd()));
        fs::create_directories (path);
    }
    ~TempFolder()
    {
        // The error_code overload reports a failed removal without throwing, which inside a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all (path, ec);
    }
    fs::path path;
};

/** Runs the concatenated sine segments through a sox effect chain and
    returns each segment's output amplitude, measured over its second half
    by a least-squares sine fit. Empty on failure. */
std::vector<double> soxGains (const std::vector<double>& freqs, const std::string& effects, const TempFolder& tmp)
{
    std::vector<float> x;
    for (double f : freqs)
        for (int n = 0; n < kSegment; ++n)
            x.push_back (kAmplitude * (float) std::sin (2.0 * M_PI * f * n / kRate));

    const auto in = tmp.path / "in.f32";
    const auto out = tmp.path / "out.f32";
    {
        // The inner scope closes the stream, so every sample is on disk before sox opens the file.
        std::ofstream file (in, std::ios::binary);
        file.write (reinterpret_cast<const char*> (x.data()), (std::streamsize) (x.size() * sizeof (float)));
    }
    // Raw files carry no header, so the same format is spelled out for both input and output.
    const std::string fmt = "-t raw -r 48000 -e floating-point -b 32 -c 1";
    // -D turns off sox's dither, which would add noise to the measured sines.
    const std::string cmd = "sox -q -D " + fmt + " '" + in.string() + "' " + fmt + " '" + out.string() + "' "
                          + effects + " 2>/dev/null";
    if (std::system (cmd.c_str()) != 0)
        return {};

    std::vector<float> y (x.size());
    std::ifstream file (out, std::ios::binary);
    file.read (reinterpret_cast<char*> (y.data()), (std::streamsize) (y.size() * sizeof (float)));
    // Output shorter than the input counts as failure, since the fit below indexes every segment
    // in full.
    if (file.gcount() != (std::streamsize) (y.size() * sizeof (float)))
        return {};

    std::vector<double> gains;
    for (size_t s = 0; s < freqs.size(); ++s)
    {
        double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
        // Skipping the first half lets the filter settle after the jump in frequency. The 24000
        // samples left hold whole cycles of any even frequency in Hz, such as 30 cycles at 60 Hz.
        for (int n = kSegment / 2; n < kSegment; ++n)
        {
            const double w = 2.0 * M_PI * freqs[s] * n / kRate;
            const double sn = std::sin (w), cs = std::cos (w);
            const double v = y[s * kSegment + (size_t) n];
            ss += sn * sn; cc += cs * cs; sc += sn * cs; ys += v * sn; yc += v * cs;
        }
        // Determinant of the normal equations for v = a sin + b cos. Over whole cycles ss and cc
        // are 12000 and sc is near 0, so a is about ys / 12000. It vanishes at 0 Hz and at half
        // the sample rate, so neither can be a test frequency.
        const double det = ss * cc - sc * sc;
        gains.push_back (std::hypot ((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det) / kAmplitude);
    }
    return gains;
}

struct SoxCase
{
    int type;
    float freq, gain, q;
    std::string effects;
};

// GoogleTest prints a failing case through this operator, so the effect chain identifies it.
std::ostream& operator<< (std::ostream& os, const SoxCase& c) { return os << c.effects; }

std::string num (double v)
{
    char buf[32];
    std::snprintf (buf, sizeof buf, "%.6g", v);
    return buf;
}

// equalizer takes frequency, width, gain, but bass and treble take gain first. The cuts cascade
// two two-pole sections, and only the first section's Q follows the band's q: 1.5 * 0.5412 / 0.9 =
// 0.902. The tilt is an 8 dB treble shelf lowered by 4 dB, giving -4 dB in the lows and +4 dB in
// the highs.
const SoxCase soxCases[] = {
    { zbrask::bell, 1000, 9, 1.5f, "equalizer 1000 1.5q 9" },
    { zbrask::bell, 250, -12, 4, "equalizer 250 4q -12" },
    { zbrask::lowShelf, 120, 6, 0.7f, "bass 6 120 0.7q" },
    { zbrask::highShelf, 6000, -8, 1.2f, "treble -8 6000 1.2q" },
    { zbrask::lowCut, 400, 0, 0.9f, "highpass -2 400 " + num (0.9 * 0.5412 / 0.9) + "q highpass -2 400 1.3066q" },
    { zbrask::highCut, 2000, 0, 1.5f, "lowpass -2 2000 " + num (1.5 * 0.5412 / 0.9) + "q lowpass -2 2000 1.3066q" },
    { zbrask::notch, 1000, 0, 2, "bandreject 1000 2q" },
    { zbrask::tilt, 800, 8, 0.9f, "treble 8 800 0.5q gain -4" },
};

class SoxCrossCheck : public ::testing::TestWithParam<SoxCase> {};
} // namespace

TEST_P (SoxCrossCheck, SineGainsAgreeWithTheBandDesign)
{
    if (! haveSox())
        GTEST_SKIP() << "sox not installed";

    const auto c = GetParam();
    const std::vector<double> freqs { 60, 150, 400, 800, 1000, 2000, 5000, 9000, 15000 };
    TempFolder tmp;
    const auto gains = soxGains (freqs, c.effects, tmp);
    // soxGains returns an empty vector on failure, so this must stop the test before gains[i] is
    // read.
    ASSERT_EQ (gains.size(), freqs.size());

    zdsp::BiquadCoefs c1, c2;
    const int stages = zbrask::design (zbrask::Band { true, c.type, c.freq, c.gain, c.q }, kRate, c1, c2);
    for (size_t i = 0; i < freqs.size(); ++i)
    {
        const double expected = c1.magnitude (freqs[i], kRate) * (stages == 2 ? c2.magnitude (freqs[i], kRate) : 1.0);
        const double expectedDb = 20.0 * std::log10 (expected);
        // Deep in a stopband or at the notch centre (1000 Hz is in the list) the decibel value is
        // huge or infinite, so only an upper limit is checked. The 1e-12 keeps the logarithm
        // finite, at -240 dB, for a gain of zero.
        if (expectedDb < -60.0)
            EXPECT_LT (20.0 * std::log10 (gains[i] + 1e-12), -55.0) << freqs[i];
        else
            EXPECT_NEAR (20.0 * std::log10 (gains[i]), expectedDb, 0.02) << freqs[i];
    }
}

INSTANTIATE_TEST_SUITE_P (SharedForms, SoxCrossCheck, ::testing::ValuesIn (soxCases));
