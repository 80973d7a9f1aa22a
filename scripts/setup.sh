#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(
    cmake ninja-build ccache g++ pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
    libvtk9-qt-dev libgsl-dev libeigen3-dev zlib1g-dev
    libx11-dev libxcb1-dev xvfb xauth libgl1-mesa-dri mesa-utils fonts-dejavu-core fonts-liberation
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev lld poppler-utils graphviz
)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
