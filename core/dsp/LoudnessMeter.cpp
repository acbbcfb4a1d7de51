/*
 * Designs the two weighting filters and turns finished blocks into loudness readings. The inline
 * process adds weighted squares to blockSum and calls completeBlock when a block is full, which
 * puts the mean power into a ring. Windows over that ring give the momentary and short-term
 * values, and these fill the histograms from which integrated loudness and range are worked out.
 * prepare has to run before the first sample, as it sets both the filters and the block length.
 */
#include "core/dsp/LoudnessMeter.h"
#include <array>
#include <cmath>

namespace zdsp
{
namespace
{
// Mean powers up to this, about -120.7 LUFS, read as -70, which also keeps zero away from log10.
constexpr double silencePower = 1e-12;

/** Mean power that a histogram bin stands for. */
double binPowerOf (int i)
{
    // The inverse of loudnessOf at the bin's centre: bin 700 is 0 LUFS, a power of 10^0.0691 or
    // about 1.17.
    return std::pow (10.0, (i / 10.0 - 70.0 + 0.691) / 10.0);
}

// Worked out once at start-up, so that completeBlock needs no pow on the audio thread.
const std::array<double, LoudnessMeter::histBins> binPower = []
{
    std::array<double, LoudnessMeter::histBins> p {};
    for (int i = 0; i < LoudnessMeter::histBins; ++i)
        p[(size_t) i] = binPowerOf (i);
    return p;
}();

int binOf (float loudness) noexcept
{
    // Rounds to the nearest bin: -23.04 LUFS gives 469.6 and so bin 470. Values outside the
    // histogram land in its first or last bin.
    const long b = lroundf ((loudness + 70.0f) * 10.0f);
    return b < 0 ? 0 : (b >= LoudnessMeter::histBins ? LoudnessMeter::histBins - 1 : (int) b);
}

double loudnessOf (double power) noexcept
{
    return 10.0 * std::log10 (power) - 0.691;
}
} // namespace

void LoudnessMeter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    // Stage 1: the high shelf of BS.1770 (about +4 dB above 1.7 kHz), by the
    // bilinear transform for this rate.
    {
        const double k = std::tan (5284.078578647628 / sampleRate);
        const double q = 0.7071752369554196;
        const double vh = 1.5848647011308556;
        const double vb = 1.2587209302325617;
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }

    // Stage 2: the high-pass at about 38 Hz.
    {
        const double k = std::tan (119.8061151453059 / sampleRate);
        const double q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        highPass.b0 = 1.0 / a0;
        highPass.b1 = -2.0 / a0;
        highPass.b2 = 1.0 / a0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }

    const long samples = std::lround (0.1 * sampleRate);
    // 44100 Hz gives 4410 samples. The lower bound keeps completeBlock from dividing by zero, the
    // upper one keeps the count within 32 bits.
    blockSize = samples < 1 ? 1 : (samples > (1L << 30) ? (1 << 30) : (std::int32_t) samples);
    reset();
}

void LoudnessMeter::reset() noexcept
{
    momentary = shortTerm = integrated = -70.0f;
    range = 0.0f;
    for (int i = 0; i < 4; ++i)
        stateL[i] = stateR[i] = 0.0;
    blockSum = 0.0;
    gatedSum = 0.0;
    gatedCount = 0;
    blockFill = 0;
    ringPos = 0;
    blockCount = 0;
    for (auto& p : blockPower)
        p = 0.0;
    for (int i = 0; i < histBins; ++i)
        momentaryHist[i] = shortTermHist[i] = 0;
}

