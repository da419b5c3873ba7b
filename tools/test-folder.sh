#!/usr/bin/env bash
# The quick loop while working on one part: rebuilds the debug preset and runs the test binary of
# one folder of tests/ split into one shard per core, all at once, as ctest would run it (from
# the source folder, headless).
#   tools/test-folder.sh quiz [GTEST OPTIONS...]      e.g. --gtest_filter='QuestionCycle*'
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:?usage: tools/test-folder.sh FOLDER [GTEST OPTIONS...]}"
shift
bin="build/debug/tests/test_$folder"
cores="$(nproc)"
[[ -f build/debug/build.ninja ]] || cmake --preset debug > /dev/null
cmake --build --preset debug -j "$cores" | grep -v '^\[' || true
[[ -x "$bin" ]] || { echo "no test binary $bin (is there a folder tests/$folder?)" >&2; exit 2; }
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < cores; i++)); do
  GTEST_TOTAL_SHARDS="$cores" GTEST_SHARD_INDEX="$i" ZW_HEADLESS=1 "$bin" "$@" > "$logs/$i.log" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < cores; i++)); do
  if ! wait "${pids[$i]}"; then
    status=1
    cat "$logs/$i.log"
  fi
done
passed=$(cat "$logs"/*.log | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' | awk '{s += $1} END {print s + 0}')
failed=$(cat "$logs"/*.log | sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:/\1/p' | awk '{s += $1} END {print s + 0}')
echo "$folder: ${passed:-0} passed, ${failed:-0} failed"
exit "$status"
