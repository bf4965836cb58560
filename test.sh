#!/usr/bin/env bash
# Installs what is missing, builds Ondara in build/ and runs every test
# (offscreen), then one end-to-end start of the real program under Xvfb, an
# install into a temporary prefix with the desktop and package checks, a
# short run of each fuzz target, and the whole suite once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
echo "== checking the packages"
tools/setup.sh
echo "== building in build/"
tools/build.sh build
echo "== running the tests (offscreen)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
echo "== starting the program under Xvfb"
tools/smoke.sh build
echo "== installing into a temporary prefix: desktop files, file types, the installed program, the Debian package"
tools/installcheck.sh build
echo "== fuzzing (short runs)"
tools/fuzz.sh
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
tools/sanitize.sh
