#pragma once
#include "ui/Overlay.h"

namespace zui
{
/** The yes/no card: a message (line breaks allowed, up to four lines), the
    confirm button and ABBRECHEN. Confirming hides the card, runs onDismiss,
    then the action; cancelling, a click beside the card or plain Escape (when
    one of its buttons has the focus) only hide it. Opening does not move the
    keyboard focus. Message thread only. */
class Confirm : public Overlay
{
public:
    Confirm();
    ~Confirm() override = default;

    juce::String message;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    std::function<void()> onConfirm;

    /** Shows the card with the message, the OK caption and the action. */
    void open (const juce::String& newMessage, const juce::String& okLabel, std::function<void()> action);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Confirm)
};
} // namespace zui
