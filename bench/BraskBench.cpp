// Real-time factor of the BRASK engine (seconds of stereo audio processed per
// second of CPU) in blocks of 512 at 48 and 96 kHz:
//   static: 12 bands with gains, shifters idle, saturation off;
//   static + heat: the same with "brask" at 0.7;
//   worst: 12 bands, all three shifters on every band with fast envelopes and
//          a sidechain that swings every chunk (every band glides and is
//          redesigned every 32 samples), saturation on, width on.
// Denormals are flushed as the processor does. Prints figures; checks nothing.
//   BraskBench [--seconds S] [--repeats R] [--case static|heat|worst] [--rate HZ] [--block N]
// shortens or narrows the run, e.g. to count instructions under callgrind.
#include "engines/brask/ZBraskEngine.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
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
int blockSize = 512;
double seconds = 30.0;
int repeats = 3;

volatile float sink = 0.0f;

std::vector<float> noise (size_t n, float amplitude, std::uint32_t seed)
{
    std::vector<float> x (n);
    std::uint32_t s = seed;
    for (auto& v : x)
    {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        v = amplitude * (float) ((double) s / 2147483648.0 - 1.0);
    }
    return x;
}

struct Rig
{
    Rig() : engine (std::make_unique<ZBraskEngine>()), values (ZBraskEngine::paramDefs().size())
    {
        const auto& defs = ZBraskEngine::paramDefs();
        for (size_t i = 0; i < defs.size(); ++i)
        {
            values[i].store (defs[i].def);
            engine->cache.push_back (&values[i]);
        }
    }
    void set (const char* id, float v) { values[(size_t) findParamRow (ZBraskEngine::paramDefs(), id)].store (v); }
    void setBand (int b, const char* field, float v)
    {
        char id[16];
        std::snprintf (id, sizeof id, "b%d%s", b, field);
        set (id, v);
    }
    void setShifter (int k, const char* field, float v)
    {
        char id[16];
        std::snprintf (id, sizeof id, "s%d%s", k, field);
        set (id, v);
    }

    std::unique_ptr<ZBraskEngine> engine;
    std::vector<std::atomic<float>> values;
};

enum class Case { staticFlat, staticHeat, worst };

void configure (Rig& rig, Case c)
{
    rig.set ("bands", 12);
    const int types[12] = { 3, 1, 0, 0, 0, 5, 0, 0, 0, 6, 2, 4 };
    for (int b = 1; b <= 12; ++b)
    {
        rig.setBand (b, "type", (float) types[b - 1]);
        rig.setBand (b, "freq", 30.0f * std::pow (2.0f, 0.8f * (float) (b - 1)));
        rig.setBand (b, "gain", (b % 2 ? 3.0f : -2.0f));
        rig.setBand (b, "q", 1.2f);
    }
    rig.set ("brask", c == Case::staticFlat ? 0.0f : 0.7f);
    if (c != Case::worst)
        return;

    rig.set ("stereo", 1.4f);
    for (int k = 1; k <= 3; ++k)
    {
        rig.setShifter (k, "amt", 1.0f);
        rig.setShifter (k, "src", k == 1 ? 1.0f : (k == 2 ? 0.0f : 2.0f));
        rig.setShifter (k, "det", (float) k);
        rig.setShifter (k, "tgt", 3.0f);   // ALL
        rig.setShifter (k, "shift", k == 2 ? -0.3f : 0.25f);
        rig.setShifter (k, "depth", -0.3f);
        rig.setShifter (k, "atk", 0.1f);
        rig.setShifter (k, "rel", 5.0f);
        rig.setShifter (k, "thr", -50.0f);
    }
}

/** Best of `repeats` passes, as seconds of audio per second of processing. */
double realTimeFactor (Case c, double sampleRate)
{
    const auto n = (size_t) (seconds * sampleRate);
    const auto inL = noise (n, 0.4f, 1);
    const auto inR = noise (n, 0.4f, 2);

    // A sidechain whose level jumps between chunks, so every band moves all the time.
    auto sc = noise (n, 0.8f, 3);
    for (size_t i = 0; i < n; ++i)
        sc[i] *= ((i / 48) % 2 == 0) ? 1.0f : 0.02f;

    double best = 0.0;
    std::vector<float> l (n), r (n);
    for (int rep = 0; rep < repeats; ++rep)
    {
        Rig rig;
        configure (rig, c);
        rig.engine->prepare (sampleRate, blockSize);
        std::copy (inL.begin(), inL.end(), l.begin());
        std::copy (inR.begin(), inR.end(), r.begin());

        const auto t0 = std::chrono::steady_clock::now();
        for (size_t off = 0; off < n; off += blockSize)
        {
            const int len = (int) std::min<size_t> (blockSize, n - off);
            rig.engine->process (l.data() + off, r.data() + off,
                                 c == Case::worst ? sc.data() + off : nullptr,
                                 c == Case::worst ? sc.data() + off : nullptr, len);
        }
        const auto t1 = std::chrono::steady_clock::now();
        sink = sink + l[n / 2] + r[n - 1];
        const double elapsed = std::chrono::duration<double> (t1 - t0).count();
        best = std::max (best, seconds / elapsed);
    }
    return best;
}
} // namespace

int main (int argc, char** argv)
{
    const char* onlyCase = nullptr;
    double onlyRate = 0.0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--seconds") == 0)
            seconds = std::max (0.01, std::atof (argv[i + 1]));
        else if (std::strcmp (argv[i], "--repeats") == 0)
            repeats = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--case") == 0)
            onlyCase = argv[i + 1];
        else if (std::strcmp (argv[i], "--block") == 0)
            blockSize = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--rate") == 0)
            onlyRate = std::atof (argv[i + 1]);
        else
        {
            std::fprintf (stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero
#endif
    std::printf ("BRASK engine real-time factor (stereo, blocks of %d, best of %d x %.0f s)\n",
                 blockSize, repeats, seconds);
    std::printf ("%-44s %12s %12s\n", "case", "48 kHz", "96 kHz");
    const struct { Case c; const char* key; const char* name; } cases[] = {
        { Case::staticFlat, "static", "static, 12 bands, saturation off" },
        { Case::staticHeat, "heat", "static, 12 bands, saturation 0.7" },
        { Case::worst, "worst", "worst: 12 bands, 3 shifters moving all, sat." },
    };
    for (const auto& k : cases)
    {
        if (onlyCase != nullptr && std::strcmp (onlyCase, k.key) != 0)
            continue;
        const double r48 = onlyRate == 0.0 || onlyRate == 48000.0 ? realTimeFactor (k.c, 48000.0) : 0.0;
        const double r96 = onlyRate == 0.0 || onlyRate == 96000.0 ? realTimeFactor (k.c, 96000.0) : 0.0;
        std::printf ("%-44s %11.1fx %11.1fx\n", k.name, r48, r96);
    }
    return 0;
}
