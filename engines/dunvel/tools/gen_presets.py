#!/usr/bin/env python3
"""Writes the DUNVEL factory preset table (ZDunvelPresets.cpp).

The table is reproducible: the free values come from a seeded generator,
drawn inside per-category ranges; the rows and columns that are fixed by
design are set explicitly. Each column's overall lowest and highest value
is pinned to a chosen row, so every column spans exactly its intended range.

    python3 engines/dunvel/tools/gen_presets.py [output.cpp]
"""

import os
import random
import sys

SEED = 1777

IDS = ["p1duck", "p1punch", "p1atk", "p1rel", "p1relsync", "p1sync", "p1rate", "p1makeup",
       "p2drive", "p2slam", "p2ratio", "p2thr", "p2knee", "p2gain", "p2subboost", "p2lowsat",
       "wkmode", "wkswing", "wkdrift", "wkfb", "wkcross", "wkrate", "mix", "output", "limiter"]

NAMES = [
    "00 - Init", "01 - Subquake Pumper", "02 - Beton-Bunker 4x4", "03 - Doppel-Herzschlag",
    "04 - Tiefdruck-Gebiet", "05 - Membran-Massaker", "06 - Sidechain-Abrissbirne",
    "07 - Gummiwand-Bounce", "08 - Kesselhaus-Druck", "09 - Atemnot-Groove",
    "10 - Sub-Zementierer", "11 - Kolbenfresser-Pump", "12 - Hydraulik-Pressluft",
    "13 - Nachtschicht-Dunvel", "14 - Stroboskop-Sog", "15 - Infraschall-Klatsche",
    "16 - Walker im Gleichschritt", "17 - Triolen-Stolperer", "18 - Polyrhythmik-Maschine",
    "19 - Schaukelstuhl-Kompression", "20 - Gezeiten-Welle", "21 - Pendel-Schlag",
    "22 - Magnetfeld-Puls", "23 - Synkopen-Wunder", "24 - Taktgeber-Mutant",
    "25 - Dampfhammer-Walzer", "26 - Herzrhythmus-Drift", "27 - Elastischer Rückstoß",
    "28 - Phasen-Schaukel", "29 - Zwillings-Turbine", "30 - Kontrollierter Einsturz",
    "31 - Völlig außer Kontrolle", "32 - Reaktor-Kernschmelze", "33 - Betrunkener Drummer",
    "34 - Schleudergang 1600 U/min", "35 - Stromausfall im Club", "36 - Chaos-Pendel",
    "37 - Unberechenbarer Wahnsinn", "38 - Wackelkontakt-Gewitter",
    "39 - Freier Fall ohne Fallschirm", "40 - Nervenzusammenbruch", "41 - Erdbeben Stärke 9.5",
    "42 - Amoklauf im Maschinenraum", "43 - Kurzschluss-Ekstase", "44 - Gravitations-Anomalie",
    "45 - Abrisskommando Ost", "46 - Überdruck-Explosion", "47 - Schwarzes Loch Sog",
    "48 - Fiebertraum-Kompressor", "49 - Apokalypse Now", "50 - Totaler Systemkollaps",
]


def category(row):
    if row == 0:
        return "Init"
    if row <= 15:
        return "Club & Bass"
    if row <= 30:
        return "Rhythmic Walker"
    return "Out of Control"


# Overall range of each continuous column over rows 1..50 (both ends reached).
RANGES = {
    "p1duck": (0.3552, 0.8757), "p1punch": (0.2011, 0.6373), "p1atk": (1.5105, 7.6787),
    "p1rel": (92.0078, 600.0), "p1makeup": (0.0418, 2.9498), "p2drive": (0.1014, 0.809),
    "p2slam": (0.2598, 0.8177), "p2ratio": (3.3552, 20.0), "p2thr": (-25.7582, -14.0138),
    "p2gain": (6.5, 12.9), "wkswing": (0.0, 0.75), "wkdrift": (0.2034, 0.9315),
    "wkfb": (0.0507, 0.6997), "wkcross": (0.1076, 0.7),
}

