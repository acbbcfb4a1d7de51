#pragma once
#include "editors/DunvelPanel.h"
#include "plugin/DunvelProduct.h"
#include "tests/editors/PanelRig.h"
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// The DUNVEL panel over a real processor: the single plug-in (bare ids) or
// the rack (the station's "d_" ids), at scale 1 (1344 x 756 pixels).
namespace dunveltest
{
struct DunvelStation
{
    static constexpr const char* prefix = "d_";
    static constexpr auto engine = &RostaProcessor::dunvelEngine;
    static constexpr auto presets = &RostaProcessor::dunvelPm;
};
using Rig = editortest::PanelRig<ZDunvelEngine, zui::DunvelPanel, DunvelStation>;
using editortest::brightness;
using editortest::near;
} // namespace dunveltest
