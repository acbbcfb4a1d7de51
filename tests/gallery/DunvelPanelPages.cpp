// The DUNVEL panel on a live engine: a pumping bass line is processed first so
// that the VU meter, the ladders, the walker scope and the lamps show
// something; at half, default and one and a half times the design size, and
// in the states worth looking at (input VU, OUT OF CONTROL with the chaos
// trigger held, Pumper 2 off with the sidechain switch on and no sidechain).
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/DunvelPanel.h"
#include "plugin/DunvelProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
struct State
{
    const char* name;
    float scale;
    bool inputVu;
    std::function<void (juce::AudioProcessorValueTreeState&)> set;
};

void setParam (juce::AudioProcessorValueTreeState& t, const char* id, float real)
{
    if (auto* p = t.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (real));
}

juce::Image render (const State& s)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    ZProcessor<ZDunvelEngine> proc;
    constexpr int block = 480;
    proc.prepareToPlay (48000.0, block);
    if (s.set)
        s.set (proc.apvts);
    zui::DunvelPanel panel (proc.apvts, "", proc.engine, proc.presetManager, proc);
    panel.setSize (juce::roundToInt (1344.0f * s.scale), juce::roundToInt (756.0f * s.scale));
    if (s.inputVu)
        panel.vuMeter.onClick();

    // A 55 Hz bass with a falling kick every half second, 2 s, one frame of
    // ticks per 10 ms block pair.
    const int channels = juce::jmax (proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    double phase = 0.0, kick = 0.0;
    for (int b = 0; b < 200; ++b)
    {
        buffer.clear();
        for (int i = 0; i < block; ++i)
        {
            const int n = b * block + i;
            const double t = (double) (n % 24000) / 48000.0;
            kick = 0.9 * std::exp (-t * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * (50.0 + 120.0 * std::exp (-t * 30.0)) * t);
            phase += 2.0 * juce::MathConstants<double>::pi * 55.0 / 48000.0;
            const float v = (float) (0.35 * std::sin (phase) + kick);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        proc.processBlock (buffer, midi);
        if (b % 2 == 1)
        {
            // The frame's tick without its timer: the panel, then each display.
            panel.tick();
            for (auto* d : { &panel.vuMeter, &panel.pump2Meters, &panel.driveClipLamp, &panel.walkerModeDisplay,
                             &panel.walkerScope, &panel.overloadLamp, &panel.limiterLamp })
                d->tick();
        }
    }
    return gallery::snapshot (panel);
}

const State states[] {
    { "dunvel_face_050", 0.5f, false, {} },
    { "dunvel_face_085", 0.85f, false, {} },
    { "dunvel_face_150", 1.5f, false, {} },
    { "dunvel_face_input_vu_085", 0.85f, true, {} },
    { "dunvel_face_chaos_held_085", 0.85f, false,
      [] (juce::AudioProcessorValueTreeState& t) {
          setParam (t, "wkmode", 1);
          setParam (t, "wkchaos", 1);
          setParam (t, "wkdrift", 80);
      } },
    { "dunvel_face_pumper2_off_085", 0.85f, false,
      [] (juce::AudioProcessorValueTreeState& t) {
          setParam (t, "p2on", 0);
          setParam (t, "p1sc", 1);
          setParam (t, "p1sync", 0);
          setParam (t, "limiter", 0);
      } },
};

struct Pages
{
    Pages()
    {
        for (const auto& s : states)
            pages.push_back (std::make_unique<gallery::GalleryPage> (s.name, [&s] { return render (s); }));
    }
    std::vector<std::unique_ptr<gallery::GalleryPage>> pages;
};

const Pages registered;
} // namespace
