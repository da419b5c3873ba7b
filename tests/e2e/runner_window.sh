#!/usr/bin/env bash
# The window backend end to end, without needing a display: SDL's offscreen video driver (which
# the game takes only when it is asked for by name) and OpenAL Soft's wave-file driver. The
# script drives the window loop; the game's own start menu must be heard in the wave file.
# Without any display and no driver named, the game must refuse and point at --headless.
# Usage: runner_window.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$tmp/out.wav" > "$tmp/alsoft.conf"
# Libraries that SDL and OpenAL load and unload at run time keep a few allocations; they are
# not ours and LeakSanitizer cannot name them, so leak checking is off for these runs.
window() {
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_CONF="$tmp/alsoft.conf" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" "$@"
}

# 1. The window loop runs the script: a tap hides the message panel.
printf 'frames 3\ntap Canvas/Hide\nframes 2\ndump -\nquit\n' > "$tmp/script.txt"
window --assets "$here/../sdl/assets" --scene RunnerSmoke --store "$tmp/a.sqlite" --script "$tmp/script.txt" > "$tmp/dump.json"
python3 - "$tmp/dump.json" <<'PY'
import json, sys
d = json.loads(open(sys.argv[1]).readline())
o = {x["path"]: x for x in d["objects"]}
assert d["scene"] == "RunnerSmoke" and o["Canvas/Message"]["shown"] is False, o["Canvas/Message"]
PY

# 2. Sound: the start menu's music, mixed by the real output into the wave file.
rm -f "$tmp/out.wav"
window --scene ZW_StartMenu --store "$tmp/b.sqlite" --seconds 1.5
python3 - "$tmp/out.wav" <<'PY'
import array, struct, sys
d = open(sys.argv[1], "rb").read()
assert d[:4] == b"RIFF" and d[8:12] == b"WAVE", "no wave file written"
pos, bits, data = 12, 16, b""
while pos + 8 <= len(d):
    kind, n = d[pos:pos + 4], struct.unpack("<I", d[pos + 4:pos + 8])[0]
    if kind == b"fmt ": bits = struct.unpack("<H", d[pos + 22:pos + 24])[0]
    if kind == b"data": data = d[pos + 8:pos + 8 + n]
    pos += 8 + n + (n & 1)
samples = array.array({8: "b", 16: "h", 32: "f"}[bits], data[:len(data) - len(data) % (bits // 8)])
full = {8: 127, 16: 32767, 32: 1.0}[bits]
peak = max((abs(x) for x in samples), default=0) / full
assert len(samples) > 0 and peak > 0.02, (len(samples), peak)
PY

# 3. No display at all: a clear refusal that suggests --headless.
if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 "$bin" --scene ZW_StartMenu --frames 1 \
    > /dev/null 2> "$tmp/err.txt"; then
    fail "started without a display"
fi
grep -q -- "--headless" "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; fail "no hint at --headless"; }
grep -q "no display" "$tmp/err.txt" || fail "no 'no display' message"
echo "window backend: ok"
