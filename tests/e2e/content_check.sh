#!/usr/bin/env bash
# Checks the game content: question lists of all levels, pictures, level titles, matching
# pairs and sounds (tools/check-content.py), every list also through the game's own author
# check (`zwquiz check --strict`, the game binary passed as $1).
# The blind games (49 players x 43 lists x 2000 games) are played by $ZW_SIMULATE_WITH when it
# names an executable (the suite sets it to the optimised build of the package preset), else
# by $1.
# Needs the opencc command (Debian package opencc) for the wording check; without it the
# checker says so and fails.
set -euo pipefail
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$(dirname "$0")/../.."
simulate=()
if [ -n "${ZW_SIMULATE_WITH:-}" ]; then
    [ -x "$ZW_SIMULATE_WITH" ] || { echo "ZW_SIMULATE_WITH=$ZW_SIMULATE_WITH is not an executable" >&2; exit 1; }
    simulate=(--simulate "$ZW_SIMULATE_WITH")
fi
python3 tools/check-content.py --table --zwquiz "$bin" "${simulate[@]}"
