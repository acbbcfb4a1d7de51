/*
 * Maps a press to a value and a value back to a highlighted segment. mouseDown() finds the segment
 * through segmentAt() and hands its value to the attachment, whose callback stores it in value and
 * repaints; without an attachment, mouseDown() does both itself. No selected index is stored: each
 * painter derives it from value through selectedIndex(), so host automation and presses show up in
 * the same way. Hit test and drawing share the same even division of the width or height.
 */
#include "ui/Segmented.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include "ui/Tint.h"
#include <cmath>

namespace zui
{
Segmented::Segmented (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix,
                      const juce::String& id, const juce::StringArray& labelsIn, Look l,
                      std::vector<float> valuesIn)
    : labels (labelsIn), values (std::move (valuesIn)), look (l)
{
    // Three labels without values get 0, 1 and 2, so that a segment's index and its value are then
    // the same number.
    if (values.empty())
        for (int i = 0; i < labels.size(); ++i)
            values.push_back ((float) i);

    // getParameter() gives null for an unknown id. The attachment then stays empty and value keeps
    // its start of 0, so the segment nearest 0 shows as selected.
    if (auto* p = apvts.getParameter (prefix + id))
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *p,
            [this] (float v)
            {
                value = v;
                repaint();
            },
            apvts.undoManager);
        // Runs the callback once with the parameter's present value; without it the selector would
        // show 0 until the next change.
        attachment->sendInitialUpdate();
    }
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Segmented::~Segmented()
{
    // The callback captures this, so it is cut off before any member or the component base is
    // destroyed.
    attachment.reset();
}

void Segmented::setOwnAccent (juce::Colour c)
{
    ownAccent = c;
    hasAccent = true;
    repaint();
}

int Segmented::nearestIndex (const std::vector<float>& values, float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < values.size(); ++i)
    {
        const float d = std::abs (values[i] - value);
        // The strict comparison keeps the lower index on a tie. With values 0, 1, 2 and value 0.5
        // the distances are 0.5, 0.5, 1.5 and the result is 0; value 1.6 gives 1.6, 0.6, 0.4 and
        // the result is 2.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

juce::Rectangle<float> Segmented::segmentBounds (int i) const noexcept
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // At least 1, so that a selector without labels does not divide by zero. The index itself is
    // not range-checked.
    const float n = (float) juce::jmax (1, labels.size());
    if (look == Look::list)
        return { 0.0f, (float) i * h / n, w, h / n };
    return { (float) i * w / n, 0.0f, w / n, h };
}

int Segmented::segmentAt (juce::Point<float> p) const noexcept
{
    const int n = labels.size();
    const float w = (float) getWidth(), h = (float) getHeight();
    if (n <= 0 || p.x < 0.0f || p.y < 0.0f || p.x >= w || p.y >= h)
        return -1;
    const bool rows = look == Look::list;
    const float along = rows ? p.y : p.x, length = rows ? h : w;
    // A segment's end is the same expression as the start of the next, so rounding leaves no gap
    // or overlap between neighbours. At 300 px and three columns, x = 99.9 is segment 0 and x =
    // 100 is segment 1.
    for (int i = 0; i < n; ++i)
        if (along >= (float) i * length / (float) n && along < (float) (i + 1) * length / (float) n)
            return i;
    return -1;
}

void Segmented::mouseDown (const juce::MouseEvent& e)
{
    const int i = segmentAt (e.position);
    // There may be fewer values than labels; a press on a label without a value is ignored.
    if (i < 0 || (size_t) i >= values.size())
        return;
    // value is not written on the bound path: it follows from the parameter through the
    // attachment's callback.
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture (values[(size_t) i]);
    else
    {
        value = values[(size_t) i];
        repaint();
    }
}

juce::Colour Segmented::accent()
{
    // Looked up at each use, not cached, so a selector without its own accent follows its current
    // theme.
    return hasAccent ? ownAccent : themeOf (*this).accentColour;
}

void Segmented::paint (juce::Graphics& g)
{
    switch (look)
    {
        case Look::screen: paintScreen (g); break;
        case Look::bar: paintBar (g); break;
        case Look::list: paintList (g); break;
    }
}

