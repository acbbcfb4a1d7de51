#pragma once
#include "ui/Overlay.h"

namespace zui
{
/** The name-entry card: title, a fixed hint line, one text field, OK and
    ABBRECHEN. Return or OK submits through the validator, which accepts
    (returns an empty text, the prompt hides) or rejects (returns the message
    shown in the alarm colour, the prompt stays open). Plain Escape or
    ABBRECHEN hides it; a click beside the card does nothing. Message thread
    only. */
class TextPrompt : public Overlay
{
public:
    TextPrompt();
    ~TextPrompt() override;

    juce::String title;
    juce::String errorText;     // message of the last rejected submission
    juce::TextEditor editor;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    std::function<juce::String (const juce::String&)> validator;

    /** Shows the prompt with the given title, text (all selected) and OK
        caption, clears the old message and gives the field the focus. */
    void open (const juce::String& newTitle, const juce::String& text, const juce::String& okLabel,
               std::function<juce::String (const juce::String&)> newValidator);

    /** Judges the field's text: see the class comment. */
    void submit();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The fixed hint below the title. */
    static juce::String hintText();

private:
    /** The framework's text field cancels on Escape whatever modifiers are
        held; this listener swallows a modified Escape before it gets there. */
    struct ModifiedEscapeGuard : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    };
    ModifiedEscapeGuard escapeGuard;

    void cancel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextPrompt)
};
} // namespace zui
