/*
 * Checks the engine's factory presets twice over: first as data, then by playing them through a
 * BraskRig. The hand-written table of expected rows drives the data checks. It is expanded into
 * the exact list of parameter ids each preset must store, and five presets are also compared value
 * by value. The remaining tests apply presets to a rig and look at the parameters, the published
 * band positions or the rendered audio. Row numbers are shared by the table and the engine's list,
 * so inserting or moving a preset means changing both, along with the row numbers written into the
 * tests.
 */
#include "tests/engines/brask/BraskRig.h"
#include "tests/support/common/TestSignals.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using brasktest::paramId;

namespace
{
// What one preset must look like from outside: its labels, its band count and which shifters it
// describes completely. The parameter values themselves are not held here.
struct RowSpec
{
    const char* name;
    const char* category;
    int bands;
    std::vector<int> shifters;  // set in full, 1-based
    // Written out by hand as a cross-check on expectedIds. Row 0 has 1 + 5 * 6 = 31 pairs; a later
    // row has 8 + 5 * bands + 9 * shifters, so row 5 with 4 bands and 2 shifters has 8 + 20 + 18 =
    // 46.
    size_t pairs;
};

// The index is the row number, which must equal the two digits that open the name.
const RowSpec rowSpecs[41] = {
    { "00 - Init (flat, 6 bands)", "Init", 6, {}, 31 },
    { "01 - 3-Band Warm Sculpt", "3-Band Quick", 3, {}, 23 },
    { "02 - 3-Band Sub & Air", "3-Band Quick", 3, {}, 23 },
    { "03 - 3-Band Vocal Pocket", "3-Band Quick", 3, { 2 }, 32 },
    { "04 - 4-Band Kick & Bass Lock", "4-Band Groove", 4, { 1 }, 37 },
    { "05 - 4-Band Sidechain Carve", "4-Band Groove", 4, { 1, 2 }, 46 },
    { "06 - 5-Band Punchy Drums", "5-Band Mix", 5, { 3 }, 42 },
    { "07 - 6-Band Synth Shifter", "6-Band Creative", 6, { 2 }, 47 },
    { "08 - 6-Band Midrange Unmasking", "6-Band Creative", 6, { 2 }, 47 },
    { "09 - 7-Band Rhythmic Spectral Tilt", "7-Band Motion", 7, { 1 }, 52 },
    { "10 - 8-Band Quantum Formant", "8-Band Futurism", 8, { 2 }, 57 },
    { "11 - 8-Band Triple SC Pulse", "8-Band Futurism", 8, { 1, 2, 3 }, 75 },
    { "12 - 9-Band Acid Resonance", "9-Band Experimental", 9, { 2 }, 62 },
    { "13 - 10-Band Harmonic Comb", "10-Band Precision", 10, {}, 58 },
    { "14 - 11-Band Stereo Split Shift", "11-Band Precision", 11, { 3 }, 72 },
    { "15 - 12-Band Surgical", "12-Band Surgical", 12, {}, 68 },
    { "16 - 12-Band Full Spectrum Brask", "12-Band Surgical", 12, {}, 68 },
    { "17 - 3-Band Mastering Smile", "3-Band Quick", 3, {}, 23 },
    { "18 - 4-Band Broadcast Voice", "4-Band Groove", 4, {}, 28 },
    { "19 - 4-Band Lo-Fi Telephone", "4-Band Groove", 4, {}, 28 },
    { "20 - 5-Band Bass Growl Focus", "5-Band Mix", 5, {}, 33 },
    { "21 - 5-Band Kick Thump Carver", "5-Band Mix", 5, {}, 33 },
    { "22 - 5-Band Acoustic Guitar Sparkle", "5-Band Mix", 5, {}, 33 },
    { "23 - 6-Band Pop Vocal Polish", "6-Band Creative", 6, { 3 }, 47 },
    { "24 - 6-Band De-Esser Shifter", "6-Band Creative", 6, { 3 }, 47 },
    { "25 - 6-Band Piano Clarity", "6-Band Creative", 6, {}, 38 },
    { "26 - 7-Band Hip-Hop Low End", "7-Band Motion", 7, { 1 }, 52 },
    { "27 - 7-Band Techno Rumble Pump", "7-Band Motion", 7, { 1 }, 52 },
    { "28 - 7-Band Snare Crack", "7-Band Motion", 7, { 3 }, 52 },
    { "29 - 8-Band Mix Bus Glue", "8-Band Futurism", 8, {}, 48 },
    { "30 - 8-Band Ducking Pad Wash", "8-Band Futurism", 8, { 1 }, 57 },
    { "31 - 8-Band Air Lift Shifter", "8-Band Futurism", 8, { 3 }, 57 },
    { "32 - 9-Band Vintage Console", "9-Band Experimental", 9, {}, 53 },
    { "33 - 9-Band Overhead Shine", "9-Band Experimental", 9, {}, 53 },
    { "34 - 9-Band Sub Harmonic Brask", "9-Band Experimental", 9, {}, 53 },
    { "35 - 10-Band Orchestral Balance", "10-Band Precision", 10, {}, 58 },
    { "36 - 10-Band Formant Morph Voice", "10-Band Precision", 10, { 1, 2 }, 76 },
    { "37 - 11-Band Psy Squelch", "11-Band Precision", 11, { 1, 2 }, 81 },
    { "38 - 11-Band Cinematic Wide", "11-Band Precision", 11, { 3 }, 72 },
    { "39 - 12-Band Mastering Precision", "12-Band Surgical", 12, {}, 68 },
    { "40 - 12-Band Hyper Brask Overdrive", "12-Band Surgical", 12, { 1 }, 77 },
};

/** The pair ids a row must hold, in order. */
std::vector<std::string> expectedIds (int row, const RowSpec& spec)
{
    // The order matters as well as the content, because the caller compares this list with the
    // preset position by position.
    std::vector<std::string> ids { "bands" };
    for (int b = 1; b <= spec.bands; ++b)
        for (const char* f : { "on", "type", "freq", "gain", "q" })
            ids.push_back (paramId ("b", b, f));
    // Init stops after its bands. Its shifter amounts and output settings are left to the
    // parameter defaults, which InitAfterAnotherRowRestoresDefaults relies on.
    if (row == 0)
        return ids;
    // All three amounts are listed even for shifters the row does not use, since an unused one has
    // to be stored as 0.
    for (int k = 1; k <= 3; ++k)
        ids.push_back (paramId ("s", k, "amt"));
    for (int k : spec.shifters)
        for (const char* f : { "on", "src", "det", "tgt", "shift", "depth", "atk", "rel", "thr" })
            ids.push_back (paramId ("s", k, f));
    for (const char* id : { "brask", "stereo", "master", "drywet" })
        ids.push_back (id);
    return ids;
}

// Linear search that returns the first pair with this id. A missing id records a failure but lets
// the test go on; the NAN returned compares unequal to everything, so an equality check on it
// fails too.
float valueOf (const FactoryPreset& p, const char* id)
{
    for (const auto& [pid, v] : p.values)
        if (std::strcmp (pid, id) == 0)
            return v;
    ADD_FAILURE() << p.name << " lacks " << id;
    return NAN;
}

// The tests fill these three structs by position, so reordering a field would silently change what
// every braced list below means.
struct Band { float type, freq, gain, q; };
struct Shifter { float amt, src, det, tgt, shift, depth, atk, rel, thr; };
struct Tail { float brask, stereo, master, drywet; };

/** Checks a row against its values as given in full. */
void expectRow (const FactoryPreset& p, const std::vector<Band>& bands,
                const std::vector<std::pair<int, Shifter>>& shifters, const float amts[3], const Tail& tail)
{
    // The size of the bands list doubles as the expected band count, so a list that is one band
    // short fails here first.
    EXPECT_EQ (valueOf (p, "bands"), (float) bands.size());
    for (size_t b = 0; b < bands.size(); ++b)
    {
        const int n = (int) b + 1;
        // Values are compared exactly, not within a tolerance: both sides must come from the same
        // decimal float. The temporary string from paramId lives until the end of the full
        // expression, so its c_str() stays valid during the lookup.
        EXPECT_EQ (valueOf (p, paramId ("b", n, "on").c_str()), 1.0f);
        EXPECT_EQ (valueOf (p, paramId ("b", n, "type").c_str()), bands[b].type) << p.name << " band " << n;
        EXPECT_EQ (valueOf (p, paramId ("b", n, "freq").c_str()), bands[b].freq) << p.name << " band " << n;
        EXPECT_EQ (valueOf (p, paramId ("b", n, "gain").c_str()), bands[b].gain) << p.name << " band " << n;
        EXPECT_EQ (valueOf (p, paramId ("b", n, "q").c_str()), bands[b].q) << p.name << " band " << n;
    }
    // A null amts marks the Init row, which stores neither shifter nor output pairs; looking them
    // up would report each one as lacking.
    if (amts == nullptr)
        return;
    // Amounts are checked from amts for all three shifters, because a row stores them even for
    // shifters that do not appear in the shifters list.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ (valueOf (p, paramId ("s", k, "amt").c_str()), amts[k - 1]) << p.name;
    for (const auto& [k, s] : shifters)
    {
        // Must stay in step with fields below, index by index. The leading 1 is the "on" switch,
        // which Shifter does not carry since a shifter set in full is on.
        const float expected[9] = { 1, s.src, s.det, s.tgt, s.shift, s.depth, s.atk, s.rel, s.thr };
        const char* fields[9] = { "on", "src", "det", "tgt", "shift", "depth", "atk", "rel", "thr" };
        for (int f = 0; f < 9; ++f)
            EXPECT_EQ (valueOf (p, paramId ("s", k, fields[f]).c_str()), expected[f]) << p.name << " s" << k << fields[f];
    }
    EXPECT_EQ (valueOf (p, "brask"), tail.brask) << p.name;
    EXPECT_EQ (valueOf (p, "stereo"), tail.stereo) << p.name;
    EXPECT_EQ (valueOf (p, "master"), tail.master) << p.name;
    EXPECT_EQ (valueOf (p, "drywet"), tail.drywet) << p.name;
}
} // namespace

