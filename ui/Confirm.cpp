/*
 * Runs the yes/no card: open() stores the message and action, the buttons lead to confirm() or
 * dismiss(), and resized() and paint() share the card between buttons and text. One card serves
 * many questions, since each open() replaces the last message and action.
 */
#include "ui/Confirm.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"

namespace zui
{
Confirm::Confirm()
{
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    dismissOnOutsideClick = true;
    cancelButton.setButtonText ("ABBRECHEN");
    okButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { dismiss(); };
}

void Confirm::open (const juce::String& newMessage, const juce::String& okLabel, std::function<void()> action)
{
    message = newMessage;
    onConfirm = std::move (action);
    okButton.setButtonText (okLabel);
    setVisible (true);
    toFront (false);
    // Called directly because reopening at an unchanged size triggers no layout by itself.
    resized();
}

void Confirm::confirm()
{
    // The action runs from a copy after the card is hidden, so it may reopen
    // this card with a new message and action.
    auto action = onConfirm;
    dismiss();
    // An empty action is allowed; the card then just closes.
    if (action)
        action();
}

void Confirm::resized()
{
    const float s = scale();
    auto inner = innerBounds();
    auto buttons = inner.removeFromBottom (juce::jmin (42.0f * s, inner.getHeight()));
    // Cut from the right: at scale 1 the confirm button takes 170, then a gap of 12, then cancel
    // 170.
    okButton.setBounds (roundEven (buttons.removeFromRight (juce::jmin (170.0f * s, buttons.getWidth()))));
    buttons.removeFromRight (juce::jmin (12.0f * s, buttons.getWidth()));
    cancelButton.setBounds (roundEven (buttons.removeFromRight (juce::jmin (170.0f * s, buttons.getWidth()))));
}

void Confirm::paint (juce::Graphics& g)
{
    Overlay::paint (g);
    const float s = scale();
    const auto card = cardBounds();
    const juce::Rectangle<int> box (roundEven (card.getX() + 36.0f * s), roundEven (card.getY() + 34.0f * s),
                                    roundEven (488.0f * s), roundEven (160.0f * s));
    g.setColour (themeOf (*this).textColour);
    g.setFont (Fonts::labelF (21.0f * s, 0.03f));
    g.drawFittedText (message, box, juce::Justification::centred, 4);
}
} // namespace zui
