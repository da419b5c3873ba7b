#!/usr/bin/env bash
# The black-box runner on a small scene: script taps, dumps and screenshots, the store and
# option handling, and a script fed line by line through standard input.
# Usage: runner_smoke.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
assets="$here/../sdl/assets"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
run() { "$bin" --headless --assets "$assets" --scene RunnerSmoke "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. A script: tap, dump to stdout, screenshot; a final dump to a file.
cat > "$tmp/script.txt" <<'SCRIPT'
frames 2
# the message panel is shown until the button hides it
dump -
tap Canvas/Hide
dump -
shot SHOT
SCRIPT
sed -i "s|SHOT|$tmp/shot.png|" "$tmp/script.txt"
run --script "$tmp/script.txt" --frames 30 --dump "$tmp/final.json" > "$tmp/out.txt"
python3 - "$tmp/out.txt" "$tmp/final.json" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 2, lines
before, after = (json.loads(l) for l in lines)
final = json.load(open(sys.argv[2]))
assert list(before.keys()) == ["scene", "timeScale", "prefs", "interstitialShown", "screen", "savedGame", "objects"], list(before.keys())
assert before["savedGame"] is None  # no game in progress
assert before["interstitialShown"] is False
# The headless screen: a phone's, 360 x 640 CSS pixels without insets, upright.
assert before["screen"] == {"width": 360, "height": 640, "insets": [0, 0, 0, 0], "handheld": True, "turnHint": False}, before["screen"]
assert before["scene"] == "RunnerSmoke" and before["timeScale"] == 1 and before["prefs"] == {}
objs = {o["path"]: o for o in before["objects"]}
assert objs["Canvas/Message"]["shown"] is True
assert objs["Canvas/Title"]["text"] == "知識問答 ZW Quiz"
assert objs["Canvas/Title"]["components"] == ["Text"]
assert objs["Canvas/Red"]["sprite"] == "images/red" and objs["Canvas/Red"]["fill"] == 1
assert objs["Canvas/Timer"]["fill"] == 0.7 and objs["Canvas/Timer"]["color"] == [0.3, 0.9, 0.4, 1]
assert objs["Canvas/Off"]["interactable"] is False and objs["Canvas/Hide"]["interactable"] is True
assert objs["Canvas/Hide"]["selected"] is False
assert "text" not in objs["Canvas/Red"] and "interactable" not in objs["Canvas/Red"]
assert "sprite" not in objs["EventSystem"] and objs["EventSystem"]["tag"] == "Untagged"
assert objs["EventSystem"]["components"] == ["EventSystem", "HandlingBack"]
for dump in (after, final):
    o = {x["path"]: x for x in dump["objects"]}
    # hidden objects stay in the dump, marked not shown
    assert o["Canvas/Message"]["shown"] is False and o["Canvas/Message/Text"]["shown"] is False, o["Canvas/Message"]
PY

# The screenshot: a 720 x 1280 PNG with more than one colour in it.
python3 - "$tmp/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, ihdr = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR": ihdr = struct.unpack(">IIBBBBB", body)
    if kind == b"IDAT": idat += body
    pos += 12 + n
w, h, depth, ctype = ihdr[:4]
assert (w, h) == (720, 1280), (w, h)
assert depth == 8 and ctype in (2, 6), ihdr
bpp = 4 if ctype == 6 else 3
raw, stride = zlib.decompress(idat), w * bpp
prev, colours = bytearray(stride), set()
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 16 == 0:
        colours.update(bytes(line[x:x + 3]) for x in range(0, stride, bpp * 8))
    prev = line
assert len(colours) > 5, colours
PY

# The screen of another phone (CSS pixels) with its safe area: the shot has the screen's shape, one
# pixel per reference unit (720 across).
run --screen 390x844 --insets 47,0,34,0 --screenshot "$tmp/tall.png"
python3 -c "
import struct, sys
d = open(sys.argv[1], 'rb').read(24)
assert struct.unpack('>II', d[16:24]) == (720, 1558), struct.unpack('>II', d[16:24])
" "$tmp/tall.png"

# 2. The store: a pref written to the named file is there in the next run.
run --store "$tmp/store.sqlite" --pref ZW_Game1HighScore=1900 Other=2.5 --dump "$tmp/a.json"
run --store "$tmp/store.sqlite" --dump "$tmp/b.json"
python3 - "$tmp/a.json" "$tmp/b.json" <<'PY'
import json, sys
for f in sys.argv[1:]:
    assert json.load(open(f))["prefs"] == {"Other": 2.5, "ZW_Game1HighScore": 1900}, open(f).read()[:200]
PY

# 3. --set: JSON values, and text that is not JSON taken as a string; with and without a path.
run --set 'Canvas/Title:Text.text=plain words' 'Text.fontSize=20' 'Canvas/Red:Image.fillAmount=0.25' --dump - > "$tmp/set.json"
python3 - "$tmp/set.json" <<'PY'
import json, sys
o = {x["path"]: x for x in json.load(open(sys.argv[1]))["objects"]}
assert o["Canvas/Title"]["text"] == "plain words" and o["Canvas/Red"]["fill"] == 0.25
PY

# 4. Standard input as the script: each reply is read before the next command is written.
python3 - "$bin" "$assets" <<'PY'
import json, subprocess, sys
p = subprocess.Popen([sys.argv[1], "--headless", "--assets", sys.argv[2], "--scene", "RunnerSmoke", "--script", "-"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
def ask(cmd):
    p.stdin.write(cmd + "\ndump -\n"); p.stdin.flush()
    return {o["path"]: o for o in json.loads(p.stdout.readline())["objects"]}
assert ask("frames 1")["Canvas/Message"]["shown"] is True
assert ask("tap Canvas/Hide")["Canvas/Message"]["shown"] is False
p.stdin.write("quit\n"); p.stdin.flush()
assert p.wait(timeout=30) == 0
PY

# 5. The game quitting itself (the back key) ends the run at once, with status 0.
printf 'frames 2\nkey Escape\nframes 30\ndump -\n' | run --script - --frames 100000 > "$tmp/quit.out"
[ ! -s "$tmp/quit.out" ] || fail "the run went on after the game quit"
printf 'quit\ndump -\n' | run --script - > "$tmp/quit.out"
[ ! -s "$tmp/quit.out" ] || fail "the run went on after the script's quit"

# 6. Mistakes end the run with a message and a non-zero status.
expect_error() {
    local what="$1"; shift
    if "$@" > "$tmp/err.out" 2> "$tmp/err.txt"; then fail "$what: status 0"; fi
    grep -qF -- "$what" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "no message '$what'"; }
}
expect_error "unknown option '--colour'" run --colour
expect_error "unknown scene 'NoSuchScene'" "$bin" --headless --assets "$assets" --scene NoSuchScene
expect_error "no shown object at 'Canvas/Nowhere'" run --script <(echo "tap Canvas/Nowhere")
expect_error "no shown object at 'Canvas/Message'" run --script <(printf 'tap Canvas/Hide\ntap Canvas/Message\n')
expect_error "unknown key 'Hyper'" run --script <(echo "key Hyper")
expect_error "unknown command 'jump'" run --script <(echo "jump 3")
expect_error "Text has no field 'colour'" run --set 'Text.colour=[1,0,0,1]'
expect_error "unknown component 'Txet'" run --set 'Txet.text=x'
expect_error "no Image on 'Canvas/Title'" run --set 'Canvas/Title:Image.fillAmount=0'
expect_error "--frames and --seconds" run --frames 3 --seconds 1
expect_error "--screen expects WIDTHxHEIGHT" run --screen 390
expect_error "--screen expects WIDTHxHEIGHT" run --screen 0x844
expect_error "--insets expects TOP,RIGHT,BOTTOM,LEFT" run --insets 47,0,34
expect_error "--insets expects TOP,RIGHT,BOTTOM,LEFT" run --insets 47,0,-1,0
echo "runner smoke: ok"