TEST (BraskPresets, RowsFollowTheBuildingRules)
{
    const auto& presets = ZBraskEngine::presets();
    const auto& defs = ZBraskEngine::paramDefs();
    // Fatal on purpose: the loop below indexes both tables up to row 40.
    ASSERT_EQ (presets.size(), 41u);
    // Two calls must return the same object, so a reference or pointer to a preset taken from one
    // call is still good after the next.
    EXPECT_EQ (&presets, &ZBraskEngine::presets());

    std::set<int> typesSeen;
    int conventionalEnds = 0;
    std::vector<std::string> categoryOrder;
    for (int row = 0; row < 41; ++row)
    {
        const auto& p = presets[(size_t) row];
        const auto& spec = rowSpecs[row];
        SCOPED_TRACE (spec.name);
        EXPECT_STREQ (p.name, spec.name);
        EXPECT_STREQ (p.category, spec.category);
        char number[8];
        // Builds the five characters a name must start with, such as "07 - " for row 7; with the
        // terminator that takes 6 of the 8 bytes.
        std::snprintf (number, sizeof number, "%02d - ", row);
        EXPECT_EQ (std::string (p.name).substr (0, 5), number);
        if (row > 0)
        {
            EXPECT_EQ (std::string (p.category).find (paramId ("", spec.bands, "-Band ")), 0u);
        }
        // Records a category only at its first appearance. Rows 17 to 40 go through the categories
        // again and must not add to the list.
        if (std::find (categoryOrder.begin(), categoryOrder.end(), p.category) == categoryOrder.end())
            categoryOrder.push_back (p.category);

        // Pairs in the prescribed order, each a table row, each value in range.
        ASSERT_EQ (p.values.size(), spec.pairs);
        const auto ids = expectedIds (row, spec);
        // Tests the hand-written count against the generated list, and makes p.values[i] valid for
        // every index used below.
        ASSERT_EQ (ids.size(), spec.pairs);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            EXPECT_EQ (std::string (p.values[i].first), ids[i]);
            const int r = findParamRow (defs, p.values[i].first);
            // Has to stop the test before r is turned into size_t, where a negative "not found"
            // would become a huge index.
            ASSERT_GE (r, 0) << p.values[i].first;
            const auto& d = defs[(size_t) r];
            const float v = p.values[i].second;
            EXPECT_GE (v, d.min) << d.id;
            EXPECT_LE (v, d.max) << d.id;
            // These kinds are stored as floats but stand for whole numbers, so a value like 1.5
            // would pass the range check and still be meaningless.
            if (d.kind == PKind::integer || d.kind == PKind::onOff || isChoiceKind (d.kind))
            {
                EXPECT_EQ (v, std::round (v)) << d.id;
            }
        }

        // Every band set is on; the first and last band types.
        EXPECT_EQ (valueOf (p, "bands"), (float) spec.bands);
        for (int b = 1; b <= spec.bands; ++b)
        {
            EXPECT_EQ (valueOf (p, paramId ("b", b, "on").c_str()), 1.0f);
            typesSeen.insert ((int) valueOf (p, paramId ("b", b, "type").c_str()));
        }
        const int first = (int) valueOf (p, "b1type");
        const int last = (int) valueOf (p, paramId ("b", spec.bands, "type").c_str());
        // A conventional preset opens with a low shelf or low cut and closes with a high shelf or
        // high cut. This is counted, not required of each row.
        if ((first == zbrask::lowShelf || first == zbrask::lowCut) && (last == zbrask::highShelf || last == zbrask::highCut))
            ++conventionalEnds;

        // A shifter set in full is on and has an amount; the others have none.
        if (row > 0)
        {
            for (int k = 1; k <= 3; ++k)
            {
                const bool full = std::find (spec.shifters.begin(), spec.shifters.end(), k) != spec.shifters.end();
                const float amt = valueOf (p, paramId ("s", k, "amt").c_str());
                if (full)
                {
                    EXPECT_GT (amt, 0.0f) << k;
                    EXPECT_EQ (valueOf (p, paramId ("s", k, "on").c_str()), 1.0f) << k;
                    // A BAND target names an active band.
                    const int tgt = (int) valueOf (p, paramId ("s", k, "tgt").c_str());
                    // Targets from 4 up name single bands, with 4 meaning band 1. Row 24 has
                    // target 8, so 8 - 3 = band 5, within its 6 bands.
                    if (tgt >= 4)
                    {
                        EXPECT_LE (tgt - 3, spec.bands) << k;
                    }
                }
                else
                {
                    // For such a shifter the row stores no other field, so a zero amount is all
                    // that says it is unused.
                    EXPECT_EQ (amt, 0.0f) << k;
                }
            }
        }
    }

    // Equality of the sets demands both that every type from 0 to 6 occurs in some preset and that
    // no other value does.
    EXPECT_EQ (typesSeen, (std::set<int> { 0, 1, 2, 3, 4, 5, 6 }));
    // Integer division gives 20, so at least 21 of the 41 presets must have conventional ends.
    EXPECT_GT (conventionalEnds, 41 / 2);

    const std::vector<std::string> categories { "Init", "3-Band Quick", "4-Band Groove", "5-Band Mix", "6-Band Creative",
                                                "7-Band Motion", "8-Band Futurism", "9-Band Experimental",
                                                "10-Band Precision", "11-Band Precision", "12-Band Surgical" };
    // Rows 1 to 16 already introduce every numbered category, so this fixes the order in which a
    // list grouped by first appearance would show them.
    EXPECT_EQ (categoryOrder, categories);

    // Rows 1..16 and 17..40 each run through the band counts in ascending order.
    for (int row = 2; row <= 40; ++row)
        if (row != 17)
        {
            // Row 17 is skipped because the count drops there from 12 bands back to 3, and the
            // loop starts at 2 because Init's 6 bands would compare badly with row 1's 3.
            EXPECT_GE (rowSpecs[row].bands, rowSpecs[row - 1].bands) << row;
        }
    // Row 37 is the largest: 8 + 5 * 11 + 9 * 2 = 81. A bigger preset would fail the loop that
    // follows.
    EXPECT_EQ (presets[37].values.size(), 81u);
    for (const auto& p : presets)
        EXPECT_LE (p.values.size(), 81u);
}

