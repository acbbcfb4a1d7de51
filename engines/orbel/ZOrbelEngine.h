#pragma once
#include "core/dsp/LoudnessMeter.h"
#include "core/engine/EngineBase.h"
#include "core/params/FactoryPreset.h"
#include "core/params/ParamDef.h"
#include "engines/orbel/HarmonicGloss.h"
#include "engines/orbel/OrbelParams.h"
#include "engines/orbel/OutputStage.h"
#include "engines/orbel/SmartAnalyze.h"
#include "engines/orbel/SmartEq.h"
#include "engines/orbel/StereoImager.h"
#include "engines/orbel/TargetCurves.h"
#include "engines/orbel/TonalSculpt.h"
#include "engines/orbel/TransientEdge.h"
#include <array>
#include <atomic>
#include <cstdint>

/** The ORBEL mastering engine: input gain, Smart EQ, Tonal Sculpt, Harmonic
    Gloss, Transient Edge, Stereo Imager, soft clip, true-peak lookahead limiter
    and output gain, with loudness, true-peak, correlation, balance and gain
    reduction metering for the editor. Takes no sidechain.

    Threads: prepare and reset on the host's thread while no block runs;
    process on the audio thread; the editor reads the published values below
    and sets the requests on the message thread, all without a lock. */
class ZOrbelEngine : public EngineBase
{
public:
    /** Takes no sidechain. */
    static constexpr bool hasSidechain = false;
    static constexpr int kGrHistorySize = 256;
    static constexpr int kOutRingSize = 2048;
    /** Samples the path adds besides the limiter lookahead L: the Gloss path
        (39), the detector alignment (6) and the limiter's audio delay (L - 1). */
    static constexpr int kFixedLatency = zorbel::HarmonicGloss::kPathDelay + zorbel::OutputStage::kAlignDelay - 1;

    ZOrbelEngine();
    ~ZOrbelEngine() override = default;

    /** Stores the rate (as a float), rebuilds every rate-dependent coefficient
        and buffer, marks parameter-driven filters stale and calls reset(). A
        running Smart Analyze goes on (its loudness meter restarts). maxBlock is
        not needed: any block length is processed in place. */
    void prepare (double sampleRate, int maxBlock) override;

    /** Clears the signal path (filters, envelopes, delays, limiter, true-peak
        detectors and holds, input and output loudness, correlation sums). Leaves
        coefficients, published values, taps and Smart Analyze alone. */
    void reset() override;

    /** One block in place on left/right; the sidechain pointers are ignored.
        Any n is accepted: n <= 0 still serves the requests and publishes. */
    void process (float* left, float* right, const float* sidechainLeft, const float* sidechainRight,
                  int numSamples) override;

    /** L + 44 samples (L: limiter lookahead of 1.5 ms, at least 4; 64 before
        the first prepare). Constant between two prepare calls. */
    int latency() const override;

    /** Ends the running analysis and publishes its result when at least one
        second was counted. Audio thread (called from process). */
    void finishLearning() noexcept;

    /** The 47-row parameter table, ending with "bypass". */
    static const ParamTable& paramDefs();

    /** The 101 factory presets (Init, then 100 cities); the row index is the
        host program number. Built on the first call from any thread, then
        read without a lock. */
    static const FactoryPresetList& presets();

    // ---- Published output meters (exchanged at every block end) ----
    std::atomic<float> outMomentary { -70.0f };   ///< LUFS, 400 ms
    std::atomic<float> outShortTerm { -70.0f };   ///< LUFS, 3 s
    std::atomic<float> outIntegrated { -70.0f };  ///< LUFS, gated since the last meter reset
    std::atomic<float> outRange { 0.0f };         ///< LU
    std::atomic<float> outTruePeak { -70.0f };    ///< dBTP hold since the last meter reset, floor -70
    std::atomic<float> inMomentary { -70.0f };    ///< LUFS after the input gain
    std::atomic<float> correlation { 1.0f };      ///< -1..1, 300 ms weighted
    std::atomic<float> balance { 0.0f };          ///< (R - L) / (R + L) energy, -1..1
    std::atomic<float> gainReduction { 0.0f };    ///< dB >= 0, largest of the last block

    /** Current Tonal Sculpt band gains in dB (low shelf, two peaks, high
        shelf), stored at every control step while the stage is on. */
    std::atomic<float> sculptGainNow[zorbel::TonalSculpt::kNumBands] {};

    /** Gain reduction in dB, one value every second block; grHistoryPos is the
        next slot (so the entry there is the oldest). Relaxed accesses. */
    std::array<std::atomic<float>, kGrHistorySize> grHistory {};
    std::atomic<std::int32_t> grHistoryPos { 0 };

    /** The last 2048 final output samples per channel; the positions are the
        next index to be written. Relaxed accesses. */
    std::array<std::atomic<float>, kOutRingSize> outRingL {};
    std::atomic<std::int32_t> outRingPosL { 0 };
    std::array<std::atomic<float>, kOutRingSize> outRingR {};
    std::atomic<std::int32_t> outRingPosR { 0 };

    // ---- Smart Analyze, published ----
    std::atomic<bool> learning { false };          ///< requested or running (editor sets true, engine false)
    std::atomic<bool> learnResultReady { false };  ///< a finished result waits for the editor
    std::atomic<float> learnProgress { 0.0f };     ///< 0..1 of twelve counted seconds
    std::atomic<float> learnedBandGains[zorbel::kNumMatchBands] {};    ///< dB, -6..6
    std::atomic<float> measuredBandLevels[zorbel::kNumMatchBands] {};  ///< dB relative to their mean
    std::atomic<float> learnedGain { 0.0f };       ///< dB, -12..18

    // ---- Requests from the editor, consumed at the next block start ----
    std::atomic<bool> startLearnRequest { false };
    std::atomic<bool> stopLearnRequest { false };
    std::atomic<bool> resetMetersRequest { false };

private:
    /** Samples per run: the Tonal Sculpt control rate. The input and the
        Smart EQ take the whole block before the runs, the later stages after
        them. */
    static constexpr int kRunLength = 32;

    /** Input conditioning, gain, input tap, meter and analysis of a run. */
    void takeInput (float* left, float* right, int n) noexcept;
    /** Tonal Sculpt (its control step first) on a run. */
    void processRun (float* left, float* right, int n, const zorbel::BlockParams& p) noexcept;
    /** Soft clip, limiter and output gain, output taps and measurements. */
    void takeOutput (float* left, float* right, int n) noexcept;
    void publishBlockEnd (const zorbel::BlockParams& p) noexcept;

    zorbel::SmartEq smartEq;
    zorbel::TonalSculpt sculpt;
    zorbel::HarmonicGloss gloss;
    zorbel::TransientEdge transient;
    zorbel::StereoImager imager;
    zorbel::OutputStage output;
    zdsp::LoudnessMeter inMeter;
    zorbel::SmartAnalyze analyze;

    bool shelvesValid = false;
    float inGain = 1.0f;
    float inMaxL = 0.0f, inMaxR = 0.0f, outMaxL = 0.0f, outMaxR = 0.0f;
    std::int32_t grHistoryCounter = 0;
};
