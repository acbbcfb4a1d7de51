// The reference shares the product's parameter table and presets; kept apart
// from RefEngine.cpp, whose names would clash with the product's stage math.
#include "tests/engines/dunvel/reference/RefEngine.h"
#include "engines/dunvel/ZDunvelEngine.h"

const ParamTable& RefDunvelEngine::paramDefs() { return ZDunvelEngine::paramDefs(); }

const FactoryPresetList& RefDunvelEngine::presets() { return ZDunvelEngine::presets(); }
