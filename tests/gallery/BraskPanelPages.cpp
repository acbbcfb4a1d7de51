// The BRASK panel on a live engine: a bass and chord loop is processed first
// (with a kick on the sidechain where one is connected) so that the meters,
// the header read-outs, the module brightness and the envelope displays show
// something; at half, default and one and a half times the design size, and
// without a sidechain while a shifter listens to EXT SC (the warning).
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/BraskPanel.h"
#include "plugin/BraskProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct State
{
    const char* name;
    float scale;
    bool sidechain;
};

void setParam (juce::AudioProcessorValueTreeState& t, const char* id, float real)
{
    if (auto* p = t.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (real));
}

juce::Image render (const State& s)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    ZProcessor<ZBraskEngine> proc;
    constexpr int block = 480;
    if (s.sidechain)
        if (auto* bus = proc.getBus (true, 1))
            bus->enable (true);
    proc.prepareToPlay (48000.0, block);
    auto& t = proc.apvts;
    setParam (t, "s1on", 1);
    setParam (t, "s1src", 1); // EXT SC
    setParam (t, "s1amt", 0.8f);
    setParam (t, "s2on", 1);
    setParam (t, "s2src", 0);
    setParam (t, "s2amt", 0.6f);
    setParam (t, "s3on", 0);

    zui::BraskPanel panel (proc.apvts, "", proc.engine, proc.presetManager, proc);
    panel.setSize (juce::roundToInt (1344.0f * s.scale), juce::roundToInt (756.0f * s.scale));

    const int channels = juce::jmax (proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;
    for (int b = 0; b < 200; ++b)
    {
        buffer.clear();
        for (int i = 0; i < block; ++i)
        {
            const int n = b * block + i;
            const double time = (double) n / 48000.0;
            const double beat = (double) (n % 24000) / 48000.0;
            const double env = std::exp (-beat * 6.0);
            const float v = (float) (0.3 * std::sin (twoPi * 55.0 * time)
                                     + 0.25 * env * (std::sin (twoPi * 220.0 * time) + std::sin (twoPi * 277.2 * time)
                                                     + std::sin (twoPi * 329.6 * time)));
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, 0.9f * v);
            if (channels >= 4)
            {
                const float kick = (float) (0.9 * std::exp (-beat * 18.0)
                                            * std::sin (twoPi * (50.0 + 120.0 * std::exp (-beat * 30.0)) * beat));
                buffer.setSample (2, i, kick);
                buffer.setSample (3, i, kick);
            }
        }
        proc.processBlock (buffer, midi);
        if (b % 2 == 1)
        {
            // The frame's tick without its timer (the panel is not on screen):
            // the panel, then each display in registration order.
            panel.tick();
            panel.headerInfo->tick();
            panel.meters->tick();
        }
    }
    return gallery::snapshot (panel);
}

const State states[] {
    { "brask_face_050", 0.5f, true },
    { "brask_face_085", 0.85f, true },
    { "brask_face_150", 1.5f, true },
    { "brask_face_no_sidechain_085", 0.85f, false },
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
