#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for a given time.
#
#   tools/fuzz.sh SECONDS [TARGET ...]      targets: question_list scene runner_script
#                                           authoring_commands sheet_file store_file (default: all)
#
# Environment: FUZZ_WORKERS (parallel fuzzing processes per target, default 1), BUILD_JOBS
# (compiler jobs, default 4).
# Each target's corpus lives in build/fuzz/corpus/TARGET: seeded from assets/ (and fuzz/seeds/)
# and from every kept regression input, and kept between runs. A failing input is written to
# build/fuzz/findings/TARGET/; once its fault is mended, copy it to fuzz/regressions/TARGET/ so
# that ./test replays it for good. The last lines of each run (executions, coverage, corpus) are
# printed, and the exit status is 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 1)) || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh SECONDS [question_list|scene|runner_script|authoring_commands|sheet_file|store_file ...]" >&2
  exit 2
fi
seconds="$1"
shift
targets=("$@")
((${#targets[@]})) || targets=(question_list scene runner_script authoring_commands sheet_file store_file)
workers="${FUZZ_WORKERS:-1}"

tools/install-packages.sh tools/debian-packages.txt tools/fuzz-packages.txt
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BUILD_JOBS:-4}"

seed() {  # seed TARGET DIR: fills the corpus from the shipped files the target reads
  local target="$1" dir="$2"
  case "$target" in
    question_list) cp assets/questions/*.xml "$dir"/ ;;
    scene) cp assets/scenes/*.json assets/prefabs/*.json assets/anims/*.json "$dir"/ ;;
    runner_script | authoring_commands) cp fuzz/seeds/"$target"/* "$dir"/ ;;
    sheet_file)
      # Spreadsheets of each kind: the templates convert writes, and a list made into each.
      local zwquiz=build/fuzz/src/app/zwquiz
      for f in template.xlsx template.csv template.tsv; do
        rm -f "$dir/$f" && "$zwquiz" convert --template "$dir/$f" >/dev/null
      done
      "$zwquiz" convert assets/questions/ZW_Game1.xml "$dir/level1.xlsx" >/dev/null
      cp fuzz/seeds/sheet_file/* "$dir"/ ;;
    store_file) cp fuzz/seeds/store_file/* "$dir"/ ;;
    *) echo "unknown target '$target'" >&2; exit 2 ;;
  esac
  if [[ -d "fuzz/regressions/$target" ]]; then
    find "fuzz/regressions/$target" -type f ! -name '*.md' -exec cp {} "$dir"/ \;
  fi
}

found=0
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  seed "$target" "$corpus"
  dict=()
  [[ -f "fuzz/dictionaries/$target.dict" ]] && dict=("-dict=fuzz/dictionaries/$target.dict")
  log="build/fuzz/$target.log"
  echo "== $target: ${seconds}s, $workers worker(s), log in $log"
  before=$(find "$findings" -type f | wc -l)
  # -fork keeps fuzzing after a finding; each finding lands in $findings.
  status=0
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build/fuzz/fuzz/fuzz_$target" "$corpus" "${dict[@]}" -fork="$workers" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=65536 -print_funcs=0 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E "^#[0-9]+: cov:" "$log" | tail -n 1 || true
  after=$(find "$findings" -type f | wc -l)
  if ((after > before || status != 0)); then
    echo "!! $target: $((after - before)) new finding(s) in $findings (status $status)"
    found=1
  else
    echo "   $target: nothing found"
  fi
done
exit "$found"
