// CPU cost of our engines and plug-ins side by side with the open-source
// plug-ins an engineer would pick for the same job, in one run on one machine:
// the same generated 60 s stereo program at 48 kHz, blocks of 512 and then 64.
//
// Ours: each engine called directly, and its built plug-in (VST3 and LV2)
// hosted through the framework's plug-in hosting, so the wrapper's cost shows.
// Peers: LV2 plug-ins from Debian's archive hosted the same way, set by
// parameter name to do comparable work; the loudness meter against
// libebur128. Prints CPU milliseconds per second of audio (thread CPU time,
// each second of audio at its cheapest of five passes), the share of one
// core, the ratio, and every peer's settings as read back from the plug-in.
//
//   PeerBench                  the whole table
//   PeerBench --quick          10 s of material, one pass (a smoke run)
//   PeerBench --only JOB       one job (ORBEL, BRASK, DUNVEL, loudness), e.g. to profile it
//   PeerBench --list [text]    LV2 plug-ins found, with their URIs
//   PeerBench --params URI     an LV2 plug-in's parameters and their items
//   --build DIR                where our plug-in bundles are (default: this build)
//
// bench/run.sh installs the peers, builds and runs this with a private HOME
// (so no user-installed copy of our LV2 bundles is picked up).
#include "bench/peer/Measure.h"
#include "bench/peer/PluginHost.h"
#include "bench/peer/ProgramMaterial.h"
#include "bench/peer/Subjects.h"
#include "engines/brask/ZBraskEngine.h"
#include "engines/dunvel/ZDunvelEngine.h"
#include "engines/orbel/ZOrbelEngine.h"
#include <juce_events/juce_events.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
 #include <xmmintrin.h>
#endif

#ifndef Z_BINARY_DIR
 #define Z_BINARY_DIR "build"
#endif

using namespace peerbench;

