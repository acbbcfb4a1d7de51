/*
 * Shows one parameter as a rotary slider with a caption and lets the user type its value. Drags
 * reach the parameter through the slider attachment, while a typed value is parsed and written
 * through handle. Hover and drag flags, set by mouse and slider callbacks, make paint swap the
 * label for the value when there is no value box. resized and paint both derive their layout from
 * captionHeight and have to stay in step. The entry editor and its call-out box live until
 * closeEntry, which every new opening and the destructor run first.
 */
#include "ui/Knob.h"
#include "core/host/ParamUtil.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"

namespace zui
{
// A press with Ctrl or the right button does not reach the base class, so it starts no drag and
// asks for the text entry instead.
void Knob::RSlider::mouseDown (const juce::MouseEvent& e)
{
    // Ctrl is checked by itself: the framework's popup-menu test means the
    // right button only on Linux.
    if (! e.mods.isCtrlDown() && ! e.mods.isRightButtonDown())
    {
        GestureSlider::mouseDown (e);
        return;
    }
    if (onEditRequest && isEnabled()) // like a drag, no entry on a disabled knob
        onEditRequest();
}

Knob::Knob (juce::AudioProcessorValueTreeState& apvts,
            const juce::String& prefix,
            const ParamTable& defs,
            const juce::String& id,
            const juce::String& label,
            KnobStyle style,
            bool withValueBox)
    : handle (apvts, prefix, defs, id),
      labelText (label),
      knobStyle (style),
      valueBox (withValueBox)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The knob turns from 225 to 495 degrees clockwise from twelve o'clock, a sweep of 270 with
    // its middle at the top; true stops a drag at the ends.
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    // Velocity mode is not switched on here; these settings apply while Shift is held to swap to
    // it.
    slider.setVelocityModeParameters (0.45, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    slider.setMouseDragSensitivity (style == KnobStyle::large ? 320 : 240);

    // A decibel range counts as bipolar only with 0 strictly inside it: -24 to 24 does, -60 to 0
    // does not.
    const bool bipolar = handle.kind == PKind::bipolarPercent
                      || (handle.kind == PKind::decibels && handle.min < 0.0f && 0.0f < handle.max);
    slider.getProperties().set ("zstyle", (int) style);
    slider.getProperties().set ("bipolar", bipolar);

    slider.onEditRequest = [this] { editValue(); };
    addAndMakeVisible (slider);
    if (handle.isBound())
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, prefix + id, slider);
    // Has to follow the attachment, whose constructor sets a return value of its own that this one
    // replaces.
    slider.setDoubleClickReturnValue (true, handle.def, juce::ModifierKeys::altModifier);

    slider.onDragStart = [this]
    {
        dragging = true;
        repaint();
    };
    slider.onDragEnd = [this]
    {
        dragging = false;
        repaint();
    };
    slider.onValueChange = [this] { repaint(); };
    // Moving from the knob onto its slider counts as leaving the knob; listening to the slider
    // sets hovered again there.
    slider.addMouseListener (this, false);
}

Knob::~Knob()
{
    closeEntry();
    slider.removeMouseListener (this);
    // Released while the slider still exists, since the attachment unregisters from it.
    attachment.reset();
}

// A share of the height, at least 10 except for bare: compact at 40 gives 8, raised to 10, and
// large at 210 gives 27.
int Knob::captionHeight (KnobStyle style, int h) noexcept
{
    switch (style)
    {
        case KnobStyle::compact:  return juce::jmax (10, (int) (0.21f * (float) h));
        case KnobStyle::standard: return juce::jmax (10, (int) (0.17f * (float) h));
        case KnobStyle::large:    return juce::jmax (10, (int) (0.13f * (float) h));
        case KnobStyle::bare:     return 0;
    }
    return 0;
}

juce::String Knob::captionText() const
{
    return (dragging || hovered) && ! valueBox ? handle.text() : labelText;
}

void Knob::setAccent (juce::Colour colour)
{
    // Widened so that the unsigned 32-bit value stays positive. paint reads ownAccent instead, so
    // both copies have to change together.
    slider.getProperties().set ("accent", (juce::int64) colour.getARGB());
    ownAccent = colour;
    hasAccent = true;
    repaint();
}

void Knob::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    slider.setTooltip (text);
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void Knob::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = captionHeight (knobStyle, h);
    // A standard knob 110 high with a value box has a caption of 18, a box of 20 and a slider of
    // 72. A knob too low for all three gets a slider of height 0.
    const int sliderH = juce::jmin (h, h - c - (valueBox ? c + 2 : 0));
    slider.setBounds (0, 0, w, juce::jmax (0, sliderH));
}

