#!/usr/bin/env bash
# Installs what is missing, builds Ondara in build/ and runs every test
# (offscreen), then one end-to-end start of the real program under Xvfb, an
# install into a temporary prefix with the desktop and package checks, a
# short run of each fuzz target, and the whole suite once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
tools/smoke.sh build
echo "installcheck: installing into a temporary prefix, checking the desktop files and the Debian package"
tools/installcheck.sh build
tools/fuzz.sh
tools/sanitize.sh
