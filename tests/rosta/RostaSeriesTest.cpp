// The series audio path: orders against hand-built chains, latency, station
// switching, master bypass, mono and sidechain buses, odd blocks, transport.
#include "tests/rosta/RostaRig.h"
#include <cmath>

using namespace rostatest;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Indexed by station number, not by position in the order.
const std::array<bool, 3> kAllOn { true, true, true };

// A transport that stands at beat 8 however often it is asked, so any later position seen in an
// engine was worked out by the processor.
struct TestHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (140.0);
        info.setPpqPosition (8.0);
        info.setIsPlaying (true);
        return info;
    }
};

void setStations (RostaProcessor& p, const std::array<bool, 3>& on)
{
    setPlain (p, "bOn", on[0] ? 1.0f : 0.0f);
    setPlain (p, "dOn", on[1] ? 1.0f : 0.0f);
    setPlain (p, "oOn", on[2] ? 1.0f : 0.0f);
}

// Labels a failure, for example "order 3 switches 101" when only DUNVEL is off.
std::string describe (int order, const std::array<bool, 3>& on)
{
    return "order " + std::to_string (order) + " switches " + std::to_string (on[0]) + std::to_string (on[1])
         + std::to_string (on[2]);
}

/** True when a sample of a equals b delayed by d (zeros before). */
int firstDelayedDifference (const std::vector<float>& out, const std::vector<float>& in, int d)
{
    // Builds the expected signal, d zeros and then the input, and returns the first index that
    // differs from it, or -1. With d = 163, out[163] must equal in[0].
    std::vector<float> delayed (out.size(), 0.0f);
    for (size_t i = (size_t) d; i < out.size(); ++i)
        delayed[i] = in[i - (size_t) d];
    return firstDifference (out, delayed);
}

using RostaSeriesTest = RostaTest;
} // namespace

TEST_F (RostaSeriesTest, EveryOrderEqualsTheEnginesChainedByHand)
{
    // Half a second, which is two beats of the envelope and ends in a block of 448 samples.
    const auto in = programSignal (24000, kRate);
    std::vector<Stereo> outputs;
    for (int order = 0; order < 6; ++order)
    {
        // A new processor for each order, so no filter or delay state carries over.
        RostaProcessor p;
        // Set before prepareToPlay, so the run starts in this order instead of changing to it on
        // the way.
        setPlain (p, "order", (float) order);
        p.prepareToPlay (kRate, kBlock);
        HandChain hand (p);
        hand.prepare (kRate, kBlock);

        const auto out = runProcessor (p, in, kBlock);
        const auto ref = runHand (hand, in, kBlock, RostaProcessor::orderOf (order), kAllOn);
        // Bit-identical, not merely close: both sides must make the same engine calls with the
        // same block lengths.
        EXPECT_EQ (firstDifference (out.l, ref.l), -1) << "order " << order;
        EXPECT_EQ (firstDifference (out.r, ref.r), -1) << "order " << order;
        // Kept for the check after the loop. The comparison above takes its sequence from orderOf
        // too, so it would still pass if every number gave the same sequence.
        outputs.push_back (out);
    }
    // The orders really are different signal paths.
    EXPECT_NE (firstDifference (outputs[0].l, outputs[5].l), -1);
    EXPECT_NE (firstDifference (outputs[1].l, outputs[2].l), -1);
}

TEST_F (RostaSeriesTest, SwitchedOffStationsBecomeTheirLatencyInEveryCombination)
{
    const auto in = programSignal (12000, kRate, 3);
    for (const int order : { 0, 3, 5 })
    {
        for (int mask = 0; mask < 8; ++mask)
        {
            // One bit per station: mask 5 means BRASK and ORBEL on and DUNVEL off.
            const std::array<bool, 3> on { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0 };
            RostaProcessor p;
            setPlain (p, "order", (float) order);
            // The switches are set before prepareToPlay so that the run starts settled. The hand
            // chain has no crossfade and could not match one.
            setStations (p, on);
            p.prepareToPlay (kRate, kBlock);
            HandChain hand (p);
            hand.prepare (kRate, kBlock);

            const auto out = runProcessor (p, in, kBlock);
            const auto ref = runHand (hand, in, kBlock, RostaProcessor::orderOf (order), on);
            EXPECT_EQ (firstDifference (out.l, ref.l), -1) << describe (order, on);
            EXPECT_EQ (firstDifference (out.r, ref.r), -1) << describe (order, on);
        }
    }
}

