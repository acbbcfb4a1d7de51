#!/usr/bin/env python3
"""Writes engines/orbel/ZOrbelPresets.cpp, the ORBEL factory preset table.

Row 0 is the Init row (ten pairs); rows 1 to 100 set the same 33 parameters
in table order. The switch, choice and ceiling settings of every row are
fixed below, as are five rows written out in full. The other rows are
described by a few words of the mastering vocabulary (sub, warm, air,
punch, ...); each word moves some of fourteen traits, every parameter is a
score of the traits, and the scores of a group of rows are spread over the
parameter's range for that group, so the row with the most extreme
character holds the end of the range. A small seeded variation keeps rows
with the same words apart; running the script again gives the same table.

Usage: python3 engines/orbel/tools/gen_presets.py [output.cpp]
"""

import math
import os
import random
import sys
import unicodedata

SEED = 0x0B3E1

IDS = ["ovs", "amon", "amtarget", "amstyle", "amglow", "ammatch", "imon", "imsub", "imlow", "imhigh",
       "imglow", "tson", "tssub", "tslow", "tshigh", "tsair", "tsdyn", "hgon", "hgtype", "hgdrive",
       "hgcolor", "hgtexture", "hgglow", "teon", "teattack", "tesustain", "tepunch", "tesharp", "lmon",
       "lmceiling", "lmrelease", "lmtp", "lmclip"]

INIT_PAIRS = [("amglow", 0.0), ("hgon", 0.0), ("hgdrive", 0.0), ("hgglow", 0.0), ("imsub", 0.0),
              ("imhigh", 1.0), ("imglow", 0.0), ("tsdyn", 0.0), ("teon", 0.0), ("amtarget", -14.0)]

NAMES = [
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
]

# ---- Settings fixed per row ----------------------------------------------------

NEUTRAL, PUNCHY, WIDE, CRUSH = range(4)
TUBE, TAPE, TRANSFORMER, QUANTUM = range(4)

OVS_4X = {1, 5, 13, 16, 38, 42, 60, 63, 65, 66, 71, 88, 93, 95}
STYLE_ROWS = {
    PUNCHY: {3, 9, 20, 39, 41, 56, 60, 73, 81, 88},
    WIDE: {7, 11, 23, 36, 37, 55, 72, 78, 94},
    CRUSH: {10, 31, 44, 58, 71, 80, 84, 87, 93, 96},
}
TYPE_ROWS = {
    TAPE: {57, 79, 94, 97, 100},
    TRANSFORMER: {2, 8, 26, 30, 32, 43, 59, 80, 83, 86},
    QUANTUM: {1, 5, 38, 42, 63, 65, 66, 71, 87, 88, 95},
}
LOUDEST_ROW = 87        # highest target, highest drive, ceiling -0.3 dB
IMSUB_FULL_COUNT = 37   # rows whose sub band is made fully mono


def style_of(row):
    for style, rows in STYLE_ROWS.items():
        if row in rows:
            return style
    return NEUTRAL


def type_of(row):
    for kind, rows in TYPE_ROWS.items():
        if row in rows:
            return kind
    return TUBE


# Range of each continuous parameter over rows 1..100; both ends are reached.
SPANS = {
    "amtarget": (-15.0, -6.5), "amglow": (0.1569, 0.5912), "imsub": (0.7006, 1.0),
    "imlow": (0.9532, 1.1965), "imhigh": (1.052, 1.499), "imglow": (0.1011, 0.5935),
    "tssub": (-0.48, 2.9234), "tslow": (-0.9964, 0.851), "tshigh": (-1.0534, 1.9992),
    "tsair": (0.0235, 2.9167), "tsdyn": (0.3534, 0.7379), "hgdrive": (0.0504, 0.7),
    "hgcolor": (-0.3777, 0.1934), "hgtexture": (0.2004, 0.5915), "hgglow": (0.1541, 0.6387),
    "teattack": (-0.0443, 0.4038), "tesustain": (-0.0492, 0.1951), "tepunch": (0.0005, 0.3797),
    "tesharp": (0.0011, 0.3068), "lmrelease": (46.9525, 393.2676),
}

