// The ORBEL centre screen on a live engine, at one and a half times its
// design size: three and a half seconds of stereo pink noise with a 440 Hz
// tone in each view (OUT, IN, IN+OUT), a louder take that reaches the bars'
// warning zones, a left-only tone and silence.
#include "tests/support/juce/ScopedHome.h"
#include "tests/gallery/Gallery.h"
#include "editors/OrbelWaterfall.h"
#include "plugin/OrbelProduct.h"
#include "plugin/ZProcessor.h"
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
enum class Material
{
    programme,
    loud,
    leftTone,
    silence
};

struct State
{
    const char* name;
    int viewMode;
    Material material;
};

/** Paul Kellet's economy pink filter over white noise from a fixed seed. */
struct Pink
{
    explicit Pink (juce::int64 seed) : random (seed) {}
    float next()
    {
        const float w = random.nextFloat() * 2.0f - 1.0f;
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        return 0.25f * (b0 + b1 + b2 + w * 0.1848f);
    }
    juce::Random random;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

/** One stereo frame of the material at sample n. */
std::pair<float, float> frame (Material m, int n, Pink& common, Pink& left, Pink& right)
{
    const float tone = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * n / 48000.0);
    switch (m)
    {
        case Material::programme:
        case Material::loud:
        {
            const float g = m == Material::loud ? 2.4f : 0.6f;
            const float c = common.next();
            return { g * (0.7f * c + 0.3f * left.next() + 0.45f * tone),
                     g * (0.7f * c + 0.3f * right.next() + 0.4f * tone) };
        }
        case Material::leftTone:
            return { 0.4f * tone, 0.0f };
        case Material::silence:
            break;
    }
    return { 0.0f, 0.0f };
}

juce::Image render (const State& s)
{
    ztest::ScopedHome home; // HOME in a fresh temporary folder while the page renders
    ZProcessor<ZOrbelEngine> proc;
    constexpr int block = 600;
    proc.prepareToPlay (48000.0, block);
    zui::OrbelPanel panel (proc.apvts, "", proc.engine, proc.presetManager, proc);
    panel.setSize (juce::roundToInt (1344.0f * 1.5f), juce::roundToInt (756.0f * 1.5f));
    panel.viewMode = s.viewMode;
    auto& screen = *panel.waterfall;

    // 3.5 s (the short-term loudness needs 3 s), one tick per 25 ms (two
    // blocks), the loudness values handed over as the panel's loudness
    // read-out does.
    Pink common (1), left (2), right (3);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int b = 0; b < 280; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto [l, r] = frame (s.material, b * block + i, common, left, right);
            buffer.setSample (0, i, l);
            buffer.setSample (1, i, r);
        }
        proc.processBlock (buffer, midi);
        if (b % 2 == 1)
        {
            screen.inLoudness = proc.engine.inMomentary.load();
            screen.outLoudness = proc.engine.outShortTerm.load();
            screen.tick();
        }
    }
    return gallery::snapshot (screen);
}

const State states[] {
    { "orbel_waterfall_out", 0, Material::programme },
    { "orbel_waterfall_in", 1, Material::programme },
    { "orbel_waterfall_in_out", 2, Material::programme },
    { "orbel_waterfall_loud_in_out", 2, Material::loud },
    { "orbel_waterfall_left_tone", 0, Material::leftTone },
    { "orbel_waterfall_silence", 0, Material::silence },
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
