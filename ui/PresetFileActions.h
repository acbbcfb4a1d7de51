#pragma once
#include "ui/PresetBar.h"

namespace zui::presetfiles
{
/** Asks for a preset file to import; an accepted file (a preset of the bar's
    product) is copied into the user folder under a free name and loaded.
    Nothing is reported when the file is refused. */
void importPreset (PresetBar& bar);

/** Asks for a file to export the current values to; the file always gets the
    ".zpreset" extension, and a file that only exists under that extension is
    replaced only after the confirmation card. */
void exportPreset (PresetBar& bar);

/** The overwrite question for a file or preset name. */
juce::String existsMessage (const juce::String& name);

/** Where an export chosen as `chosen` is written. */
juce::File exportTarget (const juce::File& chosen);
} // namespace zui::presetfiles
