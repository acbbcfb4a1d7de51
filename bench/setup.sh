#!/usr/bin/env bash
# Installs what the peer benchmark (bench/PeerBench.cpp) needs besides the
# build's own packages: the peer plug-ins from Debian's archive and
# libebur128. With --profilers also perf and valgrind. Not used by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

PACKAGES=(lsp-plugins-lv2 x42-plugins calf-plugins libebur128-dev)
if [ "${1:-}" = "--profilers" ]; then
    PACKAGES+=(linux-perf valgrind)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
