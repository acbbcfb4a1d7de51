#!/usr/bin/env bash
# Renders PNGs of every widget, helper and panel into build/gallery/ for people
# to look at. An optional argument keeps only the pages whose name contains it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/deps.sh
scripts/build.sh
bin="$BUILD_DIR/tests/gallery"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$bin" "$BUILD_DIR/gallery" "$@"
fi
exec "$bin" "$BUILD_DIR/gallery" "$@"
