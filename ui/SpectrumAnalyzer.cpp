#include "ui/SpectrumAnalyzer.h"
#include <cmath>

namespace zui
{
SpectrumAnalyzer::SpectrumAnalyzer()
    : fftData ((size_t) (2 * size), 0.0f), bins ((size_t) numBins, initialDb)
{
    // The window's mean, from the framework's own table applied to ones.
    std::fill (fftData.begin(), fftData.begin() + size, 1.0f);
    window.multiplyWithWindowingTable (fftData.data(), (size_t) size);
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
        sum += fftData[(size_t) i];
    windowGain = (float) (sum / size);
    std::fill (fftData.begin(), fftData.end(), 0.0f);
}

void SpectrumAnalyzer::analyse (float smoothing) noexcept
{
    window.multiplyWithWindowingTable (fftData.data(), (size_t) size);
    std::fill (fftData.begin() + size, fftData.end(), 0.0f);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);

    // A full-scale sine at a bin's centre reads 0 dB.
    const float g = 2.0f / (windowGain * (float) size);
    for (int i = 0; i < numBins; ++i)
    {
        const float m = fftData[(size_t) i] * g;
        // A non-finite sample in the tap (NaN, inf) spreads over the whole
        // transform; such a bin reads as the floor, so that the smoothed
        // levels never take up a value they could not leave again.
        const float level = (m > 0.0f && std::isfinite (m)) ? juce::jmax (floorDb, 20.0f * std::log10 (m)) : floorDb;
        auto& bin = bins[(size_t) i];
        bin = level > bin ? level : bin * smoothing + (1.0f - smoothing) * level;
    }
}
} // namespace zui
