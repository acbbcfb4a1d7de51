#pragma once
#include <string>
#include <vector>

namespace ztest
{
/** Loudness of a signal as ffmpeg's ebur128 filter measures it: an
    independent reference for the loudness meter and the true-peak detector.

    The signal is written as a float WAV into a private temporary folder and
    ffmpeg runs on it with a fixed argument list (no shell), fed in blocks of
    lround(0.1 * sampleRate) samples so that its readings line up with the
    100 ms blocks of a BS.1770 meter. */
struct FfmpegLoudness
{
    /** Readings after one complete 100 ms block (3 decimals). */
    struct Block
    {
        double momentary = -70.0;  ///< LUFS; ffmpeg reads about -120.7 before 400 ms
        double shortTerm = -70.0;  ///< LUFS; about -120.7 before 3 s
        double integrated = -70.0; ///< LUFS
        double range = 0.0;        ///< LU
    };

    bool ok = false;           ///< false when ffmpeg is absent or failed; see error
    std::string error;         ///< why ok is false
    std::vector<Block> blocks; ///< one per complete block, in time order
    double truePeakDb = -200.0; ///< largest true peak of all channels, dBTP (0.1 dB resolution)
    double summaryIntegrated = -70.0; ///< ffmpeg's closing integrated reading (0.1 LU)
    double summaryRange = 0.0;        ///< ffmpeg's closing loudness range (0.1 LU)

    /** Full path of the ffmpeg program, empty when it is not installed. */
    static std::string programPath();

    /** Measures channels (1 or 2 of equal length) at sampleRate. */
    static FfmpegLoudness measure (const std::vector<std::vector<float>>& channels, int sampleRate);
};
} // namespace ztest
