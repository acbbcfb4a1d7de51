/*
 * Draws the equaliser screen: grid, spectra, band curves, their sum and the numbered nodes. Band
 * settings come from the parameters through bandAt(), which can replace frequency and gain by the
 * values the engine is using at the moment; nodes and text show the set values, the solid sum the
 * live ones. xOf() and yOf() turn Hz and dB into design units, and freqAt() and gainAt() turn them
 * back. tick() refreshes the sample rate and both analysers, and painting relies on what it left
 * there.
 */
#include "core/host/ZProcessorBase.h"
#include "core/params/ParamText.h"
#include "editors/BraskPanel.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include <cmath>

namespace zui
{
namespace
{
// Natural logarithm of 1000, the ratio between the ends of the axis, 20 Hz and 20 kHz.
constexpr float kLn1000 = 6.9077554f;
// The plot's left and top margins. With 52 on the right and 28 below they make up the 104 and 42
// subtracted from the width and height throughout, so these numbers have to change together.
constexpr float kLeft = 52.0f, kTop = 14.0f;
// 241 points make 240 steps; paintScaled() divides by that 240 when it places them.
constexpr int kCurvePoints = 241;

juce::Colour alpha (juce::Colour c, int a) { return c.withAlpha ((juce::uint8) a); }

// Decides whether a node's height and the information text use the gain setting. For other types
// the gain value is ignored there.
bool hasGain (int type) noexcept
{
    return type == zbrask::bell || type == zbrask::lowShelf || type == zbrask::highShelf || type == zbrask::tilt;
}

/** A band's sections designed once, evaluated at many frequencies. */
struct Designed
{
    Designed (const zbrask::Band& band, double rate) : on (band.on), sampleRate (rate)
    {
        // A band that is off is not designed at all, and db() then returns 0, so it adds nothing
        // to a sum.
        if (on)
            stages = zbrask::design (band, rate, c1, c2);
    }

    float db (float freqHz) const noexcept
    {
        if (! on)
            return 0.0f;
        // The sections run in series, so their magnitudes multiply. The second set of coefficients
        // is used only when design() reported more than one stage.
        double m = c1.magnitude (freqHz, sampleRate);
        if (stages > 1)
            m *= c2.magnitude (freqHz, sampleRate);
        // The logarithm has no usable value here, so a complete null is drawn as -60 dB, the same
        // floor as below.
        if (! (m > 0.0) || std::isnan (m))
            return -60.0f;
        return (float) juce::jmax (20.0 * std::log10 (m), -60.0);
    }

