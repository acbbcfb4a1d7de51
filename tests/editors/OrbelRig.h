#pragma once
#include "editors/OrbelPanel.h"
#include "plugin/OrbelProduct.h"
#include "tests/editors/PanelRig.h"

// The ORBEL panel over a real processor: the single plug-in (bare ids) or the
// rack (the station's "o_" ids), at scale 1 (1344 x 756 pixels).
//   editortest::OrbelRig rig;          // single plug-in
//   editortest::OrbelRig rack (true);  // the rack's ORBEL station
namespace editortest
{
struct OrbelStation
{
    static constexpr const char* prefix = "o_";
    static constexpr auto engine = &RostaProcessor::orbelEngine;
    static constexpr auto presets = &RostaProcessor::orbelPm;
};
using OrbelRig = PanelRig<ZOrbelEngine, zui::OrbelPanel, OrbelStation>;
} // namespace editortest