namespace
{
constexpr double kRate = 48000.0;

juce::String linearFromDb (double db) { return juce::String (std::pow (10.0, db / 20.0), 6); }

//==============================================================================
// Our side: the values each engine runs with, directly and in its plug-in.

/** ORBEL mastering at 4x with the true-peak limiter on: six match bands and
    the four sculpt bands moved off flat, ceiling -1 dB, release 120 ms. */
const EngineValues& orbelValues()
{
    static const EngineValues v {
        { "ovs", 2.0f }, { "amon", 1.0f }, { "ammatch", 1.0f },
        { "amg1", 2.0f }, { "amg2", -1.5f }, { "amg3", 1.0f }, { "amg4", -2.0f }, { "amg5", 1.5f }, { "amg6", 2.0f },
        { "tssub", 2.0f }, { "tslow", -1.5f }, { "tshigh", 1.0f }, { "tsair", 2.0f },
        { "lmon", 1.0f }, { "lmtp", 1.0f }, { "lmceiling", -1.0f }, { "lmrelease", 120.0f },
    };
    return v;
}

/** One equaliser band as both sides are given it. */
struct EqBand
{
    int ourType;          // Bell, Low Shelf, High Shelf, Low Cut, High Cut, Notch
    const char* lspType;  // the peer's item for the same shape
    const char* lspSlope; // x2 for the cuts: two second-order sections, as ours
    float freq, gain, q;
};

/** BRASK's twelve static bands (shifters idle, saturation off, width 100 %). */
const std::vector<EqBand>& braskBands()
{
    static const std::vector<EqBand> bands {
        { 3, "Hi-pass", "x2", 30.0f, 0.0f, 0.71f },   { 1, "Lo-shelf", "x1", 80.0f, 3.0f, 0.71f },
        { 0, "Bell", "x1", 160.0f, -2.0f, 1.2f },      { 0, "Bell", "x1", 315.0f, 2.0f, 1.2f },
        { 0, "Bell", "x1", 630.0f, -3.0f, 1.5f },      { 0, "Bell", "x1", 1250.0f, 1.5f, 1.2f },
        { 0, "Bell", "x1", 2500.0f, -2.0f, 2.0f },     { 0, "Bell", "x1", 4000.0f, 2.0f, 1.2f },
        { 5, "Notch", "x1", 7000.0f, 0.0f, 8.0f },     { 0, "Bell", "x1", 10000.0f, 1.5f, 1.0f },
        { 2, "Hi-shelf", "x1", 12500.0f, 2.0f, 0.71f }, { 4, "Lo-pass", "x2", 18000.0f, 0.0f, 0.71f },
    };
    return bands;
}

const EngineValues& braskValues()
{
    static const EngineValues v = []
    {
        static std::vector<std::string> ids; // the ids outlive the table
        const auto& bands = braskBands();
        ids.reserve (bands.size() * 5);
        EngineValues out { { "bands", 12.0f }, { "brask", 0.0f }, { "stereo", 1.0f }, { "drywet", 1.0f } };
        for (size_t b = 0; b < bands.size(); ++b)
        {
            const auto n = std::to_string (b + 1);
            const std::pair<const char*, float> fields[] = {
                { "on", 1.0f }, { "type", (float) bands[b].ourType }, { "freq", bands[b].freq },
                { "gain", bands[b].gain }, { "q", bands[b].q } };
            for (const auto& [field, value] : fields)
            {
                ids.push_back ("b" + n + field);
                out.push_back ({ ids.back().c_str(), value });
            }
        }
        return out;
    }();
    return v;
}

/** DUNVEL as it comes: pumper, drive compressor, walker and limiter on. */
const EngineValues& dunvelValues()
{
    static const EngineValues v {};
    return v;
}

//==============================================================================
// The peers' settings, by the names their plug-ins give.

std::vector<PeerSetting> lspEqSettings (const std::vector<EqBand>& bands)
{
    std::vector<PeerSetting> s { { "Equalizer mode", "IIR" }, { "FFT analysis", "Off" },
                                 { "Input gain", "1" }, { "Output gain", "1" } };
    for (int i = 0; i < 16; ++i)
    {
        const auto n = juce::String (i);
        if (i >= (int) bands.size())
        {
            s.push_back ({ "Filter type " + n, "Off" });
            continue;
        }
        const auto& b = bands[(size_t) i];
        s.push_back ({ "Filter type " + n, b.lspType });
        s.push_back ({ "Filter mode " + n, "RLC (BT)" });
        s.push_back ({ "Filter slope " + n, b.lspSlope });
        s.push_back ({ "Frequency " + n, juce::String (b.freq) });
        s.push_back ({ "Gain " + n, linearFromDb (b.gain) });
        s.push_back ({ "Quality factor " + n, juce::String (b.q) });
    }
    return s;
}

/** The EQ work of ORBEL's path as static bands: six match bands (low shelf
    60 Hz, bells 180 / 600 / 2000 / 6000 Hz, high shelf 14 kHz), the air
    shelf, and the four sculpt bands (low shelf, two bells, high shelf). */
const std::vector<EqBand>& orbelEqBands()
{
    static const std::vector<EqBand> bands {
        { 1, "Lo-shelf", "x1", 60.0f, 2.0f, 0.7f },    { 0, "Bell", "x1", 180.0f, -1.5f, 0.9f },
        { 0, "Bell", "x1", 600.0f, 1.0f, 0.9f },        { 0, "Bell", "x1", 2000.0f, -2.0f, 0.9f },
        { 0, "Bell", "x1", 6000.0f, 1.5f, 0.9f },       { 2, "Hi-shelf", "x1", 14000.0f, 2.0f, 0.7f },
        { 2, "Hi-shelf", "x1", 12000.0f, 1.0f, 0.7f },  { 1, "Lo-shelf", "x1", 60.0f, 2.0f, 0.7f },
        { 0, "Bell", "x1", 320.0f, -1.5f, 0.9f },       { 0, "Bell", "x1", 3000.0f, 1.0f, 0.9f },
        { 2, "Hi-shelf", "x1", 12000.0f, 2.0f, 0.7f },
    };
    return bands;
}

/** Like ORBEL's output stage: ceiling -1 dB, 1.5 ms lookahead, the whole
    limiter at 4x; the release at the plug-in's longest, 20 ms (ours: 120). */
const std::vector<PeerSetting>& lspLimiterSettings()
{
    static const std::vector<PeerSetting> s {
        { "Oversampling", "Full x4(3L)" }, { "Threshold", linearFromDb (-1.0) }, { "Lookahead", "1.5" },
        { "Attack time", "1.5" }, { "Release time", "20" }, { "Automatic level regulation", "0" },
        { "Dithering", "None" }, { "Input gain", "1" }, { "Output gain", "1" },
    };
    return s;
}

const std::vector<PeerSetting>& x42DplSettings()
{
    static const std::vector<PeerSetting> s {
        { "Input Gain", "0" }, { "Threshold", "-1" }, { "Release Time", "0.12" }, { "True Peak", "1" },
    };
    return s;
}

// DUNVEL's chain, stage by stage: Pumper 1 ducks, Pumper 2 drives, splits
// at 120 Hz and compresses the low band in parallel (slam), then compresses
// the whole signal, the Walker modulates the gain off its own level, and a
// sample-peak lookahead limiter closes. Each stage has one peer below doing
// that stage's kind of work at our default settings; a two-compressor chain
// alone left the drive, the split, the Walker and the limiter unpaid.

/** Pumper 1, the ducking: peak detection, 4 ms attack, 160 ms release. */
const std::vector<PeerSetting>& calfScCompressorSettings()
{
    static const std::vector<PeerSetting> s {
        { "Threshold", linearFromDb (-24.0) }, { "Ratio", "4" }, { "Attack", "4" }, { "Release", "160" },
        { "Makeup Gain", "1" }, { "Detection", "Peak" }, { "Stereo Link", "Maximum" },
        { "S/C Mode", "Wideband (F1:off / F2:off)" }, { "S/C Route", "0" }, { "Mix", "1" },
    };
    return s;
}

/** Pumper 2's sub split and slam: the band below 120 Hz split off and
    compressed alone, the rest passing (one filter section per band, ours
    two), from -26 dB (our threshold less 8 dB), 3 ms attack, 90 ms release,
    on the channels' average level as ours. */
const std::vector<PeerSetting>& calfSplitCompressorSettings()
{
    static const std::vector<PeerSetting> s {
        { "Threshold", linearFromDb (-26.0) }, { "Ratio", "2" }, { "Attack", "3" }, { "Release", "90" },
        { "Makeup Gain", "1" }, { "Detection", "Peak" }, { "Stereo Link", "Average" },
        { "S/C Mode", "Derumbler split (F1:LP / F2:off)" }, { "F1 Freq", "120" }, { "S/C Route", "0" }, { "Mix", "1" },
    };
    return s;
}

/** Pumper 2's compressor: -18 dB, 4 : 1, the 12 dB soft knee (LSP's knee is
    its lower end, -6 dB), 6 ms attack, 60 ms release, +2 dB make-up, on the
    stereo-linked peak as ours (the louder channel's sample level). */
const std::vector<PeerSetting>& lspCompressorSettings()
{
    static const std::vector<PeerSetting> s {
        { "Attack threshold", linearFromDb (-18.0) }, { "Ratio", "4" }, { "Knee", linearFromDb (-6.0) },
        { "Attack time", "6" }, { "Release time", "60" }, { "Makeup gain", linearFromDb (2.0) },
        { "Sidechain mode", "Peak" }, { "Sidechain source", "Max" },
    };
    return s;
}

/** The Walker: a gain stage off a level follower of its own output with
    2 ms attack and 120 ms release on the channels' average, about 4 dB of
    reduction at our defaults, with make-up. */
const std::vector<PeerSetting>& calfCompressorSettings()
{
    static const std::vector<PeerSetting> s {
        { "Threshold", linearFromDb (-20.0) }, { "Ratio", "2" }, { "Attack", "2" }, { "Release", "120" },
        { "Makeup Gain", linearFromDb (3.0) }, { "Detection", "Peak" }, { "Stereo Link", "Average" }, { "Mix", "1" },
    };
    return s;
}

/** The output limiter: ceiling -0.3 dBFS on the sample peak (ours detects
    sample values, not true peak), release 60 ms. */
const std::vector<PeerSetting>& x42DplDunvelSettings()
{
    static const std::vector<PeerSetting> s {
        { "Input Gain", "0" }, { "Threshold", "-0.3" }, { "Release Time", "0.06" }, { "True Peak", "0" },
    };
    return s;
}

//==============================================================================
struct Options
{
    double seconds = 60.0;
    int passes = 5;
    juce::String only;
    juce::File buildDir { juce::File::getCurrentWorkingDirectory().getChildFile (Z_BINARY_DIR) };
};

class Bench
{
public:
    explicit Bench (const Options& o) : options (o) {}