void Segmented::paintScreen (juce::Graphics& g)
{
    const auto& theme = themeOf (*this);
    const float w = (float) getWidth(), h = (float) getHeight();
    // The cast selects the byte form of withAlpha(), where 0x66 is 102 of 255, or 40 percent; the
    // float form expects 0..1.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    // The half-pixel inset puts the 1 px outline on whole pixels instead of straddling the edge.
    // The limits keep the size from going negative in a tiny component.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 4.0f, 1.0f);

    const int n = labels.size();
    // Leaves before the divisions by n; the empty strip and its outline are already drawn.
    if (n <= 0)
        return;
    const int sel = selectedIndex();
    const auto a = accent();
    const float sw = w / (float) n;
    for (int i = 0; i < n; ++i)
    {
        const float x = (float) i * w / (float) n;
        const bool selected = i == sel;
        if (selected)
        {
            g.setColour (a.withAlpha ((juce::uint8) 0x26));
            g.fillRoundedRectangle (x + 2.0f, 3.0f, juce::jmax (0.0f, sw - 4.0f), juce::jmax (0.0f, h - 6.0f), 3.0f);
        }
        // The tighter side limits the text: a 100 by 30 segment gives min(19, 15.6) = 15.6, a 60
        // by 30 one min(11.4, 15.6) = 11.4.
        glowText (g, labels[i], { x, 0.0f, sw, h }, Fonts::boldF (juce::jmin (0.19f * sw, 0.52f * h), 0.06f),
                  selected ? a : theme.textDim, juce::Justification::centred, selected ? 0.6f : 0.0f);
        // Separators sit on left edges from the second segment on, so n segments get n - 1 lines
        // and none at the outer border.
        if (i >= 1)
        {
            g.setColour (theme.textDim.withAlpha ((juce::uint8) 0x59));
            g.drawLine (x, 0.3f * h, x, 0.7f * h, 1.0f);
        }
    }
}

void Segmented::paintBar (juce::Graphics& g)
{
    const auto& theme = themeOf (*this);
    const float w = (float) getWidth(), h = (float) getHeight();
    const int n = juce::jmax (1, labels.size());
    const int sel = selectedIndex();
    const auto a = accent();
    const auto font = Fonts::boldF (0.56f * h, 0.06f);
    for (int i = 0; i < labels.size(); ++i)
    {
        // Losing 1 px on each side leaves a 2 px gap between neighbouring buttons.
        const juce::Rectangle<float> r ((float) i * w / (float) n + 1.0f, 0.0f,
                                        juce::jmax (0.0f, w / (float) n - 2.0f), h);
        const bool first = i == 0, last = i == labels.size() - 1;
        juce::Path shape;
        // The flags stand for top left, top right, bottom left and bottom right. Only the bar's
        // outer corners are round; a single segment gets all four.
        shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f,
                                   first, last, first, last);
        if (i == sel)
        {
            g.setColour (a.withAlpha ((juce::uint8) 0x40));
            g.fillPath (shape);
            g.setGradientFill (juce::ColourGradient (a.withAlpha ((juce::uint8) 0xa6), 0.0f, r.getY(),
                                                     a.withAlpha ((juce::uint8) 0x59), 0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (a);
            g.strokePath (shape, juce::PathStrokeType (1.0f));
            g.setColour (juce::Colours::white);
        }
        else
        {
            // The lower stop is darkened to 5/7: a channel of 100 becomes 71.
            g.setGradientFill (juce::ColourGradient (theme.buttonHigh, 0.0f, r.getY(),
                                                     scaledChannels (theme.buttonLow, 5.0f / 7.0f), 0.0f,
                                                     r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
            g.strokePath (shape, juce::PathStrokeType (1.0f));
            g.setColour (theme.textColour.withAlpha ((juce::uint8) 0xcc));
        }
        g.setFont (font);
        g.drawText (labels[i], r, juce::Justification::centred, true);
    }
}

void Segmented::paintList (juce::Graphics& g)
{
    const auto& theme = themeOf (*this);
    const float w = (float) getWidth(), h = (float) getHeight();
    const int n = juce::jmax (1, labels.size());
    const int sel = selectedIndex();
    const auto a = accent();
    const float rh = h / (float) n, d = 0.42f * rh;
    g.setFont (Fonts::labelF (0.72f * rh, 0.04f));
    for (int i = 0; i < labels.size(); ++i)
    {
        const float top = (float) i * h / (float) n;
        // Centres the dot in its row: a 20 px row has a dot of 8.4 px starting 5.8 px below the
        // row's top.
        const juce::Rectangle<float> dot (2.0f, top + rh * 0.5f - d * 0.5f, d, d);
        if (i == sel)
        {
            g.setColour (a.withAlpha ((juce::uint8) 0x4c));
            // The halo has twice the dot's diameter; moving its corner back by half a dot keeps
            // both on one centre.
            g.fillEllipse (dot.getX() - d * 0.5f, dot.getY() - d * 0.5f, 2.0f * d, 2.0f * d);
            g.setColour (towardsWhite (a, 5.0f / 7.0f));
            g.fillEllipse (dot);
            g.setColour (theme.textColour);
        }
        else
        {
            g.setColour (theme.textDim.withAlpha ((juce::uint8) 0x59));
            g.fillEllipse (dot);
            g.setColour (theme.textDim);
        }
        // The text starts 6 px right of the dot, which covers 2 to d + 2.
        g.drawText (labels[i], juce::Rectangle<float> (d + 8.0f, top, juce::jmax (0.0f, w - d - 8.0f), rh),
                    juce::Justification::centredLeft, true);
    }
}
} // namespace zui
