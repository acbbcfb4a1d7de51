#pragma once
#include "core/dsp/LookaheadLimiter.h"
#include "core/engine/EngineBase.h"
#include "core/params/FactoryPreset.h"
#include "core/params/ParamDef.h"
#include "engines/dunvel/DunvelSnapshot.h"
#include "engines/dunvel/Pumper1.h"
#include "engines/dunvel/Pumper2.h"
#include "engines/dunvel/Walker.h"
#include "engines/dunvel/WalkerRandom.h"
#include <array>
#include <atomic>

/** Bass and sub dynamics: Pumper 1 (synced or triggered ducking with punch),
    Pumper 2 (drive, sub slam and a stereo-linked compressor) and the Walker
    (rhythmic or chaotic gain modulation) in series, then dry/wet mix, output
    gain and a 1 ms lookahead limiter that always runs, so the latency never
    depends on the parameters.

    The stages follow the host tempo through `beatClock`: while the host plays
    and reports a position every block starts at its quarter-note position;
    otherwise the clock runs on at the host tempo from where it was.

    Everything the editor reads is published through relaxed atomics at block
    end (the history ring as it is written). */
class ZDunvelEngine : public EngineBase
{
public:
    /** Takes an optional sidechain (the processor adds a "Sidechain" bus). */
    static constexpr bool hasSidechain = true;
    static constexpr int kHistorySize = 384;
    static constexpr float kCeiling = 0.966f;       ///< limiter ceiling, -0.3 dBFS
    static constexpr float kLimiterRelease = 60.0f;  ///< ms
    static constexpr float kLookaheadMs = 1.0f;

    ZDunvelEngine();
    ~ZDunvelEngine() override;

    /** Host thread, audio stopped: sizes the limiter and designs the filters
        for the rate, then reset(). maxBlock is not needed (no block buffers). */
    void prepare (double sampleRate, int maxBlock) override;

    /** Clears the signal path. The random sequence, the last stutter depth,
        the history ring, the published values and the beat clock run on. */
    void reset() override;

    /** Audio thread. Any numSamples >= 1; the sidechain (both pointers or
        neither) triggers Pumper 1 when "p1sc" is on. */
    void process (float* left, float* right,
                  const float* sidechainLeft, const float* sidechainRight,
                  int numSamples) override;

    /** The limiter's delay, lookahead - 1 samples: 43 / 47 / 95 at 44.1 / 48 / 96 kHz. */
    int latency() const override;

    /** The 32-row parameter table, built on first call (thread safe). */
    static const ParamTable& paramDefs();

    /** The 51 factory presets, built on first call (thread safe). */
    static const FactoryPresetList& presets();

    // Published values, stored at the end of every block (relaxed).
    std::atomic<float> pump1Gr { 0.0f };   ///< largest Pumper 1 ducking of the block, dB >= 0
    std::atomic<float> pump2Gr { 0.0f };   ///< largest Pumper 2 compressor reduction, dB >= 0
    std::atomic<float> walkerGr { 0.0f };  ///< largest Walker reduction incl. stutter, dB >= 0
    std::atomic<bool> driveClip { false };     ///< a driven Pumper 2 sample exceeded 1.0
    std::atomic<bool> limiterActive { false }; ///< the limiter gain fell below 0.98
    std::atomic<bool> chaosHeld { false };     ///< "wkchaos" was on

    /** Walker envelope trace (-1..1.4), one value every int(sampleRate / 160)
        samples; walkerHistoryPos is the next slot to be written. */
    std::array<std::atomic<float>, kHistorySize> walkerHistory;
    std::atomic<int> walkerHistoryPos { 0 };

    /** Pumper 2 output peak holds (linear); the editor takes them with an
        exchange for 0. */
    std::atomic<float> pump2PeakL { 0.0f };
    std::atomic<float> pump2PeakR { 0.0f };

private:
    /** The sample loop with the math form M (DunvelFastMath.h). */
    template <typename M>
    void run (float* left, float* right, const float* sidechainLeft, const float* sidechainRight,
              int numSamples) noexcept;

    /** envelope: the Walker envelope after this sample (read when walkerOn). */
    void pushHistory (bool walkerOn, bool chaosOn, float envelope) noexcept;

    zdsp::LookaheadLimiter outputLimiter;
    zdunvel::Pumper1 pumper1;
    zdunvel::Pumper2 pumper2;
    zdunvel::Walker walker;
    zdunvel::WalkerRandom rng;
    zdunvel::DunvelSnapshot params;
    int historyCounter = 0;
};
