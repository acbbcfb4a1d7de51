#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace peerbench
{
/** Generated stereo program: four-on-the-floor kick (pitch-swept sine),
    snare on two and four (noise burst with a body tone), off-beat and
    sixteenth hi-hats (high-passed noise, alternating sides), a sixteenth-note
    bass line on a four-bar pattern and a quiet detuned pad, at 120 BPM.
    Scaled so that the largest sample is 0.98: loud enough that limiters and
    compressors work on every beat, as on a mastered mix. Deterministic. */
struct ProgramMaterial
{
    std::vector<float> left, right;
    double sampleRate = 48000.0;

    size_t frames() const noexcept { return left.size(); }

    static ProgramMaterial make (double seconds, double rate)
    {
        ProgramMaterial m;
        m.sampleRate = rate;
        const auto n = (size_t) std::llround (seconds * rate);
        std::vector<double> l (n), r (n);

        const double beat = 0.5;            // seconds at 120 BPM
        const double sixteenth = beat / 4.0;
        const double twoPi = 2.0 * M_PI;
        // E1 E1 G1 A1 | E1 D2 B1 A1 ... as MIDI notes, one per beat, played in sixteenths.
        const int bassNotes[16] = { 28, 28, 31, 33, 28, 38, 35, 33, 28, 28, 31, 33, 36, 35, 31, 26 };
        std::uint32_t rng = 0x9e3779b9u;
        auto noise = [&rng]
        {
            rng ^= rng << 13; rng ^= rng >> 17; rng ^= rng << 5;
            return (double) rng / 2147483648.0 - 1.0;
        };

        double kickPhase = 0.0, bassPhase = 0.0;
        double snareHp = 0.0, snarePrev = 0.0, hatHp1 = 0.0, hatPrev1 = 0.0, hatHp2 = 0.0, hatPrev2 = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = (double) i / rate;
            const double inBeat = std::fmod (t, beat);
            const auto beatIndex = (long) (t / beat);
            const double inSixteenth = std::fmod (t, sixteenth);
            const auto sixteenthIndex = (long) (t / sixteenth);

            // Kick: 120 Hz falling to 45 Hz, 0.3 s decay.
            const double kickFreq = 45.0 + 75.0 * std::exp (-inBeat * 30.0);
            kickPhase += twoPi * kickFreq / rate;
            const double kick = 0.9 * std::exp (-inBeat * 9.0) * std::sin (kickPhase);

            // Snare on beats 2 and 4: high-passed noise plus a 190 Hz body.
            const bool snareBeat = beatIndex % 2 == 1;
            const double nz = noise();
            snareHp = 0.75 * (snareHp + nz - snarePrev);
            snarePrev = nz;
            const double snareEnv = snareBeat ? std::exp (-inBeat * 22.0) : 0.0;
            const double snare = snareEnv * (0.45 * snareHp + 0.25 * std::sin (twoPi * 190.0 * inBeat));

            // Hi-hats on every sixteenth, accented off-beats, left and right alternating.
            const double h1 = noise(), h2 = noise();
            hatHp1 = 0.55 * (hatHp1 + h1 - hatPrev1);
            hatPrev1 = h1;
            hatHp2 = 0.55 * (hatHp2 + h2 - hatPrev2);
            hatPrev2 = h2;
            const double hatAmp = (sixteenthIndex % 4 == 2 ? 0.22 : 0.09) * std::exp (-inSixteenth * 70.0);
            const double hatPan = sixteenthIndex % 2 == 0 ? 0.3 : 0.7;

            // Bass: a few harmonics of the beat's note, gated per sixteenth.
            const int note = bassNotes[beatIndex % 16];
            const double bassFreq = 440.0 * std::pow (2.0, (note - 69) / 12.0);
            bassPhase += twoPi * bassFreq / rate;
            if (bassPhase > twoPi)
                bassPhase -= twoPi;
            const double bassEnv = std::exp (-inSixteenth * 8.0) * std::min (1.0, inSixteenth * rate / 48.0);
            const double bass = 0.42 * bassEnv
                              * (std::sin (bassPhase) + 0.45 * std::sin (2.0 * bassPhase) + 0.2 * std::sin (3.0 * bassPhase));

            // Pad: a minor chord, slightly detuned between the sides.
            const double pad = 0.035 * (std::sin (twoPi * 329.63 * t) + std::sin (twoPi * 392.0 * t)
                                        + std::sin (twoPi * 493.88 * t));
            const double padR = 0.035 * (std::sin (twoPi * 330.1 * t) + std::sin (twoPi * 392.6 * t)
                                         + std::sin (twoPi * 494.5 * t));

            const double centre = kick + snare + bass;
            l[i] = centre + hatAmp * hatHp1 * (1.0 - hatPan) + 0.3 * hatHp2 * hatAmp + pad;
            r[i] = centre + hatAmp * hatHp1 * hatPan + 0.3 * hatHp2 * hatAmp * 0.5 + padR;
        }

        double peak = 1.0e-9;
        for (size_t i = 0; i < n; ++i)
            peak = std::max (peak, std::max (std::fabs (l[i]), std::fabs (r[i])));
        const double scale = 0.98 / peak;
        m.left.resize (n);
        m.right.resize (n);
        for (size_t i = 0; i < n; ++i)
        {
            m.left[i] = (float) (l[i] * scale);
            m.right[i] = (float) (r[i] * scale);
        }
        return m;
    }
};
} // namespace peerbench