TEST_F (RostaSeriesTest, LatencyIsTheSumOfTheEnginesForEverySwitchCombination)
{
    // The sum of the three engines at each rate. Later tests at 48 kHz rely on the 163.
    const struct { double rate; int latency; } rates[] { { 44100.0, 153 }, { 48000.0, 163 }, { 96000.0, 283 } };
    const auto in = programSignal (2048, 48000.0);
    for (const auto& r : rates)
    {
        // Three bits for the switches and three for the bypasses. Mask 9, for example, has BRASK
        // switched on but bypassed and the other two switched off.
        for (int mask = 0; mask < 64; ++mask)
        {
            RostaProcessor p;
            setStations (p, { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0 });
            setPlain (p, "b_bypass", (mask & 8) != 0 ? 1.0f : 0.0f);
            setPlain (p, "d_bypass", (mask & 16) != 0 ? 1.0f : 0.0f);
            setPlain (p, "o_bypass", (mask & 32) != 0 ? 1.0f : 0.0f);
            p.prepareToPlay (r.rate, 256);
            // The latency must already be right before the first block is processed.
            EXPECT_EQ (p.getLatencySamples(), r.latency) << r.rate << " mask " << mask;

            // Switching while running never moves it.
            runProcessor (p, in, 256);
            // Every switch is turned over, so mask 1 goes from BRASK alone to DUNVEL and ORBEL.
            setStations (p, { (mask & 1) == 0, (mask & 2) == 0, (mask & 4) == 0 });
            setPlain (p, "order", (float) (mask % 6));
            runProcessor (p, in, 256);
            EXPECT_EQ (p.getLatencySamples(), r.latency) << r.rate << " mask " << mask;
        }

        // With every station off the output is the input, exactly that late.
        RostaProcessor p;
        // Off before prepareToPlay, so the output is dry from the first sample and can be compared
        // without skipping a fade.
        setStations (p, { false, false, false });
        p.prepareToPlay (r.rate, 256);
        const auto out = runProcessor (p, in, 256);
        EXPECT_EQ (firstDelayedDifference (out.l, in.l, r.latency), -1) << r.rate;
        EXPECT_EQ (firstDelayedDifference (out.r, in.r, r.latency), -1) << r.rate;
    }
}

namespace
{
/** Switches DUNVEL, last in BRASK > ORBEL > DUNVEL, off at block offAt and
    on again at block onAt, and checks the output against the crossfade of
    its wet and its latency-delayed dry signal. */
struct SwitchRun
{
    static constexpr int block = 256;
    // In samples, off at 10240, on again at 20480 and the end at 30720.
    static constexpr int offAt = 40, onAt = 80, blocks = 120;
    // This is 3.75 blocks, so four blocks after a switch the fade is over.
    static constexpr int fade = 960;   // 20 ms at 48 kHz

    Stereo out;
    // The two start values differ, so a run that never read the positions cannot pass as
    // unchanged.
    int tapBeforeGap = -1, tapAfterGap = -2;
    // Not 0 for the same reason, since 0 is the result the test expects.
    float peakDuringGap = -1.0f;
    int latencyBefore = 0, latencyAfter = 0;

    // offValue is whatever takes the station out: 0 for its switch, 1 for its bypass. The opposite
    // value, 1 - offValue, brings it back.
    SwitchRun (const Stereo& in, const char* switchId, float offValue)
    {
        RostaProcessor p;
        // DUNVEL comes last in this order, so its crossfade appears in the output without another
        // engine reshaping it.
        setPlain (p, "order", 1.0f);
        p.prepareToPlay (kRate, block);
        latencyBefore = p.getLatencySamples();
        out = in;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            if (b == offAt)
                setPlain (p, switchId, offValue);
            if (b == onAt)
                setPlain (p, switchId, 1.0f - offValue);
            // Runs before block 44 is processed, 1024 samples after the switch.
            if (b == offAt + 4)
            {
                // From here the station has faded to dry and must stay untouched.
                tapBeforeGap = p.dunvelEngine.outputTap.writePos.load();
                // Clears the peak, which then stays 0 unless the engine processes audio again.
                p.dunvelEngine.inPeakL.exchange (0.0f);
            }
            // Read after the switch is set but before block 80 is processed, so the gap covers
            // exactly blocks 44 to 79.
            if (b == onAt)
            {
                tapAfterGap = p.dunvelEngine.outputTap.writePos.load();
                peakDuringGap = p.dunvelEngine.inPeakL.load();
            }
            buffer.copyFrom (0, 0, in.l.data() + b * block, block);
            buffer.copyFrom (1, 0, in.r.data() + b * block, block);
            p.processBlock (buffer, midi);
            std::memcpy (out.l.data() + b * block, buffer.getReadPointer (0), sizeof (float) * block);
            std::memcpy (out.r.data() + b * block, buffer.getReadPointer (1), sizeof (float) * block);
        }
        latencyAfter = p.getLatencySamples();
    }
};
} // namespace

