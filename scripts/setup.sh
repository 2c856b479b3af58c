#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those that are missing),
# then configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ZVR_BUILD_DIR:-$ROOT/build}"

PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-charts-dev libgl1-mesa-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev fonts-dejavu-core)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
if ! cmake --build "$BUILD" --parallel "$(nproc)"; then
  # Qt's generated meta-object sources can go stale when many files change at
  # once (a pull or a branch switch); regenerate them and build once more.
  echo "Build failed; regenerating Qt's generated sources and retrying."
  cmake -S "$ROOT" -B "$BUILD" > /dev/null
  find "$BUILD" -depth -type d -name '*_autogen' -exec rm -rf {} +
  cmake --build "$BUILD" --parallel "$(nproc)"
fi
