/*
 * Checks the parameter table and the factory presets that ZDunvelEngine hands out against expected
 * values written here. The first test fixes the order, ranges and defaults of the parameter rows.
 * The second walks the preset list row by row, checks each value against its parameter range, and
 * then takes minima and maxima over whole columns. The last compares four presets value by value.
 * Lookups by id go through value(), while the checks of column order index the lists directly, so
 * the id arrays have to keep their order.
 */
#include "engines/dunvel/ZDunvelEngine.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The position is part of the expectation: the index here is the row number in the parameter
// table. The kind checks in the first test rely on it, for instance row 9 is p1rate and row 25 is
// wkrate.
const char* const kIds[32] = { "p1on", "p1duck", "p1punch", "p1atk", "p1rel", "p1relsync", "p1sc", "p1makeup",
                               "p1sync", "p1rate", "p2on", "p2drive", "p2slam", "p2ratio", "p2thr", "p2knee",
                               "p2gain", "p2subboost", "p2lowsat", "wkon", "wkmode", "wkswing", "wkdrift", "wkfb",
                               "wkcross", "wkrate", "wkchaos", "input", "output", "mix", "limiter", "bypass" };

// Column order inside a preset, which differs from the table order: p1makeup comes after p1rate
// here, and mix comes before output. Seven table ids have no column: p1on, p1sc, p2on, wkon,
// wkchaos, input and bypass.
const char* const kPresetIds[25] = { "p1duck", "p1punch", "p1atk", "p1rel", "p1relsync", "p1sync", "p1rate",
                                     "p1makeup", "p2drive", "p2slam", "p2ratio", "p2thr", "p2knee", "p2gain",
                                     "p2subboost", "p2lowsat", "wkmode", "wkswing", "wkdrift", "wkfb", "wkcross",
                                     "wkrate", "mix", "output", "limiter" };

// The index is the preset row. Non-ASCII letters are written as UTF-8 bytes, and some literals are
// split after such a byte because a hex escape takes in every hex digit that follows. Unsplit, the
// c of "cksto" would become part of \xBC.
const char* const kNames[51] = {
    "00 - Init", "01 - Subquake Pumper", "02 - Beton-Bunker 4x4", "03 - Doppel-Herzschlag",
    "04 - Tiefdruck-Gebiet", "05 - Membran-Massaker", "06 - Sidechain-Abrissbirne",
    "07 - Gummiwand-Bounce", "08 - Kesselhaus-Druck", "09 - Atemnot-Groove",
    "10 - Sub-Zementierer", "11 - Kolbenfresser-Pump", "12 - Hydraulik-Pressluft",
    "13 - Nachtschicht-Dunvel", "14 - Stroboskop-Sog", "15 - Infraschall-Klatsche",
    "16 - Walker im Gleichschritt", "17 - Triolen-Stolperer", "18 - Polyrhythmik-Maschine",
    "19 - Schaukelstuhl-Kompression", "20 - Gezeiten-Welle", "21 - Pendel-Schlag",
    "22 - Magnetfeld-Puls", "23 - Synkopen-Wunder", "24 - Taktgeber-Mutant",
    "25 - Dampfhammer-Walzer", "26 - Herzrhythmus-Drift",
    "27 - Elastischer R\xC3\xBC" "cksto\xC3\x9F", "28 - Phasen-Schaukel", "29 - Zwillings-Turbine",
    "30 - Kontrollierter Einsturz", "31 - V\xC3\xB6llig au\xC3\x9F" "er Kontrolle",
    "32 - Reaktor-Kernschmelze", "33 - Betrunkener Drummer", "34 - Schleudergang 1600 U/min",
    "35 - Stromausfall im Club", "36 - Chaos-Pendel", "37 - Unberechenbarer Wahnsinn",
    "38 - Wackelkontakt-Gewitter", "39 - Freier Fall ohne Fallschirm", "40 - Nervenzusammenbruch",
    "41 - Erdbeben St\xC3\xA4rke 9.5", "42 - Amoklauf im Maschinenraum", "43 - Kurzschluss-Ekstase",
    "44 - Gravitations-Anomalie", "45 - Abrisskommando Ost", "46 - \xC3\x9C" "berdruck-Explosion",
    "47 - Schwarzes Loch Sog", "48 - Fiebertraum-Kompressor", "49 - Apokalypse Now",
    "50 - Totaler Systemkollaps" };

// Linear search that compares the text of the ids, not the pointers. A missing id records a
// non-fatal failure and the test carries on.
float value (const FactoryPreset& p, const char* id)
{
    for (const auto& [k, v] : p.values)
        if (std::strcmp (k, id) == 0)
            return v;
    ADD_FAILURE() << p.name << " lacks " << id;
    // NaN is unequal to every number, so an EXPECT_EQ on the result fails as well.
    return NAN;
}

bool inSet (int row, std::initializer_list<int> rows)
{
    for (int r : rows)
        if (r == row)
            return true;
    return false;
}

