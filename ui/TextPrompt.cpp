/*
 * Asks for a name on an overlay card and lets a validator decide whether the card may close.
 * open() loads the texts and the validator; Return and OK then lead to submit(), plain Escape and
 * the cancel button to cancel(), and both close through dismiss(). resized() and paint() cut the
 * same inner area separately, so their heights have to agree.
 */
#include "ui/TextPrompt.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"

namespace zui
{
bool TextPrompt::ModifiedEscapeGuard::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // isKeyCode() ignores modifiers, so Shift+Escape matches here and returning true consumes it.
    // Plain Escape returns false and goes on to the editor's onEscapeKey.
    return key.isKeyCode (juce::KeyPress::escapeKey) && ! Overlay::isPlainEscape (key);
}

TextPrompt::TextPrompt()
{
    dismissOnOutsideClick = false;
    addAndMakeVisible (editor);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText ("ABBRECHEN");
    editor.setJustification (juce::Justification::centredLeft);
    editor.addKeyListener (&escapeGuard);
    // The field posts Return and Escape; both arrive on the field itself, so
    // nothing runs once the prompt is gone.
    editor.onReturnKey = [this] { submit(); };
    editor.onEscapeKey = [this] { cancel(); };
    cancelButton.onClick = [this] { cancel(); };
    okButton.onClick = [this] { submit(); };
    setWantsKeyboardFocus (true);
}

TextPrompt::~TextPrompt()
{
    // The guard is declared after the editor and so is destroyed before it; the editor must not
    // keep a pointer to it.
    editor.removeKeyListener (&escapeGuard);
}

juce::String TextPrompt::hintText()
{
    return "Name eingeben (wird als .zpreset gespeichert)";
}

void TextPrompt::open (const juce::String& newTitle, const juce::String& text, const juce::String& okLabel,
                       std::function<juce::String (const juce::String&)> newValidator)
{
    title = newTitle;
    errorText.clear();
    validator = std::move (newValidator);
    okButton.setButtonText (okLabel);
    // false sends no change message for text set by code.
    editor.setText (text, false);
    editor.selectAll();
    setVisible (true);
    toFront (false);
    resized();
    // Focus needs a prompt on screen (a panel may open it while hidden).
    if (isShowing())
        editor.grabKeyboardFocus();
}

void TextPrompt::cancel()
{
    dismiss();
}

void TextPrompt::submit()
{
    // Without a validator every text is accepted.
    if (! validator)
    {
        dismiss();
        return;
    }
    // An accepted text also clears the message of an earlier rejection.
    errorText = validator (editor.getText());
    if (errorText.isNotEmpty())
        repaint();
    else
        dismiss();
}

void TextPrompt::resized()
{
    const float s = scale();
    auto inner = innerBounds();
    auto buttons = inner.removeFromBottom (juce::jmin (42.0f * s, inner.getHeight()));
    // Room for the title (40) and hint (20) that paint() draws, plus a gap of 2. Limiting each cut
    // to the height left keeps a small card from overrunning.
    inner.removeFromTop (juce::jmin (62.0f * s, inner.getHeight()));
    editor.setBounds (roundEven (inner.removeFromTop (juce::jmin (44.0f * s, inner.getHeight()))));

    okButton.setBounds (roundEven (buttons.removeFromRight (juce::jmin (170.0f * s, buttons.getWidth()))));
    buttons.removeFromRight (juce::jmin (12.0f * s, buttons.getWidth()));
    cancelButton.setBounds (roundEven (buttons.removeFromRight (juce::jmin (170.0f * s, buttons.getWidth()))));

    editor.setFont (Fonts::labelF (22.0f * s, 0.02f));
    editor.setIndents (static_cast<int> (10.0f * s), static_cast<int> (8.0f * s));
}

void TextPrompt::paint (juce::Graphics& g)
{
    Overlay::paint (g);
    const float s = scale();
    const auto& theme = themeOf (*this);
    auto inner = innerBounds();
    const auto cut = [&inner] (float h) { return inner.removeFromTop (juce::jmin (h, inner.getHeight())); };

    glowText (g, title, cut (40.0f * s), Fonts::boldF (26.0f * s, 0.08f), theme.accentColour,
              juce::Justification::centredLeft, 0.6f);

    g.setColour (theme.textDim);
    g.setFont (Fonts::labelF (14.0f * s, 0.04f));
    g.drawText (hintText(), cut (20.0f * s), juce::Justification::centredLeft, true);

    if (errorText.isNotEmpty())
    {
        // Skips the field: it ends at 62 + 44 = 106 units, and the message starts at 40 + 20 + 48
        // = 108.
        cut (48.0f * s);
        g.setColour (theme.alarm);
        g.setFont (Fonts::labelF (15.0f * s, 0.03f));
        g.drawText (errorText, cut (26.0f * s), juce::Justification::centredLeft, true);
    }
}
} // namespace zui