    template <typename Engine>
    Stage engine (const std::string& name, const EngineValues& values)
    {
        return { name, [&values] (double rate, int block, std::string&) -> std::unique_ptr<Subject>
                 {
                     auto s = std::make_unique<EngineSubject<Engine>> (values, rate, block);
                     return s;
                 } };
    }

    /** Our plug-in `product` (its CMake target `target`) hosted as VST3 or LV2. */
    Stage ours (const std::string& target, const std::string& product, const std::string& lv2Name,
                const ParamTable& defs, const EngineValues& values, bool lv2)
    {
        const auto artefacts = options.buildDir.getChildFile ("plugin/" + target + "_artefacts/Release");
        const auto name = product + (lv2 ? " LV2" : " VST3");
        return { name, [this, artefacts, lv2Name, product, &defs, &values, lv2] (double rate, int block, std::string& error)
                 -> std::unique_ptr<Subject>
                 {
                     juce::String e;
                     std::unique_ptr<juce::AudioPluginInstance> p;
                     if (lv2)
                     {
                         const auto folder = artefacts.getChildFile ("LV2");
                         if (! folder.getChildFile (product + ".lv2").isDirectory())
                         {
                             error = "not built";
                             return nullptr;
                         }
                         p = host.loadLv2 ("https://kelvra-audio.example/plugins/" + lv2Name, folder, rate, block, e);
                     }
                     else
                     {
                         const auto bundle = artefacts.getChildFile ("VST3/" + product + ".vst3");
                         if (! bundle.exists())
                         {
                             error = "not built";
                             return nullptr;
                         }
                         p = host.loadVst3 (bundle, rate, block, e);
                     }
                     if (p == nullptr)
                     {
                         error = e.toStdString();
                         return nullptr;
                     }
                     auto s = std::make_unique<HostedSubject> (std::move (p), rate, block);
                     applyEngineValues (*s, defs, values, lv2);
                     return s;
                 } };
    }

