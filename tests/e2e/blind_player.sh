#!/usr/bin/env bash
# The content check's blind player (`zwquiz simulate`, the round model alone) against the game
# itself: two lists whose answers all differ in length, so that a player who taps the longest
# answer first ends the same way whatever order the game shuffles them to, are played by
# quiz_driver.py --blind through the runner, and the ending and stored score must be what the
# simulation gives for every seed.
#   carry-over: right answers count across bonus levels (one right at 100, then one at 125 ends
#   that level), a right answer at the second tap earns half the bonus (62.5, shown as 63),
#   two wrong taps cost a life, and the last life lost ends the game with the score stored;
#   limit: the question limit ends the game in a victory after ten half-bonus answers.
# Usage: blind_player.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'PY'
import sys
from xml.sax.saxutils import escape
# (bonus, how many, rank of the right answer by length: 0 longest, 1 next, 2 third)
LISTS = {
    "carry": [(100, 1, 0), (100, 1, 2), (125, 3, 1), (300, 3, 0), (400, 3, 0), (500, 3, 2)],
    "limit": [(b, 3, 1) for b in (100, 200, 300, 400, 500)],
}
for name, groups in LISTS.items():
    out, k = ["<questions>"], 0
    for bonus, count, rank in groups:
        for _ in range(count):
            k += 1
            out.append(f"<record><Question>{escape(f'第 {k} 題')}</Question><Bonus>{bonus}</Bonus>"
                       "<Time>20</Time><Answers>")
            for i, length in enumerate((8, 6, 4, 2)):
                text = f"{k:02d}" + "答" * (length - 2)
                out.append(f'<Answer correct="{i == rank}">{escape(text)}</Answer>')
            out.append("</Answers></record>")
    out.append("</questions>")
    open(f"{sys.argv[1]}/{name}.xml", "w", encoding="utf-8").write("\n".join(out) + "\n")
PY

for name in carry limit; do
    python3 "$here/quiz_driver.py" --blind "$bin" "$tmp/$name.xml" "$tmp/$name.sqlite" --list "$tmp/$name.xml" \
        > "$tmp/$name.json"
done

for seed in 1 2 3 4 5; do
    "$bin" simulate --rule longest --games 10 --seed "$seed" --assets "$root/assets" "$tmp/carry.xml" "$tmp/limit.xml" \
        > "$tmp/simulated-$seed.json"
done

python3 - "$tmp" <<'PY'
import glob, json, sys
tmp = sys.argv[1]
expected = {"carry": ("gameover", 1563), "limit": ("victory", 1500)}
for name, (ending, score) in expected.items():
    game = json.load(open(f"{tmp}/{name}.json"))
    assert (game["ending"], game["score"]) == (ending, score), (name, game["ending"], game["score"])
    key = "ZW_CustomList:" + f"{tmp}/{name}.xml" + "HighScore"
    assert game["prefs"].get(key) == score, (name, game["prefs"])
    for path in glob.glob(f"{tmp}/simulated-*.json"):
        result = next(l for l in json.load(open(path))["lists"] if l["file"].endswith(f"/{name}.xml"))
        spread = (result["score"]["min"], result["score"]["max"])
        assert spread == (score, score), (name, path, spread)
        assert result["victories"] == (10 if ending == "victory" else 0), (name, path, result["victories"])
    print(f"{name}: the game ends in {ending} with {score:g}, as the simulation does")
PY
