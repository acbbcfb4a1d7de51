#pragma once
#include <juce_core/juce_core.h>

namespace zui::desktop
{
/** Shows a folder in the desktop's file browser. On Linux the desktop's
    opener (xdg-open) is started with an argument list, so no shell ever sees
    the path; false, and nothing visible, when there is no opener or the
    folder does not exist. */
bool revealFolder (const juce::File& folder);

/** Moves a file to the user's trash so that the desktop can restore it. On
    Linux this is the freedesktop home trash ($XDG_DATA_HOME/Trash, else
    ~/.local/share/Trash): the file goes to files/ under a free name, with a
    .trashinfo record of its original path and the deletion time in info/;
    missing folders are created. False when the file stays where it was. */
bool moveToTrash (const juce::File& file);

/** The home trash folder moveToTrash uses on Linux. */
juce::File homeTrash();

/** A path in the percent-encoded form of a .trashinfo "Path=" line. */
juce::String encodeTrashPath (const juce::String& absolutePath);
} // namespace zui::desktop