void LoudnessMeter::completeBlock() noexcept
{
    // blockSum holds both channels but is divided by the sample pairs alone, so the channel powers
    // add up rather than average.
    blockPower[ringPos] = blockSum / blockSize;
    ringPos = (ringPos + 1) % ringBlocks;
    // k is the zero-based index of the block just closed: the first full 400 ms window exists at k
    // = 3, the first 3 s window at k = 29.
    const std::int64_t k = blockCount++;
    blockSum = 0.0;
    blockFill = 0;

    if (k < 3)
        return;

    // Momentary: the 400 ms window of the last four blocks.
    {
        double sum = 0.0;
        // ringPos has already moved on, so j = 1 is the newest block. Adding ringBlocks keeps the
        // index from going negative: ringPos 2 with j = 4 gives slot 28.
        for (int j = 4; j >= 1; --j)
            sum += blockPower[(ringPos - j + ringBlocks) % ringBlocks];
        const double p = sum / 4.0;

        if (p <= silencePower)
        {
            momentary = -70.0f;
        }
        else
        {
            momentary = (float) loudnessOf (p);
            // The absolute gate: quieter windows still show as a reading but enter neither the
            // histogram nor the gated sum.
            if (momentary > -70.0f)
            {
                ++momentaryHist[binOf (momentary)];
                gatedSum += p;
                ++gatedCount;
            }
        }
    }

    // Integrated: the relative gate from the exact powers of the gated
    // windows, the average from the bins at or above the gate's bin.
    if (gatedCount > 0)
    {
        const double mean = gatedSum / (double) gatedCount;
        // The relative gate lies 10 LU under the mean: a mean of -20 LUFS puts it at -30, bin 400.
        const int gateBin = mean <= silencePower ? 0 : binOf ((float) (loudnessOf (mean) - 10.0));

        std::int64_t n = 0;
        double e = 0.0;
        for (int i = gateBin; i < histBins; ++i)
        {
            if (momentaryHist[i] != 0)
            {
                n += momentaryHist[i];
                // Averages powers, not decibels, with each window counted at the power of its
                // bin's centre.
                e += momentaryHist[i] * binPower[(size_t) i];
            }
        }
        integrated = (n > 0 && e / (double) n > silencePower) ? (float) loudnessOf (e / (double) n) : -70.0f;
    }

    if (k < ringBlocks - 1)
        return;

    // Short-term: the 3 s window of all thirty blocks.
    {
        double sum = 0.0;
        for (int j = ringBlocks; j >= 1; --j)
            sum += blockPower[(ringPos - j + ringBlocks) % ringBlocks];
        const double p = sum / (double) ringBlocks;

        if (p <= silencePower)
        {
            shortTerm = -70.0f;
        }
        else
        {
            shortTerm = (float) loudnessOf (p);
            if (shortTerm > -70.0f)
                ++shortTermHist[binOf (shortTerm)];
        }
    }

    // Loudness range, once a second: 10th to 95th percentile of the
    // short-term values at most 20 LU below their mean.
    if ((k + 1) % 10 != 0)
        return;

    std::int64_t n0 = 0;
    double e0 = 0.0;
    for (int i = 0; i < histBins; ++i)
    {
        if (shortTermHist[i] != 0)
        {
            n0 += shortTermHist[i];
            e0 += shortTermHist[i] * binPower[(size_t) i];
        }
    }
    if (n0 == 0)
        return;

    const double mean = e0 / (double) n0;
    // The -90 falls below the histogram, so binOf turns it into bin 0 and every value passes.
    const double gate = mean <= silencePower ? -90.0 : loudnessOf (mean) - 20.0;
    const int gateBin = binOf ((float) gate);

    std::int64_t n = 0;
    for (int i = gateBin; i < histBins; ++i)
        n += shortTermHist[i];
    // A spread needs at least two values above the gate.
    if (n < 2)
    {
        range = 0.0f;
        return;
    }

    const double lowCount = 0.1 * (double) n;
    const double highCount = 0.95 * (double) n;
    std::int64_t c = 0;
    int lowBin = -1;
    int highBin = -1;
    for (int i = gateBin; i < histBins; ++i)
    {
        // c counts the values up to and including bin i. With n = 25 the limits are 2.5 and 23.75,
        // so lowBin holds the 3rd smallest value and highBin the 24th.
        c += shortTermHist[i];
        if (lowBin < 0 && (double) c >= lowCount)
            lowBin = i;
        if ((double) c >= highCount)
        {
            highBin = i;
            break;
        }
    }

    // Bins 400 and 480 stand for -30 and -22 LUFS, a range of 8 LU.
    const double spread = lowBin >= 0 && highBin >= 0 ? (highBin / 10.0 - 70.0) - (lowBin / 10.0 - 70.0) : 0.0;
    range = spread > 0.0 ? (float) spread : 0.0f;
}
} // namespace zdsp
