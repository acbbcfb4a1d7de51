/*
 * Paints the framework's stock components in one theme and hands them their fonts. The framework
 * calls these overrides while it lays out, measures or paints a component; the colour ids set in
 * the constructor serve code that looks colours up by id. The methods that measure menu rows and
 * tooltips use the same fonts as those that draw them, so the two must change together. Menu and
 * tooltip sizes follow fontScale, read at each call, while button and combo box text scales with
 * the component's height.
 */
#include "ui/LookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/Glyphs.h"

namespace zui
{
namespace
{
// Compares with the framework's placeholder name, so a font that names a real typeface fails the
// test and keeps its face.
bool namesDefaultSans (const juce::Font& f)
{
    return f.getTypefaceName() == juce::Font::getDefaultSansSerifFontName();
}

// The framework resolves "<Sans-Serif>" through the global default look and
// feel (and caches the answer process-wide), so a font left to the default is
// rebuilt on our own typeface wherever this look and feel hands one out.
juce::Font ownTypeface (const juce::Font& f)
{
    if (! namesDefaultSans (f))
        return f;
    // Bold picks the face; height, kerning and, below, horizontal scale are carried over by hand
    // because the font is built anew, not copied.
    auto own = Fonts::make (f.isBold() ? Fonts::bold() : Fonts::label(), f.getHeight(),
                            f.getExtraKerningFactor());
    own.setHorizontalScale (f.getHorizontalScale());
    return own;
}

// Replaces the colour's alpha instead of multiplying it: 0x80 gives about half opacity even if the
// theme colour was translucent.
juce::Colour alpha (juce::Colour c, juce::uint8 a) { return c.withAlpha (a); }
} // namespace

// The ids take copies of the theme's colours. Changing theme later reaches the draw methods, which
// read it at each paint, but not these ids; they would have to be set again.
LookAndFeel::LookAndFeel (const Theme& t) : theme (t)
{
    setColour (juce::PopupMenu::backgroundColourId, theme.background);
    setColour (juce::PopupMenu::textColourId, theme.textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, alpha (theme.accentColour, 0x38));
    setColour (juce::PopupMenu::highlightedTextColourId, theme.textColour);
    setColour (juce::ComboBox::textColourId, theme.textColour);
    setColour (juce::Label::textColourId, theme.textColour);
    setColour (juce::TextEditor::textColourId, theme.textColour);
    setColour (juce::TextEditor::highlightColourId, alpha (theme.accentColour, 0x59));
    setColour (juce::TextEditor::backgroundColourId, theme.screen);
    setColour (juce::CaretComponent::caretColourId, theme.accentColour);
    setColour (juce::TooltipWindow::textColourId, theme.textColour);
    setColour (juce::BubbleComponent::backgroundColourId, theme.background);
    setColour (juce::BubbleComponent::outlineColourId, theme.accentColour);
    setColour (juce::ScrollBar::thumbColourId, alpha (theme.accentColour, 0x80));
    // Only reached when this is the global default or asked directly; the
    // overrides below name the typeface themselves.
    setDefaultSansSerifTypeface (Fonts::label());
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& f)
{
    if (namesDefaultSans (f))
        return f.isBold() ? Fonts::bold() : Fonts::label();
    return juce::LookAndFeel_V4::getTypefaceForFont (f);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    return ownTypeface (label.getFont());
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The base class handles plain text, and also a label being edited, whose text the editor
    // shows. It asks getLabelFont for the font, so both paths use the same typeface.
    if (label.isBeingEdited() || ! hasSymbolGlyph (label.getText()))
    {
        juce::LookAndFeel_V4::drawLabel (g, label);
        return;
    }
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // Half opacity for a disabled label, as in the framework's own drawing, so labels with and
    // without symbols dim alike.
    const float a = label.isEnabled() ? 1.0f : 0.5f;
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (a));
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    drawTextWithSymbols (g, label.getText(), area, getLabelFont (label), label.getJustificationType());
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (a));
    g.drawRect (label.getLocalBounds());
}

