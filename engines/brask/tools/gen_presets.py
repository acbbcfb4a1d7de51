#!/usr/bin/env python3
"""Writes engines/brask/ZBraskPresets.cpp, the BRASK factory preset table.

Every row lists, in this order: "bands"; on, type, freq, gain, q of each
active band; the three shifter amounts; the nine remaining settings of each
shifter the row uses (on, src, det, tgt, shift, depth, atk, rel, thr); then
"brask", "stereo", "master", "drywet". Shifters a row does not use get amount
0 and keep their defaults.

Most rows are written out by hand below. The broad many-band rows (full
spectrum, orchestral, mastering) are drawn from a target curve on a
logarithmic frequency grid with a little seeded variation, so running the
script again always gives the same table.

Usage: python3 engines/brask/tools/gen_presets.py [output.cpp]
"""

import math
import os
import random
import sys

SEED = 0xB2A5C

# Band types, in the order of the choice list.
BELL, LOW_SHELF, HIGH_SHELF, LOW_CUT, HIGH_CUT, NOTCH, TILT = range(7)
# Shifter sources, detectors and targets.
INPUT, EXT_SC, MID_SRC, SIDE = range(4)
FULL, LOW, MID, HIGH = range(4)
LOWS, MIDS, HIGHS, ALL = range(4)


def band_target(n):
    """Target index of "BAND n" (n = 1..12)."""
    return 3 + n


def sc(amt, src, det, tgt, shift, depth, atk, rel, thr):
    return dict(amt=amt, src=src, det=det, tgt=tgt, shift=shift, depth=depth,
                atk=atk, rel=rel, thr=thr)


def row(name, category, bands, shifters=None, brask=0.0, stereo=1.0, master=0.0, drywet=1.0):
    return dict(name=name, category=category, bands=bands, shifters=shifters or {},
                brask=brask, stereo=stereo, master=master, drywet=drywet)


# Preferred third-octave centre frequencies (ISO 266), the grid the many-band
# rows snap to.
THIRD_OCTAVES = [20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
                 12500, 16000, 20000]


def nice_freq(f):
    """The preferred third-octave frequency nearest to f (on a log scale)."""
    return float(min(THIRD_OCTAVES, key=lambda c: abs(math.log2(c / f))))


def curve_bands(rng, count, lo, hi, first, last, curve, q, jitter_db):
    """count bands on a log grid from lo to hi Hz: the first and last take the
    given types (with their gains from the curve), the rest are Bells. Gains
    follow curve(f) in dB plus up to jitter_db of seeded variation, rounded to
    0.5 dB."""
    out = []
    for i in range(count):
        f = nice_freq(lo * (hi / lo) ** (i / (count - 1)))
        kind = first if i == 0 else (last if i == count - 1 else BELL)
        if kind in (LOW_CUT, HIGH_CUT, NOTCH):
            gain = 0.0
        else:
            gain = curve(f) + rng.uniform(-jitter_db, jitter_db)
            gain = round(gain * 2) / 2 + 0.0
        bq = 0.7 if kind in (LOW_SHELF, HIGH_SHELF) else (0.9 if kind in (LOW_CUT, HIGH_CUT) else
                                                            round(q * rng.uniform(0.85, 1.2), 2))
        out.append((kind, f, gain, bq))
    freqs = [b[1] for b in out]
    assert len(set(freqs)) == len(freqs), freqs
    return out