    Stage peer (const std::string& name, const juce::String& uri, std::vector<PeerSetting> settings)
    {
        return { name, [this, uri, settings] (double rate, int block, std::string& error) -> std::unique_ptr<Subject>
                 {
                     juce::String e;
                     auto p = host.loadLv2 (uri, {}, rate, block, e);
                     if (p == nullptr)
                     {
                         error = (e + " (bench/setup.sh installs the peers)").toStdString();
                         return nullptr;
                     }
                     auto s = std::make_unique<HostedSubject> (std::move (p), rate, block);
                     for (const auto& setting : settings)
                         s->setByText (setting);
                     return s;
                 } };
    }

    Stage ourMeter()
    {
        return { "LoudnessMeter + 2 TPDetector", [] (double rate, int, std::string&) -> std::unique_ptr<Subject>
                 { return std::make_unique<OurLoudnessSubject> (rate); } };
    }

    Stage ebur128()
    {
        return { "libebur128", [] (double rate, int block, std::string& error) -> std::unique_ptr<Subject>
                 {
#if Z_HAVE_EBUR128
                     auto s = std::make_unique<Ebur128Subject> (rate, block);
                     if (s->valid())
                         return s;
                     error = "ebur128_init failed";
                     return nullptr;
#else
                     juce::ignoreUnused (rate, block);
                     error = "libebur128 was not found when this program was built (libebur128-dev)";
                     return nullptr;
#endif
                 } };
    }

