/*
 * Holds the engine's parameter definitions and turns them into one block's set of values. One row
 * number addresses the table, the cache slot and BlockParams::value alike, so the table's order
 * and the ParamRow enum must agree. BlockParams::read combines the table with the live cache,
 * while BlockParams::defaults needs the table alone. Stages then work from the copied values,
 * which stay the same for the whole block even if the cache changes meanwhile.
 */
#include "engines/orbel/OrbelParams.h"

namespace zorbel
{
// The first call constructs the table, and the language makes concurrent first callers wait until
// it is complete; later calls return the same object.
const ParamTable& paramTable()
{
    // Each row gives identifier, display name, minimum, maximum, default and kind. The rows carry
    // no index of their own: "lmceiling" is row 40 because 40 rows precede it, and a row inserted
    // above it without the same change in ParamRow would make p[kLmCeiling] return another
    // parameter's value. The "amgain" range equals the clamp on LearnResult::gain, and the 9 dB
    // either way of "amg1" to "amg6" covers the 6 dB that computeLearnResult can give, so its
    // valid results fit without further limiting.
    static const ParamTable table {
        { "ovs",       "Oversampling",          0.0f,     2.0f,     1.0f,     PKind::os },
        { "amon",      "Smart On",              0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "amtarget",  "Smart Target",          -20.0f,   -6.0f,    -11.0f,   PKind::lufs },
        { "amstyle",   "Smart Style",           0.0f,     3.0f,     0.0f,     PKind::style },
        { "amglow",    "Smart Glow Macro",      0.0f,     1.0f,     0.25f,    PKind::percent },
        { "ammatch",   "Smart Match",           0.0f,     1.0f,     0.7f,     PKind::percent },
        { "amg1",      "Match 60 Hz",           -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amg2",      "Match 180 Hz",          -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amg3",      "Match 600 Hz",          -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amg4",      "Match 2 kHz",           -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amg5",      "Match 6 kHz",           -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amg6",      "Match 14 kHz",          -9.0f,    9.0f,     0.0f,     PKind::decibels },
        { "amgain",    "Match Gain",            -12.0f,   18.0f,    0.0f,     PKind::decibels },
        { "imon",      "Imager On",             0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "imsub",     "Imager Sub Mono",       0.0f,     1.0f,     0.85f,    PKind::percent },
        { "imlow",     "Imager Low-Mid Width",  0.0f,     2.0f,     1.0f,     PKind::widthPercent },
        { "imhigh",    "Imager High-Mid Width", 0.0f,     2.0f,     1.12f,    PKind::widthPercent },
        { "imglow",    "Imager Glow",           0.0f,     1.0f,     0.2f,     PKind::percent },
        { "tson",      "Sculpt On",             0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "tssub",     "Sculpt Sub",            -12.0f,   12.0f,    0.0f,     PKind::decibels },
        { "tslow",     "Sculpt Low-Mid",        -12.0f,   12.0f,    0.0f,     PKind::decibels },
        { "tshigh",    "Sculpt High-Mid",       -12.0f,   12.0f,    0.0f,     PKind::decibels },
        { "tsair",     "Sculpt Air",            -12.0f,   12.0f,    0.0f,     PKind::decibels },
        { "tsf1",      "Sculpt Sub Freq",       20.0f,    250.0f,   60.0f,    PKind::hertz },
        { "tsf2",      "Sculpt Low-Mid Freq",   100.0f,   1500.0f,  320.0f,   PKind::hertz },
        { "tsf3",      "Sculpt High-Mid Freq",  800.0f,   8000.0f,  3000.0f,  PKind::hertz },
        { "tsf4",      "Sculpt Air Freq",       4000.0f,  20000.0f, 12000.0f, PKind::hertz },
        { "tsdyn",     "Sculpt Dynamics",       0.0f,     1.0f,     0.5f,     PKind::percent },
        { "hgon",      "Gloss On",              0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "hgtype",    "Gloss Type",            0.0f,     3.0f,     0.0f,     PKind::glossType },
        { "hgdrive",   "Gloss Drive",           0.0f,     1.0f,     0.25f,    PKind::percent },
        { "hgcolor",   "Gloss Color",           -1.0f,    1.0f,     0.0f,     PKind::bipolarPercent },
        { "hgtexture", "Gloss Texture",         0.0f,     1.0f,     0.3f,     PKind::percent },
        { "hgglow",    "Gloss Glow Macro",      0.0f,     1.0f,     0.25f,    PKind::percent },
        { "teon",      "Transient On",          0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "teattack",  "Transient Attack",      -1.0f,    1.0f,     0.0f,     PKind::bipolarPercent },
        { "tesustain", "Transient Sustain",     -1.0f,    1.0f,     0.0f,     PKind::bipolarPercent },
        { "tepunch",   "Transient Punch",       -1.0f,    1.0f,     0.0f,     PKind::bipolarPercent },
        { "tesharp",   "Transient Sharp",       -1.0f,    1.0f,     0.0f,     PKind::bipolarPercent },
        { "lmon",      "Limiter On",            0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "lmceiling", "Limiter Ceiling",       -6.0f,    0.0f,     -1.0f,    PKind::decibels },
        { "lmrelease", "Limiter Release",       1.0f,     1000.0f,  120.0f,   PKind::milliseconds },
        { "lmtp",      "Limiter True Peak",     0.0f,     1.0f,     1.0f,     PKind::onOff },
        { "lmclip",    "Limiter Clip",          0.0f,     1.0f,     0.0f,     PKind::onOff },
        { "ingain",    "Input",                 -24.0f,   24.0f,    0.0f,     PKind::decibels },
        { "outgain",   "Output",                -24.0f,   6.0f,     0.0f,     PKind::decibels },
        { "bypass",    "Bypass",                0.0f,     1.0f,     0.0f,     PKind::onOff },
    };
    return table;
}

BlockParams BlockParams::read (const ParamCache& cache) noexcept
{
    const auto& table = paramTable();
    BlockParams p;
    // Stopping at kBypass skips exactly one row because it is the last one before kNumParams; a
    // row added after it would not be read here and would stay at 0.
    for (std::size_t row = 0; row < kBypass; ++row)
        p.value[row] = readParam (cache, table[row], row);
    // The default is 0, so on (kBypass) is false in a block read from the cache, whatever the
    // host's switch says.
    p.value[kBypass] = table[kBypass].def;
    return p;
}

BlockParams BlockParams::defaults() noexcept
{
    const auto& table = paramTable();
    BlockParams p;
    // Unlike read, this loop runs to kNumParams, so the bypass row needs no separate line.
    for (std::size_t row = 0; row < kNumParams; ++row)
        p.value[row] = table[row].def;
    return p;
}
} // namespace zorbel
