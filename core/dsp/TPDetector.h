#pragma once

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

        // The ring read oldest-last as one straight line, so that the four
        // phases run side by side over the same samples.
        float line[taps];
        for (int k = 0; k < taps; ++k)
        {
            const int i = historyPos + k;
            line[k] = history[i < taps ? i : i - taps];
        }

        float y[phases] = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (int k = 0; k < taps; ++k)
            for (int p = 0; p < phases; ++p)
                y[p] += coefs[p][k] * line[k];

        float peak = 0.0f;
        for (int p = 0; p < phases; ++p)
        {
            const float a = y[p] < 0.0f ? -y[p] : y[p];
            peak = a > peak ? a : peak;
        }
        return peak;
    }

    /** Silences the history; the taps stay. */
    void clear() noexcept;

    float coefs[phases][taps] {}; ///< coefs[p][k]: tap k of phase p, k = 0 the newest sample
    float history[taps] {};       ///< the last 12 inputs (ring)
    int historyPos = 0;           ///< index of the newest input in history
};
} // namespace zdsp
