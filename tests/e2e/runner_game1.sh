#!/usr/bin/env bash
# Level 1 played to the end through the black-box runner, as a player would (quiz_driver.py
# taps a correct answer of each question it is shown) until the victory screen. The high score
# must then be in the store file.
# Usage: runner_game1.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 "$here/quiz_driver.py" "$bin" "$root/assets/questions/ZW_Game1.xml" "$tmp/store.sqlite" \
    --scene ZW_Game1 > "$tmp/result.json"
python3 - "$tmp/result.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "ZW_Game1", r["scene"]
assert len(r["answered"]) == 10 and len(set(r["answered"])) == 10, r["answered"]
assert r["score"] >= 1900, r["score"]
assert r["progress"] == "10/10", r["progress"]
assert r["prefs"]["ZW_Game1HighScore"] == r["score"], r["prefs"]
PY

# A second run reads the stored high score back from the same file.
"$bin" --headless --scene ZW_Game1 --store "$tmp/store.sqlite" --frames 1 --dump - 2>/dev/null |
    python3 -c "
import json, sys
d = json.loads(sys.stdin.readline())
expected = json.load(open(sys.argv[1]))['score']
assert d['prefs'].get('ZW_Game1HighScore') == expected, (d['prefs'], expected)
" "$tmp/result.json"
echo "level 1 through the runner: ok"