    bool on;
    double sampleRate;
    int stages = 0;
    zdsp::BiquadCoefs c1 {}, c2 {};
};

/** Largest analyser level over bins lo..hi, both limited to 1..2047. */
float peakOver (const SpectrumAnalyzer& a, float loHz, float hiHz) noexcept
{
    // Width of one bin in Hz. If size were 4096, 48000 Hz would give 11.7 Hz, and a range of 100
    // to 120 Hz would cover bins 8 to 10.
    const float binHz = a.sampleRate / (float) SpectrumAnalyzer::size;
    // Covers an analyser without a rate or with too few bins; going on would divide by zero or
    // read past the end.
    if (! (binHz > 0.0f) || a.bins.size() < (size_t) SpectrumAnalyzer::numBins)
        return SpectrumAnalyzer::floorDb;
    const int last = SpectrumAnalyzer::numBins - 1;
    // Bin 0, the constant part of the signal, is left out.
    const int lo = juce::jlimit (1, last, (int) (loHz / binHz));
    // The lower limit is lo, so at least one bin is read even when the range is narrower than a
    // bin. At low frequencies several neighbouring columns can therefore show the same bin.
    const int hi = juce::jlimit (lo, last, (int) (hiHz / binHz));
    float level = SpectrumAnalyzer::floorDb;
    for (int k = lo; k <= hi; ++k)
        level = juce::jmax (level, a.bins[(size_t) k]);
    return level;
}

/** Analyser level with the +4.5 dB per octave tilt about 1 kHz, as 0..1 of
    the -100..-10 dB span. */
float spectrumHeight (float level, float freqHz) noexcept
{
    // The tilt is 0 at 1 kHz and +4.5 dB at 2 kHz: a level of -64 dB there becomes -59.5, which
    // gives 40.5 / 90 = 0.45. The 10 Hz minimum keeps the logarithm finite.
    level += 4.5f * std::log2 (juce::jmax (freqHz, 10.0f) / 1000.0f);
    return juce::jlimit (0.0f, 1.0f, (level + 100.0f) / 90.0f);
}

// Keeps about three digits: 440 gives "440 Hz", 2500 "2.50 kHz" and 12500 "12.5 kHz". The unit is
// chosen before rounding, so 999.7 still reads "1000 Hz".
juce::String frequencyText (float f)
{
    if (f < 100.0f)
        return juce::String::formatted ("%.1f Hz", (double) f);
    if (f < 1000.0f)
        return juce::String::formatted ("%.0f Hz", (double) f);
    if (f < 10000.0f)
        return juce::String::formatted ("%.2f kHz", (double) f / 1000.0);
    return juce::String::formatted ("%.1f kHz", (double) f / 1000.0);
}
} // namespace

// Opaque ARGB colours, one per band; an index outside 0..11 takes the nearest end.
juce::Colour BraskPanel::bandColour (int k) noexcept
{
    static const juce::uint32 colours[12] { 0xff22d3ee, 0xff38bdf8, 0xffa3e635, 0xfffacc15, 0xffa78bfa, 0xff2dd4bf,
                                            0xff67e8f9, 0xff34d399, 0xfffb923c, 0xfff87171, 0xffc084fc, 0xffe9d5ff };
    return juce::Colour (colours[juce::jlimit (0, 11, k)]);
}

//==============================================================================
BraskPanel::EqDisplay::EqDisplay (BraskPanel& owner) : panel (owner)
{
    // Handles are looked up once here, so that painting, which reads every shown band several
    // times, need not search by name.
    const auto& defs = ZBraskEngine::paramDefs();
    for (int b = 0; b < ZBraskEngine::kMaxBands; ++b)
        for (int f = 0; f < ZBraskEngine::kRowsPerBand; ++f)
        {
            const auto& row = defs[(size_t) ZBraskEngine::bandRow (b, (ZBraskEngine::BandField) f)];
            bandParams[(size_t) b][(size_t) f] = ParamHandle (panel.apvts, panel.prefix, defs, row.id);
        }
    countParam = ParamHandle (panel.apvts, panel.prefix, defs, defs[(size_t) ZBraskEngine::kRowBands].id);
}

BraskPanel::EqDisplay::~EqDisplay() { endDrag(); }

// A band outside 0..11 is moved to the nearest end, so -1 reads band 0. The field index is not
// checked.
const ParamHandle& BraskPanel::EqDisplay::field (int band, ZBraskEngine::BandField f) const
{
    return bandParams[(size_t) juce::jlimit (0, 11, band)][(size_t) f];
}

// The number of bands shown, 3 to 12 whatever the parameter holds, or 6 when its value is not
// finite.
int BraskPanel::EqDisplay::bandCount() const
{
    const float v = countParam.value();
    return std::isfinite (v) ? juce::jlimit (3, 12, juce::roundToInt (v)) : 6;
}

// Logarithmic axis: 20 Hz falls on the left edge, 20 kHz on the right and about 632 Hz in the
// middle. The result is not limited to the plot; values under 1 Hz count as 1 to keep the
// logarithm finite.
float BraskPanel::EqDisplay::xOf (float f) const noexcept
{
    const float plotW = designWidth - 104.0f;
    return kLeft + plotW * std::log (juce::jmax (f, 1.0f) / 20.0f) / kLn1000;
}

// Inverse of xOf(). Positions outside the plot give frequencies outside 20 Hz to 20 kHz, so a
// caller that needs the range must limit the result.
float BraskPanel::EqDisplay::freqAt (float x) const noexcept
{
    const float plotW = designWidth - 104.0f;
    return 20.0f * std::pow (1000.0f, (x - kLeft) / plotW);
}

// +18 dB falls on the top edge, 0 on the middle and -18 on the bottom. Larger gains land outside
// the plot, which is why the curves are limited before they come here.
float BraskPanel::EqDisplay::yOf (float g) const noexcept
{
    const float plotH = designHeight - 42.0f;
    return kTop + plotH / 2.0f - (g / 18.0f) * plotH / 2.0f;
}

// Inverse of yOf(), likewise without limits.
float BraskPanel::EqDisplay::gainAt (float y) const noexcept
{
    const float plotH = designHeight - 42.0f;
    return (kTop + plotH / 2.0f - y) / (plotH / 2.0f) * 18.0f;
}

// Collects one band's settings from its parameters. With live set, frequency and gain are replaced
// by the engine's current values where those are usable; type, Q and the on state stay as set.
zbrask::Band BraskPanel::EqDisplay::bandAt (int i, bool live) const
{
    zbrask::Band b;
    const auto& on = field (i, ZBraskEngine::bandOn);
    // A handle without a parameter counts as off.
    b.on = on.isBound() && on.value() > 0.5f;
    b.type = juce::roundToInt (field (i, ZBraskEngine::bandType).value());
    b.q = field (i, ZBraskEngine::bandQ).value();
    b.freq = field (i, ZBraskEngine::bandFreq).value();
    b.gain = field (i, ZBraskEngine::bandGain).value();
    // field() limits the index, but the engine's arrays are read directly, so the range has to be
    // tested here.
    if (live && i >= 0 && i < ZBraskEngine::kMaxBands)
    {
        const float f = panel.engine.bandFreqNow[(size_t) i].load (std::memory_order_relaxed);
        const float g = panel.engine.bandGainNow[(size_t) i].load (std::memory_order_relaxed);
        // Without a positive, finite frequency from the engine both set values stay, gain
        // included, so the pair is not mixed from a live gain and a set frequency.
        if (f > 0.0f && std::isfinite (f))
        {
            b.freq = f;
            if (std::isfinite (g))
                b.gain = g;
        }
    }
    return b;
}

// Designs the filter afresh on each call, which is fine for a single point. For a whole curve keep
// one Designed, as paintScaled() does.
float BraskPanel::EqDisplay::responseDb (const zbrask::Band& band, float freqHz) const
{
    return Designed (band, displayRate).db (freqHz);
}

float BraskPanel::EqDisplay::summedDb (float freqHz, bool live) const
{
    // Decibels add where gains multiply, so this is the response of all shown bands in series.
    float sum = 0.0f;
    for (int b = 0, n = bandCount(); b < n; ++b)
        sum += responseDb (bandAt (b, live), freqHz);
    return sum;
}

juce::Point<float> BraskPanel::EqDisplay::nodePos (int i) const
{
    const auto set = bandAt (i, false);
    // Types with a gain sit at that gain, even when off. The others sit on their own curve at the
    // set frequency, or on the 0 dB line when off: a response of -3 dB there puts the node plotH /
    // 12 below the middle.
    float db = set.gain;
    if (! hasGain (set.type))
        db = set.on ? responseDb (set, set.freq) : 0.0f;
    const float plotH = designHeight - 42.0f;
    return { xOf (set.freq), kTop + plotH / 2.0f - (juce::jlimit (-18.0f, 18.0f, db) / 18.0f) * plotH / 2.0f };
}

juce::String BraskPanel::EqDisplay::infoText (int i) const
{
    const auto set = bandAt (i, false);
    const auto& names = ptypes::choices (PKind::bandType);
    // The type comes from a parameter, so it is limited before it picks a name from the list.
    const int t = juce::jlimit (0, (int) names.size() - 1, set.type);
    juce::String text = "BAND " + juce::String (i + 1) + "  " + upper (juce::String::fromUTF8 (names[(size_t) t]))
                        + "   " + frequencyText (set.freq);
    if (hasGain (set.type))
        text << "   " << juce::String::formatted ("%+.1f dB", (double) set.gain);
    // The tilt type shows no Q; the sign in the gain format above is printed for boosts too.
    if (set.type != zbrask::tilt)
        text << "   " << juce::String::formatted ("Q %.2f", (double) set.q);
    if (! set.on)
        text << "   (AUS)";
    return text;
}

juce::Rectangle<float> BraskPanel::EqDisplay::infoBox (int i) const
{
    const auto p = nodePos (i);
    // Measured in the font that paintScaled() draws with; changing one without the other would
    // make the text overrun its box or sit in too wide a one.
    const float w = textWidth (Fonts::monoF (14.0f), infoText (i)) + 20.0f;
    // Centred on the node but kept between the plot's side edges: a box 200 wide for a node at x =
    // 60 would start at -40 and is moved to 52.
    const float left = p.x - w / 2.0f < kLeft ? kLeft : juce::jmin (p.x - w / 2.0f, designWidth - 52.0f - w);
    const float yMid = kTop + (designHeight - 42.0f) / 2.0f;
    // Below nodes in the upper half, above the others, so it stays inside the plot. Both ways
    // leave 24 units to the node's centre, just clear of the highlighted halo with its radius of
    // 21.
    return { left, p.y < yMid ? p.y + 24.0f : p.y - 50.0f, w, 26.0f };
}

void BraskPanel::EqDisplay::tick()
{
    const double rate = panel.processor.sampleRate.load (std::memory_order_relaxed);
    // The last usable rate is kept, so the filters are not designed for a rate of zero while the
    // processor reports none.
    if (std::isfinite (rate) && rate > 0.0)
        displayRate = (float) rate;
    outAnalyzer.update (panel.engine.outputTap, displayRate, 0.86f);
    inAnalyzer.update (panel.engine.inputTap, displayRate, 0.86f);
}

//==============================================================================
void BraskPanel::EqDisplay::paintScaled (juce::Graphics& g)
{
    // Later parts cover earlier ones, so the order matters: the nodes must follow all curves, and
    // the information box must follow the nodes.
    const auto& theme = panel.theme;
    const float W = designWidth, H = designHeight;
    const float plotW = W - 104.0f, plotH = H - 42.0f;
    const float yMid = kTop + plotH / 2.0f, yBottom = kTop + plotH;
    const int n = bandCount();

    drawScreen (g, { 0, 0, W, H }, theme, 10.0f);

    // Grid.
    static const float lines[] { 20,   30,   40,   50,   60,   70,   80,   90,   100,  200,
                                 300,  400,  500,  600,  700,  800,  900,  1000, 2000, 3000,
                                 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000 };
    if (plotH > 0.0f)
        for (float f : lines)
        {
            const bool decade = f == 100.0f || f == 1000.0f || f == 10000.0f;
            g.setColour (alpha (theme.accentDark, decade ? 0xe6 : 0x80));
            g.fillRect (juce::Rectangle<float> ((float) (int) xOf (f), kTop, 1.0f, plotH));
        }
    if (plotW > 0.0f)
        for (int d = -18; d <= 18; d += 3)
        {
            // The 0 dB line takes the accent colour, multiples of 6 dB are stronger, and the 3 dB
            // steps between them are faint.
            if (d == 0)
                g.setColour (alpha (theme.accentColour, 0x38));
            else
                g.setColour (alpha (theme.accentDark, d % 6 == 0 ? 0xcc : 0x59));
            g.fillRect (juce::Rectangle<float> (kLeft, (float) (int) yOf ((float) d), plotW, 1.0f));
        }

    g.setFont (Fonts::labelF (13.0f, 0.03f));
    g.setColour (theme.textDim);
    for (int d : { -18, -12, -6, 0, 6, 12, 18 })
    {
        const juce::String text = (d > 0 ? "+" : "") + juce::String (d) + " dB";
        const float y = yOf ((float) d);
        g.drawText (text, juce::Rectangle<float> (2.0f, y - 8.0f, 46.0f, 16.0f), juce::Justification::centredRight,
                    false);
        // The labels are repeated in the right margin, mirrored towards the plot.
        g.drawText (text, juce::Rectangle<float> (W - 52.0f + 4.0f, y - 8.0f, 46.0f, 16.0f),
                    juce::Justification::centredLeft, false);
    }
    const std::pair<float, const char*> freqLabels[] { { 20.0f, "20 Hz" }, { 50.0f, "50" },       { 100.0f, "100 Hz" },
                                                       { 200.0f, "200" },  { 500.0f, "500" },     { 1000.0f, "1 kHz" },
                                                       { 2000.0f, "2 kHz" }, { 5000.0f, "5 kHz" }, { 10000.0f, "10 kHz" },
                                                       { 20000.0f, "20 kHz" } };
    for (const auto& [f, text] : freqLabels)
        g.drawText (text, juce::Rectangle<float> (xOf (f) - 30.0f, yBottom + 6.0f, 60.0f, 16.0f),
                    juce::Justification::centred, false);

    // Spectra, inside the plot.
    {
        // Clips only until the end of this block. In silence the columns' 1.5-unit caps start on
        // the bottom edge and would otherwise run into the frequency labels' margin.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (juce::Rectangle<float> (kLeft, kTop, plotW, plotH).toNearestInt());

        for (int k = 0; k < 72; ++k)
        {
            // 72 columns of equal ratio fill the three decades. Each spans a factor of 10^(3/72),
            // about 1.10 or 0.14 octave, so the first runs from 20 to 22 Hz.
            const float f0 = 20.0f * std::pow (1000.0f, (float) k / 72.0f);
            const float f1 = 20.0f * std::pow (1000.0f, (float) (k + 1) / 72.0f);
            const float fc = std::sqrt (f0 * f1), octaves = std::log2 (f1 / f0);
            const float level = peakOver (outAnalyzer, fc * std::exp2 (-octaves / 2.0f), fc * std::exp2 (octaves / 2.0f));
            // A full-height spectrum reaches 62% of the plot, which leaves the upper part to the
            // curves.
            const float top = yBottom - 0.62f * spectrumHeight (level, fc) * plotH;
            // 1.2 units are left free on each side, so neighbouring columns stand 2.4 apart.
            const float x = xOf (f0) + 1.2f, w = xOf (f1) - xOf (f0) - 2.4f;
            g.setGradientFill (juce::ColourGradient::vertical (alpha (theme.accent2, 0x3d), top,
                                                               alpha (theme.accent2, 0x08), yBottom));
            g.fillRect (juce::Rectangle<float> (x, top, w, yBottom - top));
            g.setColour (alpha (theme.accent2, 0x59));
            g.fillRect (juce::Rectangle<float> (x, top, w, 1.5f));
        }

        juce::Path line;
        for (int k = 0; k <= 200; ++k)
        {
            const float x = kLeft + (float) k * plotW / 200.0f, f = freqAt (x);
            // Takes the loudest bin within a twelfth of an octave on either side, so narrow peaks
            // between two points are not missed; around 1 kHz that is 944 to 1059 Hz.
            const float level = peakOver (inAnalyzer, f * std::exp2 (-1.0f / 12.0f), f * std::exp2 (1.0f / 12.0f));
            const float y = yBottom - 0.62f * spectrumHeight (level, f) * plotH;
            if (k == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }
        g.setColour (alpha (theme.textColour, 0x24));
        g.strokePath (line, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Band curves and their sums.
    float xs[kCurvePoints], freqs[kCurvePoints], liveSum[kCurvePoints] {}, setSum[kCurvePoints] {};
    for (int i = 0; i < kCurvePoints; ++i)
    {
        xs[i] = kLeft + (float) i * plotW / 240.0f;
        freqs[i] = freqAt (xs[i]);
    }
    bool moved = false;
    for (int b = 0; b < n; ++b)
    {
        const auto live = bandAt (b, true), set = bandAt (b, false);
        // Small differences between live and set values do not count: it takes more than 0.2 dB or
        // 0.02 octave. Against a set 1000 Hz, 1010 Hz is 0.014 octave and passes unnoticed, while
        // 1020 Hz is 0.029 and counts.
        moved = moved || std::abs (live.gain - set.gain) > 0.2f
                || std::abs (std::log2 (juce::jmax (live.freq, 1.0f) / juce::jmax (set.freq, 1.0f))) > 0.02f;
        // Both versions are designed once per band and then evaluated at all 241 points.
        const Designed liveDesign (live, displayRate), setDesign (set, displayRate);

        juce::Path curve;
        // Starting and ending on the 0 dB line makes the fill cover the area between the curve and
        // that line.
        curve.startNewSubPath (xs[0], yMid);
        for (int i = 0; i < kCurvePoints; ++i)
        {
            const float r = liveDesign.db (freqs[i]);
            // The sums take the unlimited response; only the drawn curve is held to 19 dB.
            // Limiting first would falsify a sum in which a steep cut and a boost overlap.
            liveSum[i] += r;
            setSum[i] += setDesign.db (freqs[i]);
            curve.lineTo (xs[i], yOf (juce::jlimit (-19.0f, 19.0f, r)));
        }
        curve.lineTo (xs[kCurvePoints - 1], yMid);
        curve.closeSubPath();

        const bool emphasised = b == hoverBand || b == dragBand;
        const auto colour = bandColour (b);
        g.setColour (alpha (colour, emphasised ? 0x42 : (live.on ? 0x1f : 0x08)));
        g.fillPath (curve);
        g.setColour (alpha (colour, emphasised ? 0xcc : (live.on ? 0x59 : 0x1a)));
        g.strokePath (curve, juce::PathStrokeType (emphasised ? 1.4f : 0.9f, juce::PathStrokeType::mitered,
                                                   juce::PathStrokeType::butt));
    }

    auto sumPath = [&] (const float* sum) {
        juce::Path p;
        for (int i = 0; i < kCurvePoints; ++i)
        {
            // Limited for drawing only, a little outside the plot's 18 dB, so an overshooting sum
            // runs visibly past the edge but not across the whole component.
            const float y = yOf (juce::jlimit (-19.5f, 19.5f, sum[i]));
            if (i == 0)
                p.startNewSubPath (xs[i], y);
            else
                p.lineTo (xs[i], y);
        }
        return p;
    };
    // The dashed line shows the sum as set and is drawn only when the live sum departs from it;
    // otherwise both would lie on top of each other.
    if (moved)
    {
        juce::Path dashed;
        const float dashes[] { 5.0f, 4.0f };
        // The dashed stroke is created as an outline, so it is filled below and not stroked again.
        juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, sumPath (setSum), dashes, 2);
        g.setColour (alpha (theme.textColour, 0x59));
        g.fillPath (dashed);
    }
    const auto summed = sumPath (liveSum);
    // Two wide, faint passes under the sharp line form its glow, the widest first.
    for (const auto& [a, w] : { std::pair<int, float> { 0x1f, 9.0f }, { 0x4c, 4.5f } })
    {
        g.setColour (alpha (theme.accentColour, a));
        g.strokePath (summed, juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (theme.accentColour);
    g.strokePath (summed, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Nodes.
    for (int b = 0; b < n; ++b)
    {
        const auto set = bandAt (b, false), live = bandAt (b, true);
        const auto p = nodePos (b);
        const auto colour = set.on ? bandColour (b) : theme.textDim;
        const bool emphasised = b == hoverBand || b == dragBand;

        // A type without gain keeps the node's own height, so its live marker moves only sideways.
        const juce::Point<float> livePoint (xOf (live.freq),
                                            hasGain (live.type) ? yOf (juce::jlimit (-18.0f, 18.0f, live.gain)) : p.y);
        // Within 3 units the ring would be hidden behind the node, so it and the connecting line
        // are left out.
        if (livePoint.getDistanceFrom (p) > 3.0f)
        {
            g.setColour (alpha (colour, 0x80));
            g.drawLine ({ p, livePoint }, 1.0f);
            g.drawEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (livePoint), 1.4f);
        }

        const float r = emphasised ? 15.0f : 13.0f;
        if (emphasised || set.on)
        {
            g.setColour (alpha (colour, emphasised ? 0x59 : 0x29));
            g.fillEllipse (juce::Rectangle<float> (2.0f * (r + 6.0f), 2.0f * (r + 6.0f)).withCentre (p));
        }
        const auto square = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (p);
        // The nearly opaque disc hides the curves behind the number.
        g.setColour (alpha (theme.screen, 0xeb));
        g.fillEllipse (square);
        g.setColour (colour);
        g.drawEllipse (square, emphasised ? 2.6f : 2.0f);
        g.setColour (set.on ? theme.textColour : theme.textDim);
        g.setFont (Fonts::boldF (15.0f, 0.0f));
        g.drawText (juce::String (b + 1), square, juce::Justification::centred, false);
    }

    // Information box for the band in hand, else the hint.
    const int sel = dragBand >= 0 ? dragBand : hoverBand;
    // The count can drop while a band is still marked as hovered, so the index is checked against
    // the bands shown now.
    if (sel >= 0 && sel < n)
    {
        const auto text = infoText (sel);
        const auto font = Fonts::monoF (14.0f);
        const auto box = infoBox (sel);
        g.setColour (alpha (theme.background, 0xeb));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (alpha (bandColour (juce::jmin (sel, 11)), 0xcc));
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        g.setColour (theme.textColour);
        g.setFont (font);
        g.drawText (text, box, juce::Justification::centred, false);
    }
    else if (juce::roundToInt (countParam.value()) <= 11 && showHint)
    {
        // Reached only with no band in hand and fewer than 12 bands, since the hint offers to add
        // one.
        g.setColour (alpha (theme.textDim, 0xb2));
        g.setFont (Fonts::labelF (13.0f, 0.06f));
        // The text holds characters outside ASCII, so it has to be decoded explicitly as UTF-8.
        g.drawText (juce::String::fromUTF8 ("DOPPELKLICK: BAND HINZUFÜGEN  ·  ZIEHEN: FREQ/GAIN  ·  RAD: Q  ·  "
                                            "RECHTSKLICK: TYP"),
                    juce::Rectangle<float> (kLeft, 18.0f, plotW, 18.0f), juce::Justification::centred, false);
    }
}
} // namespace zui