// Pins the actual numbers of five rows, which the rule checks above would let drift anywhere
// inside their ranges.
TEST (BraskPresets, RowsGivenInFullMatch)
{
    const auto& presets = ZBraskEngine::presets();
    // Bands read as type, frequency, gain, q. The null amounts end the comparison after the bands,
    // so the empty tail is never looked at.
    expectRow (presets[0],
               { { 1, 40, 0, 0.9f }, { 0, 150, 0, 0.9f }, { 0, 500, 0, 0.9f }, { 0, 1500, 0, 0.9f },
                 { 0, 5000, 0, 0.9f }, { 2, 12000, 0, 0.9f } },
               {}, nullptr, {});

    const float amts5[3] = { 1, 0.6f, 0 };
    expectRow (presets[5],
               { { 1, 80, 1, 0.7f }, { 0, 220, 0, 1 }, { 0, 1200, 0, 0.9f }, { 2, 8000, 1, 0.7f } },
               { { 1, { 1, 1, 1, 0, 0, -0.6f, 1, 120, -30 } }, { 2, { 0.6f, 1, 2, 1, 0, -0.3f, 3, 160, -30 } } },
               amts5, { 0, 1, 0, 1 });

    // Indexed from 0, so the 0.7 in the last place belongs to shifter 3, the one described below.
    const float amts14[3] = { 0, 0, 0.7f };
    expectRow (presets[14],
               { { 3, 30, 0, 0.9f }, { 0, 70, 1, 1 }, { 0, 140, 0, 1 }, { 0, 280, -1, 1 }, { 0, 560, 0, 1 },
                 { 0, 1100, 0.5f, 1 }, { 0, 2200, 1, 1 }, { 0, 4400, 1, 1 }, { 0, 7000, 0.5f, 1 },
                 { 0, 10000, 1, 1 }, { 2, 14000, 2, 0.7f } },
               { { 3, { 0.7f, 3, 3, 2, 0.2f, 0.3f, 2, 120, -38 } } }, amts14, { 0, 1.4f, 0, 1 });

    const float amts24[3] = { 0, 0, 1 };
    expectRow (presets[24],
               { { 3, 70, 0, 0.9f }, { 0, 300, 0, 1 }, { 0, 1200, 0, 1 }, { 0, 3500, 0.5f, 1 },
                 { 0, 6500, 0, 3.5f }, { 2, 11000, 1, 0.7f } },
               { { 3, { 1, 0, 3, 8, 0.05f, -0.6f, 0.3f, 50, -36 } } }, amts24, { 0, 1, 0, 1 });

    const float amts40[3] = { 0.6f, 0, 0 };
    expectRow (presets[40],
               { { 3, 35, 0, 0.9f }, { 0, 70, 3, 1.2f }, { 0, 140, 1, 1 }, { 0, 280, -2, 1.2f }, { 0, 500, 1, 1 },
                 { 0, 900, 2, 1.4f }, { 0, 1600, -1, 1 }, { 0, 2800, 3, 1.4f }, { 0, 4500, 1, 1 },
                 { 0, 7000, 2, 1.2f }, { 2, 11000, 3, 0.7f }, { 4, 16000, 0, 0.9f } },
               { { 1, { 0.6f, 0, 1, 0, 0, -0.3f, 2, 150, -30 } } }, amts40, { 0.85f, 1.2f, -3, 1 });
}

