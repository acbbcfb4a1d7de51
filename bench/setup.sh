#!/usr/bin/env bash
# Installs what the peer benchmark (bench/PeerBench.cpp) needs besides the
# build's own packages: the peer plug-ins from Debian's archive and
# libebur128. With --profilers also perf and valgrind. Not used by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(lsp-plugins-lv2 x42-plugins calf-plugins libebur128-dev)
if [ "${1:-}" = "--profilers" ]; then
    PACKAGES+=(linux-perf valgrind)
fi
exec scripts/deps.sh "${PACKAGES[@]}"
