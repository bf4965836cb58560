#!/usr/bin/env bash
# Configures and builds Ondara in build/ (or the folder given).
# Usage: tools/build.sh [DIR] [-DOPTION=VALUE ...]
# A new folder is configured once; options given for an existing folder are
# applied to it (CMake keeps them in the folder's cache from then on). A
# folder configured with another generator than Ninja cannot take them: the
# script says so and stops instead of building with the old settings.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ]; then
  if [ -f "$dir/CMakeCache.txt" ]; then
    echo "build: $dir was configured with another generator; remove it or pick another folder" >&2
    exit 1
  fi
  echo "build: configuring $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
elif [ $# -gt 0 ]; then
  echo "build: applying $* to $dir"
  cmake -S . -B "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)"
