#!/usr/bin/env bash
# The menus played through the black-box runner as a player would: with the mouse from the
# start menu to the level list and back, to the difficulty screen and back; with the keys only
# down the level list to the last (locked) level and back up; with the wheel down and up; the
# sound switched off and still off in the next run on the same store file; the back key going
# back from each screen below the start menu and quitting on the start menu.
# Usage: runner_menus.sh PATH/TO/zwquiz
set -euo pipefail
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 - "$bin" "$tmp/store.sqlite" <<'PY'
import json, subprocess, sys

binary, store = sys.argv[1:]


class Game:
    def __init__(self, *args):
        self.p = subprocess.Popen([binary, "--headless", "--store", store, "--script", "-", *args],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.quit = False  # the game ended its output: it has quit, or is quitting

    def state(self, *commands):
        self.p.stdin.write("".join(c + "\n" for c in commands) + "dump -\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            self.quit = True
            return None
        d = json.loads(line)
        self.objects = {o["path"]: o for o in d["objects"]}
        return d

    def selected(self):
        return [p for p, o in self.objects.items() if o.get("selected")]

    def finish(self):
        # A game that has quit reads no more: writing to it could only break the pipe.
        if not self.quit:
            self.p.stdin.write("quit\n")
            self.p.stdin.flush()
        assert self.p.wait(timeout=60) == 0


def scene(d):
    return d["scene"]


ROW = "Canvas/LevelList/Content/Button%d"
LEVEL1_AT_REST = "360 840"  # where level 1's row is drawn while the list is at its top (below 自己的題目)


def level1_opens_at_its_place(g):
    """Clicks where level 1 sits with the list at its top; True if that opened level 1."""
    return scene(g.state("click " + LEVEL1_AT_REST, "wait 1.2")) == "ZW_Game1"


# Mouse: start menu -> level list -> back -> difficulty screen -> back.
g = Game()
assert scene(g.state("wait 1")) == "ZW_StartMenu"
assert scene(g.state("tap Canvas/Buttons/QuizButton", "wait 1")) == "ZW_LevelSelect"
assert g.objects[ROW % 1]["interactable"] and not g.objects[ROW % 2]["interactable"]
assert scene(g.state("tap Canvas/BackButton", "wait 1")) == "ZW_StartMenu"
assert scene(g.state("tap Canvas/Buttons/MatchingButton", "wait 1")) == "ZW_MatchingSelect"
assert scene(g.state("tap Canvas/BackButton", "wait 1")) == "ZW_StartMenu"

# Keys only: down to the level list; the first press lands on level 1, and further presses
# scroll the locked levels into view, the selection staying on level 1.
assert scene(g.state("key Down", "frames 1", "key Return", "wait 1")) == "ZW_LevelSelect"
g.state("key Down", "frames 1")
assert g.selected() == [ROW % 1], g.selected()
for _ in range(60):
    g.state("key Down")
assert g.selected() == [ROW % 1], g.selected()
assert not level1_opens_at_its_place(g)  # a locked row is drawn there now
# Back up: the list scrolls back to its top, level 1 keeping the selection; then the
# selection goes on to the list's own-list entry above it, and to the back button.
ups = 0
while g.selected() == [ROW % 1] and ups < 60:
    g.state("key Up")
    ups += 1
assert g.selected() == ["Canvas/LevelList/Content/OwnList"], g.selected()
g.state("key Up")
assert g.selected() == ["Canvas/BackButton"], g.selected()
assert ups > 20, ups  # it scrolled all the way back first
# The back key goes back to the start menu.
assert scene(g.state("key Escape", "wait 1")) == "ZW_StartMenu"

# The wheel: down the list, where level 1's place shows another row, then back up to level 1.
assert scene(g.state("tap Canvas/Buttons/QuizButton", "wait 1")) == "ZW_LevelSelect"
g.state(*["wheel 360 640 -3"] * 20)
assert not level1_opens_at_its_place(g)
g.state(*["wheel 360 640 3"] * 20)
assert level1_opens_at_its_place(g)
g.finish()

# Sound off on the start menu; the next run on the same store file starts with it off.
g = Game()
g.state("wait 1", "tap Canvas/SoundToggle", "frames 1")
assert g.state("frames 1")["prefs"]["SoundVolume"] == 0
assert g.objects["Canvas/SoundToggle"]["color"][3] == 0.5
g.finish()
g = Game()
d = g.state("wait 1")
assert d["prefs"]["SoundVolume"] == 0 and g.objects["Canvas/SoundToggle"]["color"][3] == 0.5
assert scene(g.state("tap Canvas/Buttons/MatchingButton", "wait 1")) == "ZW_MatchingSelect"
assert g.objects["Canvas/SoundToggle"]["color"][3] == 0.5
# The back key on the difficulty screen goes back; on the start menu it quits.
assert scene(g.state("key Escape", "wait 1")) == "ZW_StartMenu"
assert g.state("key Escape", "frames 2") is None
g.finish()
print("menus played")
PY
