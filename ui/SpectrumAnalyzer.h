#pragma once
#include "core/engine/SampleTap.h"
#include <juce_dsp/juce_dsp.h>
#include <vector>

namespace zui
{
/** Smoothed magnitude spectrum in dB of the newest 4096 samples of a tap, for
    the spectrum displays. Message thread only: a display calls update() from
    its tick and then reads bins and sampleRate while painting. Everything is
    allocated here; update() allocates nothing and takes no lock. */
class SpectrumAnalyzer
{
public:
    static constexpr int order = 12;
    static constexpr int size = 1 << order; // samples per transform
    static constexpr int numBins = size / 2; // bin i stands for i * sampleRate / size Hz
    static constexpr float floorDb = -140.0f;
    static constexpr float initialDb = -120.0f;

    SpectrumAnalyzer();

    /** One analysis step over the tap's newest samples. smoothing (0..1) is the
        fall per update: a level above a bin's old value replaces it at once,
        a lower one is approached by old * smoothing + (1 - smoothing) * level. */
    template <int N>
    void update (const SampleTap<N>& tap, double newSampleRate, float smoothing) noexcept
    {
        static_assert (N >= size, "the tap must hold a whole transform");
        sampleRate = (float) newSampleRate;
        tap.copyLatest (fftData.data(), size); // oldest first
        analyse (smoothing);
    }

    juce::dsp::FFT fft { order };
    juce::dsp::WindowingFunction<float> window { (size_t) size, juce::dsp::WindowingFunction<float>::blackmanHarris, false };
    std::vector<float> fftData;                   // 2 * size: the transform's work buffer
    std::vector<float> bins;                      // numBins levels in dB
    float sampleRate = 48000.0f;                  // of the last update
    float windowGain = 0.0f;                      // mean of the window

private:
    void analyse (float smoothing) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
} // namespace zui
