#pragma once

namespace zorbel
{
/** Centre frequencies of the six match bands in Hz. */
inline constexpr float kMatchFreq[6] = { 60.0f, 180.0f, 600.0f, 2000.0f, 6000.0f, 14000.0f };

inline constexpr int kNumMatchBands = 6;
inline constexpr int kNumStyles = 4;

/** The tonal target of a Smart style ("NEUTRAL", "PUNCHY", "WIDE", "CRUSH")
    in dB at kMatchFreq: six values. The style is limited to 0..3. Any thread. */
const float* targetCurve (int style) noexcept;
} // namespace zorbel
