#pragma once
#include <cstdint>

/** The kind of a parameter value. It decides the host parameter class, the
    value mapping, the display text and how typed text is read back. Values are
    stored in tables and must not be renumbered. */
enum class PKind : std::int32_t
{
    percent = 0,     ///< amount 0..1, shown in percent
    bipolarPercent,  ///< amount -1..1, shown in signed percent
    widthPercent,    ///< stereo width 0..2, shown in percent
    hertz,           ///< frequency in Hz (logarithmic travel)
    milliseconds,    ///< time in ms (logarithmic travel)
    decibels,        ///< level in dB
    lufs,            ///< loudness in LUFS
    qFactor,         ///< filter Q (logarithmic travel)
    ratio,           ///< compression ratio x : 1, 4 at mid travel
    integer,         ///< whole number
    onOff,           ///< switch, 0 or 1
    bandType,        ///< choice kinds from here on: values are item indices
    scSource,
    scDetect,
    scTarget,
    division,
    walkRate,
    glossType,
    style,
    os,
    rostaOrder
};

inline constexpr int kNumPKinds = 21;

/** True for the kinds whose values are item indices of a choice list. */
constexpr bool isChoiceKind (PKind k) noexcept
{
    return static_cast<int> (k) >= static_cast<int> (PKind::bandType)
        && static_cast<int> (k) <= static_cast<int> (PKind::rostaOrder);
}