    PluginHost host;
    Options options;
};

/** One job: our variants (direct first) against one peer chain. */
struct Job
{
    std::string name;
    std::vector<Stage> ours;           // each measured alone
    std::vector<Stage> peerChain;      // measured as a chain
    std::string peerLabel;
};

struct JobResult
{
    std::vector<ChainResult> ours;
    ChainResult peer;
};

double peakDb (const ChainResult& r)
{
    float p = 1.0e-12f;
    for (size_t i = 0; i < r.outL.size(); ++i)
        p = std::max (p, std::max (std::fabs (r.outL[i]), std::fabs (r.outR[i])));
    return 20.0 * std::log10 ((double) p);
}

/** Residual of a hosted build's output against the direct engine's, in dB
    below the engine's output level (very low: the same processing). */
double residualDb (const ChainResult& hosted, const ChainResult& direct)
{
    double e = 0.0, s = 0.0;
    const size_t n = std::min (hosted.outL.size(), direct.outL.size());
    for (size_t i = 0; i < n; ++i)
    {
        const double dl = (double) hosted.outL[i] - direct.outL[i], dr = (double) hosted.outR[i] - direct.outR[i];
        e += dl * dl + dr * dr;
        s += (double) direct.outL[i] * direct.outL[i] + (double) direct.outR[i] * direct.outR[i];
    }
    if (e <= 0.0)
        return -400.0;
    return 10.0 * std::log10 (e / std::max (s, 1.0e-30));
}

std::string cpuModel()
{
    std::ifstream in ("/proc/cpuinfo");
    std::string line;
    while (std::getline (in, line))
        if (line.rfind ("model name", 0) == 0)
        {
            const auto colon = line.find (':');
            return colon == std::string::npos ? line : line.substr (colon + 2);
        }
    return "unknown CPU";
}

std::string firstError (const ChainResult& r)
{
    for (const auto& s : r.stages)
        if (! s.measured)
            return s.error;
    return {};
}

void printRule() { std::printf ("%s\n", std::string (118, '-').c_str()); }

/** Items joined with "; " in lines of at most 118 columns, indented. */
void printWrapped (const juce::StringArray& items, const char* indent)
{
    std::string line = indent;
    const size_t bare = line.size();
    for (int i = 0; i < items.size(); ++i)
    {
        const std::string item = items[i].toStdString() + (i + 1 < items.size() ? ";" : "");
        if (line.size() > bare && line.size() + 1 + item.size() > 118)
        {
            std::printf ("%s\n", line.c_str());
            line = indent;
        }
        line += (line.size() > bare ? " " : "") + item;
    }
    if (line.size() > bare)
        std::printf ("%s\n", line.c_str());
}

void printTable (int block, const std::vector<Job>& jobs, const std::vector<JobResult>& results)
{
    std::printf ("\nBlock size %d at 48 kHz: CPU ms per second of audio (ms/s; 10 ms/s = 1 %% of one core)\n", block);
    printRule();
    std::printf ("%-9s %-28s %8s %7s | %-36s %8s %7s | %9s\n", "job", "ours", "ms/s", "core %", "peer", "ms/s",
                 "core %", "ours/peer");
    printRule();
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        const auto& peer = results[j].peer;
        for (size_t k = 0; k < jobs[j].ours.size(); ++k)
        {
            const auto& o = results[j].ours[k];
            char oursCost[64], peerCost[64], ratio[32];
            if (o.measured())
                std::snprintf (oursCost, sizeof oursCost, "%8.3f %7.3f", o.msPerSecond(), o.msPerSecond() / 10.0);
            else
                std::snprintf (oursCost, sizeof oursCost, "%16s", firstError (o).substr (0, 16).c_str());
            if (peer.measured())
                std::snprintf (peerCost, sizeof peerCost, "%8.3f %7.3f", peer.msPerSecond(), peer.msPerSecond() / 10.0);
            else
                std::snprintf (peerCost, sizeof peerCost, "%16s", "not measured");
            if (o.measured() && peer.measured() && peer.msPerSecond() > 0.0)
                std::snprintf (ratio, sizeof ratio, "%9.2f", o.msPerSecond() / peer.msPerSecond());
            else
                std::snprintf (ratio, sizeof ratio, "%9s", "-");
            std::printf ("%-9s %-28s %s | %-36s %s | %s\n", k == 0 ? jobs[j].name.c_str() : "",
                         jobs[j].ours[k].name.c_str(), oursCost, k == 0 ? jobs[j].peerLabel.c_str() : "",
                         k == 0 ? peerCost : "                ", ratio);
        }
        printRule();
    }