// The owner can be any component, hence the cast. Text already in the editor is changed too, not
// just what is typed next.
juce::CaretComponent* LookAndFeel::createCaretComponent (juce::Component* owner)
{
    // A text editor asks for its caret whenever it joins a hierarchy or its
    // look and feel changes: the moment to move a default font onto ours.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (owner))
        if (namesDefaultSans (editor->getFont()))
            editor->applyFontToAllText (ownTypeface (editor->getFont()));
    return juce::LookAndFeel_V4::createCaretComponent (owner);
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    // One pixel less than the button, offset by half a pixel, so that the 1 px outline stays
    // inside the bounds. The corner radius is a quarter of the height up to 5: a button 17 px high
    // gets 4, one 30 px high gets 5.
    const float bw = juce::jmax ((float) button.getWidth() - 1.0f, 0.0f);
    const float bh = juce::jmax ((float) button.getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> b (0.5f, 0.5f, bw, bh);
    const float c = juce::jmin (0.25f * bh, 5.0f);
    const bool on = button.getToggleState();
    const bool plain = button.getProperties()["kind"].toString() == "plain";
    if (bh <= 0.0f)
        return; // the vertical gradients below need some height

    // Shadow, 1.5 px below the body. It must be painted first, since the body covers all but its
    // lower edge.
    g.setColour (alpha (juce::Colours::black, 0x80));
    g.fillRoundedRectangle (0.5f, 2.0f, bw, bh, c);

    // A "plain" button that is on keeps the idle gradient and shows its state by the accent
    // outline alone. Otherwise a halo reaching 2 px past the body goes under a translucent accent
    // fill.
    if (on && ! plain)
    {
        g.setColour (alpha (theme.accentColour, 0x33));
        g.fillRoundedRectangle (-1.5f, -1.5f, bw + 4.0f, bh + 4.0f, c + 2.0f);
        g.setGradientFill ({ alpha (theme.accentColour, 0x8C), 0.0f, 0.5f,
                             alpha (theme.accentColour, 0x40), 0.0f, bh + 0.5f, false });
    }
    else
    {
        g.setGradientFill ({ highlighted ? theme.buttonHigh.brighter (0.12f) : theme.buttonHigh, 0.0f, 0.5f,
                             theme.buttonLow.darker (0.3f), 0.0f, bh + 0.5f, false });
    }
    // A pressed button's fill sinks by 0.8 px towards the shadow while the outline below stays in
    // place.
    g.fillRoundedRectangle (down ? juce::Rectangle<float> (0.5f, 1.3f, bw, bh) : b, c);

    g.setColour (on ? theme.accentColour : alpha (juce::Colours::white, highlighted ? 0x38 : 0x1F));
    g.drawRoundedRectangle (b, c, 1.0f);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Fonts::boldF ((float) buttonHeight * 0.52f, 0.08f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    // The enabled state dims the text only while the button is off.
    if (button.getToggleState())
        g.setColour (theme.textColour);
    else
        g.setColour (alpha (theme.textColour, button.isEnabled() ? 0xD9 : 0x59));
    drawTextWithSymbols (g, button.getButtonText(), button.getLocalBounds().toFloat(), font,
                         juce::Justification::centred, true);
}

void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int w, int h, juce::TextEditor&)
{
    g.setColour (theme.screen);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int w, int h, juce::TextEditor& editor)
{
    // Passing true counts focus held by a child component as the editor's own.
    g.setColour (editor.hasKeyboardFocus (true) ? theme.accentColour : alpha (theme.textDim, 0x66));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f, 1.0f);
}

