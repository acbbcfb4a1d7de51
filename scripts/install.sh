#!/usr/bin/env bash
# Fresh Debian 12: installs the packages a build needs, builds only the
# plug-ins (VST3, LV2) and the Standalone programs, with no tests, benchmarks
# or fuzzer, into build-install/ (BUILD_DIR), and installs them for the
# current user (~/.vst3, ~/.lv2, ~/.local/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --build-only
BUILD_DIR="${BUILD_DIR:-build-install}"
JOBS="${JOBS:-$(nproc)}"
PRODUCTS=(ZOrbel ZBrask ZDunvel ZRosta)
FORMATS=(VST3 LV2 Standalone)

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZ_BUILD_TESTS=OFF -DZ_BUILD_BENCH=OFF
fi

# Named targets, so a build folder configured with the tests on builds no more.
known="$(cmake --build "$BUILD_DIR" --target help)"
targets=()
for p in "${PRODUCTS[@]}"; do
    for f in "${FORMATS[@]}"; do
        grep -q "^${p}_${f}:" <<<"$known" && targets+=("${p}_${f}")
    done
done
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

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
echo "Installed the plug-ins into $HOME/.vst3 and $HOME/.lv2, the Standalone programs into $HOME/.local/bin"
