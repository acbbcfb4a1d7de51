/*
 * Paints the level meters, the header read-outs and an envelope trace from values the engine
 * publishes in atomics. Meters and HeaderInfo work in two steps: tick() takes new values and
 * applies the fall or smoothing, and paintScaled() draws the result, so their speeds count in
 * ticks and not in seconds. Taking a peak clears it, so Meters does this alone and HeaderInfo
 * copies the output levels from it. EnvDisplay stores no samples and reads the engine's ring while
 * it paints.
 */
#include "core/host/ZProcessorBase.h"
#include "editors/BraskPanel.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>

namespace zui
{
namespace
{
/** 20 log10 x, floored at `floor`; x <= 0 (or not finite) gives the floor. */
float dB (float x, float floor) noexcept
{
    // The negated comparison also catches NaN, for which x > 0 is false.
    if (! (x > 0.0f) || ! std::isfinite (x))
        return floor;
    return juce::jmax (20.0f * std::log10 (x), floor);
}

// Inverse of dB() above its floor. The -80 dB used as the meters' floor comes back as 0.0001, not
// 0.
float fromDb (float d) noexcept { return std::pow (10.0f, d / 20.0f); }

/** A peak taken from the engine: 0 when not finite or negative. */
float takePeak (std::atomic<float>& p) noexcept
{
    // Reading and clearing are one atomic step, so a peak stored by the engine in between cannot
    // be lost. It also means that a second reader would find 0.
    const float v = p.exchange (0.0f);
    return std::isfinite (v) && v > 0.0f ? v : 0.0f;
}

} // namespace

//==============================================================================
BraskPanel::Meters::Meters (BraskPanel& owner) : panel (owner) {}
BraskPanel::Meters::~Meters() = default;

// Moves one channel on by one tick. The level jumps up to a louder peak at once and otherwise
// falls by 0.65 dB, so from 1.0 it goes to about 0.928. Comparing in floored dB makes everything
// under -80 dB equal, and the level then rests at the floor.
void BraskPanel::Meters::step (Channel& c, float p) noexcept
{
    if (dB (p, -80.0f) > dB (c.level, -80.0f))
        c.level = p;
    else
        c.level = fromDb (juce::jmax (dB (c.level, -80.0f) - 0.65f, -80.0f));

    // An equal peak also restarts the hold time, so a steady tone keeps its mark in place.
    if (p >= c.hold)
    {
        c.hold = p;
        c.holdTicks = 40;
    }
    else
    {
        // Tested before the decrement, so the mark stands for a full 40 ticks and starts to fall
        // on the 41st, by 0.45 dB a tick.
        const bool expired = c.holdTicks <= 0;
        --c.holdTicks;
        if (expired)
            c.hold = fromDb (juce::jmax (dB (c.hold, -80.0f) - 0.45f, -80.0f));
    }
}

void BraskPanel::Meters::tick()
{
    auto& e = panel.engine;
    // This order is relied on elsewhere: paintScaled() places the channels by index, and
    // HeaderInfo::tick() reads 2 and 3 as the outputs.
    std::atomic<float>* peaks[4] { &e.inPeakL, &e.inPeakR, &e.outPeakL, &e.outPeakR };
    for (size_t i = 0; i < 4; ++i)
        step (channels[i], takePeak (*peaks[i]));
}

void BraskPanel::Meters::paintScaled (juce::Graphics& g)
{
    const auto& theme = panel.theme;
    const float W = designWidth, H = designHeight;
    // The bars run from y = 28 down to H - 14, which leaves room for the IN and OUT captions above
    // them.
    const float yb = H - 14.0f, h = H - 42.0f;
    drawScreen (g, { 0, 0, W, H }, theme, 8.0f);

    g.setFont (Fonts::monoF (12.5f));
    for (int d : { 12, 6, 0, -6, -12, -18, -24, -36, -48, -60 })
    {
        // The scale spans 72 dB, from -60 at yb to +12 at the top. 0 dB lies 60/72, or five
        // sixths, of the way up.
        const float y = yb - (float) (d + 60) * h / 72.0f;
        const juce::String text = (d > 0 ? "+" : "") + juce::String (d);
        g.setColour (theme.textDim);
        g.drawText (text, juce::Rectangle<float> (2, y - 7, 26, 14), juce::Justification::centredRight, false);
        g.drawText (text, juce::Rectangle<float> (W - 28, y - 7, 26, 14), juce::Justification::centredLeft, false);
        if (W - 30.0f > 30.0f)
        {
            g.setColour (theme.accentDark.withAlpha ((juce::uint8) 0x80));
            // Cutting y to a whole number keeps the one-unit line from being spread over two rows
            // at a scale of 1.
            g.fillRect (juce::Rectangle<float> (30.0f, (float) (int) y, W - 60.0f, 1.0f));
        }
    }

    const float xs[4] { 38.0f, 58.0f, W - 74.0f, W - 54.0f };
    for (size_t i = 0; i < 4; ++i)
        drawMeter (g, { xs[i], 28.0f, 16.0f, h }, channels[i].level, channels[i].hold, theme);

    g.setColour (theme.textColour);
    g.setFont (Fonts::boldF (14.0f, 0.12f));
    g.drawText ("IN", juce::Rectangle<float> (38, 6, 36, 16), juce::Justification::centred, false);
    g.drawText ("OUT", juce::Rectangle<float> (W - 74, 6, 36, 16), juce::Justification::centred, false);
}

//==============================================================================
BraskPanel::HeaderInfo::HeaderInfo (BraskPanel& owner) : panel (owner) {}
BraskPanel::HeaderInfo::~HeaderInfo() = default;

juce::String BraskPanel::HeaderInfo::rateText (double sampleRate)
{
    if (! std::isfinite (sampleRate))
        sampleRate = 0.0;
    const double k = sampleRate / 1000.0;
    // Whole kilohertz values are shown without a decimal: 48000 gives "48 kHz" and 44100 gives
    // "44.1 kHz".
    const bool whole = std::fmod (sampleRate, 1000.0) == 0.0;
    return juce::String (k, whole ? 0 : 1) + " kHz";
}

juce::String BraskPanel::HeaderInfo::loadText (float load)
{
    // The figure is not capped, so a load of 1.2 reads 120% although the bar beside it stops at
    // full length.
    return juce::String (juce::roundToInt (std::isfinite (load) ? load * 100.0f : 0.0f)) + "%";
}

float BraskPanel::HeaderInfo::barLength (float level) noexcept
{
    if (! (level > 0.0f) || ! std::isfinite (level))
        return 0.0f;
    // Maps -60..+6 dB onto 110 units. A level of 1.0 is 0 dB and gives 60/66 * 110 = 100, which
    // ends at x = 134, where paintScaled() draws its mark.
    return 110.0f * juce::jlimit (0.0f, 1.0f, (dB (level, -60.0f) + 60.0f) / 66.0f);
}

void BraskPanel::HeaderInfo::tick()
{
    // Copies what the last Meters::tick() left, so this tick should run after that one or the bars
    // lag by a tick. Without meters the old levels stay.
    if (panel.meters != nullptr)
    {
        outLevelL = panel.meters->channels[2].level;
        outLevelR = panel.meters->channels[3].level;
    }
    float load = panel.processor.cpuLoad.load (std::memory_order_relaxed);
    // A single NaN would otherwise stay in the running average for good.
    if (! std::isfinite (load))
        load = 0.0f;
    // Each tick covers a tenth of the remaining distance: a load jumping from 0 to 1 shows 0.1,
    // then 0.19, then 0.271.
    cpuSmoothed = 0.9f * cpuSmoothed + 0.1f * load;
}

void BraskPanel::HeaderInfo::paintScaled (juce::Graphics& g)
{
    const auto& theme = panel.theme;
    g.setColour (theme.textDim);
    g.setFont (Fonts::boldF (12.0f, 0.1f));
    g.drawText ("OUT", juce::Rectangle<float> (0, 0, 30, 32), juce::Justification::centredLeft, false);

    const float ys[2] { 6.0f, 21.0f };
    const float levels[2] { outLevelL, outLevelR };
    for (int i = 0; i < 2; ++i)
    {
        const float y = ys[i];
        g.setColour (black (0x99));
        g.fillRoundedRectangle ({ 34, y, 110, 9 }, 2.0f);
        const float len = barLength (levels[i]);
        if (len > 0.0f)
        {
            // The gradient spans the full 110 units and not just the filled part, so a given level
            // keeps its colour whatever the bar's length.
            g.setGradientFill (juce::ColourGradient (theme.accentColour.withAlpha ((juce::uint8) 0x99), 34.0f, 0.0f,
                                                     theme.accentColour, 144.0f, 0.0f, false));
            g.fillRoundedRectangle ({ 34, y, len, 9 }, 2.0f);
        }
        g.setColour (theme.textColour.withAlpha ((juce::uint8) 0x99));
        g.fillRect (juce::Rectangle<float> (134, y - 1, 1.2f, 11));
    }

    const juce::Rectangle<float> box (156, 0, 74, 32);
    g.setColour (black (0x73));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1A));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (theme.textColour);
    g.setFont (Fonts::monoF (16.0f));
    g.drawText (rateText (panel.processor.sampleRate.load (std::memory_order_relaxed)), box,
                juce::Justification::centred, false);

    const juce::Rectangle<float> cpu (240, 0, 70, 14);
    g.setColour (theme.textDim);
    g.setFont (Fonts::boldF (11.0f, 0.1f));
    g.drawText ("CPU", cpu, juce::Justification::centredLeft, false);
    g.setFont (Fonts::monoF (11.0f));
    g.drawText (loadText (cpuSmoothed), cpu,
                juce::Justification::centredRight, false);
    g.setColour (black (0x99));
    g.fillRoundedRectangle ({ 240, 18, 70, 10 }, 2.0f);
    g.setColour (cpuSmoothed > 0.7f ? theme.alarm : theme.accentColour);
    // At least two units are drawn, so the bar stays visible at no load.
    g.fillRoundedRectangle ({ 240, 18, juce::jmax (70.0f * juce::jlimit (0.0f, 1.0f, cpuSmoothed), 2.0f), 10 }, 2.0f);
}

