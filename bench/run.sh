#!/usr/bin/env bash
# Prints the table of our engines and plug-ins against their open-source
# peers: installs the peers (bench/setup.sh), builds the benchmark and those
# of our plug-ins that exist, and runs it. Extra arguments go to PeerBench
# (--quick for a short smoke run).
set -euo pipefail
cd "$(dirname "$0")/.."
bench/setup.sh

BUILD_DIR="${BUILD_DIR:-build}"
# Configure (again): a plug-in whose entry file has appeared since the last
# run becomes a target only then.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

targets=(PeerBench)
available="$(ninja -C "$BUILD_DIR" -t targets all | cut -d: -f1)"
for t in ZOrbel_VST3 ZOrbel_LV2 ZBrask_VST3 ZBrask_LV2 ZDunvel_VST3 ZDunvel_LV2; do
    if grep -qx "$t" <<<"$available"; then
        targets+=("$t")
    fi
done
ninja -C "$BUILD_DIR" "${targets[@]}" >/dev/null

# A private home: the LV2 hosting also searches ~/.lv2, where an installed
# copy of our bundles would stand in for the ones just built.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
log="$BUILD_DIR/bench/PeerBench.log"
if ! HOME="$home" "$BUILD_DIR/bench/PeerBench" --build "$BUILD_DIR" "$@" 2>"$log"; then
    cat "$log" >&2
    exit 1
fi