    std::printf ("ours/peer below 1: ours costs less. Peer chains part by part:\n");
    for (size_t j = 0; j < jobs.size(); ++j)
        for (const auto& s : results[j].peer.stages)
        {
            if (s.measured)
                std::printf ("  %-9s %-44s %8.3f ms/s %7.3f %%%s\n", jobs[j].name.c_str(), s.name.c_str(), s.msPerSecond,
                             s.msPerSecond / 10.0,
                             s.otherThreads > 0.05 * s.msPerSecond + 0.01
                                 ? (" (+" + std::to_string (s.otherThreads) + " ms/s on other threads)").c_str()
                                 : "");
            else
                std::printf ("  %-9s %-44s not measured: %s\n", jobs[j].name.c_str(), s.name.c_str(), s.error.c_str());
        }
    for (size_t j = 0; j < jobs.size(); ++j)
        for (const auto& o : results[j].ours)
            for (const auto& s : o.stages)
                if (s.measured && s.otherThreads > 0.05 * s.msPerSecond + 0.01)
                    std::printf ("  note: %s spent %.3f ms/s on other threads\n", s.name.c_str(), s.otherThreads);
}

void printChecks (const std::vector<Job>& jobs, const std::vector<JobResult>& results)
{
    std::printf ("\nChecks (block 512): output peaks, and each plug-in build against its engine\n");
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        const auto& r = results[j];
        if (jobs[j].name == "loudness")
            continue;
        if (! r.ours.empty() && r.ours[0].measured())
            std::printf ("  %-9s %-28s output peak %6.2f dBFS\n", jobs[j].name.c_str(), jobs[j].ours[0].name.c_str(),
                         peakDb (r.ours[0]));
        for (size_t k = 1; k < r.ours.size(); ++k)
            if (r.ours[k].measured() && r.ours[0].measured())
                std::printf ("  %-9s %-28s output peak %6.2f dBFS, residual against the engine %7.1f dB\n",
                             jobs[j].name.c_str(), jobs[j].ours[k].name.c_str(), peakDb (r.ours[k]),
                             residualDb (r.ours[k], r.ours[0]));
        if (r.peer.measured())
            std::printf ("  %-9s %-28s output peak %6.2f dBFS\n", jobs[j].name.c_str(), "peer chain", peakDb (r.peer));
    }
}

void printConfigurations (const std::vector<Job>& jobs, const std::vector<JobResult>& results)
{
    std::printf ("\nHow each peer was configured (read back from the hosted plug-in after the warm-up; LSP's gains,\n"
                 "thresholds and x42's are as their ports take them: LSP linear, 1 = 0 dB; x42 in dB and seconds):\n");
    for (size_t j = 0; j < jobs.size(); ++j)
        for (const auto& s : results[j].peer.stages)
        {
            std::printf ("  [%s] %s\n", jobs[j].name.c_str(), s.name.c_str());
            if (! s.measured)
            {
                std::printf ("      not measured: %s\n", s.error.c_str());
                continue;
            }
            printWrapped (s.configuration, "     ");
            for (const auto& p : s.problems)
                std::printf ("      WARNING: %s\n", p.toRawUTF8());
        }
    bool anyProblem = false;
    for (size_t j = 0; j < jobs.size(); ++j)
        for (const auto& o : results[j].ours)
            for (const auto& s : o.stages)
                for (const auto& p : s.problems)
                {
                    std::printf ("  WARNING [%s] %s\n", s.name.c_str(), p.toRawUTF8());
                    anyProblem = true;
                }
    if (! anyProblem)
        std::printf ("  Our plug-in builds took every parameter of their engine's values (all rows set by name).\n");
}

