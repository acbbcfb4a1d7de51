#pragma once
#include <algorithm>
#include <cmath>

namespace zdsp
{
/** True-peak estimate of one channel: the input is interpolated at four
    points a quarter sample apart (12-tap polyphase windowed sinc, every phase
    with DC gain 1) and the largest magnitude of the four is returned. The
    interpolated points lie 5.125 to 5.875 samples behind the newest input, so
    the estimate lags the signal by about 6 samples; owners that act on it
    delay their audio by 6 samples.

    The taps do not depend on the sample rate. Construction designs them;
    process() and clear() never allocate and belong to the audio thread. */
class TPDetector
{
public:
    static constexpr int phases = 4;
    static constexpr int taps = 12;

    /** Designs the taps; the history starts silent. */
    TPDetector() noexcept;

    /** Pushes one sample and returns the true-peak estimate around it,
        linear, >= 0. */
    float process (float x) noexcept
    {
        historyPos = historyPos == 0 ? taps - 1 : historyPos - 1;
        history[historyPos] = x;

        // The four phases run side by side over the same samples, each lane
        // summing its taps in order k = 0..11 in single precision.
        Lanes y = { 0.0f, 0.0f, 0.0f, 0.0f };
        int i = historyPos;
        for (int k = 0; k < taps; ++k)
        {
            y += lanes[k] * history[i];
            i = i == taps - 1 ? 0 : i + 1;
        }

        return std::max (std::max (std::fabs (y[0]), std::fabs (y[1])),
                         std::max (std::fabs (y[2]), std::fabs (y[3])));
    }

    /** Silences the history; the taps stay. */
    void clear() noexcept;

    float coefs[phases][taps] {}; ///< coefs[p][k]: tap k of phase p, k = 0 the newest sample (read only)
    float history[taps] {};       ///< the last 12 inputs (ring)
    int historyPos = 0;           ///< index of the newest input in history

private:
    typedef float Lanes __attribute__ ((vector_size (4 * sizeof (float))));
    Lanes lanes[taps] {}; ///< coefs transposed: lanes[k][p] = coefs[p][k]
};
} // namespace zdsp
