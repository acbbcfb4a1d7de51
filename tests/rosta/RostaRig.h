#pragma once
#include "tests/support/juce/ScopedHome.h"
// Shared pieces of the Z-ROSTA tests: a private home folder, parameter access
// and a hand-built chain of the three engines to compare the processor with.
#include "core/dsp/DelayLine.h"
#include "core/host/ParamUtil.h"
#include "rosta/RostaProcessor.h"
#include "tests/support/common/TempFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace rostatest
{
using ztest::ScopedHome;

/** Every test runs with its own home folder. */
class RostaTest : public ::testing::Test
{
protected:
    ScopedHome home;
};

inline void setPlain (RostaProcessor& p, const juce::String& id, float value)
{
    auto* param = p.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float getPlain (RostaProcessor& p, const juce::String& id)
{
    auto* v = p.apvts.getRawParameterValue (id);
    return v != nullptr ? v->load() : -12345.0f;
}

/** Stereo signal of n frames: noise plus a low sine, different per channel. */
struct Stereo
{
    std::vector<float> l, r;
    int size() const { return (int) l.size(); }
};

Stereo programSignal (int n, double sampleRate, unsigned seed = 7);

/** Runs the processor over the signal in blocks of blockSize (stereo bus
    layout), returns the output. */
Stereo runProcessor (RostaProcessor& p, const Stereo& in, int blockSize,
                     const Stereo* sidechain = nullptr);

/** The three engines set up by hand, reading the processor's parameters
    through their own caches: the reference a series run must equal. */
class HandChain
{
public:
    explicit HandChain (RostaProcessor& p);

    void prepare (double sampleRate, int maxBlock);

    /** One block in the given station order; an inactive station becomes a
        plain delay of its engine's latency (it is never called). */
    void process (float* l, float* r, const float* scL, const float* scR, int n,
                  const RostaProcessor::Sequence& sequence, const std::array<bool, 3>& active);

    EngineBase& engine (int station);
    int latency (int station) const { return latencies[(size_t) station]; }

    ZBraskEngine brask;
    ZDunvelEngine dunvel;
    ZOrbelEngine orbel;

private:
    std::array<int, 3> latencies {};
    std::array<zdsp::DelayLine, 3> delayL, delayR;
};

/** The hand chain over the whole signal, in the same blocks. */
Stereo runHand (HandChain& chain, const Stereo& in, int blockSize, const RostaProcessor::Sequence& sequence,
                const std::array<bool, 3>& active, const Stereo* sidechain = nullptr);

/** Index of the first sample where the two differ, or -1 when bit-identical. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b, int from = 0);
} // namespace rostatest
