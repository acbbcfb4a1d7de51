/*
 * Declares the engine's parameters as one constant table, where a row carries an id, a display
 * name, the lowest, highest and default value, and the kind of value it holds.
 */
#include "engines/dunvel/ZDunvelEngine.h"

// The table is a function-local static, so the first caller pays for building it and later callers
// get a reference to the same object. It reads no engine state and needs no instance.
const ParamTable& ZDunvelEngine::paramDefs()
{
    // The three numbers are minimum, maximum and default in the parameter's own unit: p1atk runs
    // from 0.1 to 100 ms and starts at 4 ms. Percent rows hold fractions, so 0.45 for p1duck means
    // 45 %. Switches are floats as well, 0 for off and 1 for on. A changed default has to stay
    // inside its row's range, as -18 dB does between -48 and 0 for p2thr.
    static const ParamTable defs {
        { "p1on",       "Pumper 1 On",           0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "p1duck",     "P1 Ducking",            0.0f,    1.0f,    0.45f,  PKind::percent },
        { "p1punch",    "P1 Punch",              0.0f,    1.0f,    0.35f,  PKind::percent },
        { "p1atk",      "P1 Attack",             0.1f,    100.0f,  4.0f,   PKind::milliseconds },
        { "p1rel",      "P1 Release",            10.0f,   1000.0f, 160.0f, PKind::milliseconds },
        { "p1relsync",  "P1 Release Sync",       0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "p1sc",       "P1 Sidechain",          0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "p1makeup",   "P1 Makeup Gain",        0.0f,    24.0f,   0.0f,   PKind::decibels },
        { "p1sync",     "P1 Pump Sync",          0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "p1rate",     "P1 Pump Rate",          0.0f,    2.0f,    0.0f,   PKind::division },
        { "p2on",       "Pumper 2 On",           0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "p2drive",    "P2 Drive",              0.0f,    1.0f,    0.2f,   PKind::percent },
        { "p2slam",     "P2 Sub Slam",           0.0f,    1.0f,    0.4f,   PKind::percent },
        { "p2ratio",    "P2 Ratio",              1.0f,    20.0f,   4.0f,   PKind::ratio },
        { "p2thr",      "P2 Threshold",          -48.0f,  0.0f,    -18.0f, PKind::decibels },
        { "p2knee",     "P2 Hard Knee",          0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "p2gain",     "P2 Gain",               -12.0f,  24.0f,   2.0f,   PKind::decibels },
        { "p2subboost", "P2 Sub Boost",          0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "p2lowsat",   "P2 Low-End Saturate",   0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "wkon",       "Walker On",             0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "wkmode",     "Walker Out of Control", 0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "wkswing",    "Walker Swing",          0.0f,    1.0f,    0.1f,   PKind::percent },
        { "wkdrift",    "Walker Chaotic Drift",  0.0f,    1.0f,    0.35f,  PKind::percent },
        { "wkfb",       "Walker Feedback",       0.0f,    1.0f,    0.15f,  PKind::percent },
        { "wkcross",    "Walker Cross-Pump",     0.0f,    1.0f,    0.2f,   PKind::percent },
        { "wkrate",     "Walker Rate",           0.0f,    2.0f,    1.0f,   PKind::walkRate },
        { "wkchaos",    "Chaos Trigger",         0.0f,    1.0f,    0.0f,   PKind::onOff },
        { "input",      "Input",                 -24.0f,  24.0f,   0.0f,   PKind::decibels },
        { "output",     "Output",                -24.0f,  12.0f,   0.0f,   PKind::decibels },
        { "mix",        "Mix",                   0.0f,    1.0f,    1.0f,   PKind::percent },
        { "limiter",    "Limiter",               0.0f,    1.0f,    1.0f,   PKind::onOff },
        { "bypass",     "Bypass",                0.0f,    1.0f,    0.0f,   PKind::onOff },
    };
    // The reference stays valid until static objects are destroyed at exit, so a caller can hold
    // on to it instead of copying the table.
    return defs;
}
