#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the whole test suite under them (offscreen, leak
# checking on). Any sanitizer report fails the run, also one from a test that
# otherwise passed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan

if [ ! -f "$build/build.ninja" ]; then
  echo "sanitize: configuring $build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDARA_SANITIZE=ON \
    -DONDARA_BENCH=OFF >/dev/null
fi
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
echo "sanitize: building everything with the sanitizers in $build (quiet; about a minute)"
if ! cmake --build "$build" -j"$(nproc)" >"$reports/build.log" 2>&1; then
  tail -40 "$reports/build.log"
  echo "sanitize: 0 passed, 1 failed"
  exit 1
fi
rm "$reports/build.log"

# Reports are written to files and shown at the end, so that none can hide
# in the output of a test that passed.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan:log_exe_name=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan:log_exe_name=1"
# No leak is suppressed: the suite runs clean, system libraries included.
export LSAN_OPTIONS="report_objects=1"

echo "sanitize: running the tests"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=1

if compgen -G "$reports/*" >/dev/null; then
  for f in "$reports"/*; do
    echo "=== sanitizer report: $(basename "$f")"
    cat "$f"
  done
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "sanitize: 1 passed, 0 failed"
else
  echo "sanitize: 0 passed, 1 failed"
fi
exit "$status"
