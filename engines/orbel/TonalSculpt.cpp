#include "engines/orbel/TonalSculpt.h"
#include "core/dsp/CpuFeatures.h"
#include "engines/orbel/BiquadPair.h"
#include "engines/orbel/OrbelMath.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #define Z_ORBEL_WIDE_SCULPT 1
 #include <immintrin.h>
 #include "engines/orbel/WideBiquadStep.h"
#endif

namespace zorbel
{
namespace
{
constexpr double kDetectorFreq[TonalSculpt::kNumBands] = { 60.0, 320.0, 3000.0, 12000.0 };
constexpr ParamRow kGainRow[TonalSculpt::kNumBands] = { kTsSub, kTsLow, kTsHigh, kTsAir };
constexpr ParamRow kFreqRow[TonalSculpt::kNumBands] = { kTsF1, kTsF2, kTsF3, kTsF4 };

// A band is redesigned when its gain moved by more than this since the last design.
constexpr float kGainStepDb = 0.003f;

float envelopeDb (float env) noexcept
{
    return env <= 1.0e-9f ? -120.0f : std::max (20.0f * std::log10 (env), -120.0f);
}
} // namespace

namespace
{
BiquadAngle sculptBandAngle (int band, double freq, double sampleRate) noexcept
{
    const bool shelf = band <= 0 || band >= TonalSculpt::kNumBands - 1;
    return biquadAngle (std::max (freq, 5.0), shelf ? 0.75 : 0.8, sampleRate);
}

zdsp::BiquadCoefs sculptBandDesign (int band, const BiquadAngle& angle, double gainDb) noexcept
{
    if (band <= 0)
        return lowShelf (angle, gainDb);
    if (band >= TonalSculpt::kNumBands - 1)
        return highShelf (angle, gainDb);
    return peaking (angle, gainDb);
}
} // namespace

zdsp::BiquadCoefs sculptBandCoefs (int band, double freq, double gainDb, double sampleRate) noexcept
{
    return sculptBandDesign (band, sculptBandAngle (band, freq, sampleRate), gainDb);
}

TonalSculpt::TonalSculpt() noexcept
{
#if Z_ORBEL_WIDE_SCULPT
    haveAvx = zdsp::cpuHasAvx();
#endif
    wide = haveAvx;
}

void TonalSculpt::prepare (float newRate) noexcept
{
    sampleRate = newRate;
    for (int k = 0; k < kNumBands; ++k)
        sculptDetectors[k] = bandPass (kDetectorFreq[k], 0.9, sampleRate);
    sculptAttackCoef = onePoleCoef (0.002f, sampleRate);
    sculptReleaseCoef = onePoleCoef (0.030f, sampleRate);
    sculptSlowCoef = onePoleCoef (0.600f, sampleRate);
    sculptCoefsValid = false;
}

void TonalSculpt::reset() noexcept
{
    for (int k = 0; k < kNumBands; ++k)
    {
        sculptBandState[0][k].clear();
        sculptBandState[1][k].clear();
        sculptDetectorState[k].clear();
        sculptFastEnv[k] = 0.0f;
        sculptSlowEnv[k] = 0.0f;
    }
}

void TonalSculpt::controlStep (const BlockParams& p) noexcept
{
    const float dyn = p[kTsDyn];
    for (int k = 0; k < kNumBands; ++k)
    {
        const float g = p[kGainRow[k]];
        const float f = p[kFreqRow[k]];
        const float spread = envelopeDb (sculptFastEnv[k]) - envelopeDb (sculptSlowEnv[k]);
        const float d = std::clamp ((spread - 1.5f) / 6.0f, 0.0f, 1.0f) * dyn;
        const float target = (g < 0.0f ? g * (1.0f + d) : g * (1.0f - d)) - 1.5f * d * dyn;
        // A quarter of the way per step; once a step would be too small to
        // redesign the band, the glide lands on the target itself (it would
        // otherwise stop up to four such steps short for good: a flat band a
        // hundredth of a dB off, which shows in a null against the input).
        const float step = 0.25f * (target - sculptGainDb[k]);
        const float eased = std::fabs (step) <= kGainStepDb ? target : sculptGainDb[k] + step;
        const bool lands = eased == target && sculptGainDb[k] != target;

        const bool moved = std::fabs (f - sculptFreq[k]) > 0.1f;
        if (std::fabs (eased - sculptGainDb[k]) > kGainStepDb || lands || moved || ! sculptCoefsValid)
        {
            // The cosine and sine only when the frequency (or the rate) changed.
            if (! sculptCoefsValid || f != sculptFreq[k])
                sculptAngle[k] = sculptBandAngle (k, f, sampleRate);
            sculptGainDb[k] = eased;
            sculptFreq[k] = f;
            sculptBands[k] = sculptBandDesign (k, sculptAngle[k], eased);
        }
    }
    sculptCoefsValid = true;
}

#if Z_ORBEL_WIDE_SCULPT
/** The detectors of process() with all four filters in one AVX register,
    each lane the same operations as its pair's tick (the flush of decayed
    states a branch on the rare event), and the same followers. */
__attribute__ ((target ("avx"))) void TonalSculpt::detectWide (const float* left, const float* right, int n) noexcept
{
    const zdsp::BiquadCoefs* d = sculptDetectors;
    const __m256d b0 = _mm256_setr_pd (d[0].b0, d[1].b0, d[2].b0, d[3].b0);
    const __m256d b1 = _mm256_setr_pd (d[0].b1, d[1].b1, d[2].b1, d[3].b1);
    const __m256d b2 = _mm256_setr_pd (d[0].b2, d[1].b2, d[2].b2, d[3].b2);
    const __m256d a1 = _mm256_setr_pd (d[0].a1, d[1].a1, d[2].a1, d[3].a1);
    const __m256d a2 = _mm256_setr_pd (d[0].a2, d[1].a2, d[2].a2, d[3].a2);
    const BiquadState* st = sculptDetectorState;
    __m256d s1 = _mm256_setr_pd (st[0].s1, st[1].s1, st[2].s1, st[3].s1);
    __m256d s2 = _mm256_setr_pd (st[0].s2, st[1].s2, st[2].s2, st[3].s2);
    EnvelopeLanes fast, slow;
    std::memcpy (&fast, sculptFastEnv, sizeof fast);
    std::memcpy (&slow, sculptSlowEnv, sizeof slow);
    const EnvelopeLanes attack = EnvelopeLanes {} + sculptAttackCoef, release = EnvelopeLanes {} + sculptReleaseCoef;
    const float slowCoef = sculptSlowCoef;
    for (int i = 0; i < n; ++i)
    {
        const __m256d x = _mm256_set1_pd ((double) (0.5f * (left[i] + right[i])));
        const WideBiquadStep step = wideBiquadStep (b0, b1, b2, a1, a2, x, s1, s2);
        const __m256d y = step.y;
        s1 = step.s1;
        s2 = step.s2;
        const EnvelopeLanes e = (EnvelopeLanes) _mm_and_ps (_mm256_cvtpd_ps (y),
                                                            _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
        fast += (fast < e ? attack : release) * (e - fast);
        slow += slowCoef * (e - slow);
        fast = fast < 1.0e-20f ? EnvelopeLanes {} : fast;
        slow = slow < 1.0e-20f ? EnvelopeLanes {} : slow;
    }
    std::memcpy (sculptFastEnv, &fast, sizeof fast);
    std::memcpy (sculptSlowEnv, &slow, sizeof slow);
    alignas (32) double v1[4], v2[4];
    _mm256_store_pd (v1, s1);
    _mm256_store_pd (v2, s2);
    for (int k = 0; k < kNumBands; ++k)
    {
        sculptDetectorState[k].s1 = v1[k];
        sculptDetectorState[k].s2 = v2[k];
    }
}
#endif

void TonalSculpt::process (float* left, float* right, int n) noexcept
{
#if Z_ORBEL_WIDE_SCULPT
    if (wide)
        detectWide (left, right, n);
    else
#endif
        detect (left, right, n);

    // The bands in series, as one chain.
    chain.clear();
    for (int k = 0; k < kNumBands; ++k)
        chain.add (sculptBands[k], sculptBandState[0][k], sculptBandState[1][k]);
    chain.run (left, right, n);
}

void TonalSculpt::detect (const float* left, const float* right, int n) noexcept
{
    // The detectors all hear the mono sum before any band; they run two by
    // two side by side.
    static_assert (kNumBands == 4, "detectors are paired");
    const PairCoefs lowDetectors (sculptDetectors[0], sculptDetectors[1]);
    const PairCoefs highDetectors (sculptDetectors[2], sculptDetectors[3]);
    PairState lowStates (sculptDetectorState[0], sculptDetectorState[1]);
    PairState highStates (sculptDetectorState[2], sculptDetectorState[3]);
    // The four bands' envelopes in one register, each lane the same
    // operations as a band's own follower.
    typedef EnvelopeLanes Lanes;
    typedef int Bits __attribute__ ((vector_size (kNumBands * sizeof (int))));
    Lanes fast, slow;
    std::memcpy (&fast, sculptFastEnv, sizeof fast);
    std::memcpy (&slow, sculptSlowEnv, sizeof slow);
    const Lanes attack = Lanes {} + sculptAttackCoef, release = Lanes {} + sculptReleaseCoef;
    const float slowCoef = sculptSlowCoef;
    for (int i = 0; i < n; ++i)
    {
        const double m = (double) (0.5f * (left[i] + right[i]));
        const DoublePair lowOut = tick (lowDetectors, lowStates, DoublePair { m, m });
        const DoublePair highOut = tick (highDetectors, highStates, DoublePair { m, m });
        const Lanes withSign = { (float) lowOut[0], (float) lowOut[1], (float) highOut[0], (float) highOut[1] };
        Bits bits;
        std::memcpy (&bits, &withSign, sizeof bits);
        bits &= 0x7fffffff; // std::fabs
        Lanes e;
        std::memcpy (&e, &bits, sizeof e);
        fast += (fast < e ? attack : release) * (e - fast);
        slow += slowCoef * (e - slow);
        // A decaying envelope would otherwise settle on a subnormal value
        // for good; below 1e-20 it reads -120 dB either way.
        fast = fast < 1.0e-20f ? Lanes {} : fast;
        slow = slow < 1.0e-20f ? Lanes {} : slow;
    }
    std::memcpy (sculptFastEnv, &fast, sizeof fast);
    std::memcpy (sculptSlowEnv, &slow, sizeof slow);

    lowStates.storeTo (sculptDetectorState[0], sculptDetectorState[1]);
    highStates.storeTo (sculptDetectorState[2], sculptDetectorState[3]);
}
} // namespace zorbel
