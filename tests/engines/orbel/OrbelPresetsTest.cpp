/*
 * Checks the table returned by ZOrbelEngine::presets() against expectations written out by hand.
 * The constants at the top hold names, id order, row sets, ranges and complete rows; styleOf and
 * glossOf turn the row sets into the expected style and Gloss type, and valueOf reads a setting
 * from a row by its id. The tests then go from names to the Init row, the fixed settings, the
 * complete rows and the value ranges. Row 0 follows rules of its own, so the checks on city rows
 * skip it or start at row 1. A change to the bank has to be made here as well.
 */
#include "engines/orbel/ZOrbelEngine.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

// The factory bank as the product promises it: names, the Init row, the rows
// given in full, the settings fixed per row, and the ranges (overall and per
// style) that the designed rows fill. Everything here is stated independently
// of the generator that wrote the table.
namespace
{
// The index is the row number, so the three digits that open each string must equal its position.
const char* const kNames[101] = {
    "000 - Init (Transparent)",
    "001 - Tokyo (Neon Polish & Hyper-Clarity)",
    "002 - Berlin (Sub-Heavy Warehouse Glue)",
    "003 - New York (Golden Era Punch & Grit)",
    "004 - London (Crisp Low-End & Airy Top)",
    "005 - Seoul (Ultra-Modern K-Pop Gloss)",
    "006 - Paris (Silky French Touch Warmth)",
    "007 - Los Angeles (Wide Sunset Strip Sheen)",
    "008 - Chicago (Analog House Weight)",
    "009 - Detroit (Raw Industrial Transients)",
    "010 - Amsterdam (Festival Mainstage Loudness)",
    "011 - Ibiza (Balearic Open-Air Sparkle)",
    "012 - Hamburg (Hafen-Druck & Tiefbass)",
    "013 - München (Präzisions-Studio-Finish)",
    "014 - Frankfurt (Trance & Techno Euphoria)",
    "015 - Wien (Klassische Dynamik-Eleganz)",
    "016 - Zürich (Chirurgische High-End-Reinheit)",
    "017 - Stockholm (Scandinavian Pop Perfection)",
    "018 - Oslo (Kristallklare Nordlicht-Höhen)",
    "019 - Kopenhagen (Minimalistischer Edel-Schliff)",
    "020 - Helsinki (Eiskalte Transienten-Schärfe)",
    "021 - Madrid (Warme Mitten & Sonniger Glanz)",
    "022 - Barcelona (Groovige Club-Präsenz)",
    "023 - Rom (Monumentale Stereo-Breite)",
    "024 - Mailand (Designer-Harmonik & Seide)",
    "025 - Lissabon (Atlantik-Wärme & Tiefe)",
    "026 - Athen (Antike Sättigung & Fundament)",
    "027 - Istanbul (Orient-Exotic Harmonic Color)",
    "028 - Prag (Goldene Röhren-Sättigung)",
    "029 - Warschau (Moderne Bass-Kontrolle)",
    "030 - Budapest (Thermal-Analog-Glue)",
    "031 - Brüssel (Euro-Dance-Druckwelle)",
    "032 - Dublin (Organischer Band-Zusammenhalt)",
    "033 - Manchester (Brit-Rock & Rave-Energie)",
    "034 - Glasgow (Underground-Sub-Power)",
    "035 - Toronto (Modernes R&B-Samt-Finish)",
    "036 - Montreal (Elektronische Tiefenstaffelung)",
    "037 - Vancouver (Atmosphärische Weite)",
    "038 - Miami (Tropical Bass & High-Gloss)",
    "039 - Atlanta (808-Sub-Dominanz & Snap)",
    "040 - Nashville (Vocal & Acoustic Gold-Standard)",
    "041 - Austin (Live-Energie & Analog-Bite)",
    "042 - San Francisco (Silicon Quantum Precision)",
    "043 - Seattle (Satter Grunge- & Rock-Druck)",
    "044 - Las Vegas (Maximaler Showtime-Limiter)",
    "045 - Mexiko-Stadt (Massiver Rhythmus-Schub)",
    "046 - São Paulo (Baile-Bass & Perkussions-Feuer)",
    "047 - Rio de Janeiro (Lebendige Wärme & Brillanz)",
    "048 - Buenos Aires (Leidenschaftliche Mitten-Präsenz)",
    "049 - Bogotá (Tropischer Druck & Klarheit)",
    "050 - Lima (Ausgewogene Studio-Balance)",
    "051 - Santiago (Klare Höhen & Fester Bass)",
    "052 - Kairo (Wüstenhitze-Saturation)",
    "053 - Lagos (Afrobeats-Groove & Low-End)",
    "054 - Johannesburg (Amapiano Log-Drum-Tiefe)",
    "055 - Kapstadt (Offener Horizont & Stereo-Bild)",
    "056 - Nairobi (Rhythmische Transienten-Kraft)",
    "057 - Casablanca (Warmer Tape-Charakter)",
    "058 - Dubai (Luxuriöser Gold-Limiter)",
    "059 - Riad (Mächtiges Sub-Fundament)",
    "060 - Tel Aviv (Psy-Trance-Präzision & Speed)",
    "061 - Mumbai (Bollywood-Orchester-Fülle)",
    "062 - Neu-Delhi (Satter Bass & Seidige Höhen)",
    "063 - Bangalore (Futuristische DSP-Veredelung)",
    "064 - Bangkok (Pulsierende Nachtleben-Energie)",
    "065 - Singapur (Makellose High-Tech-Dynamik)",
    "066 - Kuala Lumpur (Glänzende Top-End-Politur)",
    "067 - Jakarta (Dichter Club- & Bass-Fokus)",
    "068 - Manila (Strahlende Vocal-Präsenz)",
    "069 - Hongkong (Vertikale Klang-Dichte)",
    "070 - Taipeh (Feinzeichnende Mikro-Dynamik)",
    "071 - Shanghai (Futuristischer Mega-City-Druck)",
    "072 - Peking (Monumentale Klangbühne)",
    "073 - Osaka (Synthesizer-Kult & Punch)",
    "074 - Kyoto (Harmonische Ruhe & Tiefe)",
    "075 - Sydney (Strahlender Sommer-Mix)",
    "076 - Melbourne (Indie- & Club-Charakter)",
    "077 - Auckland (Reine Natur-Transparenz)",
    "078 - Reykjavik (Ätherische Raum-Veredelung)",
    "079 - St. Petersburg (Tiefe Melancholie & Wärme)",
    "080 - Moskau (Massiver Eisen-Kompressor)",
    "081 - Kiew (Moderne Electronic-Schärfe)",
    "082 - Bukarest (Minimal-Groove-Feinschliff)",
    "083 - Sofia (Satter Chor- & Mitten-Körper)",
    "084 - Belgrad (Kompromissloser Nachtclub-Druck)",
    "085 - Zagreb (Adriatische Klarheit & Luft)",
    "086 - Krakau (Warmer Vintage-Transformer)",
    "087 - Rotterdam (Hardcore- & Gabber-Brickwall)",
    "088 - Antwerpen (Diamant-scharfe Transienten)",
    "089 - Lyon (Kulinarische Klang-Sättigung)",
    "090 - Marseille (Mediterraner Bass-Schub)",
    "091 - Neapel (Feurige Analog-Röhren)",
    "092 - Palermo (Südliche Wärme & Charakter)",
    "093 - Genf (Uhrwerk-Präzisions-Limiter)",
    "094 - Köln (Dub-Techno-Tiefe & Raum)",
    "095 - Düsseldorf (Elektronische Avantgarde)",
    "096 - Stuttgart (Turbolader-Dynamik)",
    "097 - Leipzig (Underground-Vinyl-Wärme)",
    "098 - Dresden (Barocke Klang-Opulenz)",
    "099 - Havanna (Analoge Vintage-Lebendigkeit)",
    "100 - Kingston (Legendärer Dub-Sub-Bass)",
};

// The 33 ids of every city row, in parameter table order.
const char* const kCityIds[33] = {
    "ovs", "amon", "amtarget", "amstyle", "amglow", "ammatch", "imon", "imsub", "imlow", "imhigh", "imglow",
    "tson", "tssub", "tslow", "tshigh", "tsair", "tsdyn", "hgon", "hgtype", "hgdrive", "hgcolor", "hgtexture",
    "hgglow", "teon", "teattack", "tesustain", "tepunch", "tesharp", "lmon", "lmceiling", "lmrelease", "lmtp", "lmclip",
};

// The numbers are the values stored under "amstyle". They also index kStyleSpans and perStyle, so
// the order here and there must stay the same.
enum Style { neutral = 0, punchy, wide, crush };
// Likewise the values stored under "hgtype", and the index into perGloss.
enum Gloss { tube = 0, tape, transformer, quantum };

// Rows with "ovs" at 2; each other city row has 1. The 14 entries reappear as a tally in the
// fixed-settings test.
const std::set<int> kFourX { 1, 5, 13, 16, 38, 42, 60, 63, 65, 66, 71, 88, 93, 95 };
// The three style sets share no row. A row in none of them counts as neutral, which leaves 100 -
// 10 - 9 - 10 = 71 neutral city rows.
const std::set<int> kPunchy { 3, 9, 20, 39, 41, 56, 60, 73, 81, 88 };
const std::set<int> kWide { 7, 11, 23, 36, 37, 55, 72, 78, 94 };
const std::set<int> kCrush { 10, 31, 44, 58, 71, 80, 84, 87, 93, 96 };
// The Gloss sets are disjoint among themselves but independent of the styles: row 94 is both wide
// and tape. Rows in none of them are tube, 74 in all.
const std::set<int> kTape { 57, 79, 94, 97, 100 };
const std::set<int> kTransformer { 2, 8, 26, 30, 32, 43, 59, 80, 83, 86 };
const std::set<int> kQuantum { 1, 5, 38, 42, 63, 65, 66, 71, 87, 88, 95 };

// Tests the sets in turn and falls through to neutral, so a new row that is listed nowhere is
// silently expected to be neutral. Row 87 misses the first two sets and is found in kCrush, giving
// 3.
int styleOf (int row)
{
    return kPunchy.count (row) ? punchy : kWide.count (row) ? wide : kCrush.count (row) ? crush : neutral;
}

// Same fall-through, ending at tube. Row 88 is in kQuantum and gives 3, although its style is
// punchy.
int glossOf (int row)
{
    return kTape.count (row) ? tape : kTransformer.count (row) ? transformer : kQuantum.count (row) ? quantum : tube;
}

// One expected value range for one parameter, used both for the whole bank and for the rows of a
// single style.
struct Span
{
    const char* id;
    // Inclusive, and compared for exact float equality with the extremes found, so widening a
    // range without a row that reaches the new end fails the test.
    float lowest, highest;
    // Upper limit on the decimals of a value, not an exact count: 0.7 passes where 4 are allowed.
    int decimals;
};

// Lowest and highest value over rows 1..100; both are reached.
const Span kSpans[] = {
    { "amtarget", -15.0f, -6.5f, 1 },   { "amglow", 0.1569f, 0.5912f, 4 },     { "imsub", 0.7006f, 1.0f, 4 },
    { "imlow", 0.9532f, 1.1965f, 4 },   { "imhigh", 1.052f, 1.499f, 4 },       { "imglow", 0.1011f, 0.5935f, 4 },
    { "tssub", -0.48f, 2.9234f, 4 },    { "tslow", -0.9964f, 0.851f, 4 },      { "tshigh", -1.0534f, 1.9992f, 4 },
    { "tsair", 0.0235f, 2.9167f, 4 },   { "tsdyn", 0.3534f, 0.7379f, 4 },      { "hgdrive", 0.0504f, 0.7f, 4 },
    { "hgcolor", -0.3777f, 0.1934f, 4 }, { "hgtexture", 0.2004f, 0.5915f, 4 }, { "hgglow", 0.1541f, 0.6387f, 4 },
    { "teattack", -0.0443f, 0.4038f, 4 }, { "tesustain", -0.0492f, 0.1951f, 4 }, { "tepunch", 0.0005f, 0.3797f, 4 },
    { "tesharp", 0.0011f, 0.3068f, 4 }, { "lmrelease", 46.9525f, 393.2676f, 4 },
};

// The same for the values that carry a style, within the rows of each style.
const Span kStyleSpans[4][6] = {
    { { "amtarget", -15.0f, -9.5f, 1 }, { "imhigh", 1.052f, 1.2489f, 4 }, { "imglow", 0.1011f, 0.3475f, 4 },
      { "teattack", -0.0443f, 0.1415f, 4 }, { "tesharp", 0.0011f, 0.1481f, 4 }, { "lmrelease", 83.0214f, 393.2676f, 4 } },
    { { "amtarget", -11.4f, -9.8f, 1 }, { "imhigh", 1.0576f, 1.2195f, 4 }, { "imglow", 0.1322f, 0.3389f, 4 },
      { "teattack", 0.212f, 0.4038f, 4 }, { "tesharp", 0.1762f, 0.3068f, 4 }, { "lmrelease", 84.6694f, 172.2341f, 4 } },
    { { "amtarget", -10.8f, -9.5f, 1 }, { "imhigh", 1.328f, 1.499f, 4 }, { "imglow", 0.3728f, 0.5935f, 4 },
      { "teattack", 0.018f, 0.1097f, 4 }, { "tesharp", 0.0134f, 0.1183f, 4 }, { "lmrelease", 80.2751f, 169.4131f, 4 } },
    { { "amtarget", -8.5f, -6.5f, 1 }, { "imhigh", 1.113f, 1.2313f, 4 }, { "imglow", 0.1031f, 0.345f, 4 },
      { "teattack", -0.0166f, 0.1441f, 4 }, { "tesharp", 0.0028f, 0.1473f, 4 }, { "lmrelease", 46.9525f, 89.0924f, 4 } },
};

// Rows given in full, values in kCityIds order.
const std::map<int, std::vector<float>> kGivenRows {
    { 1, { 2, 1, -10.9f, 0, 0.1984f, 0.7f, 1, 0.9294f, 1.09f, 1.1618f, 0.243f, 1, -0.3357f, -0.7683f, 1.3251f, 2.4508f,
           0.4218f, 1, 3, 0.308f, -0.0895f, 0.4556f, 0.6029f, 1, -0.0197f, 0.0218f, 0.1134f, 0.0049f, 1, -1, 124.3465f, 1, 0 } },
    { 3, { 1, 1, -9.8f, 1, 0.4931f, 0.7f, 1, 0.7999f, 1.0363f, 1.1545f, 0.3389f, 1, 0.8185f, -0.3487f, 0.2488f, 0.3387f,
           0.5056f, 1, 0, 0.546f, 0.1447f, 0.4472f, 0.428f, 1, 0.3399f, -0.0463f, 0.2187f, 0.2783f, 1, -1, 132.4846f, 1, 0 } },
    { 94, { 1, 1, -10.8f, 2, 0.1842f, 0.7f, 1, 1, 1.1965f, 1.4377f, 0.5914f, 1, 1.843f, 0.0977f, -0.2629f, 0.3269f,
            0.4612f, 1, 1, 0.4644f, 0.1077f, 0.3152f, 0.3901f, 1, 0.0843f, 0.048f, 0.283f, 0.066f, 1, -1, 112.0125f, 1, 0 } },
    { 80, { 1, 1, -8.5f, 3, 0.2067f, 0.7f, 1, 0.7916f, 0.9674f, 1.1453f, 0.2793f, 1, -0.0064f, -0.9488f, -0.4795f, 0.0577f,
            0.5538f, 1, 2, 0.4302f, -0.1799f, 0.4495f, 0.199f, 1, 0.027f, 0.1433f, 0.1106f, 0.0028f, 1, -0.5f, 53.67f, 1, 1 } },
    { 87, { 1, 1, -6.5f, 3, 0.2809f, 0.7f, 1, 0.8793f, 1.0013f, 1.113f, 0.1883f, 1, 0.0265f, 0.3392f, -0.4692f, 1.2854f,
            0.3627f, 1, 3, 0.7f, -0.0132f, 0.3518f, 0.3346f, 1, 0.0694f, 0.0687f, 0.0176f, 0.0917f, 1, -0.3f, 74.4091f, 1, 1 } },
};

// Walks the pairs and returns the first match. Ids are compared by content, since equal literals
// from different sources need not share an address.
float valueOf (const FactoryPreset& p, const char* id)
{
    for (const auto& [pid, v] : p.values)
        if (std::strcmp (pid, id) == 0)
            return v;
    // A fatal assertion can't be used in a function that returns a value, so this records a
    // failure and carries on. The NAN returned then makes the caller's equality and range checks
    // fail as well.
    ADD_FAILURE() << p.name << " lacks " << id;
    return NAN;
}

/** True when v is what a literal with at most `decimals` decimals gives. */
bool hasDecimals (float v, int decimals)
{
    // Scales, rounds and scales back in double. With 4 decimals, 0.1984f becomes 1984 and returns
    // as 0.1984, while 0.19844f also rounds to 1984 and no longer matches.
    const double scale = std::pow (10.0, decimals);
    // The cast to float has to come before the comparison: 0.1984f widened to double is not the
    // double 0.1984, so comparing in double would reject good values.
    return (float) (std::round ((double) v * scale) / scale) == v;
}

/** Well-formed UTF-8 with no combining marks (U+0300..U+036F), so every
    letter with a diacritic is in its composed form. */
bool isComposedUtf8 (const char* s)
{
    // Read as unsigned, because plain char may be signed and bytes from 0x80 up would then be
    // negative and miss the comparisons below.
    const auto* p = reinterpret_cast<const unsigned char*> (s);
    while (*p != 0)
    {
        // Number of continuation bytes that must follow the lead byte; it stays 0 for ASCII.
        int extra = 0;
        std::uint32_t cp = *p;
        // The lead byte is classified from the top down because each test gives only a lower
        // bound. The masks strip the length marker and keep the payload bits.
        if (cp >= 0xf0)
        {
            extra = 3;
            cp &= 0x07;
        }
        else if (cp >= 0xe0)
        {
            extra = 2;
            cp &= 0x0f;
        }
        else if (cp >= 0xc2)
        {
            // Starts at 0xc2 because 0xc0 and 0xc1 could only encode values that fit in one byte.
            // Those two, and a continuation byte with no lead before it, fall to the next branch
            // and are refused.
            extra = 1;
            cp &= 0x1f;
        }
        else if (cp >= 0x80)
            return false;
        ++p;
        for (int i = 0; i < extra; ++i, ++p)
        {
            // The terminating zero fails this test as well, so a sequence cut off at the end of
            // the string returns false before p can run past it.
            if ((*p & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For c3 a3, 0xc3 leaves 3, and 3 * 64 + 0x23
            // gives 0xe3, a composed letter.
            cp = (cp << 6) | (*p & 0x3f);
        }
        // The decomposed spelling is a plain "a" followed by cc 83, which decodes to 0x303 and is
        // refused here.
        if (cp >= 0x300 && cp <= 0x36f)
            return false;
    }
    return true;
}

// Counts occurrences of a substring; the search resumes one character after each hit, so
// overlapping ones would count too.
size_t count (const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find (what); at != std::string::npos; at = s.find (what, at + 1))
        ++n;
    return n;
}
} // namespace

// Splits each name as number, category and bracketed description, and ties the parts to the row
// index and the category field.
TEST (OrbelPresets, NamesAndCategories)
{
    const auto& presets = ZOrbelEngine::presets();
    // Fatal, because the loop below indexes both the table and kNames up to row 100.
    ASSERT_EQ (presets.size(), 101u);
    // Two calls must return the same object, so that references into the table stay good from one
    // call to the next.
    EXPECT_EQ (&presets, &ZOrbelEngine::presets());

    std::set<std::string> categories;
    for (int row = 0; row < 101; ++row)
    {
        const auto& p = presets[(size_t) row];
        const std::string name = p.name;
        EXPECT_EQ (name, kNames[row]);
        EXPECT_TRUE (isComposedUtf8 (p.name)) << name;

        // For rows 0 to 100 the text is six characters plus the terminator, which fits in 8. Row 7
        // gives "007 - ".
        char number[8];
        std::snprintf (number, sizeof number, "%03d - ", row);
        EXPECT_EQ (name.substr (0, 6), number);
        // Exactly one of each separator, or the cuts below would be ambiguous. Hyphens within
        // words, as in "Hafen-Druck", don't count because the pattern includes the blanks.
        EXPECT_EQ (count (name, " - "), 1u) << name;
        EXPECT_EQ (count (name, " ("), 1u) << name;
        ASSERT_EQ (name.back(), ')') << name;
        const size_t open = name.find (" (");
        // The category starts at index 6, so a bracket found later than that means it is not
        // empty.
        EXPECT_GT (open, 6u) << name;
        // Leaves room for at least one character between the brackets: the opening one is at open
        // + 1 and the closing one must be at open + 3 or later.
        EXPECT_GT (name.size(), open + 3) << name;
        // In "001 - Tokyo (...", open is 11, so five characters from index 6 give "Tokyo".
        EXPECT_EQ (name.substr (6, open - 6), p.category) << name;
        categories.insert (p.category);
    }
    // As many distinct categories as rows, so no two rows share one.
    EXPECT_EQ (categories.size(), 101u);
    EXPECT_STREQ (presets[0].category, "Init");
    // Diacritics as composed UTF-8 bytes.
    EXPECT_STREQ (presets[46].name, "046 - S\xc3\xa3o Paulo (Baile-Bass & Perkussions-Feuer)");
    // The bytes are spelled as escapes so that the expectation doesn't hang on how this source
    // file is encoded, as the literals in kNames do. A hex escape swallows any hex digits after
    // it; these end in time because the next letters, n and z, are not hex digits.
    EXPECT_STREQ (presets[13].name, "013 - M\xc3\xbcnchen (Pr\xc3\xa4zisions-Studio-Finish)");
    EXPECT_STREQ (presets[78].category, "Reykjavik");
    EXPECT_STREQ (presets[78].name, "078 - Reykjavik (\xc3\x84therische Raum-Veredelung)");
}

TEST (OrbelPresets, InitRowGivesTheTransparentState)
{
    const auto& init = ZOrbelEngine::presets()[0];
    // The order counts, since the pairs are compared by index below.
    const std::vector<std::pair<std::string, float>> expected {
        { "amglow", 0 }, { "hgon", 0 }, { "hgdrive", 0 }, { "hgglow", 0 }, { "imsub", 0 },
        { "imhigh", 1 }, { "imglow", 0 }, { "tsdyn", 0 }, { "teon", 0 }, { "amtarget", -14 },
    };
    ASSERT_EQ (init.values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (init.values[i].first, expected[i].first) << i;
        EXPECT_EQ (init.values[i].second, expected[i].second) << expected[i].first;
    }

    // Defaults plus the row, as applying it leaves the parameters.
    const auto& defs = ZOrbelEngine::paramDefs();
    // Keyed by std::string so that ids compare by content. The defaults go in first and the row's
    // pairs overwrite them; an id missing from the table would add an entry and break the final
    // comparison.
    std::map<std::string, float> state;
    for (const auto& d : defs)
        state[d.id] = d.def;
    for (const auto& [id, v] : init.values)
        state[id] = v;
    // Lists all 47 parameters, including those the row leaves alone, such as "lmrelease" at 120.
    // Changing a default in the parameter table therefore fails this test even when the Init row
    // itself is untouched.
    const std::map<std::string, float> initState {
        { "ovs", 1 }, { "amon", 1 }, { "amstyle", 0 }, { "ammatch", 0.7f }, { "amg1", 0 }, { "amg2", 0 }, { "amg3", 0 },
        { "amg4", 0 }, { "amg5", 0 }, { "amg6", 0 }, { "amgain", 0 }, { "amtarget", -14 }, { "amglow", 0 },
        { "imon", 1 }, { "imsub", 0 }, { "imlow", 1 }, { "imhigh", 1 }, { "imglow", 0 },
        { "tson", 1 }, { "tssub", 0 }, { "tslow", 0 }, { "tshigh", 0 }, { "tsair", 0 }, { "tsf1", 60 }, { "tsf2", 320 },
        { "tsf3", 3000 }, { "tsf4", 12000 }, { "tsdyn", 0 },
        { "hgon", 0 }, { "hgtype", 0 }, { "hgdrive", 0 }, { "hgcolor", 0 }, { "hgtexture", 0.3f }, { "hgglow", 0 },
        { "teon", 0 }, { "teattack", 0 }, { "tesustain", 0 }, { "tepunch", 0 }, { "tesharp", 0 },
        { "lmon", 1 }, { "lmceiling", -1 }, { "lmrelease", 120 }, { "lmtp", 1 }, { "lmclip", 0 },
        { "ingain", 0 }, { "outgain", 0 }, { "bypass", 0 },
    };
    EXPECT_EQ (state, initState);
}

// Ids, order, ranges and the settings that are fixed per row.
TEST (OrbelPresets, CityRowsFollowTheirFixedSettings)
{
    const auto& presets = ZOrbelEngine::presets();
    const auto& defs = ZOrbelEngine::paramDefs();
    // Counts the pairs of all 101 rows; the other tallies are reached only by city rows.
    size_t pairs = 0;
    int fullSubMono = 0;
    int perStyle[4] {}, perGloss[4] {}, perOvs[3] {}, clipRows = 0;
    std::map<float, int> perCeiling;
    for (int row = 0; row < 101; ++row)
    {
        const auto& p = presets[(size_t) row];
        SCOPED_TRACE (p.name);
        pairs += p.values.size();
        for (const auto& [id, v] : p.values)
        {
            const int r = findParamRow (defs, id);
            // Fatal, because r is used as an index on the next line.
            ASSERT_GE (r, 0) << id;
            const auto& d = defs[(size_t) r];
            EXPECT_TRUE (std::isfinite (v)) << id;
            EXPECT_GE (v, d.min) << id;
            EXPECT_LE (v, d.max) << id;
            if (d.kind == PKind::onOff || isChoiceKind (d.kind))
            {
                // Switches and choices are stored as floats, so a fraction would lie between two
                // settings.
                EXPECT_EQ (v, std::round (v)) << id;
            }
        }
        // Init holds ten pairs rather than 33 and has its own test, so only the general id and
        // range checks above apply to it.
        if (row == 0)
            continue;

        // Fatal, so that the index loop below stays inside both lists.
        ASSERT_EQ (p.values.size(), 33u);
        for (size_t i = 0; i < 33; ++i)
            EXPECT_STREQ (p.values[i].first, kCityIds[i]);

        for (const char* id : { "amon", "imon", "tson", "hgon", "teon", "lmon", "lmtp" })
            EXPECT_EQ (valueOf (p, id), 1.0f) << id;
        EXPECT_EQ (valueOf (p, "ammatch"), 0.7f);

        const int style = styleOf (row);
        EXPECT_EQ (valueOf (p, "ovs"), kFourX.count (row) ? 2.0f : 1.0f);
        EXPECT_EQ (valueOf (p, "amstyle"), (float) style);
        EXPECT_EQ (valueOf (p, "hgtype"), (float) glossOf (row));
        EXPECT_EQ (valueOf (p, "lmclip"), style == crush ? 1.0f : 0.0f);
        // Row 87 is tested before the style because it is a crush row too: it takes -0.3, while
        // the other nine crush rows take -0.5.
        EXPECT_EQ (valueOf (p, "lmceiling"), row == 87 ? -0.3f : style == crush ? -0.5f : -1.0f);
        if (valueOf (p, "imsub") == 1.0f)
            ++fullSubMono;
        // The checks above don't stop the loop on failure, so a wrong value can get this far. The
        // mask keeps the index within 0 to 3, and the clamp for "ovs" below does the same for its
        // three slots.
        ++perStyle[(int) valueOf (p, "amstyle") & 3];
        ++perGloss[(int) valueOf (p, "hgtype") & 3];
        ++perOvs[std::clamp ((int) valueOf (p, "ovs"), 0, 2)];
        ++perCeiling[valueOf (p, "lmceiling")];
        clipRows += valueOf (p, "lmclip") == 1.0f ? 1 : 0;
    }
    // Ten pairs from Init plus 100 rows of 33.
    EXPECT_EQ (pairs, 3310u);
    EXPECT_EQ (fullSubMono, 37);
    // Tallied from the table, not from the row sets. Moving a row to another style in both places
    // would pass the per-row check but shows up here.
    EXPECT_EQ (std::vector<int> (perStyle, perStyle + 4), (std::vector<int> { 71, 10, 9, 10 }));
    EXPECT_EQ (std::vector<int> (perGloss, perGloss + 4), (std::vector<int> { 74, 5, 10, 11 }));
    EXPECT_EQ (std::vector<int> (perOvs, perOvs + 3), (std::vector<int> { 0, 86, 14 }));
    // Float keys work because each ceiling has already been compared exactly with the same
    // literals. The counts are the 90 rows outside crush, nine crush rows and row 87.
    EXPECT_EQ (perCeiling, (std::map<float, int> { { -1.0f, 90 }, { -0.5f, 9 }, { -0.3f, 1 } }));
    EXPECT_EQ (clipRows, 10);
}

// Compares complete rows value by value with no tolerance; the index i pairs each number with its
// id in kCityIds, whose order the fixed-settings test confirms.
TEST (OrbelPresets, RowsGivenInFull)
{
    const auto& presets = ZOrbelEngine::presets();
    for (const auto& [row, values] : kGivenRows)
    {
        const auto& p = presets[(size_t) row];
        ASSERT_EQ (p.values.size(), 33u) << p.name;
        for (size_t i = 0; i < 33; ++i)
            EXPECT_EQ (p.values[i].second, values[i]) << p.name << " " << kCityIds[i];
    }
}

// Every designed value lies inside its range (overall and for the row's
// style), carries no more decimals than designed, and each end of every
// range is reached by a row.
TEST (OrbelPresets, ValuesFillTheirRangesOverallAndPerStyle)
{
    const auto& presets = ZOrbelEngine::presets();
    // Checks one range over the rows of one style, or over all city rows when style is negative.
    auto check = [&] (const Span& s, int style)
    {
        // Starting from inverted infinities lets the first value replace both. If no row matched
        // the style, they would remain and the two checks after the loop would fail.
        float lo = INFINITY, hi = -INFINITY;
        for (int row = 1; row <= 100; ++row)
        {
            if (style >= 0 && styleOf (row) != style)
                continue;
            const auto& p = presets[(size_t) row];
            const float v = valueOf (p, s.id);
            EXPECT_GE (v, s.lowest) << p.name << " " << s.id;
            EXPECT_LE (v, s.highest) << p.name << " " << s.id;
            EXPECT_TRUE (hasDecimals (v, s.decimals)) << p.name << " " << s.id << " = " << v;
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        // Equality at both ends catches a range that is too wide, which the limits inside the loop
        // can't. For crush, "amtarget" runs from -8.5, held by row 80, to -6.5, held by row 87.
        EXPECT_EQ (lo, s.lowest) << s.id << " style " << style;
        EXPECT_EQ (hi, s.highest) << s.id << " style " << style;
    };
    for (const auto& s : kSpans)
        check (s, -1);
    // The first index of kStyleSpans is the style number that styleOf returns.
    for (int style = 0; style < 4; ++style)
        for (const auto& s : kStyleSpans[style])
            check (s, style);
}

// Row 087 alone holds the loudest target and the hardest drive.
TEST (OrbelPresets, RotterdamHoldsTheLoudestTargetAndDrive)
{
    const auto& presets = ZOrbelEngine::presets();
    for (const char* id : { "amtarget", "hgdrive" })
    {
        const float top = valueOf (presets[87], id);
        for (int row = 1; row <= 100; ++row)
            if (row != 87)
            {
                // Strictly less, so a row that only ties with 87 fails.
                EXPECT_LT (valueOf (presets[(size_t) row], id), top) << presets[(size_t) row].name << " " << id;
            }
    }
    // The loop compares rows only with each other; these two lines fix the absolute values.
    EXPECT_EQ (valueOf (presets[87], "amtarget"), -6.5f);
    EXPECT_EQ (valueOf (presets[87], "hgdrive"), 0.7f);
}