# The parameters that carry a style, with each style's range (both ends reached
# within the style's rows).
STYLE_SPANS = {
    NEUTRAL: {"amtarget": (-15.0, -9.5), "imhigh": (1.052, 1.2489), "imglow": (0.1011, 0.3475),
              "teattack": (-0.0443, 0.1415), "tesharp": (0.0011, 0.1481), "lmrelease": (83.0214, 393.2676)},
    PUNCHY: {"amtarget": (-11.4, -9.8), "imhigh": (1.0576, 1.2195), "imglow": (0.1322, 0.3389),
             "teattack": (0.212, 0.4038), "tesharp": (0.1762, 0.3068), "lmrelease": (84.6694, 172.2341)},
    WIDE: {"amtarget": (-10.8, -9.5), "imhigh": (1.328, 1.499), "imglow": (0.3728, 0.5935),
           "teattack": (0.018, 0.1097), "tesharp": (0.0134, 0.1183), "lmrelease": (80.2751, 169.4131)},
    CRUSH: {"amtarget": (-8.5, -6.5), "imhigh": (1.113, 1.2313), "imglow": (0.1031, 0.345),
            "teattack": (-0.0166, 0.1441), "tesharp": (0.0028, 0.1473), "lmrelease": (46.9525, 89.0924)},
}

# Rows written out in full (values of the 33 ids in table order).
GIVEN = {
    1: [2, 1, -10.9, 0, 0.1984, 0.7, 1, 0.9294, 1.09, 1.1618, 0.243, 1, -0.3357, -0.7683, 1.3251, 2.4508,
        0.4218, 1, 3, 0.308, -0.0895, 0.4556, 0.6029, 1, -0.0197, 0.0218, 0.1134, 0.0049, 1, -1, 124.3465, 1, 0],
    3: [1, 1, -9.8, 1, 0.4931, 0.7, 1, 0.7999, 1.0363, 1.1545, 0.3389, 1, 0.8185, -0.3487, 0.2488, 0.3387,
        0.5056, 1, 0, 0.546, 0.1447, 0.4472, 0.428, 1, 0.3399, -0.0463, 0.2187, 0.2783, 1, -1, 132.4846, 1, 0],
    94: [1, 1, -10.8, 2, 0.1842, 0.7, 1, 1, 1.1965, 1.4377, 0.5914, 1, 1.843, 0.0977, -0.2629, 0.3269,
         0.4612, 1, 1, 0.4644, 0.1077, 0.3152, 0.3901, 1, 0.0843, 0.048, 0.283, 0.066, 1, -1, 112.0125, 1, 0],
    80: [1, 1, -8.5, 3, 0.2067, 0.7, 1, 0.7916, 0.9674, 1.1453, 0.2793, 1, -0.0064, -0.9488, -0.4795, 0.0577,
         0.5538, 1, 2, 0.4302, -0.1799, 0.4495, 0.199, 1, 0.027, 0.1433, 0.1106, 0.0028, 1, -0.5, 53.67, 1, 1],
    87: [1, 1, -6.5, 3, 0.2809, 0.7, 1, 0.8793, 1.0013, 1.113, 0.1883, 1, 0.0265, 0.3392, -0.4692, 1.2854,
         0.3627, 1, 3, 0.7, -0.0132, 0.3518, 0.3346, 1, 0.0694, 0.0687, 0.0176, 0.0917, 1, -0.3, 74.4091, 1, 1],
}

# ---- Character of the other rows ------------------------------------------------