TEST_F (RostaSeriesTest, SwitchingAStationFadesIn20msAndSkipsItWhileFadedOut)
{
    constexpr int B = SwitchRun::block;
    const auto in = programSignal (B * SwitchRun::blocks, kRate, 11);
    const SwitchRun run (in, "dOn", 0.0f);

    // References: dry = BRASK > ORBEL delayed by DUNVEL's latency; wet =
    // BRASK > ORBEL > DUNVEL with DUNVEL run by hand in exactly the blocks it
    // must be called: up to the end of the fade out, and again from the
    // switch on, continuing from the state it stopped in.
    RostaProcessor params;
    // Only a source of parameter values for the two chains; it never processes audio itself. A
    // fresh instance has the same station settings as the one in SwitchRun, and the order is
    // passed to runHand or followed by hand.
    HandChain hand (params);
    hand.prepare (kRate, B);
    // With DUNVEL inactive, the chain puts a plain delay of its latency in its place.
    const auto dry = runHand (hand, in, B, RostaProcessor::orderOf (1), { true, false, true });
    // With no latency the test could not tell a delayed dry signal from an undelayed one.
    ASSERT_GT (hand.latency (1), 0);

    // A second chain, because BRASK and ORBEL in the first have already run through the whole
    // signal.
    HandChain chain (params);
    chain.prepare (kRate, B);
    Stereo wet = in;
    for (int b = 0; b < SwitchRun::blocks; ++b)
    {
        float* l = wet.l.data() + b * B;
        float* r = wet.r.data() + b * B;
        // BRASK and ORBEL run in every block. DUNVEL pauses for blocks 44 to 79, where wet is not
        // a valid reference and is not compared.
        chain.brask.process (l, r, nullptr, nullptr, B);
        chain.orbel.process (l, r, nullptr, nullptr, B);
        if (b < SwitchRun::offAt + 4 || b >= SwitchRun::onAt)
            chain.dunvel.process (l, r, nullptr, nullptr, B);
    }

    EXPECT_EQ (run.latencyBefore, run.latencyAfter);
    EXPECT_EQ (run.tapBeforeGap, run.tapAfterGap) << "a faded-out station was processed";
    // The second sign that DUNVEL was left alone, beside the tap position.
    EXPECT_EQ (run.peakDuringGap, 0.0f);

    const int offStart = SwitchRun::offAt * B, onStart = SwitchRun::onAt * B;
    const int settle = SwitchRun::fade + 1;   // the float ramp may need one step more
    // Copies the range from both signals, so an index found inside it counts from the start of the
    // range. Both channels must match.
    auto sameRange = [] (const Stereo& a, const Stereo& b, int from, int to)
    {
        return firstDifference ({ a.l.begin() + from, a.l.begin() + to }, { b.l.begin() + from, b.l.begin() + to }) == -1
            && firstDifference ({ a.r.begin() + from, a.r.begin() + to }, { b.r.begin() + from, b.r.begin() + to }) == -1;
    };

    // Settled stretches are exact: processed before, dry between, processed after.
    EXPECT_TRUE (sameRange (run.out, wet, 0, offStart));
    EXPECT_TRUE (sameRange (run.out, dry, offStart + settle, onStart));
    EXPECT_TRUE (sameRange (run.out, wet, onStart + settle, run.out.size()));

    // Inside each fade the output never leaves the span between the two
    // signals (no click of its own) and follows a 20 ms linear ramp.
    auto checkFade = [&] (int start, bool fadingOut)
    {
        int outside = 0;
        double worstMix = 0.0;
        for (int k = 0; k < SwitchRun::fade; ++k)
        {
            // The first faded sample has already moved one step, 1/960, and the last one reaches
            // 1.
            const double ramp = (double) (k + 1) / SwitchRun::fade;
            // The share of dry in the mix, which rises when the station fades out and falls when
            // it comes back.
            const double ideal = fadingOut ? ramp : 1.0 - ramp;
            for (int ch = 0; ch < 2; ++ch)
            {
                const size_t i = (size_t) (start + k);
                const double o = (ch == 0 ? run.out.l : run.out.r)[i];
                const double w = (ch == 0 ? wet.l : wet.r)[i];
                const double d = (ch == 0 ? dry.l : dry.r)[i];
                // The small margin is for float rounding where the two signals nearly meet.
                if (o < std::min (w, d) - 1.0e-6 || o > std::max (w, d) + 1.0e-6)
                    ++outside;
                // The dry share is solved from o = w + m (d - w): w = 0.2, d = 0.6 and o = 0.3
                // give m = 0.25. Dividing by a tiny difference would only blow up rounding errors,
                // so samples where the signals are close are left out.
                if (std::abs (d - w) > 0.01)
                    worstMix = std::max (worstMix, std::abs ((o - w) / (d - w) - ideal));
            }
        }
        EXPECT_EQ (outside, 0) << (fadingOut ? "fade out" : "fade in");
        // About two steps of the ramp, since one step is 1/960 or roughly 0.00104.
        EXPECT_LT (worstMix, 2.0e-3) << (fadingOut ? "fade out" : "fade in");
    };
    checkFade (offStart, true);
    checkFade (onStart, false);

    // The station's own bypass does exactly what its switch does.
    const SwitchRun viaBypass (in, "d_bypass", 1.0f);
    // Bit-identical over the whole run, so both ways share the start, the length and the shape of
    // the fade.
    EXPECT_EQ (firstDifference (viaBypass.out.l, run.out.l), -1);
    EXPECT_EQ (firstDifference (viaBypass.out.r, run.out.r), -1);
}

