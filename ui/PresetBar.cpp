/*
 * Runs a preset strip with step buttons, a name display, and save and load buttons. The
 * PresetManager holds the list, the selection and the dirty flag; the bar asks it afresh for each
 * step, list and paint. A click on the display goes through showList and makeList to an
 * asynchronous menu, whose result choose() matches against the current list before loading. A
 * timer watches the dirty flag so that the display's asterisk follows edits.
 */
#include "ui/PresetBar.h"
#include "ui/Draw.h"
#include "ui/Fonts.h"
#include "ui/LookAndFeel.h"

namespace zui
{
namespace
{
const juce::String kDash (" - ");

// "024 - Mailand (Designer...)" -> "024"; the whole name without " - ".
juce::String headOf (const juce::String& name)
{
    const int at = name.indexOf (kDash);
    return at < 0 ? name : name.substring (0, at);
}

// "024 - Mailand (Designer...)" -> "Mailand"; empty without " - ".
juce::String tailOf (const juce::String& name)
{
    const int at = name.indexOf (kDash);
    if (at < 0)
        return {};
    auto rest = name.substring (at + kDash.length());
    // Only the part before the first " (" is kept, which drops a trailing remark in brackets.
    const int paren = rest.indexOf (" (");
    return paren < 0 ? rest : rest.substring (0, paren);
}

void addEntryItem (juce::PopupMenu& menu, const juce::Array<PresetManager::Entry>& entries, int index, int current)
{
    // Item ids are the list index plus one, because a menu reports 0 when it is closed without a
    // choice. choose() takes the one off again.
    menu.addItem (index + 1, entries.getReference (index).name, true, index == current);
}
} // namespace

//==============================================================================
PresetBar::Display::Display (PresetBar& bar, bool lcd)
    : owner (bar), lcdLook (lcd)
{
}

void PresetBar::Display::mouseUp (const juce::MouseEvent&)
{
    owner.showList();
}

juce::Rectangle<float> PresetBar::Display::textArea() const noexcept
{
    const float w = juce::jmax (0.0f, static_cast<float> (getWidth()) - 1.0f);
    const float h = juce::jmax (0.0f, static_cast<float> (getHeight()) - 1.0f);
    // Leaves 0.28 h free on each side and another 0.5 h on the right for the arrow. A display of
    // 201 x 21 gives h = 20, a left edge of 6.1 and a width of 178.8.
    return { 0.5f + 0.28f * h, 0.5f, juce::jmax (0.0f, juce::jmax (0.0f, w - 0.56f * h) - 0.5f * h), h };
}

float PresetBar::Display::lcdFontHeight (const juce::String& text, float h, float width)
{
    // The glow text cuts a name that never fits at the text area's edge.
    float size = 0.56f * h;
    // Shrinks in half-pixel steps until the text fits. At h = 20 it tries 11.2, 10.7 and so on
    // down to 7.7, and that last size is returned even when the text is still too wide.
    for (float tried = size; tried > 0.38f * h; tried -= 0.5f)
    {
        size = tried;
        if (textWidth (Fonts::monoF (tried), text) <= width)
            break;
    }
    return size;
}

void PresetBar::Display::paint (juce::Graphics& g)
{
    const auto& theme = themeOf (*this);
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (getWidth()) - 1.0f),
                                    juce::jmax (0.0f, static_cast<float> (getHeight()) - 1.0f));
    const float h = r.getHeight();

    g.setColour (lcdLook ? theme.screen : juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (lcdLook ? theme.accentColour.withAlpha ((juce::uint8) 0x59)
                         : juce::Colours::white.withAlpha ((juce::uint8) 0x1F));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    const auto text = owner.displayText();
    const auto area = textArea();
    if (lcdLook)
    {
        const float size = lcdFontHeight (text, h, area.getWidth());
        glowText (g, text, area, Fonts::monoF (size), theme.accentColour, juce::Justification::centredLeft, 0.7f);
    }
    else
    {
        auto font = Fonts::labelF (0.56f * h, 0.04f);
        // The smaller font is taken without measuring again; a name that is still too long ends in
        // an ellipsis when drawn.
        if (textWidth (font, text) > area.getWidth())
            font = Fonts::labelF (0.46f * h, 0.0f);
        g.setColour (theme.textColour);
        g.setFont (font);
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }

    const juce::Point<float> c (r.getRight() - 0.45f * h, 0.5f + 0.5f * h);
    const float a = 0.16f * h;
    juce::Path arrow;
    arrow.addTriangle (c.x - a, c.y - 0.5f * a, c.x + a, c.y - 0.5f * a, c.x, c.y + 0.7f * a);
    g.setColour ((lcdLook ? theme.accentColour : theme.textDim).withAlpha ((juce::uint8) 0xE6));
    g.fillPath (arrow);
}