// The tip position is not used, so the bubble is a plain rounded box without an arrow.
void LookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                              const juce::Rectangle<float>& body)
{
    g.setColour (alpha (juce::Colours::black, 0x66));
    g.fillRoundedRectangle (body.translated (0.0f, 2.0f), 5.0f);
    g.setColour (theme.background.darker (0.3f));
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (alpha (theme.accentColour, 0xCC));
    g.drawRoundedRectangle (body, 5.0f, 1.0f);
}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int w, int h)
{
    g.fillAll (theme.background.darker (0.25f));
    g.setColour (alpha (theme.accentColour, 0x66));
    g.drawRect (0, 0, w, h, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutText,
                                     const juce::Drawable*, const juce::Colour*)
{
    const float ax = (float) area.getX(), ay = (float) area.getY();
    const float aw = (float) area.getWidth(), ah = (float) area.getHeight();

    if (isSeparator)
    {
        g.setColour (alpha (theme.textDim, 0x40));
        g.fillRect (ax + 8.0f, ay + (ah - 1.0f) / 2.0f, aw - 16.0f, 1.0f);
        return;
    }
    // An inactive item gets no highlight even under the mouse.
    if (isActive && isHighlighted)
    {
        g.setColour (alpha (theme.accentColour, 0x2E));
        g.fillRect (area);
        g.setColour (theme.accentColour);
        g.fillRect (ax, ay, 3.0f, ah);
    }
    // The dot spans 9 to 15 px from the left, inside the 24 px gutter kept free of text whether or
    // not the item is ticked, so item texts line up.
    if (isTicked)
    {
        g.setColour (theme.accentColour);
        g.fillEllipse (ax + 9.0f, ay + ah / 2.0f - 3.0f, 6.0f, 6.0f);
    }

    if (! isActive)
        g.setColour (alpha (theme.textDim, 0x80));
    else
        g.setColour (isHighlighted ? theme.textColour : alpha (theme.textColour, 0xE6));
    // Text width after the gutter and a right margin, wider when an arrow needs room: a 200 px row
    // leaves 168 px, or 152 px with a submenu. Both limits at zero keep a very narrow row from
    // giving a negative width.
    const float tw = juce::jmax (juce::jmax (aw - 24.0f, 0.0f) - (hasSubMenu ? 24.0f : 8.0f), 0.0f);
    drawTextWithSymbols (g, text, { ax + 24.0f, ay, tw, ah }, getPopupMenuFont(),
                         juce::Justification::centredLeft, true);

    if (shortcutText.isNotEmpty())
    {
        g.setColour (theme.textDim);
        g.setFont (getPopupMenuFont());
        g.drawText (shortcutText, juce::Rectangle<float> (ax, ay, aw - 10.0f, ah),
                    juce::Justification::centredRight, true);
    }
    if (hasSubMenu)
    {
        // The arrow lies 15 to 10 px from the right edge, within the 24 px margin reserved above.
        const float r = ax + aw, cy = ay + ah / 2.0f;
        juce::Path arrow;
        arrow.addTriangle (r - 15.0f, cy - 4.0f, r - 15.0f, cy + 4.0f, r - 10.0f, cy);
        g.setColour (theme.textDim);
        g.fillPath (arrow);
    }
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              const juce::String& name)
{
    g.setColour (theme.accent2);
    drawTextWithSymbols (g, upper (name), area.reduced (12, 0).toFloat(), Fonts::boldF (13.0f * fontScale, 0.12f),
                         juce::Justification::bottomLeft, true);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return Fonts::labelF (15.0f * fontScale, 0.03f);
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                             int& width, int& height)
{
    if (isSeparator)
    {
        width = 50;
        height = (int) (8.0f * fontScale);
        return;
    }
    // Combo box menus pass their own row height through getOptionsForComboBoxPopupMenu; other
    // menus without one get 24 px scaled. At fontScale 1.25 that is 27 px against 30.
    height = standardHeight > 0 ? standardHeight : (int) (24.0f * fontScale);
    // Measured in the font drawPopupMenuItem uses. At fontScale 1 the extra 56 px cover the 24 px
    // gutter and a right margin of up to 24 px.
    width = (int) textWidth (getPopupMenuFont(), text) + (int) (56.0f * fontScale);
}

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int w, int h, bool, int, int, int, int, juce::ComboBox& box)
{
    // A box without the property reads as false and gets the ordinary look.
    const bool lcd = box.getProperties()["lcd"];
    const float fw = (float) w, fh = (float) h;
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (fw - 1.0f, 0.0f), juce::jmax (fh - 1.0f, 0.0f));
    g.setColour (lcd ? theme.screen : alpha (juce::Colours::black, 0x73));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (lcd ? alpha (theme.accentColour, 0x59) : alpha (juce::Colours::white, 0x1F));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    // The arrow scales with the height and sits in the square at the right end that
    // positionComboBoxText keeps clear. For a height of 20 it spans 14.6 to 7.4 px from the right
    // edge, and the label ends 18 px from it.
    const float s = 0.18f * fh, cx = fw - 0.55f * fh, cy = 0.5f * fh;
    juce::Path arrow;
    arrow.addTriangle (cx - s, cy - s / 2.0f, cx + s, cy - s / 2.0f, cx, cy + 0.7f * s);
    g.setColour (alpha (lcd ? theme.accentColour : theme.textDim, box.isEnabled() ? 0xE6 : 0x4C));
    g.fillPath (arrow);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const float h = (float) box.getHeight();
    if ((bool) box.getProperties()["lcd"])
        return Fonts::monoF (h * 0.56f);
    return Fonts::labelF (h * 0.58f, 0.05f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Font and text colour are chosen here at layout, whereas drawComboBox reads "lcd" at each
    // paint. Set the property before the box is laid out, or text and body differ until the next
    // layout.
    label.setBounds (6, 1, box.getWidth() - box.getHeight() - 4, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId,
                     (bool) box.getProperties()["lcd"] ? theme.accentColour : theme.textColour);
}

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Keeps the base class's options and changes just the row height, which comes back as
    // standardHeight in getIdealPopupMenuItemSize.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withStandardItemHeight ((int) (22.0f * fontScale));
}

