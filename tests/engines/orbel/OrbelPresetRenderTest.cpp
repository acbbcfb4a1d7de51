#include "tests/engines/orbel/OrbelPresetRender.h"
#include "tests/support/common/FfmpegLoudness.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace orbeltest;

// Every factory row on ten seconds of a drum-and-bass mix: one pass with Smart
// Analyze running, then one with its result applied. The output must stay
// finite and inside the row's ceiling in both.
//
// The default run takes a representative set of rows (Init, every style and
// Gloss type, 4X rows, the range holders at both ends of target, release and
// sub); the soak test below runs all 101 rows and prints the loudness table:
//   orbel_tests --gtest_also_run_disabled_tests --gtest_filter='OrbelPresetSoak.*'
namespace
{
struct Job
{
    int row;
    double rate;
    PresetRenderResult result;
    double integrated = NAN;  // ffmpeg, LUFS; NAN when not measured
};

const Stereo& programAt (double rate)
{
    static const Stereo p44 = presetProgram (44100.0, 10.0);
    static const Stereo p96 = presetProgram (96000.0, 10.0);
    return rate < 50000.0 ? p44 : p96;
}

/** Renders every job on a few threads; with `measure` each matched output is
    also read by ffmpeg's ebur128. */
void runJobs (std::vector<Job>& jobs, bool measure)
{
    programAt (44100.0);
    programAt (96000.0);
    std::atomic<size_t> next { 0 };
    auto worker = [&]
    {
        for (size_t j = next++; j < jobs.size(); j = next++)
        {
            auto& job = jobs[j];
            job.result = renderPreset (ZOrbelEngine::presets()[(size_t) job.row], programAt (job.rate), job.rate);
            if (measure)
            {
                const auto ref = ztest::FfmpegLoudness::measure ({ job.result.matched.l, job.result.matched.r }, (int) job.rate);
                if (ref.ok)
                    job.integrated = ref.summaryIntegrated;
            }
            job.result.matched = {};
        }
    };
    const unsigned threads = std::clamp (std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back (worker);
    for (auto& t : pool)
        t.join();
}

void expectSafe (const Job& job)
{
    const auto& r = job.result;
    const char* name = ZOrbelEngine::presets()[(size_t) job.row].name;
    EXPECT_TRUE (r.finite) << name << " at " << job.rate;
    // The final clamp sits exactly at the ceiling (single-precision gain).
    EXPECT_LE (r.peak, r.ceiling * (1.0f + 1e-6f)) << name << " at " << job.rate;
    EXPECT_GT (r.peak, r.ceiling * 0.25f) << name << " at " << job.rate << ": output nearly silent";
    EXPECT_TRUE (r.resultReady) << name << " at " << job.rate;
}

std::vector<Job> jobsFor (const std::vector<int>& rows)
{
    std::vector<Job> jobs;
    for (int row : rows)
        for (double rate : { 44100.0, 96000.0 })
            jobs.push_back ({ row, rate, {} });
    return jobs;
}

/** text padded with blanks to `width` characters (not bytes) of UTF-8. */
std::string padded (const char* text, int width)
{
    std::string s = text;
    int chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xc0) != 0x80 ? 1 : 0;
    s.append ((size_t) std::max (width - chars, 0), ' ');
    return s;
}

float presetValue (const FactoryPreset& p, const char* id, float fallback)
{
    for (const auto& [pid, v] : p.values)
        if (std::strcmp (pid, id) == 0)
            return v;
    return fallback;
}
} // namespace

TEST (OrbelPresetRender, RepresentativeRowsStayFiniteAndInsideTheirCeiling)
{
    // 0 Init; 1 Tokyo (4X, QUANTUM); 3 New York (PUNCHY); 15 Wien (quietest,
    // slowest release); 39 Atlanta (most sub); 57 Casablanca (TAPE); 80 Moskau
    // (CRUSH, TRANSFORMER); 87 Rotterdam (loudest, hardest drive, -0.3 dB);
    // 88 Antwerpen (PUNCHY 4X); 93 Genf (CRUSH 4X, fastest release); 94 Köln
    // (WIDE, TAPE); 100 Kingston.
    auto jobs = jobsFor ({ 0, 1, 3, 15, 39, 57, 80, 87, 88, 93, 94, 100 });
    runJobs (jobs, false);
    for (const auto& job : jobs)
        expectSafe (job);
}

TEST (OrbelPresetSoak, DISABLED_EveryRowAtBothRatesWithLoudnessTable)
{
    std::vector<int> rows;
    for (int row = 0; row < (int) ZOrbelEngine::presets().size(); ++row)
        rows.push_back (row);
    auto jobs = jobsFor (rows);
    const bool ffmpeg = ! ztest::FfmpegLoudness::programPath().empty();
    runJobs (jobs, ffmpeg);
    for (const auto& job : jobs)
        expectSafe (job);
    if (! ffmpeg)
        GTEST_SKIP() << "ffmpeg is not installed: no loudness table";

    const auto in44 = ztest::FfmpegLoudness::measure ({ programAt (44100.0).l, programAt (44100.0).r }, 44100);
    std::printf ("program: %.1f LUFS integrated (ffmpeg ebur128), 10 s\n", in44.summaryIntegrated);
    // "in+match" is the program's loudness plus the part of the learned gain
    // that Smart EQ applies (amgain x ammatch), before the later stages.
    std::printf ("row  category          style    target+off  amgain  in+match   44.1k LUFS   dev    96k LUFS   dev   peak dBFS\n");
    const char* styles[4] = { "NEUTRAL", "PUNCHY", "WIDE", "CRUSH" };
    double sum = 0, sumSq = 0, worst = 0;
    int count = 0;
    for (size_t j = 0; j + 1 < jobs.size(); j += 2)
    {
        const auto& a = jobs[j];
        const auto& b = jobs[j + 1];
        const auto& p = ZOrbelEngine::presets()[(size_t) a.row];
        const int style = std::clamp ((int) std::lround (presetValue (p, "amstyle", 0.0f)), 0, 3);
        const double offset = style == 1 ? 0.5 : style == 3 ? 1.5 : 0.0;
        const double goal = presetValue (p, "amtarget", -11.0f) + offset;
        const double da = a.integrated - goal, db = b.integrated - goal;
        const double applied = in44.summaryIntegrated + a.result.learnedGain * presetValue (p, "ammatch", 0.7f);
        std::printf ("%03d  %s  %-7s  %8.1f   %+6.2f  %7.1f   %8.1f   %+5.1f   %8.1f   %+5.1f   %6.2f\n", a.row, padded (p.category, 16).c_str(),
                     styles[style], goal, a.result.learnedGain, applied, a.integrated, da, b.integrated, db,
                     20.0 * std::log10 (std::max (a.result.peak, b.result.peak)));
        for (double d : { da, db })
        {
            sum += d;
            sumSq += d * d;
            worst = std::max (worst, std::fabs (d));
            ++count;
        }
    }
    const double mean = sum / count;
    std::printf ("deviation from target + style offset: mean %+.2f LU, sd %.2f LU, largest %.1f LU (%d renders)\n", mean,
                 std::sqrt (std::max (sumSq / count - mean * mean, 0.0)), worst, count);
}
