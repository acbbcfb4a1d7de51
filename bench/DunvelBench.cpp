// Real-time factor of the DUNVEL engine: seconds of stereo audio processed
// per second of CPU time, with every stage on (chaos trigger, drive, low-end
// saturation, limiter), as it comes, and with every stage off, at 48 and
// 96 kHz.
//
//   DunvelBench [--seconds N] [--runs N] [--only TEXT] [--rate HZ]
//
// --only keeps the settings whose name contains TEXT, e.g. to count one of
// them under callgrind with --runs 1.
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
    int seconds = 10, runs = 3;
    double onlyRate = 0.0;
    const char* only = "";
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
    }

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

    std::printf ("DUNVEL engine real-time factor (audio seconds per CPU second), block 512\n");
    for (double rate : { 48000.0, 96000.0 })
        for (const auto& s : settings)
        {
            if (std::strstr (s.name, only) == nullptr || (onlyRate > 0.0 && rate != onlyRate))
                continue;
            // Best of several runs, so a busy machine disturbs the figure less.
            double rtf = 0.0;
            for (int run = 0; run < runs; ++run)
                rtf = std::max (rtf, measure (s, rate, 512, seconds));
            std::printf ("  %6.0f Hz  %-48s  %8.1fx  (%.3f%% of one core)\n", rate, s.name, rtf, 100.0 / rtf);
        }
    return 0;
}
