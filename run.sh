#!/usr/bin/env bash
# Installs what is missing, builds Ondara in build/ and starts it.
# Usage: ./run.sh [file.bio|file.osy]
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh build
exec ./build/ondara "$@"
