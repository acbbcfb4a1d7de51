#!/usr/bin/env bash
# Installs what is missing, builds if needed and runs every test.
# Extra arguments go to ctest (for example -L dsp, or -LE host).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
# The editor and plug-in hosting tests need a display; a virtual one will do.
# -noreset: the server must not reset whenever its last client leaves, or a
# test program connecting at that moment loses its connection.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE soak "$@"
fi
exec ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE soak "$@"
