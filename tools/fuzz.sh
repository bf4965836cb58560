#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a short,
# bounded time on a copy of its seed corpus. Fails when any target finds a
# crash, a sanitizer report or a failed check; the input that did it is kept
# in build-fuzz/artifacts/.
#   FUZZ_SECONDS   seconds per target (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
seconds=${FUZZ_SECONDS:-8}

if [ ! -f "$build/build.ninja" ]; then
  echo "fuzz: configuring $build (clang)"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DONDARA_FUZZ=ON -DONDARA_BENCH=OFF >/dev/null
fi

# The round trips write small files; a memory file system keeps that fast.
scratch_parent=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
work=$(mktemp -d "$scratch_parent/ondara-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "fuzz: building the fuzz targets (quiet; can take a minute)"
if ! cmake --build "$build" --target fuzz_bio fuzz_osy fuzz_date -j"$(nproc)" >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log"
  echo "fuzz: 0 passed, 3 failed"
  exit 1
fi
mkdir -p "$build/artifacts"

passed=0
failed=0
for target in bio osy date; do
  dict=fuzz/dict/bio.dict
  [ "$target" = date ] && dict=fuzz/dict/date.dict
  corpus=$work/corpus-$target
  mkdir -p "$corpus" "$work/tmp-$target"
  cp fuzz/corpus/"$target"/* "$corpus"/
  log=$work/$target.log
  echo "fuzz_$target: running for ${seconds} s"
  if TMPDIR=$work/tmp-$target "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -dict="$dict" -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/fuzz_$target-" "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz_$target: ${runs:-?} runs, no findings"
    passed=$((passed + 1))
  else
    echo "fuzz_$target: FAILED"
    grep -E 'check failed|ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -20 || tail -30 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