TEST (BraskPresets, InitAfterAnotherRowRestoresDefaults)
{
    BraskRig rig;
    const auto& defs = ZBraskEngine::paramDefs();
    // No preset stores bypass, so it is set beforehand to show that applying presets leaves it
    // alone.
    rig.set ("bypass", 1);
    // Row 37 leaves 11 bands and two shifters set, so the Init row that follows has something to
    // clear although it lists none of the shifter or output ids.
    rig.apply (ZBraskEngine::presets()[37]);
    rig.apply (ZBraskEngine::presets()[0]);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ (rig.get (paramId ("s", k, "amt").c_str()), 0.0f);
    EXPECT_EQ (rig.get ("brask"), 0.0f);
    EXPECT_EQ (rig.get ("stereo"), 1.0f);
    EXPECT_EQ (rig.get ("master"), 0.0f);
    EXPECT_EQ (rig.get ("drywet"), 1.0f);
    EXPECT_EQ (rig.get ("bypass"), 1.0f);
    // Row 37 had written to bands beyond Init's six; what it left there must be back at the
    // defaults from the parameter table.
    for (int row = ZBraskEngine::bandRow (6, ZBraskEngine::bandOn); row < ZBraskEngine::kShifterRowsStart; ++row)
        EXPECT_EQ (rig.values[(size_t) row].load(), defs[(size_t) row].def) << defs[(size_t) row].id;
}

