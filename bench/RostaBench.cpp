// Real-time factor of Z-ROSTA: seconds of stereo audio the whole series
// processor handles per second of CPU time with all three stations on, set
// against the three engines run alone on the same material in the same run
// (their times added up), in blocks of 512 at 44.1, 48 and 96 kHz. The
// difference is what the series adds: dry copies, station fades, master fade.
//
//   RostaBench [--seconds N] [--runs N] [--rate HZ] [--processor-only]
//
// Wall-clock figures on a shared machine are noisy; for an exact share run
// the processor alone under callgrind (--processor-only --seconds 2 --runs 1)
// and set RostaProcessor::processBlock against the engines' process calls
// inside it.
#include "rosta/RostaProcessor.h"
#include "core/host/ParamUtil.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <memory>
#include <vector>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr int kBlock = 512;
int kSeconds = 10;
int kRuns = 3;

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

/** One second of program-like stereo material: bass, partials and noise
    with a drum-like envelope, looped by the runs. */
struct Source
{
    std::vector<float> l, r;

    explicit Source (double rate)
    {
        const int n = (int) rate;
        l.resize ((size_t) n);
        r.resize ((size_t) n);
        std::uint32_t noise = 1;
        const int beat = (int) (rate / 2.0);
        for (int i = 0; i < n; ++i)
        {
            noise ^= noise << 13; noise ^= noise >> 17; noise ^= noise << 5;
            const float nz = (float) ((double) noise / 4294967296.0 - 0.5);
            const float env = std::exp (-10.0f * (float) (i % beat) / (float) beat);
            const double t = i / rate;
            const float tone = (float) (0.4 * std::sin (2.0 * M_PI * 55.0 * t) + 0.1 * std::sin (2.0 * M_PI * 440.0 * t)
                                        + 0.05 * std::sin (2.0 * M_PI * 3300.0 * t));
            l[(size_t) i] = tone + 0.3f * env * nz;
            r[(size_t) i] = tone - 0.3f * env * nz;
        }
    }

    /** Copies the next block, wrapping around. */
    void fill (float* dl, float* dr, int n, int& pos) const
    {
        const int size = (int) l.size();
        for (int i = 0; i < n; ++i)
        {
            dl[i] = l[(size_t) pos];
            dr[i] = r[(size_t) pos];
            pos = pos + 1 == size ? 0 : pos + 1;
        }
    }
};

/** CPU seconds the processor needs for kSeconds of audio (best of kRuns). */
double timeProcessor (RostaProcessor& p, const Source& src, double rate)
{
    double best = 1.0e30;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int run = 0; run < kRuns; ++run)
    {
        p.prepareToPlay (rate, kBlock);
        int pos = 0;
        const int total = (int) rate * kSeconds;
        const double start = threadCpuSeconds();
        for (int done = 0; done < total; done += kBlock)
        {
            src.fill (buffer.getWritePointer (0), buffer.getWritePointer (1), kBlock, pos);
            p.processBlock (buffer, midi);
        }
        best = std::min (best, threadCpuSeconds() - start);
    }
    return best;
}

/** CPU seconds one engine alone needs for the same audio (best of kRuns). */
double timeEngine (EngineBase& engine, const Source& src, double rate)
{
    double best = 1.0e30;
    std::vector<float> l ((size_t) kBlock), r ((size_t) kBlock);
    for (int run = 0; run < kRuns; ++run)
    {
        engine.prepare (rate, kBlock);
        int pos = 0;
        const int total = (int) rate * kSeconds;
        const double start = threadCpuSeconds();
        for (int done = 0; done < total; done += kBlock)
        {
            src.fill (l.data(), r.data(), kBlock, pos);
            engine.process (l.data(), r.data(), nullptr, nullptr, kBlock);
        }
        best = std::min (best, threadCpuSeconds() - start);
    }
    return best;
}
} // namespace

int main (int argc, char** argv)
{
    double onlyRate = 0.0;
    bool processorOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--processor-only")
            processorOnly = true;
        else if (i + 1 < argc && a == "--seconds")
            kSeconds = std::max (1, std::atoi (argv[++i]));
        else if (i + 1 < argc && a == "--runs")
            kRuns = std::max (1, std::atoi (argv[++i]));
        else if (i + 1 < argc && a == "--rate")
            onlyRate = std::atof (argv[++i]);
        else
        {
            std::fprintf (stderr, "usage: RostaBench [--seconds N] [--runs N] [--rate HZ] [--processor-only]\n");
            return 2;
        }
    }
    juce::ScopedJuceInitialiser_GUI juceInit;
#if defined(__SSE__) || defined(__x86_64__)
    // The processors run every block with flush-to-zero and denormals-are-zero.
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif

    // The start preset "Club Master Lock": all three stations on, order 0.
    auto rosta = std::make_unique<RostaProcessor>();

    // The engines alone read the very same parameters.
    auto brask = std::make_unique<ZBraskEngine>();
    auto dunvel = std::make_unique<ZDunvelEngine>();
    auto orbel = std::make_unique<ZOrbelEngine>();
    ParamUtil::bindCache (brask->cache, rosta->apvts, ZBraskEngine::paramDefs(), "b_");
    ParamUtil::bindCache (dunvel->cache, rosta->apvts, ZDunvelEngine::paramDefs(), "d_");
    ParamUtil::bindCache (orbel->cache, rosta->apvts, ZOrbelEngine::paramDefs(), "o_");

    std::printf ("Z-ROSTA real-time factor (audio seconds per CPU second), block %d, \"%s\", all stations on\n",
                 kBlock, rosta->rostaPm.currentName().toRawUTF8());
    std::printf ("  %8s  %10s  %10s  %10s  %10s  %12s  %10s\n",
                 "rate", "BRASK", "DUNVEL", "ORBEL", "sum of 3", "Z-ROSTA", "overhead");
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        if (onlyRate > 0.0 && rate != onlyRate)
            continue;
        const Source src (rate);
        if (processorOnly)
        {
            const double tr = timeProcessor (*rosta, src, rate);
            std::printf ("  %6.0f Hz  %45s  %11.1fx\n", rate, "", kSeconds / tr);
            continue;
        }
        const double tb = timeEngine (*brask, src, rate);
        const double td = timeEngine (*dunvel, src, rate);
        const double to = timeEngine (*orbel, src, rate);
        const double tr = timeProcessor (*rosta, src, rate);
        const double sum = tb + td + to;
        std::printf ("  %6.0f Hz  %9.1fx  %9.1fx  %9.1fx  %9.1fx  %11.1fx  %+9.1f%%\n",
                     rate, kSeconds / tb, kSeconds / td, kSeconds / to, kSeconds / sum, kSeconds / tr,
                     100.0 * (tr / sum - 1.0));
    }

    if (processorOnly)
        return 0;
    // What a switched-off station still costs: its dry copy and its fade.
    for (const char* id : { "bOn", "dOn", "oOn" })
        if (auto* p = rosta->apvts.getParameter (id))
            p->setValueNotifyingHost (0.0f);
    const Source src (48000.0);
    const double off = timeProcessor (*rosta, src, 48000.0);
    std::printf ("  all stations off, 48 kHz: %.1fx (%.4f%% of one core)\n", kSeconds / off, 100.0 * off / kSeconds);
    return 0;
}
