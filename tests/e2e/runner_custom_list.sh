#!/usr/bin/env bash
# An author's way from a spreadsheet to playing the list: zwquiz convert (CSV to a question
# list), zwquiz check --strict, then the list played to victory through the runner's --list
# (quiz_driver.py taps a right answer of each question). The list is titled after its file,
# its high score is kept under its own key, and a score above the unlock mark opens no level.
# Usage: runner_custom_list.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# English headings in another order than the writer's, a cell with a comma, quotes and a line
# break, markup characters, two right answers, a follow-up (the question then moves on by
# itself) and a picture. Five bonus levels: a flawless player answers all five.
printf '%s\r\n' \
    'Answer1,Answer2,Answer3,Question,Correct,Bonus,Time,Followup,Image' \
    '貓,狗,魚,"圖中是什麼動物？",1,500,15,,cat' \
    '"1 < 2","2 < 1",3 & 4,哪一個是對的？,"1,3",600,15,,' \
    '"他說：""好""","不, 不","也許",哪一句是答應？,1,700,15,"答應的話通常很短。",' \
    '"第一行' \
    '第二行",一行,三行,這個答案有幾行？,1,800,15,,' \
    '紅,黃,綠,停車要看什麼顏色的燈？,1,900,15,,' > "$tmp/動物.csv"

"$bin" convert "$tmp/動物.csv" "$tmp/動物.xml"
"$bin" check --strict "$tmp/動物.xml" | tee "$tmp/check.txt"
grep -q "可以讀取，5 題；一位玩家全部答對可得 3500 分" "$tmp/check.txt"

python3 "$here/quiz_driver.py" "$bin" "$tmp/動物.xml" "$tmp/store.sqlite" --list "$tmp/動物.xml" \
    > "$tmp/result.json"
python3 - "$tmp/result.json" "$tmp/動物.xml" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "ZW_CustomList", r["scene"]
assert r["titles"] == ["動物", "動物"], r["titles"]
assert len(r["answered"]) == 5, r["answered"]
assert r["score"] == 3500, r["score"]
key = "ZW_CustomList:" + sys.argv[2] + "HighScore"
assert r["prefs"].get(key) == r["score"], r["prefs"]
assert not [k for k in r["prefs"] if k.startswith("ZW_Game")], r["prefs"]
PY

# The level list with that store: only level 1 is open.
"$bin" --headless --scene ZW_LevelSelect --store "$tmp/store.sqlite" --frames 2 --dump - 2>/dev/null |
    python3 -c "
import json, sys
objs = {o['path']: o for o in json.loads(sys.stdin.readline())['objects']}
assert objs['Canvas/LevelList/Content/Button1']['interactable']
assert not objs['Canvas/LevelList/Content/Button2']['interactable']
"
# A list that does not read ends the run at once with the reader's error, in words for its
# author, and status 2.
printf '<quiz>\n  <record><Bonus>2.5</Bonus></record>\n</quiz>\n' > "$tmp/broken.xml"
status=0
"$bin" --headless --list "$tmp/broken.xml" 2> "$tmp/err.txt" || status=$?
[[ $status -eq 2 ]]
grep -q "broken.xml：第 2 行第 11 欄：第 1 題的加分（Bonus）「2.5」不是整數" "$tmp/err.txt"
status=0
"$bin" --headless --list "$tmp/動物.xml" --scene ZW_Game1 2>/dev/null || status=$?
[[ $status -eq 2 ]]
# The same list dropped on the window of the level list plays as --list plays it.
printf 'wait 1\ndrop %s\nwait 1\ndump -\n' "$tmp/動物.xml" |
    "$bin" --headless --scene ZW_LevelSelect --store "$tmp/store.sqlite" --script - 2>/dev/null |
    python3 -c "
import json, sys
d = json.loads(sys.stdin.readline())
objs = {o['path']: o for o in d['objects']}
assert d['scene'] == 'ZW_CustomList', d['scene']
assert objs['QuizLevel/Canvas/LevelTitle']['text'] == '動物', objs['QuizLevel/Canvas/LevelTitle']
"
echo "a converted list played through the runner: ok"
