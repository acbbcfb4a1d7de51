// Real-time factor of the DUNVEL engine: seconds of stereo audio processed
// per second of CPU time, with every stage on (chaos trigger, drive, low-end
// saturation, limiter), as it comes, and with every stage off, at 48 and
// 96 kHz.
//
//   DunvelBench [--seconds N] [--runs N] [--only TEXT] [--rate HZ] [--block N]
//               [--set ID=VALUE]...
//
// --only keeps the settings whose name contains TEXT, e.g. to count one of
// them under callgrind with --runs 1; --set (repeatable) measures the
// defaults with those rows changed instead of the fixed settings.
#include "engines/dunvel/ZDunvelEngine.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

/** CPU time of this thread: on a shared machine, time spent waiting for a
    core would otherwise count as work. */
double threadSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

double measure (const Setting& s, double rate, int block, int seconds)
{
    std::array<std::atomic<float>, 32> values;
    auto engine = std::make_unique<ZDunvelEngine>();
    const auto& defs = ZDunvelEngine::paramDefs();
    for (size_t i = 0; i < defs.size(); ++i)
    {
        values[i].store (defs[i].def);
        engine->cache.push_back (&values[i]);
    }
    for (const auto& [id, v] : s.values)
        values[(size_t) findParamRow (defs, id)].store (v);

    engine->prepare (rate, block);
    engine->bpm = 128.0;

    // One second of bass and noise, looped; copying it in costs next to nothing.
    const int loop = (int) rate;
    std::vector<float> srcL ((size_t) loop), srcR ((size_t) loop);
    std::uint32_t noise = 1;
    for (int i = 0; i < loop; ++i)
    {
        noise ^= noise << 13; noise ^= noise >> 17; noise ^= noise << 5;
        const float n = (float) ((double) noise / 4294967296.0 - 0.5) * 0.1f;
        const float bass = 0.6f * (float) std::sin (2.0 * M_PI * 45.0 * i / rate);
        srcL[(size_t) i] = bass + n;
        srcR[(size_t) i] = bass - n;
    }

    const int total = loop * seconds;
    std::vector<float> l ((size_t) block), r ((size_t) block);
    int readPos = 0;
    const double start = threadSeconds();
    for (int done = 0; done < total; done += block)
    {
        for (int i = 0; i < block; ++i)
        {
            l[(size_t) i] = srcL[(size_t) readPos];
            r[(size_t) i] = srcR[(size_t) readPos];
            readPos = readPos + 1 == loop ? 0 : readPos + 1;
        }
        engine->process (l.data(), r.data(), nullptr, nullptr, block);
    }
    const double elapsed = threadSeconds() - start;
    return seconds / std::max (elapsed, 1.0e-9);
}
} // namespace

int main (int argc, char** argv)
{
    int seconds = 10, runs = 3, block = 512;
    double onlyRate = 0.0;
    const char* only = "";
    std::vector<std::string> ids;
    Setting custom { "the defaults with --set", {} };
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--seconds") == 0)
            seconds = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--runs") == 0)
            runs = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--only") == 0)
            only = argv[i + 1];
        else if (std::strcmp (argv[i], "--rate") == 0)
            onlyRate = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--block") == 0)
            block = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--set") == 0)
        {
            const char* eq = std::strchr (argv[i + 1], '=');
            if (eq == nullptr || findParamRow (ZDunvelEngine::paramDefs(), std::string (argv[i + 1], (size_t) (eq - argv[i + 1])).c_str()) < 0)
            {
                std::fprintf (stderr, "--set wants ID=VALUE with a DUNVEL parameter id\n");
                return 2;
            }
            ids.emplace_back (argv[i + 1], (size_t) (eq - argv[i + 1]));
            custom.values.push_back ({ nullptr, (float) std::atof (eq + 1) });
        }
    }
    // The ids live in `ids` now that it has stopped growing.
    for (size_t k = 0; k < ids.size(); ++k)
        custom.values[k].first = ids[k].c_str();

#if defined(__SSE__)
    // The processor runs every block with flush-to-zero and denormals-are-zero.
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
    const Setting settings[] = {
        { "all stages on (chaos, drive, low sat, limiter)",
          { { "wkchaos", 1.0f }, { "p2drive", 0.7f }, { "p2lowsat", 1.0f }, { "p2subboost", 1.0f },
            { "wkmode", 1.0f }, { "limiter", 1.0f } } },
        { "all stages on, Walker in SYNC", { { "p2drive", 0.4f }, { "limiter", 1.0f } } },
        { "as it comes (the defaults)", {} },
        { "all stages off (limiter on)", { { "p1on", 0.0f }, { "p2on", 0.0f }, { "wkon", 0.0f } } },
        { "all stages off, limiter off",
          { { "p1on", 0.0f }, { "p2on", 0.0f }, { "wkon", 0.0f }, { "limiter", 0.0f } } },
    };

    std::vector<const Setting*> chosen;
    if (custom.values.empty())
        for (const auto& s : settings)
            chosen.push_back (&s);
    else
        chosen.push_back (&custom);

    std::printf ("DUNVEL engine real-time factor (audio seconds per CPU second), block %d\n", block);
    for (double rate : { 48000.0, 96000.0 })
        for (const Setting* setting : chosen)
        {
            const Setting& s = *setting;
            if (std::strstr (s.name, only) == nullptr || (onlyRate > 0.0 && rate != onlyRate))
                continue;
            // Best of several runs, so a busy machine disturbs the figure less.
            double rtf = 0.0;
            for (int run = 0; run < runs; ++run)
                rtf = std::max (rtf, measure (s, rate, block, seconds));
            std::printf ("  %6.0f Hz  %-48s  %8.1fx  (%.3f%% of one core)\n", rate, s.name, rtf, 100.0 / rtf);
        }
    return 0;
}
