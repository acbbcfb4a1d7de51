// Real-time factor of the ORBEL engine: seconds of stereo audio processed per
// second of CPU time, in blocks of 512 at 44.1, 48 and 96 kHz, and the worst
// block time against the block's deadline (512 / sample rate).
// Usage: OrbelBench [name filter [rate in Hz [seconds]]]: only the settings
// whose name contains the filter, at that rate, for that long (a short run
// for a profiler); without arguments the whole table.
#include "engines/orbel/ZOrbelEngine.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
// Used for the buffers, prepare(), each process() call and the deadline, so these always agree.
constexpr int kBlock = 512;
// Length of the timed part only; warm-up comes on top. The third argument replaces it.
double measuredSeconds = 20.0;

// A named list of changes to the defaults. Parameters that are not listed keep the default from
// the engine's table.
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

// The factor comes from CPU time, the worst block from wall-clock time, so the two need not tell
// the same story on a busy machine.
struct Result
{
    double realTimeFactor;
    double worstBlockMs;
    double deadlineMs;
};

double threadCpuSeconds()
{
    timespec ts {};
    // Counts only time this thread spends running, so waiting for a core does not lower the
    // real-time factor.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

/** Program-like stereo material: partials and filtered noise near full scale. */
void makeSource (std::vector<float>& l, std::vector<float>& r, double rate)
{
    // Both vectors must already have their final size, with r at least as long as l.
    const int n = (int) l.size();
    std::uint32_t noise = 1;
    double lp = 0.0;
    for (int i = 0; i < n; ++i)
    {
        noise ^= noise << 13; noise ^= noise >> 17; noise ^= noise << 5;
        // One-pole low-pass: each step covers 20 % of the distance to a new noise value between
        // -0.5 and 0.5.
        lp += 0.2 * ((double) noise / 4294967296.0 - 0.5 - lp);
        const double t = i / rate;
        // The envelope restarts every half second, after falling to about 0.0025. The 55 Hz sine
        // crosses zero at that moment, so the restart makes no jump. All partials complete whole
        // cycles in one second, so they also loop without a seam.
        const double kick = std::exp (-std::fmod (t, 0.5) * 12.0) * std::sin (2.0 * M_PI * 55.0 * t);
        const double pad = 0.3 * std::sin (2.0 * M_PI * 220.0 * t) + 0.2 * std::sin (2.0 * M_PI * 3300.0 * t + 1.0);
        l[(size_t) i] = (float) (0.5 * kick + pad + lp);
        // The noise has opposite sign on the two sides and the pad is slightly quieter here, so
        // the engine gets real stereo content.
        r[(size_t) i] = (float) (0.5 * kick + 0.9 * pad - lp);
    }
}

// Builds a fresh engine for each call, warms it up untimed, then times the blocks. With
// silenceAfterLoud the timed blocks are pure silence following a loud start.
Result measure (const Setting& s, double rate, bool silenceAfterLoud = false)
{
    const auto& defs = ZOrbelEngine::paramDefs();
    auto values = std::make_unique<std::atomic<float>[]> (defs.size());
    auto engine = std::make_unique<ZOrbelEngine>();
    for (size_t i = 0; i < defs.size(); ++i)
    {
        values[i].store (defs[i].def);
        // The engine keeps pointers into values, in the order of the table. values is declared
        // before engine and is therefore destroyed after it.
        engine->cache.push_back (&values[i]);
    }
    // Overrides go in after the defaults and before prepare(). Each id must exist in the table,
    // since the row found is used directly as an index.
    for (const auto& [id, v] : s.values)
        values[(size_t) findParamRow (defs, id)].store (v);
    engine->prepare (rate, kBlock);

    const int loop = (int) rate;
    std::vector<float> srcL ((size_t) loop), srcR ((size_t) loop);
    makeSource (srcL, srcR, rate);
    std::vector<float> l (kBlock), r (kBlock);
    int readPos = 0;
    // readPos carries on between calls and wraps at the end of the one-second source, so a block
    // may span the seam.
    auto nextBlock = [&] (bool silent) {
        for (int i = 0; i < kBlock; ++i)
        {
            l[(size_t) i] = silent ? 0.0f : srcL[(size_t) readPos];
            r[(size_t) i] = silent ? 0.0f : srcR[(size_t) readPos];
            readPos = readPos + 1 == loop ? 0 : readPos + 1;
        }
    };

    // Warm-up (and, for the silence case, the loud part and the tails' decay).
    const int warmBlocks = (int) (rate * (silenceAfterLoud ? 60.0 : 1.0)) / kBlock;
    // At 48 kHz this is 93 blocks, about a second. For the silence case it is 5625 blocks: 0 to
    // 281 are loud, about 3 s, and the remaining 57 s are silent.
    for (int b = 0; b < warmBlocks; ++b)
    {
        nextBlock (silenceAfterLoud && b * kBlock > (int) (3.0 * rate));
        engine->process (l.data(), r.data(), nullptr, nullptr, kBlock);
    }

    // At least one block, even when the requested time is shorter: 0.01 s at 48 kHz is 480
    // samples, which would give zero blocks.
    const int blocks = std::max (1, (int) (rate * measuredSeconds) / kBlock);
    double worst = 0.0;
    const double cpuStart = threadCpuSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        nextBlock (silenceAfterLoud);
        // Only process() lies between these clock readings, whereas the CPU total also includes
        // filling the buffers.
        const auto t0 = std::chrono::steady_clock::now();
        engine->process (l.data(), r.data(), nullptr, nullptr, kBlock);
        const auto t1 = std::chrono::steady_clock::now();
        worst = std::max (worst, std::chrono::duration<double, std::milli> (t1 - t0).count());
    }
    const double cpu = threadCpuSeconds() - cpuStart;
    // Taken from the blocks really processed, as rounding to whole blocks changes the length.
    const double audioSeconds = (double) blocks * kBlock / rate;
    // The lower bound on cpu prevents a division by zero. The deadline is the duration of one
    // block: 512 samples at 48 kHz last 10.667 ms.
    return { audioSeconds / std::max (cpu, 1.0e-9), worst, 1000.0 * kBlock / rate };
}