// Single-precision storage of a value given with at most four decimals.
void expectValue (float actual, double expected, const std::string& what)
{
    // Narrowing the expected value gives it the same rounding as the stored float. A number such
    // as 0.6605 has no exact binary form, so comparing float with double directly would fail even
    // for a correct table.
    EXPECT_EQ (actual, (float) expected) << what;
}
} // namespace

TEST (DunvelTable, RowsInOrderWithRangesAndDefaults)
{
    const auto& defs = ZDunvelEngine::paramDefs();
    // Fatal on purpose, since the loop below indexes 32 rows.
    ASSERT_EQ (defs.size(), 32u);
    // Two calls have to return the same object, not merely equal contents.
    EXPECT_EQ (&defs, &ZDunvelEngine::paramDefs());
    EXPECT_STREQ (defs[0].name, "Pumper 1 On");
    for (size_t i = 0; i < 32; ++i)
    {
        EXPECT_STREQ (defs[i].id, kIds[i]);
        EXPECT_LT (defs[i].min, defs[i].max) << defs[i].id;
        EXPECT_GE (defs[i].def, defs[i].min) << defs[i].id;
        EXPECT_LE (defs[i].def, defs[i].max) << defs[i].id;
    }
    // Spot checks of the kind by row number: p1rate, wkrate, p2ratio and p1atk.
    EXPECT_EQ (defs[9].kind, PKind::division);
    EXPECT_EQ (defs[25].kind, PKind::walkRate);
    EXPECT_EQ (defs[13].kind, PKind::ratio);
    EXPECT_EQ (defs[3].kind, PKind::milliseconds);
}