namespace
{
/** All stations on; master bypass engaged at block `at`, through the
    parameter or, as under LV2, through processBlockBypassed. */
Stereo runMasterBypass (const Stereo& in, int at, bool viaBypassedCall, int* tapMoves = nullptr)
{
    RostaProcessor p;
    p.prepareToPlay (kRate, kBlock);
    Stereo out = in;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    int tapAtSwitch = 0;
    for (int b = 0; b * kBlock < in.size(); ++b)
    {
        if (b == at)
        {
            // The sum of two stations' tap positions at the moment of the switch; how far it has
            // moved by the end shows whether they kept processing.
            tapAtSwitch = p.orbelEngine.outputTap.writePos.load() + p.braskEngine.outputTap.writePos.load();
            // In the other variant the parameter stays at 0, and the bypass is expressed only by
            // which method is called.
            if (! viaBypassedCall)
                setPlain (p, "bypass", 1.0f);
        }
        buffer.copyFrom (0, 0, in.l.data() + b * kBlock, kBlock);
        buffer.copyFrom (1, 0, in.r.data() + b * kBlock, kBlock);
        // From block `at` on, the host calls this instead of processBlock, never both for one
        // block.
        if (viaBypassedCall && b >= at)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);
        std::memcpy (out.l.data() + b * kBlock, buffer.getReadPointer (0), sizeof (float) * kBlock);
        std::memcpy (out.r.data() + b * kBlock, buffer.getReadPointer (1), sizeof (float) * kBlock);
    }
    if (tapMoves != nullptr)
        *tapMoves = p.orbelEngine.outputTap.writePos.load() + p.braskEngine.outputTap.writePos.load() - tapAtSwitch;
    return out;
}
} // namespace

TEST_F (RostaSeriesTest, MasterBypassFadesToTheInputDelayedByTheTotalLatency)
{
    const auto in = programSignal (kBlock * 40, kRate, 5);
    // The fade of 960 samples with one step to spare, and the latency at 48 kHz.
    const int at = 20, settle = 961, total = 163;
    int tapMoves = 0;
    const auto out = runMasterBypass (in, at, false, &tapMoves);

    // Starts at sample 20 * 512 + 961 = 11201, where only the dry signal is left.
    std::vector<float> tailOut (out.l.begin() + at * kBlock + settle, out.l.end());
    // Both ends are moved back by the latency, so the two tails have the same length and
    // out[11201] is compared with in[11038].
    std::vector<float> tailIn (in.l.begin() + at * kBlock + settle - total, in.l.end() - total);
    EXPECT_EQ (firstDifference (tailOut, tailIn), -1);
    EXPECT_GT (tapMoves, 0) << "the stations keep running while the master bypass is on";

    // The LV2 host's bypass takes the very same fade.
    const auto lv2 = runMasterBypass (in, at, true);
    // Compared over the whole run, so the part before the switch and the fade itself must match as
    // well.
    EXPECT_EQ (firstDifference (lv2.l, out.l), -1);
    EXPECT_EQ (firstDifference (lv2.r, out.r), -1);
}