def build_rows():
    rng = random.Random(SEED)
    rows = []

    rows.append(row("00 - Init (flat, 6 bands)", "Init",
                    [(LOW_SHELF, 40, 0, 0.9), (BELL, 150, 0, 0.9), (BELL, 500, 0, 0.9),
                     (BELL, 1500, 0, 0.9), (BELL, 5000, 0, 0.9), (HIGH_SHELF, 12000, 0, 0.9)]))

    rows.append(row("01 - 3-Band Warm Sculpt", "3-Band Quick",
                    [(LOW_SHELF, 120, 2, 0.7), (BELL, 3200, -1.5, 1.0), (HIGH_SHELF, 10000, -1, 0.7)],
                    brask=0.15))

    rows.append(row("02 - 3-Band Sub & Air", "3-Band Quick",
                    [(LOW_SHELF, 45, 3, 0.7), (BELL, 350, -1.5, 0.9), (HIGH_SHELF, 14000, 3, 0.7)],
                    stereo=1.05, master=-1.5))

    # The presence band of a bed makes room while the vocal on the sidechain sings.
    rows.append(row("03 - 3-Band Vocal Pocket", "3-Band Quick",
                    [(LOW_SHELF, 150, 0, 0.7), (BELL, 2500, 0, 1.2), (HIGH_SHELF, 9000, 0.5, 0.7)],
                    {2: sc(0.8, EXT_SC, MID, MIDS, 0, -0.35, 8, 220, -36)}))

    # Bass track: the sub steps aside for every kick on the sidechain.
    rows.append(row("04 - 4-Band Kick & Bass Lock", "4-Band Groove",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 60, 1.5, 1.0), (BELL, 250, -2, 1.2),
                     (HIGH_SHELF, 5000, 1, 0.7)],
                    {1: sc(1.0, EXT_SC, LOW, LOWS, 0, -0.5, 1, 90, -30)}))

    rows.append(row("05 - 4-Band Sidechain Carve", "4-Band Groove",
                    [(LOW_SHELF, 80, 1, 0.7), (BELL, 220, 0, 1), (BELL, 1200, 0, 0.9),
                     (HIGH_SHELF, 8000, 1, 0.7)],
                    {1: sc(1.0, EXT_SC, LOW, LOWS, 0, -0.6, 1, 120, -30),
                     2: sc(0.6, EXT_SC, MID, MIDS, 0, -0.3, 3, 160, -30)}))

    # Drum bus: the hits themselves lift the top end for a moment.
    rows.append(row("06 - 5-Band Punchy Drums", "5-Band Mix",
                    [(LOW_SHELF, 70, 2, 0.8), (BELL, 400, -2.5, 1.1), (BELL, 2000, 1, 1.0),
                     (BELL, 5000, 1.5, 0.9), (HIGH_SHELF, 12000, 1.5, 0.7)],
                    {3: sc(0.6, INPUT, HIGH, HIGHS, 0, 0.2, 0.5, 60, -28)},
                    brask=0.2, master=-0.5))

    # Two resonant mid bands ride upwards with the synth's own level.
    rows.append(row("07 - 6-Band Synth Shifter", "6-Band Creative",
                    [(LOW_CUT, 40, 0, 0.9), (BELL, 200, 1, 1.0), (BELL, 800, 4, 4.0),
                     (BELL, 2000, 3, 3.0), (BELL, 5000, -1, 1.0), (HIGH_SHELF, 11000, 2, 0.7)],
                    {2: sc(0.9, INPUT, MID, MIDS, 0.5, 0.1, 10, 250, -32)},
                    brask=0.25, stereo=1.2, master=-1))

    rows.append(row("08 - 6-Band Midrange Unmasking", "6-Band Creative",
                    [(LOW_CUT, 60, 0, 0.9), (BELL, 250, -1.5, 1.0), (BELL, 700, -1, 1.2),
                     (BELL, 1800, 0, 1.4), (BELL, 3500, 0.5, 1.2), (HIGH_SHELF, 10000, 1, 0.7)],
                    {2: sc(0.7, EXT_SC, MID, MIDS, 0, -0.3, 5, 180, -34)}))

    # The kick tips the tilt band brighter on every beat.
    rows.append(row("09 - 7-Band Rhythmic Spectral Tilt", "7-Band Motion",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 90, 1, 1.0), (BELL, 300, -1, 1.0),
                     (TILT, 1000, 2, 0.9), (BELL, 3000, 1, 1.2), (BELL, 6000, 0.5, 1.0),
                     (HIGH_SHELF, 12000, 1, 0.7)],
                    {1: sc(0.8, INPUT, LOW, band_target(4), 0, 0.35, 3, 160, -30)},
                    brask=0.1, master=-0.5))

    # Vowel-like resonances glide upwards as the input opens up.
    rows.append(row("10 - 8-Band Quantum Formant", "8-Band Futurism",
                    [(LOW_CUT, 80, 0, 0.9), (BELL, 300, 3, 5.0), (BELL, 700, 4, 6.0),
                     (BELL, 1200, 4, 6.0), (BELL, 2500, 3, 5.0), (BELL, 3600, 2, 4.0),
                     (BELL, 6000, -2, 1.0), (HIGH_SHELF, 10000, -2, 0.7)],
                    {2: sc(1.0, INPUT, MID, MIDS, 0.35, 0, 15, 300, -36)},
                    brask=0.3, stereo=1.3, master=-1.5, drywet=0.85))

    # Lows, mids and highs each duck to their own part of the sidechain.
    rows.append(row("11 - 8-Band Triple SC Pulse", "8-Band Futurism",
                    [(LOW_SHELF, 60, 2, 0.7), (BELL, 120, 1, 1.0), (BELL, 300, 0, 1.0),
                     (BELL, 800, 0, 1.0), (BELL, 1800, 1, 1.0), (BELL, 3500, 0, 1.0),
                     (BELL, 6500, 1, 1.0), (HIGH_SHELF, 12000, 2, 0.7)],
                    {1: sc(1.0, EXT_SC, LOW, LOWS, 0, -0.5, 1, 110, -30),
                     2: sc(0.7, EXT_SC, MID, MIDS, -0.1, -0.3, 4, 150, -32),
                     3: sc(0.8, EXT_SC, HIGH, HIGHS, 0, -0.35, 1, 80, -34)},
                    master=-0.5))

    # A narrow resonance that the notes themselves sweep, like a squelchy filter.
    rows.append(row("12 - 9-Band Acid Resonance", "9-Band Experimental",
                    [(LOW_CUT, 35, 0, 0.9), (BELL, 100, 2, 0.9), (BELL, 250, -2, 1.0),
                     (BELL, 600, 6, 8.0), (BELL, 1200, 3, 4.0), (BELL, 2400, -1, 1.0),
                     (BELL, 4500, 2, 2.0), (BELL, 8000, -1.5, 1.0), (HIGH_CUT, 14000, 0, 0.9)],
                    {2: sc(1.0, INPUT, MID, MIDS, 0.6, 0.15, 2, 120, -30)},
                    brask=0.45, master=-2))

    # Notches on the even and peaks on the odd harmonics of A2 (110 Hz).
    rows.append(row("13 - 10-Band Harmonic Comb", "10-Band Precision",
                    [(LOW_CUT, 40, 0, 0.9), (NOTCH, 220, 0, 8.0), (BELL, 330, 2, 6.0),
                     (NOTCH, 440, 0, 8.0), (BELL, 660, 2, 6.0), (NOTCH, 880, 0, 8.0),
                     (BELL, 1320, 2, 6.0), (NOTCH, 1760, 0, 8.0), (BELL, 2640, 1.5, 5.0),
                     (HIGH_SHELF, 9000, 1, 0.7)],
                    brask=0.1, stereo=1.1, master=-0.5))

    rows.append(row("14 - 11-Band Stereo Split Shift", "11-Band Precision",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 70, 1, 1), (BELL, 140, 0, 1), (BELL, 280, -1, 1),
                     (BELL, 560, 0, 1), (BELL, 1100, 0.5, 1), (BELL, 2200, 1, 1), (BELL, 4400, 1, 1),
                     (BELL, 7000, 0.5, 1), (BELL, 10000, 1, 1), (HIGH_SHELF, 14000, 2, 0.7)],
                    {3: sc(0.7, SIDE, HIGH, HIGHS, 0.2, 0.3, 2, 120, -38)},
                    stereo=1.4))

    # Hum notches, narrow cuts on box, harshness and sibilance.
    rows.append(row("15 - 12-Band Surgical", "12-Band Surgical",
                    [(LOW_CUT, 25, 0, 0.9), (NOTCH, 50, 0, 12.0), (NOTCH, 100, 0, 12.0),
                     (BELL, 180, -1.5, 2.0), (BELL, 300, -2, 4.0), (BELL, 500, -1, 3.0),
                     (BELL, 900, -1.5, 5.0), (BELL, 1600, 0.5, 2.0), (BELL, 2800, -2, 6.0),
                     (BELL, 5000, 1, 1.5), (BELL, 7500, -3, 8.0), (HIGH_SHELF, 14000, 1.5, 0.7)],
                    master=0.5))

    smile = lambda f: 2.5 * (abs(math.log2(f / 900.0)) / 4.8) ** 1.5
    rows.append(row("16 - 12-Band Full Spectrum Brask", "12-Band Surgical",
                    curve_bands(rng, 12, 35, 13000, LOW_SHELF, HIGH_SHELF, smile, 1.0, 0.75),
                    brask=0.6, stereo=1.1, master=-1.5))

    rows.append(row("17 - 3-Band Mastering Smile", "3-Band Quick",
                    [(LOW_SHELF, 80, 1.5, 0.7), (BELL, 1000, -1, 0.6), (HIGH_SHELF, 12000, 1.5, 0.7)],
                    brask=0.05, master=-0.5))

    rows.append(row("18 - 4-Band Broadcast Voice", "4-Band Groove",
                    [(LOW_CUT, 80, 0, 0.9), (BELL, 200, 1.5, 1.0), (BELL, 3000, 2.5, 1.2),
                     (HIGH_SHELF, 10000, 2, 0.7)],
                    brask=0.15, master=-0.5))

    rows.append(row("19 - 4-Band Lo-Fi Telephone", "4-Band Groove",
                    [(LOW_CUT, 400, 0, 1.2), (BELL, 1200, 4, 1.5), (BELL, 2500, 2, 2.0),
                     (HIGH_CUT, 3200, 0, 1.1)],
                    brask=0.55, stereo=0.3))

    rows.append(row("20 - 5-Band Bass Growl Focus", "5-Band Mix",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 80, 2, 1.0), (BELL, 250, -2.5, 1.5),
                     (BELL, 800, 3, 1.2), (HIGH_CUT, 7000, 0, 0.9)],
                    brask=0.35, stereo=0.8, master=-0.5))

    rows.append(row("21 - 5-Band Kick Thump Carver", "5-Band Mix",
                    [(LOW_CUT, 28, 0, 0.9), (BELL, 55, 3, 1.3), (BELL, 300, -4, 1.8),
                     (BELL, 3500, 2.5, 1.5), (HIGH_SHELF, 9000, -2, 0.7)],
                    brask=0.2, master=-1))

    rows.append(row("22 - 5-Band Acoustic Guitar Sparkle", "5-Band Mix",
                    [(LOW_CUT, 80, 0, 0.9), (BELL, 200, -2, 1.2), (BELL, 1000, -1, 1.0),
                     (BELL, 5000, 2, 1.0), (HIGH_SHELF, 11000, 3, 0.7)],
                    stereo=1.15))

    # Air and presence back off while the singer's esses and peaks push.
    rows.append(row("23 - 6-Band Pop Vocal Polish", "6-Band Creative",
                    [(LOW_CUT, 90, 0, 0.9), (BELL, 250, -1.5, 1.0), (BELL, 1000, 0, 1.0),
                     (BELL, 3000, 2, 1.1), (BELL, 7000, 0, 3.0), (HIGH_SHELF, 12000, 3, 0.7)],
                    {3: sc(0.7, INPUT, HIGH, HIGHS, 0, -0.25, 0.5, 70, -34)},
                    brask=0.1, master=-0.5))

    rows.append(row("24 - 6-Band De-Esser Shifter", "6-Band Creative",
                    [(LOW_CUT, 70, 0, 0.9), (BELL, 300, 0, 1), (BELL, 1200, 0, 1),
                     (BELL, 3500, 0.5, 1), (BELL, 6500, 0, 3.5), (HIGH_SHELF, 11000, 1, 0.7)],
                    {3: sc(1.0, INPUT, HIGH, band_target(5), 0.05, -0.6, 0.3, 50, -36)}))

    rows.append(row("25 - 6-Band Piano Clarity", "6-Band Creative",
                    [(LOW_CUT, 35, 0, 0.9), (BELL, 120, -1, 1.0), (BELL, 400, -1.5, 1.2),
                     (BELL, 2000, 1, 1.0), (BELL, 5000, 1.5, 1.0), (HIGH_SHELF, 12000, 2, 0.7)],
                    stereo=1.1))

    # 808 and bass duck under the kick on the sidechain.
    rows.append(row("26 - 7-Band Hip-Hop Low End", "7-Band Motion",
                    [(LOW_CUT, 25, 0, 0.9), (LOW_SHELF, 50, 3, 0.8), (BELL, 100, 1.5, 1.2),
                     (BELL, 300, -2.5, 1.4), (BELL, 900, -1, 1.0), (BELL, 3000, 1.5, 1.0),
                     (HIGH_SHELF, 10000, 1.5, 0.7)],
                    {1: sc(0.9, EXT_SC, LOW, LOWS, 0, -0.45, 2, 150, -30)},
                    brask=0.3, master=-1))

    # The rumble pumps against the kick in the same track and rises in pitch.
    rows.append(row("27 - 7-Band Techno Rumble Pump", "7-Band Motion",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 50, 4, 1.2), (BELL, 110, 2, 1.5),
                     (BELL, 300, -2, 1.5), (BELL, 1200, 0, 1.0), (BELL, 4000, 1, 1.0),
                     (HIGH_SHELF, 11000, 1, 0.7)],
                    {1: sc(1.0, INPUT, LOW, LOWS, 0.1, -0.6, 0.5, 220, -24)},
                    brask=0.4, master=-1.5))

    rows.append(row("28 - 7-Band Snare Crack", "7-Band Motion",
                    [(LOW_CUT, 80, 0, 0.9), (BELL, 200, 2.5, 1.5), (BELL, 500, -2, 1.5),
                     (BELL, 1000, 0, 1.0), (BELL, 4500, 2, 1.2), (BELL, 8000, 1, 1.0),
                     (HIGH_SHELF, 12000, 2, 0.7)],
                    {3: sc(0.8, INPUT, HIGH, HIGHS, 0.1, 0.3, 0.3, 45, -30)},
                    brask=0.3, master=-1))

    rows.append(row("29 - 8-Band Mix Bus Glue", "8-Band Futurism",
                    [(LOW_SHELF, 40, 1, 0.7), (BELL, 90, 0.5, 0.8), (BELL, 250, -0.5, 0.9),
                     (BELL, 600, -0.5, 0.9), (TILT, 1500, 1, 0.9), (BELL, 3500, 0.5, 0.8),
                     (BELL, 7000, 0.5, 0.8), (HIGH_SHELF, 14000, 1, 0.7)],
                    brask=0.2, stereo=1.05, master=-0.5))

    # A pad that breathes out of the way of whatever feeds the sidechain.
    rows.append(row("30 - 8-Band Ducking Pad Wash", "8-Band Futurism",
                    [(LOW_CUT, 120, 0, 0.9), (BELL, 250, -2, 1.0), (BELL, 500, -1, 1.0),
                     (BELL, 1000, 0, 1.0), (BELL, 2000, 1, 1.0), (BELL, 4000, 1, 1.0),
                     (BELL, 8000, 1.5, 1.0), (HIGH_SHELF, 12000, 2.5, 0.7)],
                    {1: sc(0.9, EXT_SC, FULL, ALL, 0, -0.2, 10, 450, -36)},
                    stereo=1.4))

    rows.append(row("31 - 8-Band Air Lift Shifter", "8-Band Futurism",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 100, 0, 1.0), (BELL, 300, -1, 1.0),
                     (BELL, 800, 0, 1.0), (BELL, 2000, 0.5, 1.0), (BELL, 5000, 1, 1.0),
                     (BELL, 9000, 1.5, 0.8), (HIGH_SHELF, 14000, 2, 0.7)],
                    {3: sc(0.8, INPUT, HIGH, HIGHS, 0.15, 0.25, 5, 200, -34)},
                    master=-0.5))

    rows.append(row("32 - 9-Band Vintage Console", "9-Band Experimental",
                    [(LOW_SHELF, 60, 1.5, 0.7), (BELL, 100, 1, 0.8), (BELL, 220, -0.5, 0.9),
                     (BELL, 500, -1, 0.8), (BELL, 1000, 0, 0.8), (BELL, 2200, 1, 0.7),
                     (BELL, 4500, 1, 0.7), (BELL, 8000, -0.5, 0.8), (HIGH_CUT, 18000, 0, 0.7)],
                    brask=0.35, master=-1))

    rows.append(row("33 - 9-Band Overhead Shine", "9-Band Experimental",
                    [(LOW_CUT, 150, 0, 0.9), (BELL, 300, -1.5, 1.2), (BELL, 600, -1, 1.0),
                     (BELL, 1200, 0, 1.0), (BELL, 2500, 0.5, 1.0), (BELL, 4500, 1, 1.0),
                     (BELL, 7000, 1.5, 1.0), (BELL, 10000, 2, 0.9), (HIGH_SHELF, 15000, 2.5, 0.7)],
                    stereo=1.2, master=-0.5))

    rows.append(row("34 - 9-Band Sub Harmonic Brask", "9-Band Experimental",
                    [(LOW_SHELF, 45, 4, 0.9), (BELL, 70, 2, 1.2), (BELL, 140, 1, 1.2),
                     (BELL, 300, -2, 1.5), (BELL, 700, -1, 1.0), (BELL, 1500, 0, 1.0),
                     (BELL, 3000, 1, 1.0), (BELL, 6000, 0, 1.0), (HIGH_CUT, 12000, 0, 0.9)],
                    brask=0.7, stereo=0.9, master=-2))

    # Broad, gentle moves: a touch less low-mid weight, a little more air.
    orchestral = lambda f: (-0.75 * math.exp(-(math.log2(f / 300.0) ** 2) / 2.0)
                            + 0.75 * max(0.0, math.log2(f / 3000.0)) / 2.0)
    rows.append(row("35 - 10-Band Orchestral Balance", "10-Band Precision",
                    curve_bands(rng, 10, 25, 12000, LOW_CUT, HIGH_SHELF, orchestral, 0.8, 0.4),
                    stereo=1.1))

    # Two shifters pull the vowel resonances apart: the low one down, the
    # upper ones up, each from its own part of the voice.
    rows.append(row("36 - 10-Band Formant Morph Voice", "10-Band Precision",
                    [(LOW_CUT, 80, 0, 0.9), (BELL, 150, -1, 1.0), (BELL, 300, 2, 4.0),
                     (BELL, 500, 3, 5.0), (BELL, 800, 3, 5.0), (BELL, 1200, 3, 5.0),
                     (BELL, 2400, 2.5, 4.0), (BELL, 3600, 2, 4.0), (BELL, 6000, -1, 1.0),
                     (HIGH_SHELF, 11000, 1, 0.7)],
                    {1: sc(0.8, MID_SRC, LOW, band_target(4), -0.15, 0, 8, 200, -34),
                     2: sc(1.0, MID_SRC, MID, MIDS, 0.3, 0.1, 6, 220, -32)},
                    brask=0.15, stereo=1.1, master=-1.5, drywet=0.9))

    # Psytrance bass: the kick pumps the lows, the notes sweep the resonances.
    rows.append(row("37 - 11-Band Psy Squelch", "11-Band Precision",
                    [(LOW_CUT, 30, 0, 0.9), (BELL, 55, 3, 1.4), (BELL, 110, 2, 2.0),
                     (BELL, 220, -2, 1.5), (BELL, 450, 5, 7.0), (BELL, 900, 4, 6.0),
                     (BELL, 1800, 2, 4.0), (BELL, 3500, -1, 1.0), (BELL, 6000, 1, 1.0),
                     (BELL, 9000, -1, 1.0), (HIGH_CUT, 15000, 0, 0.9)],
                    {1: sc(0.8, INPUT, LOW, LOWS, 0, -0.4, 0.5, 100, -26),
                     2: sc(1.0, INPUT, MID, MIDS, 0.7, 0.2, 1, 90, -32)},
                    brask=0.5, stereo=1.1, master=-2.5))

    # The width of the score opens the top end a little further.
    rows.append(row("38 - 11-Band Cinematic Wide", "11-Band Precision",
                    [(LOW_SHELF, 40, 2.5, 0.7), (BELL, 80, 1, 1.0), (BELL, 160, 0, 1.0),
                     (BELL, 320, -1.5, 1.0), (BELL, 640, -0.5, 1.0), (BELL, 1250, 0, 1.0),
                     (BELL, 2500, 0.5, 1.0), (BELL, 5000, 1, 1.0), (BELL, 8000, 1.5, 1.0),
                     (BELL, 11000, 1, 1.0), (HIGH_SHELF, 15000, 2.5, 0.7)],
                    {3: sc(0.6, SIDE, HIGH, HIGHS, 0.1, 0.25, 10, 350, -40)},
                    stereo=1.5, master=-1.5))

    # Half-decibel moves around a gentle tilt, with a subsonic filter below.
    mastering = lambda f: 0.35 * math.log2(f / 1000.0) / 4.0
    bands39 = curve_bands(rng, 12, 20, 16000, LOW_CUT, HIGH_SHELF, mastering, 0.8, 0.3)
    bands39[6] = (TILT, bands39[6][1], 0.5, 0.9)
    rows.append(row("39 - 12-Band Mastering Precision", "12-Band Surgical", bands39,
                    brask=0.05))

    rows.append(row("40 - 12-Band Hyper Brask Overdrive", "12-Band Surgical",
                    [(LOW_CUT, 35, 0, 0.9), (BELL, 70, 3, 1.2), (BELL, 140, 1, 1), (BELL, 280, -2, 1.2),
                     (BELL, 500, 1, 1), (BELL, 900, 2, 1.4), (BELL, 1600, -1, 1), (BELL, 2800, 3, 1.4),
                     (BELL, 4500, 1, 1), (BELL, 7000, 2, 1.2), (HIGH_SHELF, 11000, 3, 0.7),
                     (HIGH_CUT, 16000, 0, 0.9)],
                    {1: sc(0.6, INPUT, LOW, LOWS, 0, -0.3, 2, 150, -30)},
                    brask=0.85, stereo=1.2, master=-3))
    return rows


