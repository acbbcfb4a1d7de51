// The look and feel's linear and rotary slider drawing.
#include "ui/Draw.h"
#include "ui/LookAndFeel.h"

namespace zui
{
namespace
{
// Replaces the colour's own opacity, counted from 0 to 255: 0x8C is 140, about 55 percent.
juce::Colour alpha (juce::Colour c, juce::uint8 a) { return c.withAlpha (a); }

// A slider may carry its own colour in the "accent" property, and without one it takes the theme's
// accent.
juce::Colour accentOf (juce::Slider& s, const Theme& theme)
{
    const auto& v = s.getProperties()["accent"];
    if (v.isVoid())
        return theme.accentColour;
    // The ARGB value goes through 64 bits because an opaque colour such as 0xFF4E5560 is above the
    // signed 32-bit range. The last cast keeps the low 32 bits, so the same colour stored as a
    // negative int also comes out right.
    return juce::Colour ((juce::uint32) (juce::int64) v);
}

// A style not listed here is drawn by drawLinearSlider as a vertical fader, unless the pill bar is
// asked for.
bool isHorizontal (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
        || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

// Figures of the four knob styles, in fractions of the half size, R, K or C.
struct KnobFigures
{
    // The sizes form a chain: R is a fraction of the half size, the track width and K are
    // fractions of R, and C is a fraction of K. With a half size of 50, style 1 gives R = 42, a
    // track 4.2 wide, K = 31.08 and C of about 24.2.
    float trackRadius, trackWidth;
    int ticks;
    float tickInner, knobRadius;
    int grips;
    float capRadius, pointerStart;
    bool halo;
};

// The values stand in the order of the struct's fields, so both must change together. An unlisted
// style gets the figures of style 1 without its ticks. The tick count must be 0 or at least 2,
// because the tick spacing divides by ticks - 1.
KnobFigures figuresOf (int style)
{
    switch (style)
    {
        case 1: return { 0.84f, 0.10f, 11, 1.09f, 0.74f, 32, 0.78f, 0.15f, false };
        case 2: return { 0.80f, 0.085f, 31, 1.10f, 0.74f, 48, 0.78f, 0.30f, true };
        case 3: return { 0.84f, 0.11f, 0, 0.0f, 0.70f, 0, 0.80f, 0.15f, false };
        default: return { 0.84f, 0.10f, 0, 0.0f, 0.74f, 32, 0.78f, 0.15f, false };
    }
}

// Unit vector for an angle in radians that starts at the top and grows clockwise, with y pointing
// down: 0 gives (0, -1) and a quarter turn gives (1, 0).
juce::Point<float> dir (float angle) { return { std::sin (angle), -std::cos (angle) }; }

void pillBar (juce::Graphics& g, float x, float y, float w, float h, float pos, bool bipolar, juce::Colour a)
{
    // The track is inset by one pixel on each side, and k is the radius of its round ends.
    const float W = juce::jmax (w - 2.0f, 0.0f), H = juce::jmax (h - 2.0f, 0.0f), k = H / 2.0f;
    const juce::Rectangle<float> track (x + 1.0f, y + 1.0f, W, H);
    g.setColour (alpha (juce::Colours::black, 0x8C));
    g.fillRoundedRectangle (track, k);

    // jlimit would assert on a track shorter than its own round ends.
    const float lo = x + 1.0f + k, hi = juce::jmax (lo, x + 1.0f + W - k);
    // Keeps the thumb's centre one end radius inside the track. With x = 0, w = 102 and h = 22, k
    // is 10 and the centre stays within 11 to 91, so a pos of 0 is drawn at 11.
    const float tx = juce::jmin (juce::jmax (pos, lo), hi);
    // The unipolar anchor equals the lowest thumb centre, so the fill has no width at the minimum.
    // A bipolar fill grows from the middle to either side.
    const float anchor = bipolar ? x + 1.0f + W / 2.0f : x + 1.0f + k;
    g.setColour (alpha (a, 0x73));
    g.fillRoundedRectangle (juce::jmin (tx, anchor), y + 3.0f, std::abs (tx - anchor), juce::jmax (H - 4.0f, 0.0f),
                            juce::jmax (k - 2.0f, 0.0f));

    g.setColour (alpha (juce::Colours::white, 0x12));
    g.drawRoundedRectangle (track, k, 1.0f);

    const float tr = k - 2.5f, cy = y + 1.0f + k;
    // A bar up to 7 pixels high has no room for a thumb: h = 7 gives k = 2.5 and a radius of 0.
    if (tr <= 0.0f)
        return;
    g.setColour (alpha (a, 0x40));
    g.fillEllipse (tx - 1.6f * tr, cy - 1.6f * tr, 3.2f * tr, 3.2f * tr);
    g.setGradientFill ({ a.brighter (0.6f), tx - 0.4f * tr, cy - 0.5f * tr, a.darker (0.4f), tx + tr, cy + tr, true });
    g.fillEllipse (tx - tr, cy - tr, 2.0f * tr, 2.0f * tr);
}

// Here pos is the y of the cap's centre, and the fill runs from there down to the track's lower
// end.
void verticalFader (juce::Graphics& g, float x, float y, float w, float h, float pos, juce::Colour a)
{
    const float tw = juce::jmax (0.16f * w, 4.0f);
    const float tx = x + (w - tw) / 2.0f;
    g.setColour (alpha (juce::Colours::black, 0xA6));
    g.fillRoundedRectangle (tx, y + 6.0f, tw, h - 12.0f, tw / 2.0f);
    g.setColour (alpha (a, 0xBF));
    // The height is held at zero when pos lies below the end of the track.
    g.fillRoundedRectangle (tx, pos, tw, juce::jmax (y + h - 6.0f - pos, 0.0f), tw / 2.0f);

    const juce::Rectangle<float> cap (x + 2.0f, pos - 7.0f, w - 4.0f, 14.0f);
    g.setGradientFill ({ juce::Colour (0xFF5A616Bu), 0.0f, cap.getY(), juce::Colour (0xFF1B1E22u), 0.0f, cap.getBottom(), false });
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (a);
    g.fillRect (x + 5.0f, pos - 0.8f, w - 10.0f, 1.6f);
}

void horizontalFader (juce::Graphics& g, float x, float y, float w, float h, float pos, int lin, bool bipolar,
                      juce::Colour a, const Theme& theme)
{
    const bool scale = lin == 2;
    // The track leaves 7 pixels free at each end, where half of the thumb can overhang.
    const float tl = w - 14.0f;
    const float th = juce::jmax (h * (scale ? 0.18f : 0.20f), 4.0f);
    const float ty = y + (h - th) / 2.0f;
    const juce::Rectangle<float> track (x + 7.0f, ty, tl, th);
    g.setColour (alpha (juce::Colours::black, 0x99));
    g.fillRoundedRectangle (track, th / 2.0f);
    g.setColour (alpha (juce::Colours::white, 0x0D));
    g.drawRoundedRectangle (track, th / 2.0f, 0.8f);

    if (scale)
    {
        // Eleven marks split the track into tenths; marks 0, 5 and 10 are longer and stronger.
        for (int k = 0; k <= 10; ++k)
        {
            const bool major = k % 5 == 0;
            // Dropping the fraction puts the one-pixel mark on a whole pixel so that it stays
            // sharp: 34.9 becomes 34.
            const float lx = (float) (int) (x + 7.0f + (float) k * tl / 10.0f);
            g.setColour (alpha (theme.textDim, major ? 0x80 : 0x40));
            g.fillRect (lx, ty + th + 3.0f, 1.0f, major ? 5.0f : 3.0f);
        }
    }

    const float anchor = bipolar ? x + 7.0f + tl / 2.0f : x + 7.0f;
    // Sorting the two ends keeps the fill's width positive when a bipolar value lies left of the
    // middle.
    const float x0 = juce::jmin (pos, anchor), x1 = juce::jmax (pos, anchor);
    // At the anchor there is nothing to fill, and a gradient of zero length
    // would divide by zero in the renderer.
    if (x1 - x0 > 0.01f)
    {
        g.setColour (alpha (a, 0x40));
        g.fillRoundedRectangle (x0, ty - 2.5f, x1 - x0, th + 5.0f, th);
        g.setGradientFill ({ a.darker (0.3f), x0, 0.0f, a.brighter (0.3f), x1, 0.0f, false });
        g.fillRoundedRectangle (x0, ty, x1 - x0, th, th / 2.0f);
    }

    // The thumb's size follows the height alone: at h = 20 it is 15.6 high and about 9.7 wide, or
    // 16.4 by 9.0 with the scale.
    const float tH = h * (scale ? 0.82f : 0.78f);
    const float tW = tH * (scale ? 0.55f : 0.62f);
    const juce::Rectangle<float> thumb (pos - tW / 2.0f, y + h / 2.0f - tH / 2.0f, tW, tH);
    g.setColour (alpha (juce::Colours::black, 0x80));
    g.fillRoundedRectangle (thumb.translated (0.0f, 1.5f), 3.0f);
    g.setGradientFill ({ juce::Colour (0xFF6B7380u), 0.0f, thumb.getY(), juce::Colour (0xFF22262Cu), 0.0f, thumb.getBottom(), false });
    g.fillRoundedRectangle (thumb, 3.0f);
    g.setColour (alpha (juce::Colours::white, 0x33));
    g.drawRoundedRectangle (thumb, 3.0f, 0.8f);
    g.setColour (a);
    g.fillRect (thumb.getX() + (tW - 1.8f) / 2.0f, thumb.getY() + 3.5f, 1.8f, tH - 7.0f);
}
} // namespace

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float, float,
                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // A property that was never set converts to 0 or false, which gives a plain unipolar fader.
    const int lin = slider.getProperties()["lin"];
    const bool bipolar = slider.getProperties()["bipolar"];
    const auto a = accentOf (slider, theme);
    const float fx = (float) x, fy = (float) y, fw = (float) w, fh = (float) h;
    // The pill bar is tested before the orientation, so it wins whatever the slider's style is. A
    // "lin" of 2 has an effect in the horizontal fader only.
    if (lin == 1)
        pillBar (g, fx, fy, fw, fh, pos, bipolar, a);
    else if (! isHorizontal (style))
        verticalFader (g, fx, fy, fw, fh, pos, a);
    else
        horizontalFader (g, fx, fy, fw, fh, pos, lin, bipolar, a, theme);
}

// Paints from back to front: ticks, track, value arc, shadow, body, grips, cap, halo and pointer.
// Later layers cover parts of earlier ones, so the order of the blocks matters.
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float proportion,
                                    float s0, float s1, juce::Slider& slider)
{
    const auto& props = slider.getProperties();
    // A slider without the property gets style 1 with its ticks, not the tickless default of
    // figuresOf.
    const int style = props.getWithDefault ("zstyle", 1);
    const bool bipolar = props["bipolar"];
    const bool enabled = slider.isEnabled();
    const auto A = accentOf (slider, theme);
    const auto f = figuresOf (style);

    const juce::Point<float> c ((float) x + (float) w / 2.0f, (float) y + (float) h / 2.0f);
    // The smaller side sets the size, so the knob stays round in bounds that are not square.
    const float half = (float) juce::jmin (w, h) / 2.0f;
    if (half < 1.0f)
        return; // nothing to see, and the gradients below would have no length
    // The proportion maps linearly onto the sweep from s0 to s1; m, the middle of the sweep, is
    // where a bipolar value starts.
    const float a = s0 + proportion * (s1 - s0);
    const float m = (s0 + s1) / 2.0f;
    const float R = f.trackRadius * half, tw = f.trackWidth * R;
    const float K = f.knobRadius * R, C = f.capRadius * K;

    for (int i = 0; i < f.ticks; ++i)
    {
        const float phi = s0 + (float) i * (s1 - s0) / (float) (f.ticks - 1);
        const bool major = i % 5 == 0;
        // The 0.001 tolerance keeps a tick lit when rounding puts it just past the pointer. At
        // half travel with 11 ticks, ticks 0 to 5 are lit, but on a bipolar knob only tick 5 is.
        const bool lit = bipolar ? (juce::jmin (m, a) - 0.001f <= phi && phi <= juce::jmax (m, a) + 0.001f)
                                 : phi <= a + 0.001f;
        g.setColour (lit && enabled ? alpha (A, 0xD9) : alpha (theme.textDim, 0x59));
        const auto u = dir (phi);
        g.drawLine ({ c + u * (f.tickInner * R), c + u * (R * (major ? 1.22f : 1.16f)) }, major ? 1.6f : 1.0f);
    }

    strokeArc (g, c, R, s0, s1, tw, alpha (juce::Colours::black, 0x8C));
    strokeArc (g, c, R, s0, s1, 0.55f * tw, alpha (theme.buttonHigh, 0x99));

    if (enabled)
    {
        const float from = bipolar ? m : s0;
        // The wide faint strokes come first and the narrow bright ones on top, which makes the arc
        // glow. On a bipolar knob below its middle, a is smaller than the start angle.
        strokeArc (g, c, R, from, a, 3.2f * tw, alpha (A, 0x1A));
        strokeArc (g, c, R, from, a, 1.9f * tw, alpha (A, 0x40));
        strokeArc (g, c, R, from, a, tw, A);
        strokeArc (g, c, R, from, a, 0.35f * tw, alpha (A.brighter (0.8f), 0xCC));
    }

    g.setColour (alpha (juce::Colours::black, 0x8C));
    // The shadow reaches 0.98 K above the centre but 1.18 K below it, so it shows mainly under the
    // body.
    g.fillEllipse (c.x - 1.04f * K, c.y - 0.98f * K, 2.08f * K, 2.16f * K);

    const juce::Rectangle<float> body (c.x - K, c.y - K, 2.0f * K, 2.0f * K);
    g.setGradientFill ({ juce::Colour (0xFF4E5560u), c.x, c.y - K, juce::Colour (0xFF111316u), c.x, c.y + K, false });
    g.fillEllipse (body);

    for (int j = 0; j < f.grips; ++j)
    {
        const float beta = (float) j * juce::MathConstants<float>::twoPi / (float) f.grips;
        // The sine varies the opacity between 0.025 and 0.075 around the rim, as if light fell
        // from one side.
        g.setColour (withAlpha (juce::Colours::white, 0.025f + 0.05f * (0.5f + 0.5f * std::sin (beta + 0.6f))));
        const auto u = dir (beta);
        g.drawLine ({ c + u * (0.86f * K), c + u * (0.99f * K) }, 1.0f);
    }

    g.setColour (alpha (juce::Colours::white, 0x2E));
    g.drawEllipse (body, 1.0f);

    const juce::Rectangle<float> cap (c.x - C, c.y - C, 2.0f * C, 2.0f * C);
    g.setGradientFill ({ juce::Colour (0xFF3B414Au), c.x - 0.4f * C, c.y - 0.6f * C,
                         juce::Colour (0xFF15171Bu), c.x + 0.5f * C, c.y + 0.8f * C, true });
    g.fillEllipse (cap);
    g.setColour (alpha (juce::Colours::white, 0x05));
    for (int n = 1; n <= 6; ++n)
    {
        // Dividing by 6.5 keeps the sixth ring at about 0.92 C, inside the cap's edge.
        const float r = (float) n * C / 6.5f;
        g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 0.8f);
    }
    g.setColour (alpha (juce::Colours::black, 0x80));
    g.drawEllipse (cap, 1.0f);

    if (f.halo && enabled)
    {
        g.setColour (alpha (A, 0x2E));
        g.drawEllipse (c.x - 1.03f * K, c.y - 1.03f * K, 2.06f * K, 2.06f * K, 4.0f);
        g.setColour (alpha (A, 0xBF));
        g.drawEllipse (c.x - 1.02f * C, c.y - 1.02f * C, 2.04f * C, 2.04f * C, 1.6f);
    }

    const auto P = enabled ? A : theme.textDim;
    const auto u = dir (a);
    const juce::Line<float> pointer (c + u * (f.pointerStart * C), c + u * (0.92f * C));
    g.setColour (alpha (P, 0x40));
    g.drawLine (pointer, 0.16f * K);
    g.setColour (P.brighter (0.4f));
    // The core of the pointer stays at least 1.6 pixels wide, a floor that applies once K is below
    // about 24.6.
    g.drawLine (pointer, juce::jmax (0.065f * K, 1.6f));
}
} // namespace zui
