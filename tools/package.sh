#!/usr/bin/env bash
# Builds the Debian package of Ondara from a clean release build in
# build-deb/ (or the folder given), with Debian's hardening flags, and shows
# what it holds and what lintian says. The package lands in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDARA_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$dir" -j"$(nproc)"
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/ondara_*.deb | head -1)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
lintian --fail-on error --display-info "$deb"
echo "package: $deb"
