#pragma once
#include "core/engine/SampleTap.h"
#include "core/params/ParamCache.h"
#include <atomic>

/** The contract every DSP engine fulfils, plus the state that processor,
    engine and editor share. The engine never sees its processor or editor:
    transport and sidechain presence are written into these fields by the
    processor before each block; meters leave through the atomics and taps. */
class EngineBase
{
public:
    static constexpr int kTapSize = 8192;

    virtual ~EngineBase() = default;

    /** Host thread, audio stopped. Stores the rate in sampleRate first, sizes
        everything for it and ends with reset(). maxBlock may be exceeded later. */
    virtual void prepare (double sampleRate, int maxBlock) = 0;

    /** Clears all signal-path state. */
    virtual void reset() = 0;

    /** Audio thread, numSamples >= 1. left/right are processed in place; the
        sidechain pointers are both null or both set (equal for mono). */
    virtual void process (float* left, float* right,
                          const float* sidechainLeft, const float* sidechainRight,
                          int numSamples) = 0;

    /** Samples of delay process() adds at the prepared rate. */
    virtual int latency() const { return 0; }

    // Peak holds: linear amplitude since the editor last took them (exchange to 0).
    std::atomic<float> inPeakL { 0.0f };
    std::atomic<float> inPeakR { 0.0f };
    std::atomic<float> outPeakL { 0.0f };
    std::atomic<float> outPeakR { 0.0f };

    SampleTap<kTapSize> inputTap;
    SampleTap<kTapSize> outputTap;

    std::atomic<bool> sidechainConnected { false };

    ParamCache cache;

    float sampleRate = 48000.0f;

    // Host transport at the start of the current block (audio thread only).
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool isPlaying = false;
    bool positionValid = false;

    double beatClock = 0.0;

protected:
    /** Raises a hold to the block's peak with a plain load and store (the
        editor's exchange may be overwritten by one block, which only holds the
        display one tick longer). */
    static void raisePeak (std::atomic<float>& hold, float blockPeak) noexcept
    {
        const float current = hold.load (std::memory_order_relaxed);
        if (blockPeak > current)
            hold.store (blockPeak, std::memory_order_relaxed);
        else
            hold.store (current, std::memory_order_relaxed);
    }

    /** Largest absolute sample of a block. */
    static float blockPeak (const float* x, int n) noexcept
    {
        float p = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const float a = x[i] < 0.0f ? -x[i] : x[i];
            if (a > p)
                p = a;
        }
        return p;
    }

    /** Pushes 0.5 * (l + r) of each frame into a tap. */
    static void pushMono (SampleTap<kTapSize>& tap, const float* l, const float* r, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            tap.push (0.5f * (l[i] + r[i]));
    }

    /** Raises both holds of one point from a whole block. */
    static void raisePeaks (std::atomic<float>& holdL, std::atomic<float>& holdR,
                            const float* l, const float* r, int n) noexcept
    {
        raisePeak (holdL, blockPeak (l, n));
        raisePeak (holdR, blockPeak (r, n));
    }
};
