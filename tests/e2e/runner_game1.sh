#!/usr/bin/env bash
# Level 1 played to the end through the black-box runner, as a player would: a driver reads
# each dump, finds the shown question in the level's question list, taps a correct answer, and
# goes on until the victory screen. The high score must then be in the store file.
# Usage: runner_game1.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 - "$bin" "$root/assets/questions/ZW_Game1.xml" "$tmp/store.sqlite" <<'PY'
import json, subprocess, sys
import xml.etree.ElementTree as ET

binary, questions_file, store = sys.argv[1:]
correct = {}
for rec in ET.parse(questions_file).getroot().iter("record"):
    q = rec.findtext("Question")
    correct[q] = {a.text or "" for a in rec.iter("Answer") if list(a.attrib.values())[0].strip().lower() == "true"}

game = subprocess.Popen([binary, "--headless", "--scene", "ZW_Game1", "--store", store, "--script", "-"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def send(*commands):
    game.stdin.write("".join(c + "\n" for c in commands))
    game.stdin.flush()

def state(*commands):
    send(*commands, "dump -")
    line = game.stdout.readline()
    assert line, "the game ended early (status %s)" % game.poll()
    d = json.loads(line)
    return d, {o["path"].split("/", 1)[1] if o["path"].startswith("QuizLevel/") else o["path"]: o for o in d["objects"]}

def shown(objs, path):
    return path in objs and objs[path]["shown"]

d, objs = state("frames 2")
assert d["scene"] == "ZW_Game1" and shown(objs, "Canvas/StartScreen")
d, objs = state("tap Canvas/StartScreen/ButtonStart", "frames 5")
assert not shown(objs, "Canvas/StartScreen")

answered, frames = [], 0
while not shown(objs, "Canvas/VictoryScreen"):
    assert not shown(objs, "Canvas/GameOverScreen"), "game over after %d answers" % len(answered)
    assert frames < 60 * 600, "no victory after %d answers" % len(answered)
    # A question is open while its timer shows the seconds left.
    if objs["Canvas/TimerIcon/Text"]["text"]:
        q = objs["Canvas/QuestionPanel/Text"]["text"]
        assert q in correct, "question not in the list: %r" % q
        buttons = [i for i in range(4) if shown(objs, "Canvas/Answer%d" % i)]
        right = [i for i in buttons if objs["Canvas/Answer%d/Text" % i]["text"] in correct[q]]
        assert right, "no correct answer shown for %r" % q
        d, objs = state("tap Canvas/Answer%d" % right[0])
        answered.append(q)
        continue
    if shown(objs, "Canvas/QuestionPanel/ButtonContinue") and objs["Canvas/QuestionPanel/ButtonContinue"].get("interactable"):
        d, objs = state("tap Canvas/QuestionPanel/ButtonContinue")
        continue
    d, objs = state("frames 6")
    frames += 6

d, objs = state("wait 2")
assert len(answered) == 10 and len(set(answered)) == 10, answered
score_text = objs["Canvas/VictoryScreen/ScoreTexts/TextScore"]["text"]
assert score_text.startswith("分數 "), score_text
score = float(score_text.split(" ", 1)[1])
assert score >= 1900, score
assert objs["Canvas/VictoryScreen/ScoreTexts/TextProgress"]["text"] == "10/10"
assert d["prefs"]["ZW_Game1HighScore"] == score, d["prefs"]

# The end of a game shows the test interstitial over the victory screen; the back key closes it.
if d["interstitialShown"]:
    d, objs = state("key Escape", "frames 2")
    assert not d["interstitialShown"] and d["scene"] == "ZW_Game1" and shown(objs, "Canvas/VictoryScreen")
else:
    print("note: no interstitial was shown at the end of the game", file=sys.stderr)
send("quit")
assert game.wait(timeout=60) == 0
open(store + ".score", "w").write(repr(score))
PY

# A second run reads the stored high score back from the same file.
"$bin" --headless --scene ZW_Game1 --store "$tmp/store.sqlite" --frames 1 --dump - 2>/dev/null |
    python3 -c "
import json, sys
d = json.loads(sys.stdin.readline())
expected = float(open(sys.argv[1]).read())
assert d['prefs'].get('ZW_Game1HighScore') == expected, (d['prefs'], expected)
" "$tmp/store.sqlite.score"
echo "level 1 through the runner: ok"