# Where each category draws its free values: Club & Bass leans on the pump
# and Pumper 2, Rhythmic Walker on the stepped Walker, Out of Control on the
# chaotic Walker with more drive and feedback.
CATEGORY_RANGES = {
    "Club & Bass": {
        "p1duck": (0.55, 0.8757), "p1punch": (0.38, 0.6373), "p1atk": (3.0, 7.6787),
        "p1rel": (150.0, 420.0), "p1makeup": (0.4, 2.9498), "p2drive": (0.12, 0.5),
        "p2slam": (0.5, 0.8177), "p2ratio": (3.5, 6.5), "p2thr": (-25.7582, -17.0),
        "p2gain": (8.5, 12.9), "wkswing": (0.0, 0.2), "wkdrift": (0.2034, 0.42),
        "wkfb": (0.0507, 0.22), "wkcross": (0.1076, 0.32),
    },
    "Rhythmic Walker": {
        "p1duck": (0.3552, 0.6), "p1punch": (0.2011, 0.55), "p1atk": (1.5105, 5.0),
        "p1rel": (92.0078, 300.0), "p1makeup": (0.0418, 1.8), "p2drive": (0.1014, 0.35),
        "p2slam": (0.2598, 0.55), "p2ratio": (3.3552, 5.5), "p2thr": (-24.0, -14.0138),
        "p2gain": (6.5, 10.5), "wkswing": (0.15, 0.75), "wkdrift": (0.3, 0.7),
        "wkfb": (0.1, 0.4), "wkcross": (0.2, 0.55),
    },
    "Out of Control": {
        "p1duck": (0.38, 0.75), "p1punch": (0.3, 0.6373), "p1atk": (2.0, 7.6787),
        "p1rel": (150.0, 450.0), "p1makeup": (0.5, 2.9498), "p2drive": (0.3, 0.809),
        "p2slam": (0.3, 0.75), "p2ratio": (4.0, 6.5), "p2thr": (-24.0, -15.0),
        "p2gain": (7.0, 12.9), "wkswing": (0.05, 0.6), "wkdrift": (0.55, 0.9315),
        "wkfb": (0.25, 0.6997), "wkcross": (0.3, 0.7),
    },
}

# Rows given in full.
FIXED_ROWS = {
    1: [0.6605, 0.5187, 7.2234, 251.0536, 1, 1, 0, 0.8308, 0.1662, 0.8177, 4.2396, -20.6809, 0,
        9.9, 1, 0, 0, 0, 0.3517, 0.0782, 0.2085, 1, 1, 0, 1],
    18: [0.4973, 0.5893, 2.7152, 216.1208, 1, 1, 0, 1.1316, 0.2172, 0.4678, 3.6915, -21.7636, 0,
         9.4, 0, 0, 0, 0.2861, 0.5824, 0.2316, 0.2012, 2, 1, 0, 1],
    39: [0.85, 0.5702, 7.5003, 600, 0, 1, 0, 0.5083, 0.3232, 0.318, 4.7185, -16.5972, 0,
         7.7, 0, 0, 1, 0.1208, 0.9, 0.2728, 0.5977, 1, 1, 0, 1],
    50: [0.4175, 0.5101, 3.3843, 234.5474, 1, 1, 0, 1.6061, 0.809, 0.5625, 20, -19.6444, 1,
         11.1, 0, 1, 1, 0.152, 0.6698, 0.6997, 0.4964, 1, 1, -3, 1],
}

FREE_RELEASE_ROWS = {39, 44, 47}          # "p1relsync" 0, long fixed release
EIGHTH_PUMP_ROWS = {3, 7, 19, 20, 21, 27, 28, 29, 36}
EIGHTH_STEP_ROWS = {7, 19, 20, 21, 27, 28}
THIRTYSECOND_STEP_ROWS = {18, 23, 24}
SUB_BOOST_ROWS = {1, 2, 4, 5, 10, 15}
SLAMMED_ROWS = {32, 41, 42, 43, 46, 49, 50}  # limit-style compressor, low-end saturation, -3 dB out
HARD_KNEE_ROWS = {4, 8, 11, 12, 25}
HARD_KNEE_RATIO = (6.9263, 11.9648)

# (column, row, value): each column's ends that no fixed row already holds.
PINNED = [
    ("p1duck", 6, 0.8757), ("p1duck", 22, 0.3552),
    ("p1punch", 5, 0.6373), ("p1punch", 19, 0.2011),
    ("p1atk", 23, 1.5105), ("p1atk", 10, 7.6787),
    ("p1rel", 24, 92.0078),
    ("p1makeup", 28, 0.0418), ("p1makeup", 46, 2.9498),
    ("p2drive", 20, 0.1014),
    ("p2slam", 21, 0.2598),
    ("p2ratio", 16, 3.3552), ("p2ratio", 4, 6.9263), ("p2ratio", 25, 11.9648),
    ("p2thr", 2, -25.7582), ("p2thr", 26, -14.0138),
    ("p2gain", 27, 6.5), ("p2gain", 41, 12.9),
    ("wkswing", 17, 0.75),
    ("wkdrift", 3, 0.2034), ("wkdrift", 37, 0.9315),
    ("wkfb", 13, 0.0507),
    ("wkcross", 9, 0.1076), ("wkcross", 42, 0.7),
]


