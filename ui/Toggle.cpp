/*
 * Links a button's toggle state to a parameter and paints that state in one of several looks. A
 * latching toggle leaves the work to the button's own click handling and a
 * ButtonParameterAttachment. A momentary one writes the parameter itself: mouseDown() opens a
 * gesture, release() closes it, and held records that one is open. At most one of the two
 * attachments exists, and the painters read only the toggle state, whichever way it was set.
 */
#include "ui/Toggle.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"
#include "ui/Tint.h"

namespace zui
{
Toggle::Toggle (juce::AudioProcessorValueTreeState& apvts, const juce::String& prefix,
                const juce::String& id, Look l, const juce::String& label, bool isMomentary)
    : juce::Button (label), look (l), momentary (isMomentary),
      param (apvts.getParameter (prefix + id))
{
    setButtonText (label);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    if (momentary)
    {
        // A click must not flip a momentary switch, as its state follows the parameter through the
        // callback below.
        setClickingTogglesState (false);
        if (param != nullptr)
        {
            // Values above 0.5 count as on. The state is set without notification, so a parameter
            // change does not look like a click to the button's listeners.
            momentaryAttachment = std::make_unique<juce::ParameterAttachment> (
                *param,
                [this] (float v) { setToggleState (v > 0.5f, juce::dontSendNotification); },
                apvts.undoManager);
            // Shows the parameter's present value from the start, not only after its first change.
            momentaryAttachment->sendInitialUpdate();
        }
    }
    else
    {
        // The attachment passes on the toggle state after a click, so the button has to flip
        // itself.
        setClickingTogglesState (true);
        if (param != nullptr)
            attachment = std::make_unique<juce::ButtonParameterAttachment> (*param, *this, apvts.undoManager);
    }
}

Toggle::~Toggle()
{
    // Must come before the resets: release() needs the momentary attachment to set 0 and end the
    // gesture, and would return early without it.
    release();
    // Both attachments refer to this button, so they go while it is still whole.
    attachment.reset();
    momentaryAttachment.reset();
}

void Toggle::setOwnAccent (juce::Colour c)
{
    ownAccent = c;
    hasAccent = true;
    repaint();
}

void Toggle::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    // A disabled switch must not fire; a second press while held (another
    // pointer) must not open a nested gesture.
    if (momentaryAttachment != nullptr && ! held && isEnabled())
    {
        held = true;
        // The gesture has to be open before the value is set, so that the host takes the 1 and the
        // later 0 as one change.
        momentaryAttachment->beginGesture();
        momentaryAttachment->setValueAsPartOfGesture (1.0f);
    }
}

void Toggle::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    // The component that got the press also gets the mouse-up, even with the pointer outside it by
    // then, so the gesture ends there too.
    release();
}

void Toggle::release()
{
    // Makes the call harmless for latching toggles, for a mouse-up without an accepted press, and
    // for the destructor after a normal release.
    if (! held || momentaryAttachment == nullptr)
        return;
    // Cleared before the parameter is written, so a nested call caused by that write finds nothing
    // left to end.
    held = false;
    momentaryAttachment->setValueAsPartOfGesture (0.0f);
    momentaryAttachment->endGesture();
}

juce::Colour Toggle::accent()
{
    return hasAccent ? ownAccent : themeOf (*this).accentColour;
}

void Toggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    switch (look)
    {
        case Look::pill:
            paintPill (g, highlighted);
            break;
        case Look::ledSquare:
        case Look::ledRound:
        {
            // The LED takes 62 percent of the shorter side, centred: 18.6 px in a 50 by 30 button.
            const float s = 0.62f * juce::jmin (w, h);
            led (g, { (w - s) * 0.5f, (h - s) * 0.5f, s, s }, accent(), getToggleState(), look == Look::ledRound);
            break;
        }
        case Look::lever:
            paintLever (g);
            break;
        case Look::text:
            paintText (g, highlighted, down);
            break;
    }
}

