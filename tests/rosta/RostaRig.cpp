/*
 * Produces repeatable test signals and runs them either through the processor or through three
 * engines chained by hand, so that the two results can be compared bit for bit. A HandChain reads
 * the parameters of the processor it was built from and has to be prepared before it processes.
 * runProcessor and runHand cut a signal into blocks in the same way and return a new signal,
 * leaving their input as it was. firstDifference then tells where two channels part.
 */
#include "tests/rosta/RostaRig.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rostatest
{
Stereo programSignal (int n, double sampleRate, unsigned seed)
{
    Stereo s;
    const auto noiseL = ztest::whiteNoise (n, 0.25f, seed);
    // A second seed derived from the first, 7 giving 222, keeps the channels different but
    // repeatable.
    const auto noiseR = ztest::whiteNoise (n, 0.25f, seed * 31 + 5);
    const auto bassL = ztest::sine (55.0, sampleRate, n, 0.4f);
    const auto bassR = ztest::sine (55.0, sampleRate, n, 0.4f, 0.3);
    s.l.resize ((size_t) n);
    s.r.resize ((size_t) n);
    // At 48 kHz a beat is 12000 samples, over which the envelope falls from 1 to nearly 0.
    const int beat = (int) (sampleRate * 0.25);
    for (int i = 0; i < n; ++i)
    {
        // A drum-like envelope on the noise, four hits a second.
        const float env = std::exp (-12.0f * (float) (i % beat) / (float) beat);
        s.l[(size_t) i] = noiseL[(size_t) i] * env + bassL[(size_t) i];
        s.r[(size_t) i] = noiseR[(size_t) i] * env + bassR[(size_t) i];
    }
    return s;
}

Stereo runProcessor (RostaProcessor& p, const Stereo& in, int blockSize, const Stereo* sidechain)
{
    // The copy sets the length. With a mono main bus the right channel is never written and stays
    // equal to the input.
    Stereo out = in;
    const int mainCh = p.getMainBusNumInputChannels();
    // Sidechain channels follow the main ones in the buffer, so the first of them has index
    // mainCh.
    const int scCh = p.getTotalNumInputChannels() - mainCh;
    juce::AudioBuffer<float> buffer (std::max (2, p.getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < in.size(); start += blockSize)
    {
        const int len = std::min (blockSize, in.size() - start);
        // The last block may be shorter: 12000 samples in blocks of 512 end with one of 224.
        buffer.setSize (buffer.getNumChannels(), len, false, false, true);
        buffer.copyFrom (0, 0, in.l.data() + start, len);
        if (mainCh > 1)
            buffer.copyFrom (1, 0, in.r.data() + start, len);
        if (sidechain != nullptr && scCh > 0)
        {
            buffer.copyFrom (mainCh, 0, sidechain->l.data() + start, len);
            if (scCh > 1)
                buffer.copyFrom (mainCh + 1, 0, sidechain->r.data() + start, len);
        }
        p.processBlock (buffer, midi);
        std::memcpy (out.l.data() + start, buffer.getReadPointer (0), sizeof (float) * (size_t) len);
        if (mainCh > 1)
            std::memcpy (out.r.data() + start, buffer.getReadPointer (1), sizeof (float) * (size_t) len);
    }
    return out;
}

//==============================================================================
HandChain::HandChain (RostaProcessor& p)
{
    // The prefix leads each engine's bare ids to its station's parameters in the processor.
    ParamUtil::bindCache (brask.cache, p.apvts, ZBraskEngine::paramDefs(), "b_");
    ParamUtil::bindCache (dunvel.cache, p.apvts, ZDunvelEngine::paramDefs(), "d_");
    ParamUtil::bindCache (orbel.cache, p.apvts, ZOrbelEngine::paramDefs(), "o_");
}

EngineBase& HandChain::engine (int station)
{
    if (station == 0)
        return brask;
    if (station == 1)
        return dunvel;
    return orbel;
}

void HandChain::prepare (double sampleRate, int maxBlock)
{
    for (int s = 0; s < 3; ++s)
    {
        engine (s).prepare (sampleRate, maxBlock);
        // Read after prepare, since the latency depends on the sample rate.
        latencies[(size_t) s] = engine (s).latency();
        for (auto* d : { &delayL[(size_t) s], &delayR[(size_t) s] })
        {
            d->prepare (latencies[(size_t) s]);
            d->setDelay (latencies[(size_t) s]);
        }
    }
}

void HandChain::process (float* l, float* r, const float* scL, const float* scR, int n,
                         const RostaProcessor::Sequence& sequence, const std::array<bool, 3>& active)
{
    // Each station works in place on what the one before it left in l and r.
    for (const int s : sequence)
    {
        if (active[(size_t) s])
        {
            // ORBEL gets no sidechain.
            const bool orbelStation = s == 2;
            engine (s).process (l, r, orbelStation ? nullptr : scL, orbelStation ? nullptr : scR, n);
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                l[i] = delayL[(size_t) s].process (l[i]);
                r[i] = delayR[(size_t) s].process (r[i]);
            }
        }
    }
}

Stereo runHand (HandChain& chain, const Stereo& in, int blockSize, const RostaProcessor::Sequence& sequence,
                const std::array<bool, 3>& active, const Stereo* sidechain)
{
    Stereo out = in;
    for (int start = 0; start < in.size(); start += blockSize)
    {
        const int len = std::min (blockSize, in.size() - start);
        // A missing sidechain is passed on as null, without adding an offset to it.
        chain.process (out.l.data() + start, out.r.data() + start,
                       sidechain != nullptr ? sidechain->l.data() + start : nullptr,
                       sidechain != nullptr ? sidechain->r.data() + start : nullptr,
                       len, sequence, active);
    }
    return out;
}

int firstDifference (const std::vector<float>& a, const std::vector<float>& b, int from)
{
    const size_t n = std::min (a.size(), b.size());
    // Comparing bytes is stricter than ==, as 0.0 and -0.0 count as different.
    for (size_t i = (size_t) std::max (from, 0); i < n; ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return (int) i;
    // When one is merely longer, the shorter length is returned: sizes 3 and 5 with equal starts
    // give 3.
    return a.size() == b.size() ? -1 : (int) n;
}
} // namespace rostatest
