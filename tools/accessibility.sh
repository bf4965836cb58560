#!/usr/bin/env bash
# Reads the real program through the accessibility bus with the Debian
# screen-reader client library (python3-pyatspi): under Xvfb, on a session bus
# of its own with the accessibility bus launcher, it opens a biorhythm and a
# system, opens their windows by pressing buttons through the bus, and checks
# that the controls are named and the pictures described (tools/atspitree.py).
# The trees read are kept in the build folder (accessibility-tree-*.txt).
# Exits 77 (skipped) when no session bus, launcher, client or Xvfb can be had.
# Usage: tools/accessibility.sh [BUILD_DIR]   (relative to the source folder)
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$self")/.."
build=$(cd "${1:-build}" && pwd)
python=/usr/bin/python3
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
skip() { echo "accessibility: skipped: $*"; exit 77; }
command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
command -v Xvfb >/dev/null || skip "no Xvfb"
[ -n "$launcher" ] || skip "no at-spi bus launcher (at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no python3-pyatspi"
[ -x "$build/ondara" ] || { echo "accessibility: $build/ondara is not built"; exit 1; }

# A session bus of our own, whatever the caller has (a test run as root has none).
if [ -z "${ONDARA_A11Y_SESSION:-}" ]; then
  exec dbus-run-session -- env ONDARA_A11Y_SESSION=1 "$self" "$build"
fi

. tools/xvfb.sh
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM NO_AT_BRIDGE
# Qt joins the bus without waiting for a screen reader to ask for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start_xvfb
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; cleanup' EXIT
sleep 0.5

# No fast-start window over the ones under test.
mkdir -p "$XDG_CONFIG_HOME/ondara"
printf '[Options]\nFastStart=FALSE\n' > "$XDG_CONFIG_HOME/ondara/ondara.conf"

passed=0 failed=0
run() { # mode file
  local mode=$1 file=$2
  "$build/ondara" "\"$file\"" >"$work/$mode.log" 2>&1 &
  app=$!
  if "$python" tools/atspitree.py "$app" "$build/accessibility-tree-$mode.txt" "$mode"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "accessibility: $mode failed; program output:"; cat "$work/$mode.log"
  fi
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

today=$(date +%Y-%m-%d)
printf '"Prova Schermo",#1981-12-25#\r\n#%s#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n65280\r\n65535\r\n' "$today" > "$work/prova.bio"
run biorhythm "$work/prova.bio"
cp tests/data/esempio.osy "$work/esempio.osy"
run system "$work/esempio.osy"
echo "accessibility: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