TEST_F (RostaSeriesTest, UnderLv2NoBypassParameterIsPublished)
{
    // JUCE's LV2 wrapper would overwrite a published bypass parameter from
    // the host's enable port before every block, undoing the editor's switch
    // and its automation; its bypass arrives through processBlockBypassed.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    RostaProcessor lv2;
    // Set back right after the construction, so that processors created later are not taken for
    // LV2 ones.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (lv2.getBypassParameter(), nullptr);

    // The "bypass" parameter itself still works there.
    lv2.prepareToPlay (kRate, kBlock);
    // Switched on after prepareToPlay, so the run may begin with a fade.
    setPlain (lv2, "bypass", 1.0f);
    const auto in = programSignal (kBlock * 4, kRate);
    const auto out = runProcessor (lv2, in, kBlock);
    // Sample 1024 is the first block boundary behind the fade of 960 samples.
    std::vector<float> tailOut (out.l.begin() + 1024, out.l.end());
    std::vector<float> tailIn (in.l.begin() + 1024 - 163, in.l.end() - 163);
    EXPECT_EQ (firstDifference (tailOut, tailIn), -1);
}

TEST_F (RostaSeriesTest, MonoBusFeedsBothEngineChannelsAndFoldsTheOutput)
{
    RostaProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    // The buses are added in the processor's order, the main input first and then the sidechain,
    // which is disabled here.
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.inputBuses.add (juce::AudioChannelSet::disabled());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));
    p.prepareToPlay (kRate, kBlock);
    HandChain hand (p);
    hand.prepare (kRate, kBlock);

    auto in = programSignal (12000, kRate);
    // The hand chain always takes two channels, so it gets the mono signal on both.
    in.r = in.l;
    const auto out = runProcessor (p, in, kBlock);
    const auto ref = runHand (hand, in, kBlock, RostaProcessor::orderOf (0), kAllOn);
    // The mono output is the mean of both engine channels. It is worked out in float, because the
    // comparison is bit for bit.
    std::vector<float> folded (ref.l.size());
    for (size_t i = 0; i < folded.size(); ++i)
        folded[i] = 0.5f * (ref.l[i] + ref.r[i]);
    // Only the left channel counts: runProcessor leaves the right one as a copy of the input on a
    // mono bus.
    EXPECT_EQ (firstDifference (out.l, folded), -1);
}

