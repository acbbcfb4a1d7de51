#pragma once
#include "core/presets/PresetManager.h"
#include "ui/Confirm.h"
#include "ui/DesktopServices.h"
#include "ui/TextPrompt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <optional>

namespace zui
{
/** One preset manager's bar: step back, the name display (capitals, " *"
    while modified, click for the grouped list), step forward, SAVE and LOAD.
    Polls the manager's modified flag every 125 ms. Panels usually take the
    five controls into their own layout; the bar lays them out itself only
    while selfLayout is true. Message thread only. */
class PresetBar : public juce::Component,
                  public juce::Timer
{
public:
    using Entry = PresetManager::Entry;

    /** The name display: LCD look (screen, glowing mono text) or plain. */
    class Display : public juce::Component,
                    public juce::SettableTooltipClient
    {
    public:
        Display (PresetBar& bar, bool lcd);
        PresetBar& owner;
        bool lcdLook;

        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;

        /** Where the name is drawn (the display less its inset and arrow). */
        juce::Rectangle<float> textArea() const noexcept;

        /** The LCD look's font height for text in a display h high whose text
            area is width wide: 0.56 h, shrunk in steps of 0.5 while above
            0.38 h until the text fits; the last size tried when none fits. */
        static float lcdFontHeight (const juce::String& text, float h, float width);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
    };

    /** The manager, prompt and confirmation card must outlive the bar. */
    PresetBar (PresetManager& manager, TextPrompt& prompt, Confirm& confirm, bool lcdLook);
    ~PresetBar() override;

    juce::TextButton prevButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton loadButton { "LOAD" };
    Display display;
    juce::String displayPrefix; // drawn in front of the name
    bool selfLayout = true;
    PresetManager& manager;
    TextPrompt& prompt;
    Confirm& confirm;
    bool lastDirty = false;     // the modified flag as the last poll saw it
    std::unique_ptr<juce::FileChooser> fileChooser;

    /** Load the previous / next entry, wrapping between last and first;
        nothing with an empty list. */
    void stepBack();
    void stepForward();

    /** displayPrefix + the current name as shown, + " *" while modified. */
    juce::String displayText() const;

    /** A name as the display shows it: factory names lose a leading
        "<digits> - ", everything is upper case (umlauts included). */
    static juce::String shownName (const juce::String& name, bool isUser);

    /** Builds the preset list over a copy of the manager's entries and shows
        it under the display; the choice arrives later (see choose). */
    void showList();

    /** The list menu: "Werkspresets (n)" with one submenu per category (below
        15 categories) or per 25 presets, then "Eigene Presets". Item ids are
        entry index + 1 in `entries`; `current` is ticked. */
    static juce::PopupMenu makeList (const juce::Array<Entry>& entries, int current);

    /** The label of a submenu of 25 presets, from its first and last name. */
    static juce::String chunkLabel (const juce::String& first, const juce::String& last);

    /** Acts on a choice from a list that was built over `shown`: the entry is
        found again in the manager's present list by its file (user) or
        factory index and loaded; nothing when it is gone or result <= 0. */
    void choose (int result, const juce::Array<Entry>& shown);

    /** The save dialog (asNew: asked for from the menu rather than by SAVE)
        and the LOAD action menu. */
    void saveDialog (bool asNew);
    void showMenu();

    /** The LOAD menu's items, with or without a user preset current. */
    static juce::PopupMenu makeMenu (bool isUser);

    /** Acts on an id of the LOAD menu. `selected` is the entry that was
        current when the menu was built: the actions on a user preset do
        nothing when it is no longer the current one. */
    void menuChosen (int id, const std::optional<Entry>& selected);

    /** The name the save dialog offers for the current entry's name. */
    static juce::String proposedName (const juce::String& current, bool isUser, bool asNew);

    /** What import and export ask the user for. */
    struct FileRequest
    {
        juce::String title;
        juce::File start;       // folder or proposed file
        juce::String patterns;
        bool save = false;
    };

    /** Asks for a file and later hands the answer (an empty File when
        cancelled) to the callback on the message thread. Empty: the
        framework's chooser, kept in fileChooser. Tests put their own here. */
    std::function<void (const FileRequest&, std::function<void (const juce::File&)>)> askForFile;

    /** Shows the preset folder in the file browser. */
    std::function<bool (const juce::File&)> revealFolder = desktop::revealFolder;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void timerCallback() override;

    static constexpr int kPollMs = 125;
    static constexpr int kCategoryLimit = 15; // from here on, chunks instead of categories
    static constexpr int kChunk = 25;

private:
    void step (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace zui