void Toggle::paintPill (juce::Graphics& g, bool highlighted)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool on = getToggleState();
    // Fits the largest 2.1 to 1 pill into the button. At 100 by 30 it is 63 by 30, at 42 by 30 it
    // is 42 by 20; the next step takes 1 px off each side for the outline.
    const float pw = juce::jmin (2.1f * h, w), ph = juce::jmin (w / 2.1f, h);
    const juce::Rectangle<float> p ((w - pw) * 0.5f + 1.0f, (h - ph) * 0.5f + 1.0f,
                                    juce::jmax (0.0f, pw - 2.0f), juce::jmax (0.0f, ph - 2.0f));
    const float r = p.getHeight() * 0.5f;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRoundedRectangle (p, r);
    if (on)
    {
        g.setColour (accent().withAlpha ((juce::uint8) 0x47));
        g.fillRoundedRectangle ({ p.getX() + 1.5f, p.getY() + 1.5f, juce::jmax (0.0f, p.getWidth() - 3.0f),
                                  juce::jmax (0.0f, p.getHeight() - 3.0f) },
                                r);
    }
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (highlighted ? 0x33 : 0x1a)));
    g.drawRoundedRectangle (p, r, 1.0f);

    const float q = r - 3.0f;
    // With a radius of 3 px or less no room is left for the LED inside its 3 px margin, so only
    // the empty pill is drawn.
    if (q <= 0.0f)
        return;
    // The LED's centre lies one radius from the end it rests at. In the 100 by 30 case the pill
    // spans 19.5 to 80.5 with r = 14, so the centre is at 33.5 when off and 66.5 when on.
    const float cx = on ? p.getRight() - r : p.getX() + r;
    const float cy = p.getY() + r;
    led (g, { cx - q, cy - q, 2.0f * q, 2.0f * q }, on ? accent() : themeOf (*this).textDim, on, true);
}

void Toggle::paintLever (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Fits a plate slightly taller than wide: 38 by 40 in a 100 by 40 button. The 2 px margin
    // taken off next leaves room for the shadow, which is shifted down by 2 px.
    const float pw = juce::jmin (0.95f * h, w), ph = juce::jmin (1.05f * w, h);
    const juce::Rectangle<float> p ((w - pw) * 0.5f + 2.0f, (h - ph) * 0.5f + 2.0f,
                                    juce::jmax (0.0f, pw - 4.0f), juce::jmax (0.0f, ph - 4.0f));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (p.translated (0.0f, 2.0f), 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4f56), p.getX(), p.getY(),
                                             juce::Colour (0xff1a1c20), p.getX(), p.getBottom(), false));
    g.fillRoundedRectangle (p, 6.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
    g.drawRoundedRectangle (p, 6.0f, 1.0f);

    // Unit for the socket, lever and knob, so that they scale with the plate: 6.12 px for a plate
    // 34 px wide.
    const float m = 0.18f * p.getWidth();
    const auto c = p.getCentre();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.fillEllipse (c.x - 1.4f * m, c.y - 1.4f * m, 2.8f * m, 2.8f * m);

    // y grows downwards, so the positive factor puts the tip below the centre when on. A 36 px
    // high plate moves it 15.12 px either way.
    const float ty = c.y + (getToggleState() ? 0.42f : -0.42f) * p.getHeight();
    juce::Path lever;
    // The lever widens from 1.1 m at the pivot to 1.6 m at the tip.
    lever.startNewSubPath (c.x - 0.55f * m, c.y);
    lever.lineTo (c.x - 0.8f * m, ty);
    lever.lineTo (c.x + 0.8f * m, ty);
    lever.lineTo (c.x + 0.55f * m, c.y);
    lever.closeSubPath();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9c7a3), c.x - m, c.y,
                                             juce::Colour (0xff7a4a26), c.x + m, c.y, false));
    g.fillPath (lever);

    const auto a = accent();
    // A radial gradient (last argument true) centred up and left of the knob, so the light seems
    // to come from there; the small white ellipse drawn last sits on the same side.
    g.setGradientFill (juce::ColourGradient (towardsWhite (a, 2.0f / 3.0f), c.x - m, ty - m,
                                             scaledChannels (a, 0.625f), c.x + m, ty + m, true));
    g.fillEllipse (c.x - 1.05f * m, ty - 1.05f * m, 2.1f * m, 2.1f * m);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    g.fillEllipse (c.x - 0.5f * m, ty - 0.7f * m, 0.7f * m, 0.45f * m);
}

void Toggle::paintText (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& theme = themeOf (*this);
    const bool on = getToggleState();
    {
        // The look and feel draws text buttons; a stand-in carries this
        // toggle's state, size and "kind" so the background matches them.
        juce::TextButton stand (getButtonText());
        stand.setLookAndFeel (&getLookAndFeel());
        stand.setToggleState (on, juce::dontSendNotification);
        stand.setSize (getWidth(), getHeight());
        stand.getProperties().set ("kind", getProperties().getWithDefault ("kind", juce::String()));
        getLookAndFeel().drawButtonBackground (g, stand, accent(), highlighted, down);
        stand.setLookAndFeel (nullptr);
    }

    const float h = (float) getHeight();
    g.setFont (Fonts::boldF (0.5f * h, 0.1f));
    // Off text has 80 percent alpha (0xcc) when enabled and about 35 percent (0x59) when disabled.
    const auto colour = on ? theme.textColour
                           : theme.textColour.withAlpha ((juce::uint8) (isEnabled() ? 0xcc : 0x59));
    g.setColour (colour);
    g.drawText (getButtonText(), getLocalBounds().toFloat(), juce::Justification::centred, true);
}
} // namespace zui