def draw(rng, lo, hi, decimals=4):
    return round(rng.uniform(lo, hi), decimals)


def make_row(row, rng):
    if row in FIXED_ROWS:
        return dict(zip(IDS, FIXED_ROWS[row]))

    cat = category(row)
    ranges = CATEGORY_RANGES[cat]
    v = {}
    for col in ["p1duck", "p1punch", "p1atk", "p1rel", "p1makeup", "p2drive", "p2slam",
                "p2thr", "wkswing", "wkdrift", "wkfb", "wkcross"]:
        v[col] = draw(rng, *ranges[col])
    v["p2gain"] = draw(rng, *ranges["p2gain"], decimals=1)

    if row in SLAMMED_ROWS:
        v["p2ratio"] = 20
    elif row in HARD_KNEE_ROWS:
        v["p2ratio"] = draw(rng, *HARD_KNEE_RATIO)
    else:
        v["p2ratio"] = draw(rng, *ranges["p2ratio"])

    if row in FREE_RELEASE_ROWS:
        v["p1relsync"] = 0
        v["p1duck"] = 0.85
        v["p1rel"] = 600
        v["wkdrift"] = 0.9
    else:
        v["p1relsync"] = 1

    v["p1sync"] = 1
    v["p1rate"] = 1 if row in EIGHTH_PUMP_ROWS else 0
    v["p2knee"] = 1 if (row in SLAMMED_ROWS or row in HARD_KNEE_ROWS) else 0
    v["p2subboost"] = 1 if row in SUB_BOOST_ROWS else 0
    v["p2lowsat"] = 1 if row in SLAMMED_ROWS else 0
    v["wkmode"] = 1 if row >= 31 else 0
    if row in EIGHTH_STEP_ROWS:
        v["wkrate"] = 0
    elif row in THIRTYSECOND_STEP_ROWS:
        v["wkrate"] = 2
    else:
        v["wkrate"] = 1
    v["mix"] = 1
    v["output"] = -3 if row in SLAMMED_ROWS else 0
    v["limiter"] = 1
    return v


def build():
    rng = random.Random(SEED)
    rows = {row: make_row(row, rng) for row in range(1, 51)}
    for col, row, value in PINNED:
        assert row not in FIXED_ROWS, (col, row)
        rows[row][col] = value
    check(rows)
    return rows


def check(rows):
    for col, (lo, hi) in RANGES.items():
        values = [rows[r][col] for r in rows]
        assert min(values) == lo and max(values) == hi, (col, min(values), max(values), lo, hi)
    knee_ratios = [rows[r]["p2ratio"] for r in HARD_KNEE_ROWS]
    assert min(knee_ratios) == HARD_KNEE_RATIO[0] and max(knee_ratios) == HARD_KNEE_RATIO[1]
    for r, v in rows.items():
        assert list(v.keys()) != [] and set(v.keys()) == set(IDS), r


def literal(value):
    text = ("%.4f" % value).rstrip("0")
    if text.endswith("."):
        text += "0"
    if text == "-0.0":
        text = "0.0"
    return text + "f"


def render(rows):
    out = []
    out.append("// Generated by engines/dunvel/tools/gen_presets.py (seed %d). Edit the script" % SEED)
    out.append("// and run it again rather than editing this table by hand.")
    out.append('#include "engines/dunvel/ZDunvelEngine.h"')
    out.append("")
    out.append("const FactoryPresetList& ZDunvelEngine::presets()")
    out.append("{")
    out.append("    static const FactoryPresetList list {")
    out.append('        { "%s", "%s", {} },' % (NAMES[0], category(0)))
    for row in range(1, 51):
        values = rows[row]
        out.append('        { "%s", "%s", {' % (NAMES[row], category(row)))
        pairs = ['{ "%s", %s }' % (col, literal(values[col])) for col in IDS]
        for i in range(0, len(pairs), 5):
            line = ", ".join(pairs[i:i + 5])
            out.append("            " + line + ("," if i + 5 < len(pairs) else ""))
        out.append("        } },")
    out.append("    };")
    out.append("    return list;")
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "ZDunvelPresets.cpp")
    with open(target, "w", encoding="utf-8") as f:
        f.write(render(build()))


if __name__ == "__main__":
    main()
