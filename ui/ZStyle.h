#pragma once
// The toolkit's style layer in one include: themes, fonts, drawing helpers,
// symbol glyphs and the look and feel.
#include "ui/Theme.h"
#include "ui/Fonts.h"
#include "ui/Draw.h"
#include "ui/Glyphs.h"
#include "ui/LookAndFeel.h"
