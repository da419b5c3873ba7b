#!/usr/bin/env bash
# Checks the game content: question lists of all levels, pictures, level titles, matching
# pairs and sounds (tools/check-content.py), every list also through the game's own author
# check (`zwquiz check --strict`, the game binary passed as $1).
# Needs the opencc command (Debian package opencc) for the wording check; without it the
# checker says so and fails.
set -euo pipefail
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$(dirname "$0")/../.."
python3 tools/check-content.py --table --zwquiz "$bin"
