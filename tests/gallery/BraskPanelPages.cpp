// The BRASK panel on a live engine: a bass and chord loop is processed first
// (with a kick on the sidechain where one is connected) so that the meters,
// the header read-outs, the module brightness, the envelope displays and the
// EQ screen's spectra show something; at half, default and one and a half
// times the design size, and without a sidechain while a shifter listens to
// EXT SC (the warning). Then the EQ screen: one band, 6 bands moved by a
// shifter, 12 bands, one band of every type, a node being dragged and the band
// menu open.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/BraskPanel.h"
#include "plugin/BraskProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
void setParam (juce::AudioProcessorValueTreeState& t, const juce::String& id, float real)
{
    if (auto* p = t.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (real));
}

/** A processor with the panel over it at the given scale. */
struct Scene
{
    Scene (float scale, bool sidechain)
    {
        if (sidechain)
            if (auto* bus = proc.getBus (true, 1))
                bus->enable (true);
        proc.prepareToPlay (48000.0, block);
        panel = std::make_unique<zui::BraskPanel> (proc.apvts, "", proc.engine, proc.presetManager, proc);
        panel->setSize (juce::roundToInt (1344.0f * scale), juce::roundToInt (756.0f * scale));
    }

    ~Scene() { panel.reset(); }

    void set (const juce::String& id, float real) { setParam (proc.apvts, id, real); }

    void band (int b, int type, float freq, float gain, float q, bool on = true)
    {
        const juce::String s = "b" + juce::String (b);
        set (s + "on", on ? 1.0f : 0.0f);
        set (s + "type", (float) type);
        set (s + "freq", freq);
        set (s + "gain", gain);
        set (s + "q", q);
    }

    /** Processes the loop for the given number of blocks, ticking the panel
        as its frame would every second block. */
    void play (int blocks)
    {
        const int channels = juce::jmax (proc.getTotalNumInputChannels(), proc.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < block; ++i)
            {
                const int n = played + i;
                const double time = (double) n / 48000.0;
                const double beat = (double) (n % 24000) / 48000.0;
                const double env = std::exp (-beat * 6.0);
                const float v = (float) (0.3 * std::sin (twoPi * 55.0 * time)
                                         + 0.25 * env * (std::sin (twoPi * 220.0 * time) + std::sin (twoPi * 277.2 * time)
                                                         + std::sin (twoPi * 329.6 * time))
                                         + 0.02 * std::sin (twoPi * 3520.0 * time) * env);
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
            played += block;
            proc.processBlock (buffer, midi);
            if (b % 2 == 1)
            {
                // The frame's tick without its timer (the panel is not on
                // screen): the panel, then each display in registration order.
                panel->tick();
                panel->headerInfo->tick();
                panel->eq->tick();
                panel->meters->tick();
            }
        }
    }

    /** A mouse event on the EQ screen at p (design units). */
    juce::MouseEvent at (juce::Point<float> p, juce::ModifierKeys mods = {}, juce::Point<float> down = {})
    {
        auto& eq = *panel->eq;
        const float s = eq.scaleFactor();
        return { juce::Desktop::getInstance().getMainMouseSource(), p * s, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &eq, &eq, juce::Time(), down * s, juce::Time(), 1, down != p };
    }

    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    ZProcessor<ZBraskEngine> proc;
    static constexpr int block = 480;
    int played = 0;
    std::unique_ptr<zui::BraskPanel> panel;
};

//==============================================================================
struct State
{
    const char* name;
    float scale;
    bool sidechain;
};

juce::Image face (const State& s)
{
    Scene scene (s.scale, s.sidechain);
    scene.set ("s1on", 1);
    scene.set ("s1src", 1); // EXT SC
    scene.set ("s1amt", 0.8f);
    scene.set ("s2on", 1);
    scene.set ("s2src", 0);
    scene.set ("s2amt", 0.6f);
    scene.set ("s3on", 0);
    scene.play (200);
    return gallery::snapshot (*scene.panel);
}

const State states[] {
    { "brask_face_050", 0.5f, true },
    { "brask_face_085", 0.85f, true },
    { "brask_face_150", 1.5f, true },
    { "brask_face_no_sidechain_085", 0.85f, false },
};

//==============================================================================
/** One band on (the count cannot go below 3: the other two are off), the
    pointer over empty plot space (the hint). */
juce::Image oneBand (Scene& s)
{
    s.set ("bands", 3);
    s.band (1, 0, 420.0f, 9.0f, 1.4f);
    s.band (2, 0, 2000.0f, -4.0f, 0.9f, false);
    s.band (3, 0, 8000.0f, 3.0f, 0.9f, false);
    s.play (120);
    s.panel->eq->mouseMove (s.at ({ 700.0f, 250.0f }));
    return gallery::snapshot (*s.panel);
}

/** Six bands pumped by a kick on the sidechain: live nodes and the dashed
    curve of the settings. */