std::vector<Job> makeJobs (Bench& bench)
{
    const auto lsp = juce::String ("http://lsp-plug.in/plugins/lv2/");
    const auto calf = juce::String ("http://calf.sourceforge.net/plugins/");
    std::vector<Job> jobs;

    jobs.push_back ({ "ORBEL",
                      { bench.engine<ZOrbelEngine> ("ZOrbelEngine (direct)", orbelValues()),
                        bench.ours ("ZOrbel", "Z-ORBEL", "z-orbel", ZOrbelEngine::paramDefs(), orbelValues(), false),
                        bench.ours ("ZOrbel", "Z-ORBEL", "z-orbel", ZOrbelEngine::paramDefs(), orbelValues(), true) },
                      { bench.peer ("LSP Parametric Equalizer x16 Stereo (11 bands)", lsp + "para_equalizer_x16_stereo",
                                    lspEqSettings (orbelEqBands())),
                        bench.peer ("LSP Limiter Stereo (Full x4)", lsp + "limiter_stereo", lspLimiterSettings()),
                        bench.peer ("x42-dpl Digital Peak Limiter Stereo (true peak)", "http://gareus.org/oss/lv2/dpl#stereo",
                                    x42DplSettings()) },
                      "LSP ParaEQ x16 + LSP Limiter + x42-dpl" });

    jobs.push_back ({ "BRASK",
                      { bench.engine<ZBraskEngine> ("ZBraskEngine (direct)", braskValues()),
                        bench.ours ("ZBrask", "Z-BRASK", "z-brask", ZBraskEngine::paramDefs(), braskValues(), false),
                        bench.ours ("ZBrask", "Z-BRASK", "z-brask", ZBraskEngine::paramDefs(), braskValues(), true) },
                      { bench.peer ("LSP Parametric Equalizer x16 Stereo (12 bands)", lsp + "para_equalizer_x16_stereo",
                                    lspEqSettings (braskBands())) },
                      "LSP ParaEQ x16, 12 bands on" });

    jobs.push_back ({ "DUNVEL",
                      { bench.engine<ZDunvelEngine> ("ZDunvelEngine (direct)", dunvelValues()),
                        bench.ours ("ZDunvel", "Z-DUNVEL", "z-dunvel", ZDunvelEngine::paramDefs(), dunvelValues(), false),
                        bench.ours ("ZDunvel", "Z-DUNVEL", "z-dunvel", ZDunvelEngine::paramDefs(), dunvelValues(), true) },
                      // Pumper 2's drive has no peer here: the one installed saturator
                      // (Calf) runs its shaper oversampled where ours uses an
                      // antiderivative, more work than ours, so it would flatter us.
                      { bench.peer ("Calf Sidechain Compressor (ducking)", calf + "SidechainCompressor",
                                    calfScCompressorSettings()),
                        bench.peer ("Calf SC Compressor (split 120 Hz, slam)", calf + "SidechainCompressor",
                                    calfSplitCompressorSettings()),
                        bench.peer ("LSP Compressor Stereo", lsp + "compressor_stereo", lspCompressorSettings()),
                        bench.peer ("Calf Compressor (walker)", calf + "Compressor", calfCompressorSettings()),
                        bench.peer ("x42-dpl Digital Peak Limiter Stereo (sample peak)",
                                    "http://gareus.org/oss/lv2/dpl#stereo", x42DplDunvelSettings()) },
                      "Calf x3 + LSP Compressor + x42-dpl (no saturator)" });

    jobs.push_back ({ "loudness", { bench.ourMeter() }, { bench.ebur128() }, "libebur128 (M S I LRA TP, histogram)" });
    return jobs;
}