TEST (BraskPresets, DeEsserMovesOnlyItsFifthBand)
{
    // Sibilant bursts: shifter 3 (HIGH detector, target BAND 5) must pull
    // band 5 down and leave every other band at its parameter values.
    BraskRig rig;
    // Applied before prepare so that the bands start at the preset's values. They are compared
    // from the first 10 ms block on, too soon for a 6 ms glide to have settled.
    rig.apply (ZBraskEngine::presets()[24]);
    rig.prepare (48000);
    auto x = ztest::whiteNoise (48000, 0.5f, 17);
    // Alternates 100 ms of full noise with 100 ms at 40 dB less, starting loud and ending quiet.
    for (size_t i = 0; i < x.size(); ++i)
        if ((i / 4800) % 2 == 1)
            x[i] *= 0.01f;
    std::vector<float> l = x, r = x;
    // Keeps the deepest point over all blocks, because the gain recovers in the quiet stretches
    // and the signal ends in one.
    float lowest = 0.0f;
    for (int off = 0; off < 48000; off += 480)
    {
        // No sidechain is passed, so the shifter has to be driven by the main input alone.
        rig->process (l.data() + off, r.data() + off, nullptr, nullptr, 480);
        lowest = std::min (lowest, rig->bandGainNow[4].load());
        for (int b = 0; b < 6; ++b)
        {
            if (b == 4)
                continue;
            // The published arrays count bands from 0 and the ids from 1. Frequency may differ by
            // float rounding, while gain must match exactly.
            ASSERT_FLOAT_EQ (rig->bandFreqNow[(size_t) b].load(), rig.get (paramId ("b", b + 1, "freq").c_str()));
            ASSERT_EQ (rig->bandGainNow[(size_t) b].load(), rig.get (paramId ("b", b + 1, "gain").c_str()));
        }
    }
    // A full value at depth -0.6 means 0.6 * 18 = 10.8 dB down, so passing -6 dB takes a shifter
    // value above about 0.56.
    EXPECT_LT (lowest, -6.0f);
}