void print (const Setting& s, double rate, const Result& r)
{
    // The last column is the share of the deadline used. Above 100 % a block took longer to
    // compute than to play.
    std::printf ("%-36s %6.1f kHz   %8.1f x real time   worst block %7.3f ms of %6.3f ms (%5.1f %%)\n", s.name,
                 rate / 1000.0, r.realTimeFactor, r.worstBlockMs, r.deadlineMs, 100.0 * r.worstBlockMs / r.deadlineMs);
}
} // namespace

int main (int argc, char** argv)
{
    const char* filter = argc > 1 ? argv[1] : "";
    // Zero means all rates. Another value must equal one of the three rates in the table exactly,
    // or no row is printed.
    const double onlyRate = argc > 2 ? std::atof (argv[2]) : 0.0;
    if (argc > 3)
        measuredSeconds = std::max (0.01, std::atof (argv[3]));

    const std::vector<std::pair<const char*, float>> everythingOn = {
        { "ovs", 2.0f }, { "hgtype", 3.0f }, { "hgdrive", 1.0f }, { "hgtexture", 1.0f }, { "hgglow", 1.0f },
        { "hgcolor", 0.5f }, { "amglow", 1.0f }, { "amg1", 3.0f }, { "amg2", -2.0f }, { "amg3", 1.0f },
        { "amg4", -1.0f }, { "amg5", 2.0f }, { "amg6", 4.0f }, { "amgain", 3.0f }, { "ammatch", 1.0f },
        { "tssub", 3.0f }, { "tslow", -2.0f }, { "tshigh", 2.0f }, { "tsair", 3.0f }, { "tsdyn", 1.0f },
        { "teattack", 0.6f }, { "tesustain", -0.4f }, { "tepunch", 0.5f }, { "tesharp", 0.5f },
        { "imglow", 1.0f }, { "imhigh", 1.5f }, { "lmclip", 1.0f }, { "ingain", 6.0f },
    };
    // The order matters: the flush-to-zero test at the end picks its worst case by index, so new
    // entries belong after that one.
    const Setting settings[] = {
        { "defaults (2x, everything on)", {} },
        { "1x", { { "ovs", 0.0f } } },
        { "4x", { { "ovs", 2.0f } } },
        { "2x TUBE, full drive", { { "hgtype", 0.0f }, { "hgdrive", 1.0f } } },
        { "2x TAPE, full drive", { { "hgtype", 1.0f }, { "hgdrive", 1.0f } } },
        { "2x TRANSFORMER, full drive", { { "hgtype", 2.0f }, { "hgdrive", 1.0f } } },
        { "2x QUANTUM, full drive", { { "hgtype", 3.0f }, { "hgdrive", 1.0f } } },
        { "4x TUBE, full drive", { { "ovs", 2.0f }, { "hgtype", 0.0f }, { "hgdrive", 1.0f } } },
        { "4x TAPE, full drive", { { "ovs", 2.0f }, { "hgtype", 1.0f }, { "hgdrive", 1.0f } } },
        { "4x TRANSFORMER, full drive", { { "ovs", 2.0f }, { "hgtype", 2.0f }, { "hgdrive", 1.0f } } },
        { "4x QUANTUM, full drive", { { "ovs", 2.0f }, { "hgtype", 3.0f }, { "hgdrive", 1.0f } } },
        { "worst: 4x QUANTUM, all on, clip", everythingOn },
        { "Init preset", { { "amglow", 0.0f }, { "hgon", 0.0f }, { "hgdrive", 0.0f }, { "hgglow", 0.0f },
                           { "imsub", 0.0f }, { "imhigh", 1.0f }, { "imglow", 0.0f }, { "tsdyn", 0.0f },
                           { "teon", 0.0f }, { "amtarget", -14.0f } } },
    };

    std::printf ("ORBEL engine, blocks of %d samples, flush-to-zero on as in the processor\n", kBlock);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& s : settings)
        {
            if (std::strstr (s.name, filter) == nullptr || (onlyRate > 0.0 && rate != onlyRate))
                continue;
#if defined(__SSE__) || defined(__x86_64__)
            // Sets two bits of the SSE control register: 0x8000 flushes subnormal results to zero,
            // 0x0040 treats subnormal inputs as zero.
            _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
            print (s, rate, measure (s, rate));
        }

    // Any argument asks for a narrowed run, so the extra test below belongs to the full table
    // only.
    if (argc > 1)
        return 0;

    // The engine itself keeps silence free of subnormals: with flush-to-zero
    // off, silence after a loud passage must cost no more than normal audio.
#if defined(__SSE__) || defined(__x86_64__)
    _mm_setcsr (_mm_getcsr() & ~0x8040u);
#endif
    std::printf ("\nflush-to-zero off:\n");
    // Index 11 is the entry that uses everythingOn.
    const Setting& worst = settings[11];
    print ({ "worst case, program", {} }, 48000.0, measure (worst, 48000.0));
    // Compare this row with the one above: a clearly lower factor here would mean that decaying
    // tails reach subnormal values and slow the engine down.
    print ({ "worst case, silence after loud", {} }, 48000.0, measure (worst, 48000.0, true));
    return 0;
}
