#pragma once
#include "core/dsp/BiquadCoefs.h"
#include "core/engine/EngineBase.h"
#include "core/params/FactoryPreset.h"
#include "core/params/ParamDef.h"
#include "engines/brask/BandBank.h"
#include "engines/brask/BandDesign.h"
#include <array>
#include <atomic>
#include <cstdint>

/** Multiband equaliser of 3 to 12 bands whose frequencies and gains three
    sidechain-triggered shifters move, followed by an asymmetric tanh
    saturation ("brask") with a 7 Hz DC blocker, stereo width, master gain and
    a dry/wet mix. No latency, no oversampling; processes left and right in
    place, allocates nothing and takes no lock while processing.

    Parameters are read once per block; control work (shifter levels, band
    glides, coefficient updates) runs once per 32-sample chunk. The control
    work of up to 16 chunks runs first, then the band bank over all of them
    with each chunk's coefficients, then the rest of the path. */
class ZBraskEngine : public EngineBase
{
public:
    /** Takes an optional sidechain (the processor adds a "Sidechain" bus). */
    static constexpr bool hasSidechain = true;
    static constexpr int kMaxBands = 12;
    static constexpr int kMinBands = 3;
    static constexpr int kNumShifters = 3;
    static constexpr int kHistorySize = 256;
    static constexpr int kChunk = 32;

    // Row positions in paramDefs().
    static constexpr int kRowBands = 0;
    static constexpr int kBandRowsStart = 1;
    static constexpr int kRowsPerBand = 5;
    static constexpr int kShifterRowsStart = kBandRowsStart + kMaxBands * kRowsPerBand;  // 61
    static constexpr int kRowsPerShifter = 10;
    static constexpr int kRowMaster = kShifterRowsStart + kNumShifters * kRowsPerShifter; // 91
    static constexpr int kRowDryWet = kRowMaster + 1;
    static constexpr int kRowStereo = kRowMaster + 2;
    static constexpr int kRowBrask = kRowMaster + 3;
    static constexpr int kRowBypass = kRowMaster + 4;
    static constexpr int kNumParams = kRowBypass + 1;  // 96

    enum BandField { bandOn = 0, bandType, bandFreq, bandGain, bandQ };
    enum ShifterField { scOn = 0, scSrc, scDet, scTgt, scAmt, scShift, scDepth, scAtk, scRel, scThr };

    /** Row of field f of band b (0..11). */
    static constexpr int bandRow (int b, BandField f) noexcept { return kBandRowsStart + b * kRowsPerBand + f; }
    /** Row of field f of shifter k (0..2). */
    static constexpr int shifterRow (int k, ShifterField f) noexcept { return kShifterRowsStart + k * kRowsPerShifter + f; }

    /** Single-writer ring of one shifter's recent values for the editor's
        envelope display. The audio thread stores an entry, then advances
        writePos (the next slot to write); all accesses relaxed. */
    struct HistoryRing
    {
        std::array<std::atomic<float>, kHistorySize> data {};
        std::atomic<std::int32_t> writePos { 0 };
    };

    ZBraskEngine();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void process (float* left, float* right,
                  const float* sidechainLeft, const float* sidechainRight,
                  int numSamples) override;

    /** The 96-row parameter table, built on first use. */
    static const ParamTable& paramDefs();

    /** The 41 factory presets, built on first use; the row index is the host
        program number. */
    static const FactoryPresetList& presets();

    //==========================================================================
    // Published for the editor: written by the audio thread, read on the
    // message thread with relaxed loads. A reader may see consecutive blocks
    // mixed, which only affects one display frame.

    /** Each band's current frequency in Hz after shifting and smoothing;
        0 until the band has been through one control chunk. */
    std::array<std::atomic<float>, kMaxBands> bandFreqNow {};

    /** Each band's current gain in dB after shifting and smoothing. */
    std::array<std::atomic<float>, kMaxBands> bandGainNow {};

    /** Each shifter's value at the end of the last block, 0..its amount;
        0 while the shifter is off. */
    std::array<std::atomic<float>, kNumShifters> shifterValue {};

