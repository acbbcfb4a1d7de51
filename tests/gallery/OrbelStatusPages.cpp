// The ORBEL Smart Analyze screen, sample-rate read-out and status lamps on a
// live engine, each painted twice the design size: after a finished analysis
// of a bass, chord and hi-hat loop whose result now drives the match EQ (at
// 44.1 kHz, limiting), in silence before any analysis (48 kHz), and during an
// analysis at about 40 % (96 kHz).
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/OrbelPanel.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>

namespace
{
enum class Scene
{
    program,
    silence,
    analyzing
};

void setParam (juce::AudioProcessorValueTreeState& t, const juce::String& id, float real)
{
    if (auto* p = t.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (real));
}

/** Plays `seconds` of the loop (or silence) through the processor; returns
    the largest gain reduction of the last tenth of a second, as the panel's
    decaying peak would show it. */
float play (ZProcessor<ZOrbelEngine>& proc, double rate, double seconds, bool silent)
{
    constexpr int block = 512;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const double twoPi = juce::MathConstants<double>::pi * 2.0;
    const int total = (int) (seconds * rate);
    float reduction = 0.0f;
    for (int start = 0; start < total; start += block)
    {
        buffer.clear();
        if (! silent)
            for (int i = 0; i < block; ++i)
            {
                const double t = (start + i) / rate;
                const double beat = std::fmod (t, 0.5);
                const double hat = std::fmod (t + 0.25, 0.5);
                const double noise = std::sin (twoPi * 7919.0 * t) * std::sin (twoPi * 10133.0 * t);
                const float v = (float) (0.45 * std::sin (twoPi * 55.0 * t) * std::exp (-beat * 3.0)
                                         + 0.12 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 329.6 * t))
                                         + 0.05 * (std::sin (twoPi * 1760.0 * t) + std::sin (twoPi * 4400.0 * t))
                                         + 0.35 * noise * std::exp (-hat * 25.0));
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, 0.85f * v);
            }
        proc.processBlock (buffer, midi);
        if (start + block >= total - (int) (0.1 * rate))
            reduction = juce::jmax (reduction, proc.engine.gainReduction.load());
    }
    return reduction;
}

juce::Image render (Scene scene)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    const double rate = scene == Scene::program ? 44100.0 : (scene == Scene::silence ? 48000.0 : 96000.0);
    ZProcessor<ZOrbelEngine> proc;
    proc.prepareToPlay (rate, 512);
    zui::OrbelPanel panel (proc.apvts, "", proc.engine, proc.presetManager, proc);
    panel.setSize (1344, 756);
    auto& engine = proc.engine;

    float grPeak = 0.0f;
    if (scene != Scene::silence)
    {
        // An analysis as the panel starts it.
        engine.learnResultReady.store (false);
        engine.learning.store (true);
        engine.startLearnRequest.store (true);
    }
    if (scene == Scene::program)
    {
        play (proc, rate, 12.5, false);
        // The hand-over of the learned gains, as the panel's tick does it.
        for (int i = 0; i < 6; ++i)
            setParam (proc.apvts, "amg" + juce::String (i + 1), engine.learnedBandGains[i].load());
        setParam (proc.apvts, "ingain", 9.0f);
        grPeak = play (proc, rate, 1.0, false);
    }
    else
        grPeak = play (proc, rate, scene == Scene::silence ? 1.0 : 4.8, scene == Scene::silence);

    // The meter levels the panel's tick would show.
    panel.outLevels[0] = engine.outPeakL.exchange (0.0f);
    panel.outLevels[1] = engine.outPeakR.exchange (0.0f);
    panel.grPeak = grPeak;

    const float scale = 2.0f;
    juce::Image img (juce::Image::ARGB, (int) (420 * scale), (int) (190 * scale), true);
    juce::Graphics g (img);
    g.fillAll (panel.theme.buttonLow);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto paintAt = [&g] (zui::DrawComp& view, float x, float y)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.addTransform (juce::AffineTransform::translation (x, y));
        view.paintFn (g, { 0.0f, 0.0f, view.designWidth, view.designHeight });
    };
    paintAt (panel.lampsView, 14, 14);
    paintAt (panel.rateView, 220, 20);
    paintAt (panel.targetView, 14, 64);
    return img;
}

const gallery::GalleryPage programPage ("orbel_status_program", [] { return render (Scene::program); });
const gallery::GalleryPage silencePage ("orbel_status_silence", [] { return render (Scene::silence); });
const gallery::GalleryPage analyzingPage ("orbel_status_analyzing", [] { return render (Scene::analyzing); });
} // namespace