void Knob::paint (juce::Graphics& g)
{
    const Theme& theme = themeOf (*this);
    const juce::Colour valueColour = hasAccent ? ownAccent : theme.accentColour;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float c = (float) captionHeight (knobStyle, getHeight());

    float above = h;
    if (valueBox)
    {
        const float b = juce::jmin (h, c + 2.0f);
        const float bw = juce::jmin (w, 4.2f * c);
        const juce::Rectangle<float> r ((w - bw) / 2.0f, (h - b) + (b - (c + 2.0f)) / 2.0f, bw, c + 2.0f);
        g.setColour (theme.screen);
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (valueColour.withAlpha ((juce::uint8) 0x59));
        g.drawRoundedRectangle (r, 3.0f, 1.0f);

        const auto text = handle.text();
        auto font = Fonts::monoF (0.9f * c);
        const float tw = textWidth (font, text);
        // Shrinks the font by room over width: text 78 wide at height 15 with room for 65 is set
        // at 12.5.
        if (tw > bw - 6.0f && tw > 0.0f)
            font = Fonts::monoF (0.9f * c * (bw - 6.0f) / tw);
        g.setFont (font);
        g.setColour (valueColour);
        g.drawText (text, r, juce::Justification::centred, true);
        above = juce::jmax (0.0f, h - b);
    }

    // Sits directly above the value box, or at the bottom without one: 72 to 90 in a standard knob
    // 110 high with a box.
    const juce::Rectangle<float> caption (0.0f, above - juce::jmin (above, c), w, juce::jmin (above, c));
    if ((dragging || hovered) && ! valueBox)
    {
        g.setFont (Fonts::monoF (0.92f * c));
        g.setColour (valueColour);
        g.drawText (handle.text(), caption, juce::Justification::centred, true);
        return;
    }
    g.setFont (Fonts::labelF ((knobStyle == KnobStyle::large ? 1.02f : 0.95f) * c, 0.06f));
    g.setColour (theme.textColour.withAlpha ((juce::uint8) (isEnabled() ? 0xEB : 0x66)));
    g.drawText (labelText, caption, juce::Justification::centred, true);
}

std::unique_ptr<juce::TextEditor> Knob::makeEntryEditor() const
{
    auto editor = std::make_unique<juce::TextEditor>();
    editor->setJustification (juce::Justification::centred);
    editor->setFont (Fonts::monoF (juce::jmax (12.0f, 0.16f * (float) getHeight())));
    editor->setText (handle.text(), false);
    editor->selectAll();
    // The minimum sizes keep the field readable on a small knob.
    editor->setSize (juce::jmax (80, getWidth()), juce::jmax (22, getHeight() / 5));
    return editor;
}

void Knob::editValue()
{
    closeEntry();

    entry = makeEntryEditor();
    entry->onReturnKey = [this] { applyEntry(); };

    // The knob owns the box (the framework's asynchronous launch would own it
    // itself), so that a knob going away takes its open entry with it.
    box = std::make_unique<juce::CallOutBox> (*entry, getScreenBounds(), nullptr);
    // The box has no parent component to inherit a look from, so it is given the knob's.
    box->setLookAndFeel (&getLookAndFeel());
    box->setVisible (true);
    // The callback of a box closed earlier may still be on its way: only
    // the box of this opening may close the entry.
    const int opening = ++entryOpenings;
    // The callback can arrive after the knob is gone, hence the safe pointer. The last argument is
    // false because box already owns the component.
    box->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<Knob> (this), opening] (int)
    {
        if (safe != nullptr && safe->entryOpenings == opening)
            safe->closeEntry();
    }), false);
    // Focus comes last, as a component can take it only once it is showing.
    entry->grabKeyboardFocus();
}

void Knob::applyEntry()
{
    if (entry == nullptr)
        return;
    handle.setValue (ParamUtil::parse (handle.kind, entry->getText(), handle.min, handle.max));
    // Only asks the box to close, because this runs inside the editor's own callback and the
    // editor must outlive it. The modal callback then calls closeEntry.
    if (box != nullptr)
        box->dismiss();
}

// Harmless when nothing is open. The box goes before the editor, which it refers to as its
// content.
void Knob::closeEntry()
{
    if (box != nullptr)
        box->setLookAndFeel (nullptr);
    box.reset();
    entry.reset();
}
} // namespace zui