# Traits, 0.5 being the middle of the road (words may push a trait past 0..1;
# only the order of the rows' scores counts):
#   loud (target), sub (low end and sub mono), warm (low mids, darker drive),
#   pres (high mids), air (top octave), width, drive, tex (saturation texture),
#   color (drive tilt: dark..bright), punch (attack and punch), sus (sustain),
#   glue (Sculpt dynamics), slow (limiter release), glow (exciter and macros).
TRAITS = ["loud", "sub", "warm", "pres", "air", "width", "drive", "tex", "color", "punch", "sus", "glue",
          "slow", "glow"]

WORDS = {
    "sub": {"sub": 0.35, "width": -0.1},
    "bass": {"sub": 0.2, "warm": 0.1},
    "tight": {"sub": 0.05, "warm": -0.15, "slow": -0.15, "glue": 0.05},
    "mono": {"width": -0.15, "sub": 0.1},
    "warm": {"warm": 0.25, "color": -0.2, "air": -0.08, "drive": 0.05},
    "dark": {"air": -0.25, "pres": -0.1, "color": -0.2},
    "mid": {"warm": 0.1, "pres": 0.2},
    "bright": {"pres": 0.25, "air": 0.1, "color": 0.15, "sub": -0.05},
    "air": {"air": 0.35},
    "silk": {"air": 0.15, "glow": 0.15, "tex": -0.1, "drive": 0.05},
    "glow": {"glow": 0.3},
    "clean": {"drive": -0.3, "tex": -0.15, "glue": -0.1, "punch": -0.05, "glow": -0.05, "sub": -0.05},
    "precise": {"drive": -0.15, "punch": 0.1, "pres": 0.05, "slow": -0.1},
    "soft": {"loud": -0.3, "slow": 0.2, "glue": -0.15, "punch": -0.1},
    "dynamic": {"loud": -0.25, "slow": 0.25, "punch": 0.1, "sus": -0.05, "glue": -0.05},
    "slow": {"slow": 0.3, "sus": 0.1},
    "fast": {"slow": -0.3},
    "loud": {"loud": 0.35, "slow": -0.15, "glue": 0.1},
    "glue": {"glue": 0.25, "slow": 0.15, "sus": 0.1, "punch": -0.1},
    "dense": {"glue": 0.15, "sus": 0.2, "warm": 0.1, "loud": 0.1},
    "punch": {"punch": 0.35, "sus": -0.05},
    "raw": {"drive": 0.15, "tex": 0.2, "punch": 0.1},
    "drive": {"drive": 0.3, "tex": 0.15},
    "tube": {"color": -0.05, "glow": 0.05},
    "texture": {"tex": 0.3},
    "vintage": {"drive": 0.15, "color": -0.15, "air": -0.15, "tex": 0.15, "glow": -0.05},
    "modern": {"pres": 0.1, "air": 0.1, "color": 0.1, "glow": 0.1},
    "wide": {"width": 0.35, "glow": 0.1},
    "vocal": {"pres": 0.15, "air": 0.1, "warm": 0.05, "sub": -0.05},
    "organic": {"glue": -0.05, "drive": 0.1, "sus": 0.1},
}

STYLE_TRAITS = {
    NEUTRAL: {},
    PUNCHY: {"punch": 0.15},
    WIDE: {"width": 0.2, "glow": 0.1},
    CRUSH: {"drive": 0.2, "glue": 0.1, "loud": 0.1},
}

TYPE_TRAITS = {
    TUBE: {},
    TAPE: {"color": -0.1, "air": -0.05},
    TRANSFORMER: {"sub": 0.05, "warm": 0.05},
    QUANTUM: {"air": 0.05, "glow": 0.05},
}

