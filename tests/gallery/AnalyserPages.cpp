// The spectrum analyser's bins for a few known signals, on a log-frequency
// axis from 20 Hz to 20 kHz and a dB axis from -140 to +10: for checking by
// eye that peaks sit at their frequencies and levels.
#include "tests/gallery/Gallery.h"
#include "ui/Fonts.h"
#include "ui/SpectrumAnalyzer.h"
#include "ui/Theme.h"
#include <cmath>
#include <functional>

namespace
{
constexpr double pi = 3.14159265358979323846;

struct Signal
{
    const char* name;
    // Called with n = 0, 1, 2 and so on up to 8191, once per sample. The noise entry ignores n and
    // draws its next random number, so its samples depend on the order of the calls.
    std::function<float (int)> x;
};

juce::Image analyserPage()
{
    const auto t = zui::Theme::orbel();
    constexpr double rate = 48000.0;
    // The fixed seed gives the noise row the same samples on every render, so two renders can be
    // compared.
    juce::Random random (3);
    const Signal signals[] = {
        { "sine 1 kHz, 0 dBFS", [] (int n) { return (float) std::sin (2 * pi * 1000.0 * n / rate); } },
        { "sines 100 Hz -6 dB + 5 kHz -20 dB", [] (int n) { return (float) (0.5 * std::sin (2 * pi * 100.0 * n / rate) + 0.1 * std::sin (2 * pi * 5000.0 * n / rate)); } },
        { "DC 0.5", [] (int) { return 0.5f; } },
        { "white noise, peak 0.5", [&random] (int) { return random.nextFloat() - 0.5f; } },
    };
    const int w = 1000, h = 260;
    // The factor 4 has to match the number of entries in signals: a fifth row would fall below the
    // image and be clipped.
    juce::Image im (juce::Image::ARGB, w, h * 4, true);
    juce::Graphics g (im);
    g.fillAll (t.background);
    int row = 0;
    for (const auto& s : signals)
    {
        // A fresh tap and analyser for each row, so no spectrum carries anything over from the
        // signal before it. The loop pushes exactly the tap's 8192 samples.
        SampleTap<8192> tap;
        for (int n = 0; n < 8192; ++n)
            tap.push (s.x (n));
        zui::SpectrumAnalyzer a;
        a.update (tap, rate, 0.0f);

        const juce::Rectangle<float> plot (60.0f, (float) (row * h + 30), (float) (w - 80), (float) (h - 60));
        g.setColour (t.screen);
        g.fillRect (plot);
        // 1000 is the axis span, 20 kHz / 20 Hz, so each decade takes a third of the width: 200 Hz
        // lands at 60 + 920 / 3, about x = 367.
        auto xOf = [&] (double hz) { return plot.getX() + plot.getWidth() * (float) (std::log (hz / 20.0) / std::log (1000.0)); };
        // 150 is the span from +10 down to -140 dB. With a plot 200 high, 0 dB lies about 13
        // pixels below the top edge.
        auto yOf = [&] (float db) { return plot.getY() + plot.getHeight() * (10.0f - db) / 150.0f; };
        g.setFont (zui::Fonts::labelF (12.0f, 0.0f));
        for (double hz : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
        {
            g.setColour (t.accentDark);
            g.drawVerticalLine ((int) xOf (hz), plot.getY(), plot.getBottom());
            g.setColour (t.textDim);
            g.drawText (hz >= 1000 ? juce::String (hz / 1000) + "k" : juce::String ((int) hz), (int) xOf (hz) - 20, (int) plot.getBottom() + 2, 40, 14, juce::Justification::centred);
        }
        for (float db : { 0.0f, -20.0f, -40.0f, -60.0f, -80.0f, -100.0f, -120.0f, -140.0f })
        {
            g.setColour (t.accentDark);
            g.drawHorizontalLine ((int) yOf (db), plot.getX(), plot.getRight());
            g.setColour (t.textDim);
            g.drawText (juce::String ((int) db), 10, (int) yOf (db) - 7, 44, 14, juce::Justification::centredRight);
        }
        juce::Path trace;
        bool started = false;
        // Starts at 1 because bin 0 is 0 Hz, which has no place on a log axis; its level is
        // printed in the row's title instead.
        for (int i = 1; i < zui::SpectrumAnalyzer::numBins; ++i)
        {
            const double hz = i * rate / zui::SpectrumAnalyzer::size;
            if (hz < 20.0 || hz > 20000.0)
                continue;
            // Levels beyond the axis are drawn on its edge, which keeps the trace out of the
            // neighbouring rows.
            const juce::Point<float> p (xOf (hz), yOf (juce::jlimit (-140.0f, 10.0f, a.bins[(size_t) i])));
            if (started)
                trace.lineTo (p);
            else
                trace.startNewSubPath (p);
            // Set only after a bin has passed the frequency check, so the path begins at the first
            // bin on the axis, whatever its index.
            started = true;
        }
        g.setColour (t.accentColour);
        g.strokePath (trace, juce::PathStrokeType (1.5f));
        g.setColour (t.textColour);
        g.setFont (zui::Fonts::boldF (14.0f, 0.05f));
        g.drawText (juce::String (s.name) + "   (bin 0: " + juce::String (a.bins[0], 1) + " dB)", 60, row * h + 8, 800, 18,
                    juce::Justification::centredLeft);
        ++row;
    }
    return im;
}

gallery::GalleryPage page ("analyser_spectra", [] { return analyserPage(); });
} // namespace
