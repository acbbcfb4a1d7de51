// The rack's editor on a live rack: a bass and chord loop runs through the
// three stations first, with the panel's frames ticking as their timers
// would, so the station faces show moving meters. One page per station tab,
// one with the DUNVEL station switched off (its tab and bar dimmed while its
// face stays shown) and one per station order (the signal-order bars).
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/RostaPanel.h"
#include "rosta/RostaProcessor.h"
#include <cmath>
#include <functional>
#include <memory>

namespace
{
struct Scene
{
    int tab;
    float order;
    bool dunvelOn;
};

void setParam (juce::AudioProcessorValueTreeState& t, const juce::String& id, float real)
{
    if (auto* p = t.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (real));
}

juce::Image render (const Scene& s)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    RostaProcessor rack;
    constexpr int block = 480;
    rack.prepareToPlay (48000.0, block);
    setParam (rack.apvts, "order", s.order);
    setParam (rack.apvts, "dOn", s.dunvelOn ? 1.0f : 0.0f);
    rack.uiTab.store (s.tab);

    zui::RostaPanel panel (rack);
    panel.setSize (1344, 816);
    // On the desktop, so the frames tick their displays as they would in a
    // window.
    panel.addToDesktop (0);
    panel.setVisible (true);

    const int channels = juce::jmax (rack.getTotalNumInputChannels(), rack.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    const double twoPi = juce::MathConstants<double>::twoPi;
    for (int b = 0; b < 150; ++b)
    {
        buffer.clear();
        for (int i = 0; i < block; ++i)
        {
            const double t = (double) (b * block + i) / 48000.0;
            const double beat = std::fmod (t, 0.5);
            const double kick = 0.8 * std::exp (-beat * 20.0) * std::sin (twoPi * (45.0 + 90.0 * std::exp (-beat * 30.0)) * beat);
            const double chord = 0.08 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 277.2 * t) + std::sin (twoPi * 329.6 * t));
            const float v = (float) (0.3 * std::sin (twoPi * 55.0 * t) + chord + kick);
            for (int c = 0; c < juce::jmin (2, channels); ++c)
                buffer.setSample (c, i, v);
        }
        rack.processBlock (buffer, midi);
        if (b % 2 == 1)
        {
            panel.timerCallback();
            for (auto& station : panel.stationPanels)
                station->timerCallback();
        }
    }
    auto image = gallery::snapshot (panel);
    panel.removeFromDesktop();
    return image;
}

struct Pages
{
    Pages()
    {
        const char* tabs[] { "brask", "dunvel", "orbel" };
        for (int t = 0; t < 3; ++t)
            add (juce::String ("rosta_tab_") + tabs[t], { t, 0.0f, true });
        add ("rosta_dunvel_off", { 1, 0.0f, false });
        for (int order = 0; order < 6; ++order)
            add ("rosta_order_" + juce::String (order), { 0, (float) order, true });
    }

    void add (const juce::String& name, Scene s)
    {
        pages.push_back (std::make_unique<gallery::GalleryPage> (name, [s] { return render (s); }));
    }

    std::vector<std::unique_ptr<gallery::GalleryPage>> pages;
};

const Pages registered;
} // namespace