TEST (BraskPresets, SeriesPresetNamesExist)
{
    const auto& presets = ZBraskEngine::presets();
    for (const char* name : { "00 - Init (flat, 6 bands)", "03 - 3-Band Vocal Pocket", "04 - 4-Band Kick & Bass Lock",
                              "12 - 9-Band Acid Resonance", "19 - 4-Band Lo-Fi Telephone", "26 - 7-Band Hip-Hop Low End",
                              "27 - 7-Band Techno Rumble Pump", "34 - 9-Band Sub Harmonic Brask", "37 - 11-Band Psy Squelch",
                              "38 - 11-Band Cinematic Wide", "40 - 12-Band Hyper Brask Overdrive" })
    {
        // Compares whole names, so even a change of punctuation or case in one of these presets
        // fails here.
        const auto it = std::find_if (presets.begin(), presets.end(), [&] (const FactoryPreset& p) { return std::strcmp (p.name, name) == 0; });
        EXPECT_NE (it, presets.end()) << name;
    }
}

TEST (BraskPresets, EveryPresetRendersFiniteAndBounded)
{
    // Programme-like input: noise with a kick every half second, the same
    // kick on the sidechain, at two rates and an awkward block size.
    for (double fs : { 44100.0, 96000.0 })
    {
        const int n = (int) (2.0 * fs);
        auto l = ztest::whiteNoise (n, 0.25f, 41);
        auto r = ztest::whiteNoise (n, 0.25f, 42);
        std::vector<float> sc ((size_t) n, 0.0f);
        for (int i = 0; i < n; ++i)
        {
            // Time restarts every 0.5 s. By then the 80 ms decay has fallen to about 0.002 of its
            // start and the sine begins again at 0, so the restart adds no click.
            const double t = std::fmod (i / fs, 0.5);
            const float kick = (float) (0.7 * std::exp (-t / 0.08) * std::sin (2.0 * M_PI * 55.0 * t));
            sc[(size_t) i] = kick;
            l[(size_t) i] += kick;
            r[(size_t) i] += kick;
        }
        // Taken after the kick is mixed in, so the limit below is relative to what the engine
        // really receives.
        const float inPeak = std::max (brasktest::peakOf (l), brasktest::peakOf (r));

        for (size_t row = 0; row < ZBraskEngine::presets().size(); ++row)
        {
            // A new rig for each preset keeps filter memory and parameters of the previous one out
            // of the result.
            BraskRig rig;
            rig.apply (ZBraskEngine::presets()[row]);
            rig.prepare (fs);
            // run works in place, so the shared input is copied to stay intact for the next
            // preset.
            auto yl = l, yr = r;
            // 333 divides neither length: the final block is 288 samples at 44.1 kHz and 192 at 96
            // kHz, which exercises a change of block size.
            rig.run (yl, yr, 333, &sc, &sc);
            float peak = 0.0f;
            for (size_t i = 0; i < yl.size(); ++i)
            {
                // Comes before the peak update because comparisons with NaN are false, so std::max
                // could pass over one unnoticed.
                ASSERT_TRUE (std::isfinite (yl[i]) && std::isfinite (yr[i])) << row << " at " << fs;
                peak = std::max ({ peak, std::fabs (yl[i]), std::fabs (yr[i]) });
            }
            // No preset adds more than 12 dB to the peak, and none falls silent.
            EXPECT_LT (peak, inPeak * 4.0f) << ZBraskEngine::presets()[row].name << " at " << fs;
            // Measures the left channel over the last second, once the start has passed. Pure
            // silence reads as -300 dB through the floor in levelDb, so it fails cleanly instead
            // of taking the logarithm of 0.
            EXPECT_GT (brasktest::levelDb (yl, yl.size() / 2, yl.size()), -40.0) << ZBraskEngine::presets()[row].name;
        }
    }
}