PROFILES = {
    2: "sub glue mono drive dark",
    4: "bass tight air bright",
    5: "bright air glow modern loud",
    6: "warm silk glow glue",
    7: "wide air glow silk",
    8: "bass warm drive glue",
    9: "punch raw drive dark",
    10: "loud bright sub",
    11: "air wide bright glow",
    12: "sub bass punch mono",
    13: "clean precise",
    14: "wide air sub bright glow",
    15: "dynamic soft clean slow",
    16: "clean bright air precise",
    17: "bright modern vocal glue",
    18: "air bright clean",
    19: "clean soft silk",
    20: "punch bright precise fast",
    21: "warm mid air glow",
    22: "punch mid bass",
    23: "wide slow dense",
    24: "silk drive glow texture",
    25: "warm sub soft",
    26: "drive warm bass vintage",
    27: "drive texture mid",
    28: "drive warm tube glow",
    29: "bass tight mono modern",
    30: "glue warm drive vintage",
    31: "loud sub punch",
    32: "glue warm soft organic",
    33: "punch drive mid bright",
    34: "sub mono dark drive",
    35: "silk sub warm soft air",
    36: "wide dynamic air",
    37: "wide air soft slow",
    38: "sub air glow bright",
    39: "sub bass punch mono",
    40: "vocal warm clean air",
    41: "punch drive mid raw",
    42: "clean precise bright",
    43: "drive mid dense warm",
    44: "loud bright",
    45: "punch bass loud",
    46: "sub punch",
    47: "warm air bright",
    48: "mid warm vocal",
    49: "punch bright bass",
    50: "",
    51: "bright bass tight",
    52: "drive texture warm",
    53: "bass punch warm",
    54: "sub punch mono",
    55: "wide air",
    56: "punch",
    57: "warm vintage drive",
    58: "loud silk glow",
    59: "sub bass mono",
    60: "punch fast bright sub precise",
    61: "wide dense warm slow",
    62: "bass silk air",
    63: "modern glow clean",
    64: "punch bass loud",
    65: "clean dynamic precise",
    66: "air bright glow",
    67: "bass dense mono glue",
    68: "vocal bright",
    69: "dense glue loud mid",
    70: "dynamic clean soft",
    71: "loud modern",
    72: "wide slow",
    73: "punch bright",
    74: "soft dynamic warm slow",
    75: "bright air",
    76: "drive mid punch",
    77: "clean soft",
    78: "wide air glow soft",
    79: "warm dark soft",
    81: "bright punch modern",
    82: "clean bass",
    83: "mid warm dense",
    84: "loud sub punch drive",
    85: "air bright clean",
    86: "warm vintage drive",
    88: "punch bright precise",
    89: "drive warm texture",
    90: "bass warm",
    91: "drive warm tube",
    92: "warm drive",
    93: "precise clean loud",
    95: "modern wide glow",
    96: "loud punch drive",
    97: "warm vintage dark",
    98: "dense warm wide slow",
    99: "vintage warm punch",
    100: "sub bass dark mono warm",
}

JITTER = 0.06


def traits_of(row, rng):
    t = {name: 0.5 for name in TRAITS}
    for bias in (STYLE_TRAITS[style_of(row)], TYPE_TRAITS[type_of(row)]):
        for k, v in bias.items():
            t[k] += v
    for word in PROFILES[row].split():
        for k, v in WORDS[word].items():
            t[k] += v
    for name in TRAITS:
        t[name] += rng.uniform(-JITTER, JITTER)
    return t


# Score of each continuous parameter from the traits (higher score, higher value).
SCORES = {
    "amtarget": lambda t: t["loud"],
    "amglow": lambda t: 0.6 * t["air"] + 0.4 * t["glow"],
    "imsub": lambda t: t["sub"] + 0.5 * (0.5 - t["width"]),
    "imlow": lambda t: t["width"],
    "imhigh": lambda t: t["width"],
    "imglow": lambda t: 0.5 * t["width"] + 0.5 * t["glow"],
    "tssub": lambda t: t["sub"],
    "tslow": lambda t: t["warm"],
    "tshigh": lambda t: t["pres"],
    "tsair": lambda t: t["air"],
    "tsdyn": lambda t: t["glue"],
    "hgdrive": lambda t: t["drive"],
    "hgcolor": lambda t: t["color"],
    "hgtexture": lambda t: t["tex"],
    "hgglow": lambda t: 0.7 * t["glow"] + 0.3 * t["air"],
    "teattack": lambda t: t["punch"],
    "tesustain": lambda t: t["sus"],
    "tepunch": lambda t: 0.7 * t["punch"] + 0.3 * t["sub"],
    "tesharp": lambda t: 0.6 * t["punch"] + 0.4 * t["pres"],
    "lmrelease": lambda t: t["slow"],
}


