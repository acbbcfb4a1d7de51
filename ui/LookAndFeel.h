#pragma once
#include "ui/Theme.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace zui
{
/** Draws the framework's own components (buttons, text editors, combo boxes,
    menus, sliders, tooltips, bubbles, the corner resizer) in one product's
    theme with the embedded typefaces. Every panel frame owns one and installs
    it on its panel. Widgets ask for a look through component properties:
    "kind" ("plain"), "lcd" (bool), "lin" (0, 1, 2), "bipolar" (bool),
    "accent" (ARGB number), "zstyle" (knob style 0..3). Message thread only. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LookAndFeel (const Theme& t);
    ~LookAndFeel() override = default;

    /** Scale of menu, tooltip and slider pop-up fonts: the panel frame sets
        panel width / 1344 limited to 0.7 .. 1.6 on every resize. */
    float fontScale = 1.0f;
    Theme theme;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void fillTextEditorBackground (juce::Graphics&, int w, int h, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int w, int h, juce::TextEditor&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground (juce::Graphics&, int w, int h) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& name) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                    int& width, int& height) override;
    void drawComboBox (juce::Graphics&, int w, int h, bool down, int bx, int by, int bw, int bh,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int w, int h, float pos, float minPos,
                           float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int w, int h, float proportion,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int w, int h) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool mouseOver, bool dragging) override;

    /** The default sans-serif as Rajdhani SemiBold (Bold when the font is
        bold). The framework only asks the global default look and feel (and
        caches its answer process-wide), so this serves direct calls; the
        three overrides below put our typeface on what components draw. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** A label's font, moved onto Rajdhani when it names the default
        sans-serif (height, kerning and horizontal scale kept). */
    juce::Font getLabelFont (juce::Label&) override;
    /** Labels whose text holds symbols the fonts lack draw them as shapes. */
    void drawLabel (juce::Graphics&, juce::Label&) override;
    /** Also moves a text editor's default sans-serif text onto Rajdhani: an
        editor asks for its caret whenever it joins a hierarchy or its look
        and feel changes. */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
};

/** The theme of c's look and feel when that is a zui::LookAndFeel, otherwise
    the BRASK theme (built once). */
const Theme& themeOf (juce::Component& c);
} // namespace zui
