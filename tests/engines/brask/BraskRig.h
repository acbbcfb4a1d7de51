#pragma once
#include "engines/brask/ZBraskEngine.h"
#include "tests/support/common/EngineRig.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/** A BRASK engine whose parameter cache points at a plain array of atomics,
    the way the processor binds it to the host parameters' raw values. */
class BraskRig : public ztest::EngineRig<ZBraskEngine>
{
public:
    /** Processes l and r in place in blocks of blockSize; sidechain optional
        (both or neither). */
    void run (std::vector<float>& l, std::vector<float>& r, int blockSize,
              const std::vector<float>* scL = nullptr, const std::vector<float>* scR = nullptr)
    {
        const int n = (int) l.size();
        for (int off = 0; off < n; off += blockSize)
        {
            const int len = std::min (blockSize, n - off);
            engine->process (l.data() + off, r.data() + off,
                             scL != nullptr ? scL->data() + off : nullptr,
                             scR != nullptr ? scR->data() + off : nullptr, len);
        }
    }

    /** Runs a mono signal through both channels; returns the left output. */
    std::vector<float> runMono (const std::vector<float>& x, int blockSize = 256,
                                const std::vector<float>* sc = nullptr)
    {
        std::vector<float> l = x, r = x;
        run (l, r, blockSize, sc, sc);
        return l;
    }

};

namespace brasktest
{
/** "b3gain", "s1amt" and the like: prefix, number, field. */
inline std::string paramId (const char* prefix, int n, const char* field)
{
    char buf[32];
    std::snprintf (buf, sizeof buf, "%s%d%s", prefix, n, field);
    return buf;
}

/** RMS level in dB of x[from..to). */
inline double levelDb (const std::vector<float>& x, size_t from, size_t to)
{
    double acc = 0.0;
    for (size_t i = from; i < to; ++i)
        acc += (double) x[i] * x[i];
    return 10.0 * std::log10 (acc / (double) std::max<size_t> (to - from, 1) + 1e-30);
}

/** Largest absolute sample of x. */
inline float peakOf (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max (p, std::fabs (v));
    return p;
}
} // namespace brasktest
