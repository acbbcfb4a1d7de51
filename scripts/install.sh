#!/usr/bin/env bash
# Fresh Debian 12: installs the packages, builds everything and installs the
# plug-ins for the current user (~/.vst3, ~/.lv2, ~/.local/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
shopt -s nullglob
for b in "$BUILD_DIR"/plugin/*_artefacts/Release/VST3/*.vst3 "$BUILD_DIR"/rosta/*_artefacts/Release/VST3/*.vst3; do
    rm -rf "$HOME/.vst3/$(basename "$b")"; cp -r "$b" "$HOME/.vst3/"
done
for b in "$BUILD_DIR"/plugin/*_artefacts/Release/LV2/*.lv2 "$BUILD_DIR"/rosta/*_artefacts/Release/LV2/*.lv2; do
    rm -rf "$HOME/.lv2/$(basename "$b")"; cp -r "$b" "$HOME/.lv2/"
done
for s in "$BUILD_DIR"/plugin/*_artefacts/Release/Standalone/* "$BUILD_DIR"/rosta/*_artefacts/Release/Standalone/*; do
    [ -f "$s" ] && [ -x "$s" ] && cp "$s" "$HOME/.local/bin/"
done
echo "Installed the plug-ins into $HOME/.vst3 and $HOME/.lv2"
