#!/usr/bin/env bash
# Checks that C++ files are laid out as .clang-format says: the files named, or, with none, every
# C++ file git tracks. Names each file that clang-format would change and exits 1 if there is one
# (0 when all are as written; 2 without clang-format). --diff also prints what would change.
#   tools/check-format.sh [--diff] [FILE...]
set -euo pipefail
show_diff=0
if [[ "${1:-}" == "--diff" ]]; then
  show_diff=1
  shift
fi
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  cd "$root"
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
fi
style="file:$root/.clang-format"
bad=0
for f in "${files[@]}"; do
  [[ -f "$f" ]] || { echo "check-format: no file $f" >&2; bad=1; continue; }
  if ! clang-format --style="$style" "$f" | cmp -s - "$f"; then
    echo "not formatted: $f"
    bad=1
    if [[ $show_diff -eq 1 ]]; then clang-format --style="$style" "$f" | diff -u "$f" - || true; fi
  fi
done
if [[ $bad -eq 0 ]]; then echo "check-format: ${#files[@]} file(s) as .clang-format says"; fi
exit "$bad"
