#include "ui/PresetBar.h"

namespace zui
{
// The save dialog and the LOAD action menu are not built yet: until they are,
// SAVE and LOAD do nothing.
void PresetBar::saveDialog (bool) {}

void PresetBar::showMenu() {}
} // namespace zui