//==============================================================================
PresetBar::PresetBar (PresetManager& m, TextPrompt& p, Confirm& c, bool lcdLook)
    : display (*this, lcdLook), manager (m), prompt (p), confirm (c)
{
    display.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    for (auto* b : { &prevButton, &nextButton, &saveButton, &loadButton })
    {
        b->getProperties().set ("kind", "plain");
        addAndMakeVisible (*b);
    }
    addAndMakeVisible (display);

    prevButton.onClick = [this] { stepBack(); };
    nextButton.onClick = [this] { stepForward(); };
    saveButton.onClick = [this] { saveDialog (false); };
    loadButton.onClick = [this] { showMenu(); };

    prevButton.setTooltip ("Voriges Preset");
    // The literal is split after the escape because the "c" that follows is a hex digit and would
    // be read as part of it.
    nextButton.setTooltip (juce::String::fromUTF8 ("N\xc3\xa4" "chstes Preset"));
    saveButton.setTooltip ("Aktuelle Einstellung als eigenes Preset speichern");
    loadButton.setTooltip (juce::String::fromUTF8 ("Presets laden, speichern, umbenennen, l\xc3\xb6schen, importieren, exportieren"));
    display.setTooltip (juce::String::fromUTF8 ("Preset w\xc3\xa4hlen"));

    startTimer (kPollMs);
}

PresetBar::~PresetBar()
{
    // No timer callback may arrive while the members it uses are being destroyed.
    stopTimer();
    // Deleting an open chooser ends it without its callback.
    fileChooser.reset();
}

// Moves through the list and wraps at both ends. With 5 entries, a step of -1 from index 0 gives
// (-1 + 5) % 5 = 4, and a step of 1 from index 4 gives 0. An empty list returns early, since the
// modulo would divide by zero.
void PresetBar::step (int delta)
{
    const int n = manager.getNumEntries();
    if (n == 0)
        return;
    // A true modulo: a selection outside the list still lands on an entry.
    manager.load (((manager.getCurrentIndex() + delta) % n + n) % n);
}

void PresetBar::stepBack()
{
    step (-1);
}

void PresetBar::stepForward()
{
    step (1);
}

juce::String PresetBar::shownName (const juce::String& name, bool isUser)
{
    auto shown = name;
    if (! isUser)
    {
        // Only a purely numeric prefix of a factory name is dropped: "024 - Mailand" shows as
        // "MAILAND", while "Room - Large" stays whole. The test for at > 0 is needed because
        // containsOnly is also true for an empty prefix.
        const int at = name.indexOf (kDash);
        if (at > 0 && name.substring (0, at).containsOnly ("0123456789"))
            shown = name.substring (at + kDash.length());
    }
    // The replacements turn the three umlauts into capitals even where upper() leaves them small.
    return upper (shown)
        .replace (juce::String::fromUTF8 ("\xc3\xa4"), juce::String::fromUTF8 ("\xc3\x84"))
        .replace (juce::String::fromUTF8 ("\xc3\xb6"), juce::String::fromUTF8 ("\xc3\x96"))
        .replace (juce::String::fromUTF8 ("\xc3\xbc"), juce::String::fromUTF8 ("\xc3\x9c"));
}

juce::String PresetBar::displayText() const
{
    const auto current = manager.getCurrentEntry();
    const bool isUser = current.has_value() && current->isUser;
    auto text = displayPrefix + shownName (manager.currentName(), isUser);
    if (manager.dirty.load())
        text << " *";
    return text;
}

juce::String PresetBar::chunkLabel (const juce::String& first, const juce::String& last)
{
    // "001 - Alpha (X)" and "016 - Beta (Y)" give "001 – 016   Alpha … Beta". A name without the
    // dash appears whole in the first half and adds nothing to the second.
    return headOf (first) + juce::String::fromUTF8 (" \xe2\x80\x93 ") + headOf (last) + "   " + tailOf (first)
           + juce::String::fromUTF8 (" \xe2\x80\xa6 ") + tailOf (last);
}

