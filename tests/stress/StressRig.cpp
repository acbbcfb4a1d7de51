/*
 * Shared tools for the stress tests: repeatable seeds, parameter access, test signals, block-wise
 * rendering and output checks. A test usually takes a seed from testSeed, sets parameters, builds
 * an Audio with noise or hostile, sends it through render with a BlockPlan that picks each block's
 * length, and hands the result to checkBound or rmsDb. Parameter helpers work on the processor
 * directly and find parameters by id. The environment decides how long tests run and which seed
 * they use.
 */
#include "tests/stress/StressRig.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>

namespace zstress
{
const std::vector<double> kRates { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
// The sizes 1, 2, 3 and 31 lie below ORBEL's 32-sample control step, and 511 is just short of a
// common host size.
const std::vector<int> kBlockSizes { 1, 2, 3, 31, 64, 511, 512, 1024, 4096 };

bool soak()
{
    const char* v = std::getenv ("Z_STRESS_SOAK");
    // Unset, empty and exactly "0" mean off. Any other text turns soak on, even "false".
    return v != nullptr && *v != 0 && std::strcmp (v, "0") != 0;
}

int scale()
{
    // Tests multiply their loop counts by this, so 150 random chunks become 3000 in a soak run.
    return soak() ? 20 : 1;
}

// Z_STRESS_SEED wins over everything, then soak takes the clock, and otherwise the fixed seed
// keeps runs alike. The seed is printed because a clock seed could not be repeated without it.
// Base 0 lets the variable be decimal or hex: 0x10 reads as 16.
std::uint64_t testSeed (std::uint64_t fixed)
{
    std::uint64_t seed = fixed;
    if (const char* v = std::getenv ("Z_STRESS_SEED"); v != nullptr && *v != 0)
        seed = std::strtoull (v, nullptr, 0);
    else if (soak())
        seed = (std::uint64_t) std::chrono::steady_clock::now().time_since_epoch().count();

    // There is no current test when this is called outside one, hence the "?" fallback.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::cout << "[   seed   ] " << (info != nullptr ? info->name() : "?") << ": Z_STRESS_SEED=" << seed << std::endl;
    ::testing::Test::RecordProperty ("seed", std::to_string (seed));
    return seed;
}

//==============================================================================
std::string toString (const Layout& layout)
{
    return std::string (layout.stereo ? "stereo" : "mono") + (layout.sidechain ? "+sidechain" : "");
}

// Stereo and mono, and both again with the sidechain when there is one, so 2 or 4 layouts.
std::vector<Layout> layoutsFor (bool hasSidechain)
{
    std::vector<Layout> list { { true, false }, { false, false } };
    if (hasSidechain)
    {
        list.push_back ({ true, true });
        list.push_back ({ false, true });
    }
    return list;
}

// Changes a copy of the bus layout and asks the processor to accept it. Main input and output get
// the same width, which render relies on. The sidechain is stereo even beside a mono main bus,
// giving 3 input channels. Asking for a sidechain without a second input bus fails before anything
// is set.
bool applyLayout (juce::AudioProcessor& proc, const Layout& layout)
{
    auto buses = proc.getBusesLayout();
    const auto main = layout.stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
    buses.getChannelSet (true, 0) = main;
    buses.getChannelSet (false, 0) = main;
    if (buses.inputBuses.size() > 1)
        buses.getChannelSet (true, 1) = layout.sidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    else if (layout.sidechain)
        return false;
    return proc.setBusesLayout (buses);
}

//==============================================================================
juce::RangedAudioParameter* findParam (juce::AudioProcessor& proc, const juce::String& id)
{
    for (auto* p : proc.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
            return ranged;
    return nullptr;
}

float paramValue (juce::AudioProcessor& proc, const juce::String& id)
{
    auto* p = findParam (proc, id);
    // In the parameter's own units, such as dB. An unknown id reads as 0.0, which cannot be told
    // from a real zero.
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
}

void setParam (juce::AudioProcessor& proc, const juce::String& id, float value)
{
    // Takes the parameter's own units and converts them to 0..1; an unknown id changes nothing.
    if (auto* p = findParam (proc, id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

std::vector<float> snapshot (juce::AudioProcessor& proc)
{
    std::vector<float> values;
    // Normalised values in parameter order, so two snapshots compare index by index.
    for (auto* p : proc.getParameters())
        values.push_back (p->getValue());
    return values;
}

int firstParamOutOfRange (juce::AudioProcessor& proc, bool allowNaN)
{
    const auto& params = proc.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        const float v = params[i]->getValue();
        if (allowNaN && std::isnan (v))
            continue;
        // The normalised value is checked first, then its converted form, since a value within
        // 0..1 could still convert to something outside the range or not finite. With allowNaN a
        // NaN skips both checks.
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return i;
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
        {
            const auto& range = ranged->getNormalisableRange();
            const float real = ranged->convertFrom0to1 (v);
            if (! std::isfinite (real) || real < range.start || real > range.end)
                return i;
        }
    }
    return -1;
}

void randomiseParams (juce::AudioProcessor& proc, std::mt19937_64& rng, double nanShare)
{
    std::uniform_real_distribution<double> u (0.0, 1.0);
    for (auto* p : proc.getParameters())
    {
        // Bypass keeps its value, so a random draw cannot switch the processing off.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == "bypass")
            continue;
        // Both numbers are drawn whatever the outcome, so each parameter uses the same share of
        // the random sequence. With nanShare 0, about 15 % become 0, 15 % become 1 and the rest
        // are spread evenly. With 0.1, NaN takes 10 % and zero keeps 5 %.
        const double pick = u (rng);
        float v = (float) u (rng);
        if (pick < nanShare)
            v = std::numeric_limits<float>::quiet_NaN();
        else if (pick < 0.15)
            v = 0.0f;
        else if (pick < 0.3)
            v = 1.0f;
        p->setValueNotifyingHost (v);
    }
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> FakePlayHead::getPosition() const
{
    // An empty result is how a host without a transport answers.
    if (! hasPosition)
        return {};
    PositionInfo info;
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    return info;
}

//==============================================================================
void Audio::append (const Audio& piece)
{
    const int n = piece.size();
    l.insert (l.end(), piece.l.begin(), piece.l.end());
    r.insert (r.end(), piece.r.begin(), piece.r.end());
    // Keeps the sidechain as long as the main channels, whichever pieces carry one. Appending 50
    // samples with a sidechain to 100 without first pads it to 100 zeros, then adds the 50. The
    // main channels have already grown here, so the old length is their size minus n.
    if (piece.scL.size() == (size_t) n)
    {
        scL.resize (l.size() - (size_t) n, 0.0f);
        scR.resize (l.size() - (size_t) n, 0.0f);
        scL.insert (scL.end(), piece.scL.begin(), piece.scL.end());
        scR.insert (scR.end(), piece.scR.begin(), piece.scR.end());
    }
    else
    {
        scL.resize (l.size(), 0.0f);
        scR.resize (l.size(), 0.0f);
    }
}

namespace
{
    std::vector<float> uniformNoise (int n, float amp, std::uint32_t seed)
    {
        std::vector<float> x ((size_t) n);
        // Xorshift would stay at zero forever if started there, so seed 0 becomes 1.
        std::uint32_t s = seed != 0 ? seed : 1;
        for (auto& v : x)
        {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            // Maps the 32-bit state to about -1..1 before scaling: 2^31 gives 0 and 3 * 2^30 gives
            // 0.5.
            v = amp * (float) ((double) s / 2147483648.0 - 1.0);
        }
        return x;
    }

    Audio constant (int n, float v)
    {
        Audio a;
        a.l.assign ((size_t) n, v);
        a.r.assign ((size_t) n, v);
        a.scL.assign ((size_t) n, v);
        a.scR.assign ((size_t) n, v);
        return a;
    }
}

Audio noise (int n, float amp, std::uint32_t seed)
{
    Audio a;
    // Four seeds per call keep the channels different from each other and from the next seed's:
    // seed 5 uses 21 to 24, seed 6 uses 25 to 28.
    a.l = uniformNoise (n, amp, seed * 4 + 1);
    a.r = uniformNoise (n, amp, seed * 4 + 2);
    a.scL = uniformNoise (n, amp, seed * 4 + 3);
    a.scR = uniformNoise (n, amp, seed * 4 + 4);
    return a;
}

Audio silence (int n)
{
    return constant (n, 0.0f);
}

const std::vector<Hostile>& allHostile()
{
    // A new Hostile value has to be added here, in toString and in hostile. Otherwise tests skip
    // it, its name is "?" and its signal is silence.
    static const std::vector<Hostile> kinds { Hostile::silence, Hostile::fullScaleNoise, Hostile::plus24dB,
                                              Hostile::dc, Hostile::nan, Hostile::nanSample, Hostile::infinity,
                                              Hostile::denormal, Hostile::impulse, Hostile::huge };
    return kinds;
}

std::string toString (Hostile kind)
{
    switch (kind)
    {
        case Hostile::silence: return "silence";
        case Hostile::fullScaleNoise: return "full-scale noise";
        case Hostile::plus24dB: return "+24 dBFS noise";
        case Hostile::dc: return "DC";
        case Hostile::nan: return "NaN";
        case Hostile::nanSample: return "one NaN in noise";
        case Hostile::infinity: return "+/-infinity";
        case Hostile::denormal: return "denormals";
        case Hostile::impulse: return "single impulse";
        case Hostile::huge: return "1e30";
    }
    return "?";
}

Audio hostile (Hostile kind, int n, std::uint32_t seed)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    switch (kind)
    {
        case Hostile::silence: return silence (n);
        case Hostile::fullScaleNoise: return noise (n, 1.0f, seed);
        // 20 * log10 (15.85) is 24.0 dB.
        case Hostile::plus24dB: return noise (n, 15.85f, seed);
        case Hostile::dc: return constant (n, 1.0f);
        case Hostile::nan: return constant (n, std::numeric_limits<float>::quiet_NaN());
        case Hostile::nanSample:
        {
            auto a = noise (n, 0.5f, seed);
            // Puts one NaN in the middle of each channel, sample 1024 of 2048, to show whether it
            // spreads into the good samples after it. It needs n of at least 1.
            for (auto* ch : { &a.l, &a.r, &a.scL, &a.scR })
                (*ch)[(size_t) n / 2] = std::numeric_limits<float>::quiet_NaN();
            return a;
        }
        case Hostile::infinity:
        {
            // Even samples are plus and odd ones minus infinity, so adding two neighbours gives
            // NaN.
            auto a = constant (n, inf);
            for (int i = 1; i < n; i += 2)
                a.l[(size_t) i] = a.r[(size_t) i] = a.scL[(size_t) i] = a.scR[(size_t) i] = -inf;
            return a;
        }
        case Hostile::denormal:
        {
            // Both values lie below the smallest normal float, about 1.2e-38, yet are not zero.
            auto a = constant (n, 1.0e-40f);
            for (int i = 1; i < n; i += 2)
                a.l[(size_t) i] = a.r[(size_t) i] = a.scL[(size_t) i] = a.scR[(size_t) i] = -3.0e-42f;
            return a;
        }
        case Hostile::impulse:
        {
            auto a = silence (n);
            a.l[(size_t) n / 2] = a.r[(size_t) n / 2] = a.scL[(size_t) n / 2] = a.scR[(size_t) n / 2] = 1.0f;
            return a;
        }
        case Hostile::huge:
        {
            // Finite, but its square is beyond the largest float, about 3.4e38.
            auto a = constant (n, 1.0e30f);
            for (int i = 1; i < n; i += 2)
                a.l[(size_t) i] = a.r[(size_t) i] = a.scL[(size_t) i] = a.scR[(size_t) i] = -1.0e30f;
            return a;
        }
    }
    return silence (n);
}

//==============================================================================
BlockPlan fixedBlocks (int n)
{
    return [n] { return n; };
}

BlockPlan randomBlocks (std::mt19937_64& rng, int lo, int hi)
{
    // Holds a reference to rng, so the generator must outlive the plan, and every block drawn
    // advances it. Both limits are included.
    return [&rng, lo, hi] { return std::uniform_int_distribution<int> (lo, hi) (rng); };
}

Audio render (juce::AudioProcessor& proc, const Audio& in, const RenderOptions& options)
{
    const int n = in.size();
    const int mainIn = proc.getMainBusNumInputChannels();
    const int totalIn = proc.getTotalNumInputChannels();
    // JUCE processes in place, so the buffer must hold whichever is larger, inputs or outputs.
    const int channels = std::max (totalIn, proc.getTotalNumOutputChannels());
    const bool sidechain = totalIn > mainIn;

    Audio out;
    out.l.assign ((size_t) n, 0.0f);
    out.r.assign ((size_t) n, 0.0f);

    juce::AudioBuffer<float> storage (channels, 1);
    juce::MidiBuffer midi;
    for (int start = 0; start < n;)
    {
        // At least 1, so a plan that returns 0 cannot stall the loop, and never past the end: 1000
        // samples in blocks of 512 run as 512 and 488.
        const int len = std::min (std::max (1, options.plan()), n - start);
        if (storage.getNumSamples() < len)
            storage.setSize (channels, len);
        // A view of exactly len samples over storage, which only grows, so the processor sees the
        // true block length without a new allocation of samples each time.
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, 0, len);
        block.clear();

        block.copyFrom (0, 0, in.l.data() + start, len);
        if (mainIn > 1)
            block.copyFrom (1, 0, in.r.data() + start, len);
        // Sidechain channels follow the main ones: 1 and 2 beside a mono main bus. Without
        // sidechain data of full length they stay at the zeros from clear.
        if (sidechain && (int) in.scL.size() == n)
        {
            block.copyFrom (mainIn, 0, in.scL.data() + start, len);
            if (totalIn - mainIn > 1)
                block.copyFrom (mainIn + 1, 0, in.scR.data() + start, len);
        }

        // Runs after the input is copied and before processing, the place to move a play head or
        // change parameters.
        if (options.beforeBlock)
            options.beforeBlock (start, len);
        if (options.process)
            options.process (block, midi);
        else
            proc.processBlock (block, midi);

        std::memcpy (out.l.data() + start, block.getReadPointer (0), sizeof (float) * (size_t) len);
        // A mono result is copied to both sides, so the checks can treat every render as stereo.
        std::memcpy (out.r.data() + start, block.getReadPointer (mainIn > 1 ? 1 : 0), sizeof (float) * (size_t) len);
        start += len;
    }
    return out;
}

Audio render (juce::AudioProcessor& proc, const Audio& in, const BlockPlan& plan)
{
    RenderOptions options;
    options.plan = plan;
    return render (proc, in, options);
}

Audio renderPlaying (juce::AudioProcessor& proc, const Audio& in, const BlockPlan& plan, double sampleRate)
{
    FakePlayHead head;
    // Makes one beat last exactly 32768 samples; at 48000 Hz that is 87.890625 BPM. Dividing by a
    // power of two is exact, so sample 16384 is beat 0.5 however the blocks are split.
    head.bpm = 60.0 * sampleRate / 32768.0;
    proc.setPlayHead (&head);
    RenderOptions options;
    options.plan = plan;
    options.beforeBlock = [&] (int start, int) { head.ppq = start / 32768.0; };
    auto out = render (proc, in, options);
    // The head lives on this stack frame, so the processor must let go of it before returning.
    proc.setPlayHead (nullptr);
    return out;
}

//==============================================================================
BoundReport checkBound (const Audio& out, float bound, int from)
{
    BoundReport report;
    // Each channel stops at its first bad sample and the earlier one is reported: left at 300 and
    // right at 120 give index 120. A value equal to the bound passes, and NaN or infinity always
    // fails.
    for (const auto* ch : { &out.l, &out.r })
    {
        for (size_t i = (size_t) std::max (0, from); i < ch->size(); ++i)
        {
            const float v = (*ch)[i];
            if (std::isfinite (v))
                report.peak = std::max (report.peak, std::abs (v));
            if (! std::isfinite (v) || std::abs (v) > bound)
            {
                if (report.index < 0 || (int) i < report.index)
                {
                    report.index = (int) i;
                    report.value = v;
                }
                break;
            }
        }
    }
    return report;
}

std::string toString (const BoundReport& report)
{
    std::ostringstream s;
    if (report.ok())
        s << "within bound, peak " << report.peak;
    else
        s << "sample " << report.index << " = " << report.value << " (peak before " << report.peak << ")";
    return s.str();
}

double rmsDb (const Audio& a, int from, int to)
{
    double acc = 0.0;
    from = std::max (0, from);
    to = std::min (to, a.size());
    for (int i = from; i < to; ++i)
        acc += (double) a.l[(size_t) i] * a.l[(size_t) i] + (double) a.r[(size_t) i] * a.r[(size_t) i];
    // Averages over both channels, so a constant 1.0 reads 0 dB and 0.1 reads -20 dB. The tiny
    // addend keeps the logarithm finite: silence or an empty range gives -300 dB.
    return 10.0 * std::log10 (acc / std::max (1, 2 * (to - from)) + 1e-30);
}
} // namespace zstress