def spread(scores, lo, hi, geometric=False):
    """Maps the scores of a group linearly (or on a log scale) onto lo..hi,
    the lowest score onto lo and the highest onto hi."""
    smin, smax = min(scores.values()), max(scores.values())
    out = {}
    for row, s in scores.items():
        u = (s - smin) / (smax - smin) if smax > smin else 0.5
        out[row] = lo * (hi / lo) ** u if geometric else lo + (hi - lo) * u
    return out


def build_rows():
    rng = random.Random(SEED)
    free = [row for row in range(1, 101) if row not in GIVEN]
    traits = {row: traits_of(row, rng) for row in free}
    values = {row: {} for row in free}

    for pid, score in SCORES.items():
        if pid == "imsub":
            continue
        groups = []
        for style in (NEUTRAL, PUNCHY, WIDE, CRUSH):
            rows = [r for r in free if style_of(r) == style] if pid in STYLE_SPANS[style] else []
            if rows:
                groups.append((rows, STYLE_SPANS[style][pid]))
        if not groups:
            groups = [(free, SPANS[pid])]
        for rows, (lo, hi) in groups:
            if pid == "amtarget" and lo <= GIVEN[LOUDEST_ROW][IDS.index("amtarget")] <= hi:
                hi -= 0.1   # the loudest row keeps the top alone
            if pid == "hgdrive":
                hi -= 0.02
            mapped = spread({r: score(traits[r]) for r in rows}, lo, hi, geometric=(pid == "lmrelease"))
            for r, v in mapped.items():
                values[r][pid] = round(v, 1) if pid == "amtarget" else round(v, 4)

    # Sub mono: the most bass-minded rows fold the sub band to mono completely.
    imsub_score = {r: SCORES["imsub"](traits[r]) for r in free}
    full_given = sum(1 for g in GIVEN.values() if g[IDS.index("imsub")] == 1)
    ranked = sorted(free, key=lambda r: (-imsub_score[r], r))
    full = set(ranked[:IMSUB_FULL_COUNT - full_given])
    rest = {r: s for r, s in imsub_score.items() if r not in full}
    for r, v in spread(rest, SPANS["imsub"][0], 0.97).items():
        values[r]["imsub"] = round(v, 4)
    for r in full:
        values[r]["imsub"] = 1.0

    rows = [(NAMES[0], "Init", INIT_PAIRS)]
    for row in range(1, 101):
        name = NAMES[row]
        category = name.split(" - ", 1)[1].split(" (", 1)[0]
        if row in GIVEN:
            pairs = list(zip(IDS, [float(v) for v in GIVEN[row]]))
        else:
            style = style_of(row)
            fixed = {
                "ovs": 2.0 if row in OVS_4X else 1.0, "amon": 1.0, "amstyle": float(style), "ammatch": 0.7,
                "imon": 1.0, "tson": 1.0, "hgon": 1.0, "hgtype": float(type_of(row)), "teon": 1.0,
                "lmon": 1.0, "lmceiling": -0.5 if style == CRUSH else -1.0, "lmtp": 1.0,
                "lmclip": 1.0 if style == CRUSH else 0.0,
            }
            fixed.update(values[row])
            pairs = [(pid, float(fixed[pid])) for pid in IDS]
        rows.append((name, category, pairs))
    return rows