//==============================================================================
juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base class colours the label from the slider's own ids, so the theme's colours must be
    // set afterwards to win.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setColour (juce::Label::textColourId, theme.textColour);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setFont (Fonts::monoF (13.0f));
    return label;
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return Fonts::monoF (15.0f * fontScale);
}

int LookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

//==============================================================================
juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                    juce::Rectangle<int> parentArea)
{
    // Text of 400 px or more gets a box of fixed width and double height: at fontScale 1, 120 px
    // of text gives 140 x 26, and 500 px gives 420 x 52.
    const int tw = (int) textWidth (Fonts::labelF (14.0f * fontScale, 0.02f), text);
    const int bw = juce::jmin (tw, 400) + 20;
    const int bh = (int) (26.0f * fontScale) * (tw >= 400 ? 2 : 1);
    // Right of the parent's centre the box flips to the left of the mouse, ending 8 px before it;
    // the final constraint then handles the remaining edges.
    const int x = mouse.x > parentArea.getCentreX() ? mouse.x - (bw + 8) : mouse.x + 14;
    return juce::Rectangle<int> (x, mouse.y + 18, bw, bh).constrainedWithin (parentArea);
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int w, int h)
{
    const float fw = (float) w, fh = (float) h;
    g.setColour (theme.background.darker (0.4f));
    g.fillRoundedRectangle (0.0f, 0.0f, fw, fh, 4.0f);
    g.setColour (alpha (theme.accentColour, 0x99));
    g.drawRoundedRectangle (0.5f, 0.5f, fw - 1.0f, fh - 1.0f, 4.0f, 1.0f);
    g.setColour (theme.textColour);
    g.setFont (Fonts::labelF (14.0f * fontScale, 0.02f));
    // The 8 px side insets leave 4 px more than the text width measured in getTooltipBounds, which
    // must use the same font.
    g.drawFittedText (text, juce::Rectangle<int> (8, 4, w - 16, h - 8), juce::Justification::centredLeft, 3);
}

void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool mouseOver, bool dragging)
{
    const float fw = (float) w, fh = (float) h;
    g.setColour (alpha (theme.accentColour, mouseOver || dragging ? 0xCC : 0x59));
    for (const float f : { 0.25f, 0.5f, 0.75f })
    {
        // The same distance is used on both axes, so the lines run at 45 degrees even in an oblong
        // area. With a width and height of 16 the first goes from (12, 15) to (15, 12).
        const float d = f * fw;
        g.drawLine (fw - d, fh - 1.0f, fw - 1.0f, fh - d, 1.2f);
    }
}

//==============================================================================
const Theme& themeOf (juce::Component& c)
{
    // The lookup climbs through the parents to the global default, so a component not yet in a
    // panel may get the fallback. The reference points into the look and feel and must not be kept
    // beyond its life.
    if (auto* own = dynamic_cast<LookAndFeel*> (&c.getLookAndFeel()))
        return own->theme;
    static const Theme fallback = Theme::brask();
    return fallback;
}
} // namespace zui