def pairs_of(r, index):
    """The row's (id, value) pairs in table order."""
    bands = r["bands"]
    out = [("bands", len(bands))]
    for n, (kind, freq, gain, q) in enumerate(bands, start=1):
        out += [(f"b{n}on", 1), (f"b{n}type", kind), (f"b{n}freq", freq),
                (f"b{n}gain", gain), (f"b{n}q", q)]
    if index == 0:
        return out
    for k in (1, 2, 3):
        out.append((f"s{k}amt", r["shifters"][k]["amt"] if k in r["shifters"] else 0))
    for k in (1, 2, 3):
        if k in r["shifters"]:
            s = r["shifters"][k]
            out += [(f"s{k}on", 1), (f"s{k}src", s["src"]), (f"s{k}det", s["det"]),
                    (f"s{k}tgt", s["tgt"]), (f"s{k}shift", s["shift"]), (f"s{k}depth", s["depth"]),
                    (f"s{k}atk", s["atk"]), (f"s{k}rel", s["rel"]), (f"s{k}thr", s["thr"])]
    out += [("brask", r["brask"]), ("stereo", r["stereo"]), ("master", r["master"]),
            ("drywet", r["drywet"])]
    return out


def literal(v):
    text = repr(float(v))
    if "e" in text or "inf" in text or "nan" in text:
        raise ValueError(f"unexpected value {v}")
    return text + "f"