//==============================================================================
BraskPanel::EnvDisplay::EnvDisplay (BraskPanel& owner, int shifterIndex) : panel (owner), shifter (shifterIndex) {}
BraskPanel::EnvDisplay::~EnvDisplay() = default;

// Returns point i of the trace, for i from 0 to 159. The write position is read again on each
// call, so it may move on while a trace is being drawn.
float BraskPanel::EnvDisplay::value (int i) const noexcept
{
    const auto& ring = panel.engine.shifterHistory[(size_t) shifter];
    const int n = ZBraskEngine::kHistorySize;
    int w = ring.writePos.load (std::memory_order_relaxed) % n;
    // The remainder keeps the sign of a negative position: -1 % n is -1, which becomes n - 1.
    if (w < 0)
        w += n;
    // Offsets run from 96 to 255 past the write position. In a ring of 256 entries that is the
    // last 160 before it, oldest first, so the 96 has to follow any change of kHistorySize or of
    // the point count.
    const float v = ring.data[(size_t) ((w + 96 + i) % n)].load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : 0.0f;
}

void BraskPanel::EnvDisplay::paintScaled (juce::Graphics& g)
{
    const auto& theme = panel.theme;
    const float W = designWidth, H = designHeight;
    drawScreen (g, { 0, 0, W, H }, theme, 5.0f);

    g.setColour (theme.accentDark.withAlpha ((juce::uint8) 0xB2));
    if (W - 3.0f > 3.0f)
        for (int k = 1; k <= 3; ++k)
            g.fillRect (juce::Rectangle<float> (3.0f, (float) (int) ((float) k * H / 4.0f), W - 6.0f, 1.0f));
    if (H - 3.0f > 3.0f)
        for (int k = 1; k <= 5; ++k)
            g.fillRect (juce::Rectangle<float> ((float) (int) ((float) k * W / 6.0f), 3.0f, 1.0f, H - 6.0f));

    juce::Path line, area;
    // The fill starts and ends on a base line one unit below the lowest point of the trace, so a
    // silent trace still has a thin filled strip.
    area.startNewSubPath (4.0f, H - 4.0f);
    for (int i = 0; i < 160; ++i)
    {
        // Dividing by 159 puts the last of the 160 points exactly on W - 4.
        const float x = 4.0f + (float) i * (W - 8.0f) / 159.0f;
        const float y = (H - 5.0f) - juce::jlimit (0.0f, 1.0f, value (i)) * (H - 10.0f);
        if (i == 0)
            line.startNewSubPath (x, y);
        else
            line.lineTo (x, y);
        area.lineTo (x, y);
    }
    area.lineTo (W - 4.0f, H - 4.0f);
    area.closeSubPath();

    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x2E));
    g.fillPath (area);
    // A wide faint stroke under the thin one gives the line its glow, so it has to be drawn first.
    g.setColour (theme.accentColour.withAlpha ((juce::uint8) 0x4C));
    g.strokePath (line, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (theme.accentColour);
    g.strokePath (line, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace zui
