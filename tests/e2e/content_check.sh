#!/usr/bin/env bash
# Checks the game content: question lists of all levels, pictures, level titles, matching
# pairs and sounds (tools/check-content.py). The game binary passed as $1 is not needed.
# Needs the opencc command (Debian package opencc) for the wording check; without it the
# checker says so and fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tools/check-content.py --table
