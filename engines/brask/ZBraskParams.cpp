/*
 * Builds the engine's parameter table: one row for the band count, then twelve bands, three
 * shifters and five global controls. Two local macros expand each band and shifter into a fixed
 * run of rows, pasting the number into id and name, so 3 gives "b3gain" and "Band 3 Gain". Rows
 * carry no index of their own, so their order has to match the row constants and field enums in
 * the engine header.
 */
#include "engines/brask/ZBraskEngine.h"

// Five rows per band: on, type, freq, gain, q.
#define Z_BRASK_BAND(n, type, freq)                                                  \
    { "b" #n "on",   "Band " #n " On",   0.0f,   1.0f,     1.0f,  PKind::onOff },    \
    { "b" #n "type", "Band " #n " Type", 0.0f,   6.0f,     type,  PKind::bandType }, \
    { "b" #n "freq", "Band " #n " Freq", 20.0f,  20000.0f, freq,  PKind::hertz },    \
    { "b" #n "gain", "Band " #n " Gain", -18.0f, 18.0f,    0.0f,  PKind::decibels }, \
    { "b" #n "q",    "Band " #n " Q",    0.1f,   18.0f,    0.9f,  PKind::qFactor }

// Ten rows per shifter: on, src, det, tgt, amt, shift, depth, atk, rel, thr.
#define Z_BRASK_SHIFTER(n, det, tgt)                                                       \
    { "s" #n "on",    "SC" #n " On",        0.0f,   1.0f,    1.0f,   PKind::onOff },          \
    { "s" #n "src",   "SC" #n " Source",    0.0f,   3.0f,    0.0f,   PKind::scSource },       \
    { "s" #n "det",   "SC" #n " Detect",    0.0f,   3.0f,    det,    PKind::scDetect },       \
    { "s" #n "tgt",   "SC" #n " Target",    0.0f,   15.0f,   tgt,    PKind::scTarget },       \
    { "s" #n "amt",   "SC" #n " Amount",    0.0f,   1.0f,    0.0f,   PKind::percent },        \
    { "s" #n "shift", "SC" #n " Shift",     -1.0f,  1.0f,    0.0f,   PKind::bipolarPercent }, \
    { "s" #n "depth", "SC" #n " Depth",     -1.0f,  1.0f,    -0.4f,  PKind::bipolarPercent }, \
    { "s" #n "atk",   "SC" #n " Attack",    0.1f,   200.0f,  4.0f,   PKind::milliseconds },   \
    { "s" #n "rel",   "SC" #n " Release",   5.0f,   2000.0f, 140.0f, PKind::milliseconds },   \
    { "s" #n "thr",   "SC" #n " Threshold", -60.0f, 0.0f,    -30.0f, PKind::decibels }

// The table is a function-local static, so its initialisation runs once even if threads race on
// the first call, and every call returns the same object.
const ParamTable& ZBraskEngine::paramDefs()
{
    // Position is the contract: bandRow (2, bandGain) is 1 + 2 * 5 + 3 = 14, which is "b3gain"
    // here, and shifterRow (1, scThr) is 61 + 10 + 9 = 80, "s2thr". Inserting or reordering a row
    // shifts the later ones away from their constants. The shifter target's upper limit of 15 is 4
    // + 11, the last band, so it depends on kMaxBands.
    static const ParamTable table {
        { "bands", "Bands", 3.0f, 12.0f, 6.0f, PKind::integer },

        Z_BRASK_BAND (1,  1.0f, 40.0f),
        Z_BRASK_BAND (2,  0.0f, 90.0f),
        Z_BRASK_BAND (3,  0.0f, 180.0f),
        Z_BRASK_BAND (4,  0.0f, 320.0f),
        Z_BRASK_BAND (5,  0.0f, 550.0f),
        Z_BRASK_BAND (6,  0.0f, 900.0f),
        Z_BRASK_BAND (7,  0.0f, 1500.0f),
        Z_BRASK_BAND (8,  0.0f, 2500.0f),
        Z_BRASK_BAND (9,  0.0f, 4200.0f),
        Z_BRASK_BAND (10, 0.0f, 7000.0f),
        Z_BRASK_BAND (11, 0.0f, 11000.0f),
        Z_BRASK_BAND (12, 2.0f, 15000.0f),

        Z_BRASK_SHIFTER (1, 1.0f, 0.0f),
        Z_BRASK_SHIFTER (2, 2.0f, 1.0f),
        Z_BRASK_SHIFTER (3, 3.0f, 2.0f),

        { "master", "Master Gain",  -24.0f, 24.0f, 0.0f, PKind::decibels },
        { "drywet", "Dry/Wet",      0.0f,   1.0f,  1.0f, PKind::percent },
        { "stereo", "Stereo",       0.0f,   2.0f,  1.0f, PKind::widthPercent },
        { "brask",  "Brask / Heat", 0.0f,   1.0f,  0.0f, PKind::percent },
        { "bypass", "Bypass",       0.0f,   1.0f,  0.0f, PKind::onOff },
    };
    return table;
}

#undef Z_BRASK_BAND
#undef Z_BRASK_SHIFTER