TEST (DunvelPresets, ListFollowsTheColumnRules)
{
    const auto& list = ZDunvelEngine::presets();
    ASSERT_EQ (list.size(), 51u);
    EXPECT_EQ (&list, &ZDunvelEngine::presets());
    const auto& defs = ZDunvelEngine::paramDefs();

    // Row 0 carries no values at all, so every later loop that looks up values has to leave it
    // out.
    EXPECT_TRUE (list[0].values.empty());
    EXPECT_STREQ (list[0].category, "Init");

    for (int row = 0; row <= 50; ++row)
    {
        const auto& p = list[(size_t) row];
        EXPECT_STREQ (p.name, kNames[row]);
        // Two digits and the terminating zero fit, as rows stop at 50.
        char number[4];
        std::snprintf (number, sizeof number, "%02d", row);
        EXPECT_EQ (std::string (p.name).substr (0, 2), number);
        if (row == 0)
            continue;

        // Both limits are inclusive: row 15 is still "Club & Bass", row 16 starts "Rhythmic
        // Walker" and row 31 starts "Out of Control".
        const char* cat = row <= 15 ? "Club & Bass" : (row <= 30 ? "Rhythmic Walker" : "Out of Control");
        EXPECT_STREQ (p.category, cat) << p.name;
        ASSERT_EQ (p.values.size(), 25u) << p.name;
        for (size_t k = 0; k < 25; ++k)
        {
            EXPECT_STREQ (p.values[k].first, kPresetIds[k]) << p.name;
            const int r = findParamRow (defs, p.values[k].first);
            // Stops the test before a negative row could be cast to size_t and used as an index.
            ASSERT_GE (r, 0);
            const float v = p.values[k].second;
            EXPECT_GE (v, defs[(size_t) r].min) << p.name << " " << p.values[k].first;
            EXPECT_LE (v, defs[(size_t) r].max) << p.name << " " << p.values[k].first;
            // At most four decimals.
            EXPECT_EQ ((float) (std::round ((double) v * 10000.0) / 10000.0), v) << p.name << " " << p.values[k].first;
        }

        const std::string n = p.name;
        EXPECT_EQ (value (p, "p1sync"), 1.0f) << n;
        EXPECT_EQ (value (p, "mix"), 1.0f) << n;
        EXPECT_EQ (value (p, "limiter"), 1.0f) << n;

        const bool freeRelease = inSet (row, { 39, 44, 47 });
        EXPECT_EQ (value (p, "p1relsync"), freeRelease ? 0.0f : 1.0f) << n;
        if (freeRelease)
        {
            EXPECT_EQ (value (p, "p1duck"), 0.85f) << n;
            EXPECT_EQ (value (p, "p1rel"), 600.0f) << n;
            EXPECT_EQ (value (p, "wkdrift"), 0.9f) << n;
        }
        EXPECT_EQ (value (p, "p1rate"), inSet (row, { 3, 7, 19, 20, 21, 27, 28, 29, 36 }) ? 1.0f : 0.0f) << n;
        EXPECT_EQ (value (p, "wkmode"), row >= 31 ? 1.0f : 0.0f) << n;
        // The six rows expecting 0 are all in the p1rate list above too. Rows 3, 29 and 36 of that
        // list stay at 1 here.
        const float wkrate = inSet (row, { 7, 19, 20, 21, 27, 28 }) ? 0.0f : (inSet (row, { 18, 23, 24 }) ? 2.0f : 1.0f);
        EXPECT_EQ (value (p, "wkrate"), wkrate) << n;
        EXPECT_EQ (value (p, "p2subboost"), inSet (row, { 1, 2, 4, 5, 10, 15 }) ? 1.0f : 0.0f) << n;

        // These rows share four settings: low saturation on, output at -3, knee at 1 and ratio at
        // exactly 20. The two lists have no row in common, so the ratio checks below cannot
        // contradict each other.
        const bool slammed = inSet (row, { 32, 41, 42, 43, 46, 49, 50 });
        const bool hardKnee = inSet (row, { 4, 8, 11, 12, 25 });
        EXPECT_EQ (value (p, "p2lowsat"), slammed ? 1.0f : 0.0f) << n;
        EXPECT_EQ (value (p, "output"), slammed ? -3.0f : 0.0f) << n;
        EXPECT_EQ (value (p, "p2knee"), slammed || hardKnee ? 1.0f : 0.0f) << n;
        if (slammed)
            EXPECT_EQ (value (p, "p2ratio"), 20.0f) << n;
        else
            EXPECT_LT (value (p, "p2ratio"), 20.0f) << n;
        if (hardKnee)
        {
            EXPECT_GE (value (p, "p2ratio"), 6.9263f) << n;
            EXPECT_LE (value (p, "p2ratio"), 11.9648f) << n;
        }
    }

    // Each column spans exactly its stated range over rows 1..50.
    struct Span { const char* id; double lo, hi; };
    // These 14 columns vary freely from row to row. The other 11 are already fixed by the row
    // rules above, which together makes the 25 columns.
    const Span spans[] = {
        { "p1duck", 0.3552, 0.8757 }, { "p1punch", 0.2011, 0.6373 }, { "p1atk", 1.5105, 7.6787 },
        { "p1rel", 92.0078, 600.0 }, { "p1makeup", 0.0418, 2.9498 }, { "p2drive", 0.1014, 0.809 },
        { "p2slam", 0.2598, 0.8177 }, { "p2ratio", 3.3552, 20.0 }, { "p2thr", -25.7582, -14.0138 },
        { "p2gain", 6.5, 12.9 }, { "wkswing", 0.0, 0.75 }, { "wkdrift", 0.2034, 0.9315 },
        { "wkfb", 0.0507, 0.6997 }, { "wkcross", 0.1076, 0.7 },
    };
    for (const auto& s : spans)
    {
        // The start values lie far outside every expected span, so the first real value replaces
        // both.
        float lo = 1e9f, hi = -1e9f;
        for (int row = 1; row <= 50; ++row)
        {
            const float v = value (list[(size_t) row], s.id);
            // The running value comes first, so a NaN from a failed lookup compares false and
            // leaves it unchanged.
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        EXPECT_EQ (lo, (float) s.lo) << s.id;
        EXPECT_EQ (hi, (float) s.hi) << s.id;
    }

    // The loop above only bounds the ratio of these rows. Here both bounds also have to be reached
    // by some row.
    float kneeLo = 1e9f, kneeHi = 0.0f;
    for (int row : { 4, 8, 11, 12, 25 })
    {
        kneeLo = std::min (kneeLo, value (list[(size_t) row], "p2ratio"));
        kneeHi = std::max (kneeHi, value (list[(size_t) row], "p2ratio"));
    }
    EXPECT_EQ (kneeLo, 6.9263f);
    EXPECT_EQ (kneeHi, 11.9648f);
}

TEST (DunvelPresets, GivenRowsExactly)
{
    // Values follow the order of kPresetIds. In the last line the eleventh value is p2ratio at 20
    // and the second to last is output at -3, as the rules for row 50 demand.
    const double rows[4][25] = {
        { 0.6605, 0.5187, 7.2234, 251.0536, 1, 1, 0, 0.8308, 0.1662, 0.8177, 4.2396, -20.6809, 0,
          9.9, 1, 0, 0, 0, 0.3517, 0.0782, 0.2085, 1, 1, 0, 1 },
        { 0.4973, 0.5893, 2.7152, 216.1208, 1, 1, 0, 1.1316, 0.2172, 0.4678, 3.6915, -21.7636, 0,
          9.4, 0, 0, 0, 0.2861, 0.5824, 0.2316, 0.2012, 2, 1, 0, 1 },
        { 0.85, 0.5702, 7.5003, 600, 0, 1, 0, 0.5083, 0.3232, 0.318, 4.7185, -16.5972, 0,
          7.7, 0, 0, 1, 0.1208, 0.9, 0.2728, 0.5977, 1, 1, 0, 1 },
        { 0.4175, 0.5101, 3.3843, 234.5474, 1, 1, 0, 1.6061, 0.809, 0.5625, 20, -19.6444, 1,
          11.1, 0, 1, 1, 0.152, 0.6698, 0.6997, 0.4964, 1, 1, -3, 1 },
    };
    const int rowIndex[4] = { 1, 18, 39, 50 };
    const auto& list = ZDunvelEngine::presets();
    for (int k = 0; k < 4; ++k)
    {
        const auto& p = list[(size_t) rowIndex[k]];
        ASSERT_EQ (p.values.size(), 25u);
        for (size_t c = 0; c < 25; ++c)
            expectValue (p.values[c].second, rows[k][c], std::string (p.name) + " " + kPresetIds[c]);
    }
}