juce::PopupMenu PresetBar::makeList (const juce::Array<Entry>& entries, int current)
{
    int count = 0;
    juce::StringArray categories;
    for (const auto& e : entries)
    {
        if (e.isUser)
            continue;
        ++count;
        // Categories keep the order of their first appearance, and names that differ in case count
        // as different.
        categories.addIfNotAlreadyThere (e.category, false);
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Werkspresets (" + juce::String (count) + ")");

    // With few categories each one gets its own submenu; otherwise the factory entries are cut
    // into runs of kChunk.
    if (categories.size() < kCategoryLimit)
    {
        for (const auto& category : categories)
        {
            juce::PopupMenu sub;
            bool holdsCurrent = false;
            // Scanning the whole list lets a category's entries lie apart, and i remains the index
            // in the full list that the item id needs.
            for (int i = 0; i < entries.size(); ++i)
            {
                const auto& e = entries.getReference (i);
                if (e.isUser || e.category != category)
                    continue;
                addEntryItem (sub, entries, i, current);
                holdsCurrent = holdsCurrent || i == current;
            }
            // The last argument ticks the submenu that holds the current preset, so it can be
            // found without opening each one.
            menu.addSubMenu (category, sub, true, nullptr, holdsCurrent);
        }
    }
    else
    {
        // The factory entries lead the list: chunk indices 0 .. count - 1.
        for (int start = 0; start < count; start += kChunk)
        {
            // The last run may be shorter: if kChunk were 16, 40 entries would give 0 to 15, 16 to
            // 31 and 32 to 39.
            const int end = juce::jmin (count, start + kChunk);
            juce::PopupMenu sub;
            for (int i = start; i < end; ++i)
                addEntryItem (sub, entries, i, current);
            menu.addSubMenu (chunkLabel (entries.getReference (start).name, entries.getReference (end - 1).name),
                             sub, true, nullptr, current >= start && current < end);
        }
    }

    menu.addSeparator();
    menu.addSectionHeader (PresetManager::kUserCategory);
    bool anyUser = false;
    for (int i = 0; i < entries.size(); ++i)
    {
        if (! entries.getReference (i).isUser)
            continue;
        addEntryItem (menu, entries, i, current);
        anyUser = true;
    }
    if (! anyUser) // an id past every entry: never chosen, it is disabled
        menu.addItem (entries.size() + 1, juce::String::fromUTF8 ("(noch keine \xe2\x80\x93 mit SAVE anlegen)"), false);
    return menu;
}

void PresetBar::showList()
{
    const auto entries = manager.getEntries();
    auto menu = makeList (entries, manager.getCurrentIndex());
    // A menu window is a desktop window of its own: without this it would be
    // drawn in the framework's default look instead of the panel's.
    menu.setLookAndFeel (&getLookAndFeel());
    // The menu returns at once and answers later, when the bar may be gone, hence the SafePointer.
    // The captured copy of the entries is the list the item ids were made from.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&display).withMinimumWidth (display.getWidth()),
                        [safe = juce::Component::SafePointer<PresetBar> (this), entries] (int result)
                        {
                            if (auto* bar = safe.getComponent())
                                bar->choose (result, entries);
                        });
}

void PresetBar::choose (int result, const juce::Array<Entry>& shown)
{
    // 0 means that the menu was closed without a choice, and an id above the size belongs to the
    // placeholder item.
    if (result <= 0 || result > shown.size())
        return;
    const auto& chosen = shown.getReference (result - 1);

    // The list may have been rebuilt since it was shown (a host program
    // change, another instance saving): find the entry again.
    int index = -1;
    // A user preset is recognised by its file and a factory preset by its factoryIndex, since
    // neither depends on the position in the list.
    if (chosen.isUser)
    {
        index = manager.indexOfFile (chosen.file);
    }
    else
    {
        const auto now = manager.getEntries();
        for (int i = 0; i < now.size() && index < 0; ++i)
            if (! now.getReference (i).isUser && now.getReference (i).factoryIndex == chosen.factoryIndex)
                index = i;
    }
    // An entry that has disappeared in the meantime loads nothing and leaves the selection as it
    // is.
    if (index >= 0)
        manager.load (index);
}

void PresetBar::resized()
{
    // With selfLayout off the children keep the bounds they were given elsewhere.
    if (! selfLayout)
        return;
    auto area = getLocalBounds();
    const int h = area.getHeight();
    // Space is taken from the right edge inwards, so the order of these calls fixes the order of
    // the buttons. At 300 x 20, load starts at 254, save at 202 and next at 174; the display then
    // spans 24 to 170, with 4 pixels free on either side.
    loadButton.setBounds (area.removeFromRight (2 * h + 6));
    area.removeFromRight (6);
    saveButton.setBounds (area.removeFromRight (2 * h + 6));
    area.removeFromRight (8);
    nextButton.setBounds (area.removeFromRight (h));
    prevButton.setBounds (area.removeFromLeft (h));
    display.setBounds (prevButton.getWidth() + 4, 0, juce::jmax (0, area.getWidth() - 8), h);
}

void PresetBar::timerCallback()
{
    const bool dirty = manager.dirty.load();
    // Repaints only when the flag has changed since the last tick, so an idle bar costs no
    // drawing.
    if (dirty != lastDirty)
    {
        lastDirty = dirty;
        display.repaint();
    }
}
} // namespace zui
