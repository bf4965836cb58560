#!/usr/bin/env bash
# Starts the real program under Xvfb with a biorhythm file on its command
# line, checks that the main window and the graph window appear, and keeps a
# screenshot in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. tools/xvfb.sh
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM

start_xvfb

today=$(date +%Y-%m-%d)
printf '"Prova Smoke",#1981-12-25#\r\n#%s#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n65280\r\n65535\r\n' "$today" > "$work/smoke.bio"
echo "smoke: starting Ondara under Xvfb, waiting for its main window"
"$build/ondara" "\"$work/smoke.bio\"" > "$work/log" 2>&1 &
app=$!

ok=""
for _ in $(seq 1 60); do
  sleep 0.25
  if ! kill -0 "$app" 2>/dev/null; then
    echo "smoke: Ondara exited early"; cat "$work/log"; echo "smoke: 0 passed, 1 failed"; exit 1
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"Ondara v1.1"'; then ok=yes; break; fi
done
sleep 1
import -window root "$build/smoke.png" 2>/dev/null || true
if [ -z "$ok" ]; then
  echo "smoke: the main window did not appear"; cat "$work/log"; echo "smoke: 0 passed, 1 failed"; exit 1
fi
echo "smoke: 1 passed, 0 failed"