juce::Image sixBands (Scene& s)
{
    s.set ("bands", 6);
    s.band (1, 3, 35.0f, 0.0f, 0.7f);
    s.band (2, 1, 90.0f, 5.0f, 0.8f);
    s.band (3, 0, 300.0f, -4.5f, 1.6f);
    s.band (4, 0, 1500.0f, 3.0f, 1.0f);
    s.band (5, 0, 4500.0f, -2.0f, 2.5f);
    s.band (6, 2, 11000.0f, 4.0f, 0.7f);
    s.set ("s1on", 1);
    s.set ("s1src", 1);
    s.set ("s1tgt", 3); // ALL
    s.set ("s1amt", 1.0f);
    s.set ("s1shift", 0.35f);
    s.set ("s1depth", -0.5f);
    s.set ("s1thr", -40.0f);
    s.play (100);
    // Shortly after a kick, while the bands are still pushed away.
    s.play (((24000 - s.played % 24000) + 2400) / Scene::block);
    return gallery::snapshot (*s.panel);
}

juce::Image twelveBands (Scene& s)
{
    s.proc.presetManager.loadFactory (40);
    s.play (120);
    return gallery::snapshot (*s.panel);
}

/** One band of each type, the Tilt band's box open (7 bands: the 6 tab shows 7). */
juce::Image everyType (Scene& s)
{
    s.set ("bands", 7);
    s.band (1, 3, 40.0f, 0.0f, 0.9f);     // Low Cut
    s.band (2, 1, 120.0f, 6.0f, 0.8f);    // Low Shelf
    s.band (3, 0, 450.0f, -7.0f, 1.5f);   // Bell
    s.band (4, 5, 1400.0f, 0.0f, 4.0f);   // Notch
    s.band (5, 6, 3000.0f, 3.0f, 0.9f);   // Tilt
    s.band (6, 2, 8000.0f, -5.0f, 0.8f);  // High Shelf
    s.band (7, 4, 16000.0f, 0.0f, 0.9f);  // High Cut
    s.play (120);
    auto& eq = *s.panel->eq;
    eq.mouseMove (s.at (eq.nodePos (4)));
    return gallery::snapshot (*s.panel);
}

/** Band 3 dragged up and to the left: its box shows the values in hand. */
juce::Image dragging (Scene& s)
{
    s.set ("bands", 6);
    s.band (1, 1, 80.0f, 3.0f, 0.8f);
    s.band (2, 0, 250.0f, -2.0f, 1.0f);
    s.band (3, 0, 700.0f, 0.0f, 1.2f);
    s.band (4, 0, 2200.0f, 2.0f, 1.0f);
    s.band (5, 0, 6000.0f, -3.0f, 1.0f);
    s.band (6, 2, 12000.0f, 2.5f, 0.7f);
    s.play (120);
    auto& eq = *s.panel->eq;
    const auto from = eq.nodePos (2);
    eq.mouseDown (s.at (from, juce::ModifierKeys::leftButtonModifier, from));
    eq.mouseDrag (s.at (from + juce::Point<float> (-40.0f, -80.0f), juce::ModifierKeys::leftButtonModifier, from));
    s.play (20); // the engine follows the new settings
    auto image = gallery::snapshot (*s.panel);
    eq.mouseUp (s.at (from + juce::Point<float> (-40.0f, -80.0f), {}, from));
    return image;
}

/** The band menu of band 2, as its window draws itself, over the panel where
    it opened. */
juce::Image menuOpen (Scene& s)
{
    s.set ("bands", 6);
    s.band (1, 3, 30.0f, 0.0f, 0.7f);
    s.band (2, 1, 160.0f, 4.0f, 0.9f);
    s.band (3, 0, 600.0f, -3.0f, 1.2f);
    s.band (4, 0, 2500.0f, 2.0f, 1.0f);
    s.band (5, 5, 6000.0f, 0.0f, 6.0f);
    s.band (6, 2, 12000.0f, 3.0f, 0.7f);
    s.play (60);
    auto& eq = *s.panel->eq;
    auto image = gallery::snapshot (*s.panel);

    eq.bandMenu (1);
    juce::Component* window = nullptr;
    for (int tries = 0; tries < 200 && window == nullptr; ++tries)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents() && window == nullptr; ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->getWidth() > 0)
                window = c;
    }
    if (window != nullptr)
    {
        juce::Graphics g (image);
        const auto node = eq.getBounds().getTopLeft().toFloat() + eq.nodePos (1) * eq.scaleFactor();
        g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()),
                       juce::roundToInt (node.x) + 6, juce::roundToInt (node.y) + 6);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    for (int tries = 0; tries < 200 && juce::PopupMenu::dismissAllActiveMenus(); ++tries)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return image;
}

struct EqPage
{
    const char* name;
    juce::Image (*render) (Scene&);
};

const EqPage eqPages[] {
    { "brask_eq_1_band", oneBand },       { "brask_eq_6_bands_moving", sixBands },
    { "brask_eq_12_bands", twelveBands }, { "brask_eq_every_type", everyType },
    { "brask_eq_drag", dragging },        { "brask_eq_menu", menuOpen },
};

struct Pages
{
    Pages()
    {
        for (const auto& s : states)
            pages.push_back (std::make_unique<gallery::GalleryPage> (s.name, [&s] { return face (s); }));
        for (const auto& p : eqPages)
            pages.push_back (std::make_unique<gallery::GalleryPage> (p.name, [&p] {
                Scene scene (1.0f, true);
                return p.render (scene);
            }));
    }
    std::vector<std::unique_ptr<gallery::GalleryPage>> pages;
};

const Pages registered;
} // namespace
