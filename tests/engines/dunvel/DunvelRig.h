#pragma once
#include "engines/dunvel/ZDunvelEngine.h"
#include "tests/support/common/EngineRig.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

/** A DUNVEL engine bound to its own parameter values, with a simulated host
    transport that advances block by block like a host's playhead. */
struct DunvelRig : ztest::EngineRig<ZDunvelEngine>
{
    struct Transport
    {
        double bpm = 120.0;
        bool playing = false;
        bool positionValid = false;
        double ppq = 0.0;  ///< host position at the start of the next block
    };

    Transport transport;
    double rate = 48000.0;

    /** Every stage off: the engine should only delay (and maybe limit). */
    void allStagesOff()
    {
        set ("p1on", 0.0f);
        set ("p2on", 0.0f);
        set ("wkon", 0.0f);
    }

    void prepare (double sampleRate, int maxBlock = 512)
    {
        rate = sampleRate;
        EngineRig::prepare (sampleRate, maxBlock);
    }

    /** Processes n frames in place in blocks of `block`, handing the transport
        to the engine before each block like a processor does. */
    void render (float* l, float* r, int n, int block,
                 const float* scL = nullptr, const float* scR = nullptr)
    {
        for (int start = 0; start < n; start += block)
        {
            const int len = std::min (block, n - start);
            engine->bpm = transport.bpm;
            engine->ppqPosition = transport.ppq;
            engine->isPlaying = transport.playing;
            engine->positionValid = transport.positionValid;
            engine->process (l + start, r + start,
                             scL != nullptr ? scL + start : nullptr,
                             scR != nullptr ? scR + start : nullptr, len);
            if (transport.playing)
                transport.ppq += transport.bpm / 60.0 * len / rate;
        }
    }

    /** Renders a mono signal on both channels and returns the left output. */
    std::vector<float> renderMono (const std::vector<float>& in, int block)
    {
        std::vector<float> l = in, r = in;
        render (l.data(), r.data(), (int) l.size(), block);
        return l;
    }
};

inline float toDb (float gain)
{
    return 20.0f * std::log10 (std::max (gain, 1.0e-12f));
}
