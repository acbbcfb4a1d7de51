#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the host tests need,
# plus any packages named as arguments. Does nothing when they are all present.
# --build-only: just what building the plug-ins needs (scripts/install.sh).
set -euo pipefail

BUILD_ONLY=0
if [ "${1:-}" = "--build-only" ]; then
    BUILD_ONLY=1
    shift
fi

PACKAGES=(
    build-essential cmake ninja-build pkg-config git python3
    juce-modules-source juce-tools
    libasound2-dev libjack-jackd2-dev libx11-dev libxext-dev libxrandr-dev
    libxinerama-dev libxcursor-dev libfreetype-dev libfontconfig1-dev libgl-dev
    lv2-dev
)
if [ "$BUILD_ONLY" -eq 0 ]; then
    PACKAGES+=(
        googletest libgtest-dev
        clang libclang-rt-14-dev
        ffmpeg libebur128-dev sox
        xvfb xauth
        ardour lilv-utils
    )
fi
PACKAGES+=("$@")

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