    /** One entry per sampleRate / 128 samples (truncated, at least 1): each
        shifter's value, 0 while it is off. 256 entries cover about 2 s. */
    std::array<HistoryRing, kNumShifters> shifterHistory;

private:
    struct ShifterState
    {
        bool on = true;
        std::int32_t src = 0;   // 0 INPUT, 1 EXT SC, 2 MID, 3 SIDE
        std::int32_t det = -1;  // detector the coefficients were made for; -1 none
        std::int32_t tgt = 0;   // 0 LOWS, 1 MIDS, 2 HIGHS, 3 ALL, 4.. BAND 1..12
        float amt = 0.0f;
        float shift = 0.0f;
        float depth = 0.0f;
        float atkCoef = 0.1f;
        float relCoef = 0.01f;
        float atkFor = -1.0f, relFor = -1.0f, coefRate = 0.0f;  // what atkCoef and relCoef were made from
        float thr = -30.0f;
        float value = 0.0f;
        zdsp::BiquadCoefs detCoefs {};
        double detS1 = 0.0, detS2 = 0.0;
        float env = 0.0f;
    };

    struct BandState
    {
        bool initialised = false;
        bool on = true;
        std::int32_t type = -1;
        std::int32_t stages = 0;
        float logFreq = 10.0f;
        float gain = 0.0f;
        float q = 1.0f;
        float lastLogFreq = 0.0f, lastGain = 0.0f, lastQ = 0.0f;
        float freqParam = -1.0f, logFreqParam = 0.0f;  // log2 of the last unshifted target
        float freqNowLog = -1.0f, freqNow = 0.0f;       // exp2 of the last smoothed value
        struct Target
        {
            float freq = -1.0f, gain = 0.0f, q = 0.0f, step = 0.0f;
            bool on = false;
            std::int32_t type = -1;
        };
        Target lastTarget {};  // what the last update aimed at, and its smoothing step
        bool settled = false;  // the last update changed nothing
        zdsp::BiquadCoefs c1 {}, c2 {};
    };

    struct SatState
    {
        double prevIn = 0.0;
        double prevF = 0.0;
    };

    struct DcBlock
    {
        float prevIn = 0.0f;
        float prevOut = 0.0f;
        float coef = 0.9995f;
    };

    /** Per-block constants of the signal path. */
    struct BlockConstants
    {
        int numBands = 6;
        float master = 1.0f;
        bool satOn = false;
        float drive = 1.0f, comp = 1.0f, bias = 0.0f, satMix = 0.0f;
        bool widthOn = false;
        float width = 1.0f;
        float dryWet = 1.0f;
        bool fullyWet = true;
    };

    void updateShifterRecords (const float* p) noexcept;
    void runShifters (const float* l, const float* r, const float* scL, const float* scR, int len) noexcept;
    /** What one chunk's band update leaves for the band bank. */
    struct ChunkPlan
    {
        std::uint32_t clears = 0;   // bands whose filter states clear before the chunk
        std::uint32_t layout = 0;   // sections that run in it
        bool redesigned = false;    // some band has new coefficients
    };
    ChunkPlan updateBands (const float* p, int numBands, int len) noexcept;
    void renderGroup (float* l, float* r, int len, std::uint32_t layout, const BlockConstants& k) noexcept;
    void advanceHistory (int len) noexcept;
    float saturate (float x, int ch, const BlockConstants& k) noexcept;

    std::array<ShifterState, kNumShifters> shifters;
    std::array<BandState, kMaxBands> bandStates;
    static_assert (kChunk == zbrask::BandBank::kChunk && kMaxBands == zbrask::BandBank::kMaxBands);
    zbrask::BandBank bank;
    /** One band's parameters as this block reads them. */
    struct BandParams
    {
        float f = 1000.0f, g = 0.0f, q = 1.0f;
        float fHeld = 1000.0f, gHeld = 0.0f;  // f and g held to the targets' limits
        bool on = true;
        std::int32_t type = 0;
        std::int32_t bandClass = 1;            // 0 LOWS, 1 MIDS, 2 HIGHS
    };
    std::array<BandParams, kMaxBands> blockBands {};

    /** Every band's last update changed nothing, no shifter moving, with
        this smoothing step and layout; cleared whenever a band parameter,
        the band count or the rate changes. */
    bool allSettled = false;
    float settledStep = 0.0f;
    std::uint32_t settledLayout = 0;
    int settledBands = 0;
    float smoothingLen = -1.0f, smoothingRate = 0.0f, smoothingCoef = 1.0f;
    SatState satState[2];
    DcBlock dcBlock[2];
    bool smoothingPrimed = false;
    std::int32_t historyCounter = 0;

    const ParamTable* defs = nullptr;
    alignas (16) float rowDefault[kNumParams] {};
    alignas (16) float rowLow[kNumParams] {};
    alignas (16) float rowHigh[kNumParams] {};

    /** The bank's record that holds every band's current coefficients for
        recordLayout, or -1; a group starting on it need not write it again. */
    int currentRecord = -1;
    std::uint32_t recordLayout = 0;
};
