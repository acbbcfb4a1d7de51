#pragma once
#include "bench/peer/CpuClock.h"
#include "bench/peer/ProgramMaterial.h"
#include "bench/peer/Subjects.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace peerbench
{
/** Makes a subject for a rate and block size, or returns null with the
    reason in error. Message thread. */
using SubjectFactory = std::function<std::unique_ptr<Subject> (double rate, int block, std::string& error)>;

/** One processing stage of a chain, named as the table shows it. */
struct Stage
{
    std::string name;
    SubjectFactory make;
};

/** What one stage cost, or why it was not measured. */
struct StageResult
{
    std::string name;
    bool measured = false;
    std::string error;
    double msPerSecond = 0.0;    ///< CPU ms of the measuring thread per second of audio
    double otherThreads = 0.0;   ///< CPU ms per second on the process's other threads meanwhile (least of the passes)
    juce::StringArray configuration;
    juce::StringArray problems;  ///< settings that did not take
};

struct ChainResult
{
    std::vector<StageResult> stages;
    std::vector<float> outL, outR;  ///< the chain's output of the whole material (first pass)

    bool measured() const
    {
        return ! stages.empty() && std::all_of (stages.begin(), stages.end(), [] (const StageResult& s) { return s.measured; });
    }

    double msPerSecond() const
    {
        double sum = 0.0;
        for (const auto& s : stages)
            sum += s.msPerSecond;
        return sum;
    }

    std::string error() const
    {
        for (const auto& s : stages)
            if (! s.measured)
                return s.name + ": " + s.error;
        return {};
    }
};

/** Runs every stage of a chain over the whole material in blocks, each
    stage on the audio the stages before it produced, and times it alone:
    `passes` passes through the material after one second of warm-up (in
    which the hosted plug-ins take their settings), each second of the
    material counted at its cheapest pass.
    Time is the measuring thread's CPU time; whatever the process spends on
    other threads meanwhile is recorded apart. */
inline ChainResult measureChain (const std::vector<Stage>& chain, const ProgramMaterial& material,
                                 int block, int passes)
{
    ChainResult result;
    const auto frames = material.frames();
    const double audioSeconds = (double) frames / material.sampleRate;
    std::vector<float> inL = material.left, inR = material.right;
    std::vector<float> outL (frames), outR (frames), nextL, nextR;
    std::vector<float> l ((size_t) block), r ((size_t) block);

    for (const auto& stage : chain)
    {
        StageResult sr;
        sr.name = stage.name;
        std::string error;
        auto subject = stage.make (material.sampleRate, block, error);
        if (subject == nullptr)
        {
            sr.error = error.empty() ? "could not be made" : error;
            result.stages.push_back (sr);
            continue;
        }

        // Warm-up on the first second; the chain's audio is not touched.
        const auto warm = std::min<size_t> (frames, (size_t) material.sampleRate);
        for (size_t off = 0; off < warm; off += (size_t) block)
        {
            const int n = (int) std::min<size_t> ((size_t) block, warm - off);
            std::memcpy (l.data(), inL.data() + off, sizeof (float) * (size_t) n);
            std::memcpy (r.data(), inR.data() + off, sizeof (float) * (size_t) n);
            subject->process (l.data(), r.data(), n);
        }
        if (auto* hosted = dynamic_cast<HostedSubject*> (subject.get()))
        {
            hosted->readBack();
            sr.problems = hosted->problems;
        }
        sr.configuration = subject->configuration;

        // Each pass is timed in segments of about a second of audio; the
        // cost is the sum of every segment's cheapest pass, so that work of
        // other programs on the machine, which hits different segments in
        // different passes, drops out better than with the cheapest whole pass.
        const size_t segmentBlocks = std::max<size_t> (1, (size_t) material.sampleRate / (size_t) block);
        const size_t segmentFrames = segmentBlocks * (size_t) block;
        std::vector<double> segmentBest ((frames + segmentFrames - 1) / segmentFrames,
                                         std::numeric_limits<double>::max());
        double bestOther = std::numeric_limits<double>::max();
        for (int pass = 0; pass < passes; ++pass)
        {
            const double p0 = processCpuSeconds();
            const double t0 = threadCpuSeconds();
            double segmentStart = t0;
            for (size_t off = 0; off < frames; off += (size_t) block)
            {
                const int n = (int) std::min<size_t> ((size_t) block, frames - off);
                std::memcpy (l.data(), inL.data() + off, sizeof (float) * (size_t) n);
                std::memcpy (r.data(), inR.data() + off, sizeof (float) * (size_t) n);
                subject->process (l.data(), r.data(), n);
                std::memcpy (outL.data() + off, l.data(), sizeof (float) * (size_t) n);
                std::memcpy (outR.data() + off, r.data(), sizeof (float) * (size_t) n);
                const size_t end = off + (size_t) n;
                if (end % segmentFrames == 0 || end == frames)
                {
                    const double now = threadCpuSeconds();
                    auto& b = segmentBest[(end - 1) / segmentFrames];
                    b = std::min (b, now - segmentStart);
                    segmentStart = now;
                }
            }
            const double t = threadCpuSeconds() - t0;
            bestOther = std::min (bestOther, std::max (0.0, processCpuSeconds() - p0 - t));
            // The next stage gets what this one made of the material in its first pass.
            if (pass == 0)
            {
                nextL = outL;
                nextR = outR;
            }
        }
        inL.swap (nextL);
        inR.swap (nextR);

        sr.measured = true;
        double best = 0.0;
        for (const double b : segmentBest)
            best += b;
        sr.msPerSecond = 1000.0 * best / audioSeconds;
        sr.otherThreads = 1000.0 * bestOther / audioSeconds;
        result.stages.push_back (sr);
    }
    result.outL = std::move (inL);
    result.outR = std::move (inR);
    return result;
}
} // namespace peerbench
