// The ORBEL panel on a live engine: a bass, chord and hi-hat loop plays
// through the processor (limiter working, loudness measured) while the panel
// ticks as its frame would, at half, 0.85 times and one and a half times the
// design size; then the same while Smart Analyze is running (about 40 %), in
// the IN+OUT metering view.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/OrbelPanel.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
struct Scene
{
    explicit Scene (float scale)
    {
        proc.prepareToPlay (48000.0, block);
        panel = std::make_unique<zui::OrbelPanel> (proc.apvts, "", proc.engine, proc.presetManager, proc);
        panel->setSize (juce::roundToInt (1344.0f * scale), juce::roundToInt (756.0f * scale));
    }

    ~Scene() { panel.reset(); }

    void set (const juce::String& id, float real)
    {
        if (auto* p = proc.apvts.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (real));
    }

    /** Processes the loop, ticking the panel and every display as the frame
        would (the panel is not on screen) about every 25 ms. */
    void play (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < block; ++i, ++played)
            {
                const double t = (double) played / 48000.0;
                const double beat = (double) (played % 24000) / 48000.0;
                const double env = std::exp (-beat * 5.0);
                noise = noise * 1664525u + 1013904223u;
                const double hat = ((double) (noise >> 8) / 8388608.0 - 1.0) * std::exp (-std::fmod (t, 0.125) * 60.0);
                const double kick = std::exp (-beat * 16.0) * std::sin (twoPi * (48.0 + 90.0 * std::exp (-beat * 30.0)) * beat);
                const double chord = env * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 277.2 * t)
                                            + std::sin (twoPi * 329.6 * t));
                const double l = 0.55 * kick + 0.2 * std::sin (twoPi * 55.0 * t) + 0.16 * chord + 0.07 * hat;
                const double r = 0.55 * kick + 0.2 * std::sin (twoPi * 55.0 * t) + 0.12 * chord
                                 + 0.09 * std::sin (twoPi * 440.0 * t + 1.0) * env + 0.05 * hat;
                buffer.setSample (0, i, (float) l);
                buffer.setSample (1, i, (float) r);
            }
            proc.processBlock (buffer, midi);
            if (b % 2 == 1)
            {
                panel->tick();
                for (auto* c : panel->getChildren())
                    if (auto* d = dynamic_cast<zui::ScaledComp*> (c))
                        d->tick();
            }
        }
    }

    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    ZProcessor<ZOrbelEngine> proc;
    static constexpr int block = 512;
    std::int64_t played = 0;
    std::uint32_t noise = 7;
    std::unique_ptr<zui::OrbelPanel> panel;
};

/** Every module on, driven enough for the limiter to act. */
void master (Scene& s)
{
    for (const char* id : { "amon", "tson", "hgon", "teon", "imon", "lmon" })
        s.set (id, 1.0f);
    s.set ("ingain", 6.0f);
    s.set ("lmceiling", -1.0f);
    s.set ("lmtp", 1.0f);
    s.set ("imsub", 0.8f);
    s.set ("imhigh", 1.4f);
    s.set ("imglow", 0.5f);
    s.set ("hgdrive", 0.4f);
    s.set ("teattack", 0.3f);
}

juce::Image playing (float scale)
{
    Scene s (scale);
    master (s);
    s.play (400);
    return gallery::snapshot (*s.panel);
}

juce::Image analysing (float scale)
{
    Scene s (scale);
    master (s);
    s.play (100);
    s.panel->analyzeButton.onClick();
    s.panel->meterModeButton.onClick();
    s.panel->meterModeButton.onClick(); // IN+OUT
    s.play (450);                       // about 4.8 s of the 12
    return gallery::snapshot (*s.panel);
}

const gallery::GalleryPage pages[] {
    { "orbel_face_050", [] { return playing (0.5f); } },
    { "orbel_face_085", [] { return playing (0.85f); } },
    { "orbel_face_150", [] { return playing (1.5f); } },
    { "orbel_analyzing_050", [] { return analysing (0.5f); } },
    { "orbel_analyzing_085", [] { return analysing (0.85f); } },
    { "orbel_analyzing_150", [] { return analysing (1.5f); } },
};
} // namespace
