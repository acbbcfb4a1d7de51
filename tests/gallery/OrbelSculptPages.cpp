// The ORBEL Tonal Sculpt screen at two and a half times the design size: at
// the parameter defaults, with the four gains set, while a node is hovered
// and while one is dragged, switched off, and on a drum and bass loop with
// full dynamics, where the live curve (solid) backs off from the set one
// (dashed) on the hits.
#include "editors/OrbelPanel.h"
#include "editors/OrbelSculptDisplay.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/juce/ScopedHome.h"
#include <cmath>
#include <memory>

namespace
{
constexpr float kScale = 2.5f;

struct Scene
{
    Scene()
    {
        proc.prepareToPlay (48000.0, block);
        panel = std::make_unique<zui::OrbelPanel> (proc.apvts, "", proc.engine, proc.presetManager, proc);
        panel->setSize (juce::roundToInt (1344.0f * kScale), juce::roundToInt (756.0f * kScale));
        for (const char* id : { "tsf1", "tsf2", "tsf3", "tsf4", "tssub", "tslow", "tshigh", "tsair", "tsdyn" })
            if (auto* p = proc.apvts.getParameter (id))
                p->setValueNotifyingHost (p->getDefaultValue());
        set ("tsdyn", 0.0f);
    }

    ~Scene() { panel.reset(); }

    void set (const juce::String& id, float real)
    {
        if (auto* p = proc.apvts.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (real));
    }

    void gains()
    {
        set ("tssub", 5.0f);
        set ("tslow", -3.5f);
        set ("tshigh", 2.5f);
        set ("tsair", 6.0f);
        set ("tsf1", 80.0f);
        set ("tsf2", 400.0f);
        set ("tsf3", 2800.0f);
        set ("tsf4", 10000.0f);
    }

    /** A kick on every beat at 120 BPM over a bass line and hats. */
    void play (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < block; ++i)
            {
                const int n = played + i;
                const double t = (double) n / 48000.0;
                const double beat = (double) (n % 24000) / 48000.0;
                const double off = (double) ((n + 12000) % 24000) / 48000.0;
                const double kick = 0.8 * std::exp (-beat * 14.0) * std::sin (twoPi * (45.0 + 90.0 * std::exp (-beat * 40.0)) * beat);
                const double bass = 0.2 * std::sin (twoPi * 55.0 * t);
                const double hat = 0.08 * std::exp (-off * 60.0) * std::sin (twoPi * 9000.0 * t + 3.0 * std::sin (twoPi * 13100.0 * t));
                const float v = (float) (kick + bass + hat);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            played += block;
            proc.processBlock (buffer, midi);
        }
    }

    zui::OrbelPanel::SculptDisplay& display() { return *panel->sculpt; }

    juce::MouseEvent at (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        auto& d = display();
        const float s = d.scaleFactor();
        return { juce::Desktop::getInstance().getMainMouseSource(), p * s,
                 mods.withFlags (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &d, &d,
                 juce::Time(), p * s, juce::Time(), 1, false };
    }

    juce::Image shot() { return gallery::snapshot (display()); }

    ztest::ScopedHome home;
    ZProcessor<ZOrbelEngine> proc;
    static constexpr int block = 480;
    int played = 0;
    std::unique_ptr<zui::OrbelPanel> panel;
};

const gallery::GalleryPage defaults ("orbel_sculpt_defaults", [] {
    Scene s;
    s.play (20);
    return s.shot();
});

const gallery::GalleryPage gainsSet ("orbel_sculpt_gains", [] {
    Scene s;
    s.gains();
    s.play (40);
    return s.shot();
});

const gallery::GalleryPage hover ("orbel_sculpt_hover_air", [] {
    Scene s;
    s.gains();
    s.play (40);
    auto& d = s.display();
    d.mouseMove (s.at (d.nodePos (3)));
    return s.shot();
});

const gallery::GalleryPage dragging ("orbel_sculpt_drag_low", [] {
    Scene s;
    s.gains();
    s.play (40);
    auto& d = s.display();
    const auto p = d.nodePos (1);
    d.mouseDown (s.at (p));
    d.mouseDrag (s.at (p + juce::Point<float> (-30.0f, 20.0f)));
    s.play (20);
    return s.shot(); // the drag stays open until the scene goes
});

const gallery::GalleryPage off ("orbel_sculpt_off", [] {
    Scene s;
    s.gains();
    s.play (40);
    s.set ("tson", 0.0f);
    return s.shot();
});

const gallery::GalleryPage program ("orbel_sculpt_program_dynamic", [] {
    Scene s;
    s.gains();
    s.set ("tsdyn", 1.0f);
    s.play (110); // 1.1 s: just after the third kick
    return s.shot();
});
} // namespace