void printOurConfigurations()
{
    auto list = [] (const char* name, const ParamTable& defs, const EngineValues& values)
    {
        std::printf ("  [%s] defaults except:%s\n", name, values.empty() ? " none (all stages on, limiter on)" : "");
        juce::StringArray items;
        for (const auto& [id, v] : values)
        {
            const int row = findParamRow (defs, id);
            if (row >= 0)
                items.add (juce::String (id) + " = " + juce::String::fromUTF8 (ptypes::format (defs[(size_t) row].kind, v).c_str()));
        }
        printWrapped (items, "     ");
    };
    std::printf ("\nOur settings (the engine directly and its plug-in builds alike):\n");
    list ("ORBEL", ZOrbelEngine::paramDefs(), orbelValues());
    list ("BRASK", ZBraskEngine::paramDefs(), braskValues());
    list ("DUNVEL", ZDunvelEngine::paramDefs(), dunvelValues());
    std::printf ("  [loudness] LoudnessMeter (M, S, I, LRA) + a TPDetector per channel (4x), readings every block\n");
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    Options options;
    juce::String listFilter, paramsUri;
    bool list = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String a = argv[i];
        if (a == "--quick")
        {
            options.seconds = 10.0;
            options.passes = 1;
        }
        else if (a == "--only" && i + 1 < argc)
            options.only = argv[++i];
        else if (a == "--build" && i + 1 < argc)
            options.buildDir = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (a == "--list")
        {
            list = true;
            if (i + 1 < argc)
                listFilter = argv[++i];
        }
        else if (a == "--params" && i + 1 < argc)
            paramsUri = argv[++i];
        else
        {
            std::fprintf (stderr, "usage: PeerBench [--quick] [--only JOB] [--build DIR] | --list [text] | --params URI\n");
            return 2;
        }
    }

    Bench bench (options);
    if (list)
    {
        for (const auto& line : bench.host.listLv2 (listFilter))
            std::printf ("%s\n", line.toRawUTF8());
        return 0;
    }
    if (paramsUri.isNotEmpty())
    {
        juce::String error;
        auto p = bench.host.loadLv2 (paramsUri, {}, kRate, 512, error);
        if (p == nullptr)
        {
            std::printf ("%s\n", error.toRawUTF8());
            return 1;
        }
        std::printf ("%d input and %d output channels\n", p->getTotalNumInputChannels(), p->getTotalNumOutputChannels());
        for (auto* q : p->getParameters())
            std::printf ("%-44s = %-20s %s\n", q->getName (1024).toRawUTF8(), q->getText (q->getValue(), 1024).toRawUTF8(),
                         q->getAllValueStrings().joinIntoString (" | ").toRawUTF8());
        return 0;
    }

#if defined(__SSE__) || defined(__x86_64__)
    // Flush-to-zero and denormals-are-zero for everyone, as our processor and most hosts run.
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif

    const auto material = ProgramMaterial::make (options.seconds, kRate);
    {
        OurLoudnessSubject meter (kRate);
        std::vector<float> l = material.left, r = material.right;
        meter.process (l.data(), r.data(), (int) l.size());
        std::printf ("PeerBench: %.0f s generated stereo program at 48 kHz (kick, snare, hats, bass line, pad),"
                     " %.1f LUFS integrated, %.2f dBTP\n",
                     options.seconds, (double) meter.integrated(), 20.0 * std::log10 ((double) meter.truePeak()));
    }
    std::printf ("%s; thread CPU time, each second at its cheapest of %d pass%s, flush-to-zero on,\n"
                 "plug-ins hosted through JUCE %d.%d.%d\n",
                 cpuModel().c_str(), options.passes, options.passes == 1 ? "" : "es", JUCE_MAJOR_VERSION,
                 JUCE_MINOR_VERSION, JUCE_BUILDNUMBER);

    auto jobs = makeJobs (bench);
    if (options.only.isNotEmpty())
    {
        jobs.erase (std::remove_if (jobs.begin(), jobs.end(),
                                    [&] (const Job& j) { return ! options.only.equalsIgnoreCase (juce::String (j.name)); }),
                    jobs.end());
        if (jobs.empty())
        {
            std::fprintf (stderr, "no job named %s\n", options.only.toRawUTF8());
            return 2;
        }
    }
    std::vector<JobResult> first;
    for (const int block : { 512, 64 })
    {
        std::vector<JobResult> results;
        for (const auto& job : jobs)
        {
            JobResult r;
            for (const auto& stage : job.ours)
                r.ours.push_back (measureChain ({ stage }, material, block, options.passes));
            r.peer = measureChain (job.peerChain, material, block, options.passes);
            results.push_back (std::move (r));
        }
        printTable (block, jobs, results);
        if (block == 512)
            first = std::move (results);
    }
    printChecks (jobs, first);
    printOurConfigurations();
    printConfigurations (jobs, first);
    return 0;
}