def check(rows):
    """The rules the table is built to; the build stops when one fails."""
    assert len(rows) == 101
    categories = set()
    for index, (name, category, pairs) in enumerate(rows):
        assert unicodedata.normalize("NFC", name) == name
        assert name.startswith("%03d - " % index) and name.endswith(")"), name
        assert name.count(" - ") == 1 and name.count(" (") == 1, name
        assert name.split(" - ", 1)[1].split(" (", 1)[0] == category, name
        categories.add(category)
        if index == 0:
            continue
        assert [p for p, _ in pairs] == IDS, name
        v = dict(pairs)
        style = style_of(index)
        for pid in ("amon", "imon", "tson", "hgon", "teon", "lmon", "lmtp"):
            assert v[pid] == 1.0
        assert v["ammatch"] == 0.7
        assert v["ovs"] == (2.0 if index in OVS_4X else 1.0), name
        assert v["amstyle"] == style and v["hgtype"] == type_of(index), name
        assert v["lmclip"] == (1.0 if style == CRUSH else 0.0), name
        ceiling = -0.3 if index == LOUDEST_ROW else (-0.5 if style == CRUSH else -1.0)
        assert v["lmceiling"] == ceiling, name
        for pid, (lo, hi) in SPANS.items():
            assert lo <= v[pid] <= hi, (name, pid, v[pid])
            places = 1 if pid == "amtarget" else 4
            assert round(v[pid], places) == v[pid], (name, pid)
        for pid, (lo, hi) in STYLE_SPANS[style].items():
            assert lo <= v[pid] <= hi, (name, pid, v[pid])
    assert len(categories) == 101
    city = rows[1:]
    for pid, (lo, hi) in SPANS.items():
        column = [dict(p)[pid] for _, _, p in city]
        assert min(column) == lo and max(column) == hi, (pid, min(column), max(column))
    for style, spans in STYLE_SPANS.items():
        for pid, (lo, hi) in spans.items():
            column = [dict(p)[pid] for i, (_, _, p) in enumerate(city, 1) if style_of(i) == style]
            assert min(column) == lo and max(column) == hi, (style, pid, min(column), max(column))
    assert sum(1 for _, _, p in city if dict(p)["imsub"] == 1.0) == IMSUB_FULL_COUNT
    for pid in ("amtarget", "hgdrive"):
        top = dict(city[LOUDEST_ROW - 1][2])[pid]
        assert all(dict(p)[pid] < top for i, (_, _, p) in enumerate(city, 1) if i != LOUDEST_ROW), pid
    for row, given in GIVEN.items():
        assert [v for _, v in rows[row][2]] == [float(x) for x in given]


def literal(v):
    text = ("%.4f" % v).rstrip("0")
    if text.endswith("."):
        text += "0"
    if text == "-0.0":
        text = "0.0"
    return text + "f"


def write(rows, path):
    out = ["// Generated by engines/orbel/tools/gen_presets.py (seed 0x%X); edit the script" % SEED,
           "// and run it again rather than editing this table by hand.",
           '#include "engines/orbel/ZOrbelEngine.h"',
           "",
           "const FactoryPresetList& ZOrbelEngine::presets()",
           "{",
           "    // Built on the first call (thread safe); shared by every engine.",
           "    static const FactoryPresetList list {"]
    for name, category, pairs in rows:
        out.append('        { "%s", "%s", {' % (name, category))
        cells = ["{ \"%s\", %s }" % (pid, literal(v)) for pid, v in pairs]
        line = "           "
        for cell in cells:
            if len(line) + len(cell) + 2 > 118:
                out.append(line.rstrip())
                line = "           "
            line += " " + cell + ","
        out.append(line.rstrip())
        out.append("        } },")
    out += ["    };", "    return list;", "}", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "ZOrbelPresets.cpp")
    rows = build_rows()
    check(rows)
    write(rows, path)


if __name__ == "__main__":
    main()