def check(rows):
    assert len(rows) == 41
    kinds = set()
    for i, r in enumerate(rows):
        assert r["name"].startswith(f"{i:02d} - "), r["name"]
        assert 3 <= len(r["bands"]) <= 12
        for kind, freq, gain, q in r["bands"]:
            kinds.add(kind)
            assert 20 <= freq <= 20000 and -18 <= gain <= 18 and 0.1 <= q <= 18
        for s in r["shifters"].values():
            assert 0 < s["amt"] <= 1 and -1 <= s["shift"] <= 1 and -1 <= s["depth"] <= 1
            assert 0.1 <= s["atk"] <= 200 and 5 <= s["rel"] <= 2000 and -60 <= s["thr"] <= 0
    assert kinds == set(range(7)), kinds


def emit(rows):
    lines = [
        "// Generated by engines/brask/tools/gen_presets.py; edit the script, not this file.",
        '#include "engines/brask/ZBraskEngine.h"',
        "",
        "const FactoryPresetList& ZBraskEngine::presets()",
        "{",
        "    static const FactoryPresetList list {",
    ]
    for i, r in enumerate(rows):
        lines.append(f'        {{ "{r["name"]}", "{r["category"]}", {{')
        pairs = pairs_of(r, i)
        for j in range(0, len(pairs), 5):
            chunk = ", ".join(f'{{ "{pid}", {literal(v)} }}' for pid, v in pairs[j:j + 5])
            lines.append(f"            {chunk},")
        lines.append("        } },")
    lines += ["    };", "    return list;", "}", ""]
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "ZBraskPresets.cpp")
    rows = build_rows()
    check(rows)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(emit(rows))


if __name__ == "__main__":
    main()