TEST_F (RostaSeriesTest, SidechainReachesBraskAndDunvelOnly)
{
    const auto in = programSignal (12000, kRate, 9);
    // Another seed than the input's, so mistaking one signal for the other would show.
    auto sc = programSignal (12000, kRate, 21);
    for (const bool monoSc : { false, true })
    {
        RostaProcessor p;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (monoSc ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (p.setBusesLayout (layout));
        // These settings let the sidechain change the sound; the last check in the loop depends on
        // it.
        setPlain (p, "d_p1on", 1.0f);
        setPlain (p, "d_p1sc", 1.0f);
        setPlain (p, "d_p1duck", 1.0f);
        setPlain (p, "order", 5.0f);
        p.prepareToPlay (kRate, kBlock);
        HandChain hand (p);
        hand.prepare (kRate, kBlock);

        Stereo scSeen = sc;
        // A mono sidechain has to reach both sides of the engines, so the reference uses its left
        // channel twice. runProcessor likewise sends only that channel.
        if (monoSc)
            scSeen.r = scSeen.l;
        const auto out = runProcessor (p, in, kBlock, &sc);
        const auto ref = runHand (hand, in, kBlock, RostaProcessor::orderOf (5), kAllOn, &scSeen);
        EXPECT_EQ (firstDifference (out.l, ref.l), -1) << "mono sidechain " << monoSc;
        EXPECT_EQ (firstDifference (out.r, ref.r), -1) << "mono sidechain " << monoSc;
        // The flag is set on every station, even on ORBEL, which is given no sidechain signal in
        // the hand chain.
        for (int s = 0; s < 3; ++s)
            EXPECT_TRUE (p.stationEngine (s).sidechainConnected.load()) << s;

        // The sidechain is really in use: without it the result differs.
        HandChain without (p);
        // A new chain, since the first one holds the state of the run above.
        without.prepare (kRate, kBlock);
        const auto plain = runHand (without, in, kBlock, RostaProcessor::orderOf (5), kAllOn);
        EXPECT_NE (firstDifference (out.l, plain.l), -1);
    }
}

TEST_F (RostaSeriesTest, BlocksLongerThanPreparedAreProcessedInFull)
{
    const auto in = programSignal (10000, kRate, 13);
    // Both are prepared for 512 samples, and every block that follows is longer than that.
    RostaProcessor whole, pieces;
    whole.prepareToPlay (kRate, 512);
    pieces.prepareToPlay (kRate, 512);
    const auto a = runProcessor (whole, in, 10000);
    // This run arrives as 4096, 4096 and 1808 samples, the other as one block of 10000. The output
    // must not depend on how the host cuts the signal.
    const auto b = runProcessor (pieces, in, 4096);
    EXPECT_EQ (firstDifference (a.l, b.l), -1);
    EXPECT_EQ (firstDifference (a.r, b.r), -1);
}

TEST_F (RostaSeriesTest, EmptyBlockTouchesNothing)
{
    RostaProcessor p;
    p.prepareToPlay (kRate, kBlock);
    // One normal block first, so that the load and the tap position below come from real
    // processing.
    runProcessor (p, programSignal (kBlock, kRate), kBlock);
    // A tempo that no transport here supplies. If an empty block passed the transport on, it would
    // be overwritten.
    for (int s = 0; s < 3; ++s)
        p.stationEngine (s).bpm = 77.0;
    const float load = p.cpuLoad.load();
    const int tap = p.dunvelEngine.outputTap.writePos.load();

    // Two channels but no samples. Both ways into the processor have to cope with that.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    p.processBlock (empty, midi);
    p.processBlockBypassed (empty, midi);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ (p.stationEngine (s).bpm, 77.0);
    EXPECT_EQ (p.dunvelEngine.outputTap.writePos.load(), tap);
    EXPECT_EQ (p.cpuLoad.load(), load);

    // The load measurer never saw the empty blocks (a time over 0 samples
    // would make its load infinite from then on).
    runProcessor (p, programSignal (kBlock, kRate), kBlock);
    EXPECT_TRUE (std::isfinite (p.loadMeasurer.getLoadAsProportion()));
    // The published load must also stay within 0 to 1 after the normal block.
    EXPECT_GE (p.cpuLoad.load(), 0.0f);
    EXPECT_LE (p.cpuLoad.load(), 1.0f);
}

TEST_F (RostaSeriesTest, TransportReachesEveryStationAlsoInLongBlocks)
{
    RostaProcessor p;
    setPlain (p, "bOn", 0.0f);   // processed or not, every station gets it
    p.prepareToPlay (kRate, 512);
    runProcessor (p, programSignal (512, kRate), 512);
    for (int s = 0; s < 3; ++s)
    {
        // Without a play head the engines get 120 bpm at position 0, stopped, with the position
        // marked as not valid.
        const auto& e = p.stationEngine (s);
        EXPECT_EQ (e.bpm, 120.0);
        EXPECT_EQ (e.ppqPosition, 0.0);
        EXPECT_FALSE (e.isPlaying);
        EXPECT_FALSE (e.positionValid);
    }

    TestHead head;
    p.setPlayHead (&head);
    // One block of 6000 samples, handled as pieces of 4096 and 1904. Each engine is left with the
    // transport of the second piece.
    runProcessor (p, programSignal (6000, kRate), 6000);
    // The second piece of the long block starts 4096 samples later.
    const double expectedPpq = 8.0 + 4096.0 / (kRate * 60.0 / 140.0);
    // At 140 bpm a beat lasts about 20571.4 samples, so 4096 samples are about 0.1991 beats and
    // the expected position is about 8.1991. The head itself reports 8 throughout, so the
    // processor has to add this offset.
    for (int s = 0; s < 3; ++s)
    {
        const auto& e = p.stationEngine (s);
        EXPECT_EQ (e.bpm, 140.0);
        EXPECT_NEAR (e.ppqPosition, expectedPpq, 1e-9);
        EXPECT_TRUE (e.isPlaying);
        EXPECT_TRUE (e.positionValid);
    }
    // The head is declared after p and is destroyed before it, so the pointer is taken back first.
    p.setPlayHead (nullptr);
}
