"""Kills the game with SIGKILL at random moments while a scripted player plays it through the
black-box runner, restarts it on the same store file, and checks what each restart finds.

    python3 kill_driver.py ZWQUIZ KIND KILLS LANES SEED

KIND is "quiz" (level 1), "wheel" (the category wheel) or "matching" (the easy matching game).
LANES chains run at once, each on a store file of its own, sharing out KILLS kills. In a chain,
the player plays a game, is killed after a random number of moves and a random time into the
last one, and the game is started again: the start menu must show no damaged store, and

- when no game was saved before the kill: nothing is offered (a clean start), or the game that
  the last move began;
- otherwise: the saved game offered (the state dump's "savedGame") is the last one seen before
  the kill, or one of the few that the last move made (its serial says how many saves it is on;
  at the same serial the record is the same), never an older one, never none at all (unless the
  last move could end the game, and the end screen has stored its score);
- taken back, the game shows exactly what was saved (the question, its answers in order, the
  scores; the board card for card) under its pause screen, and saves the same state again.

Then the player goes on from there, until the next kill. A finished game begins another. Prints
one line of JSON: the kills, the restarts that resumed, the clean starts, and every loss with
what was wrong; exits 1 if there is a loss.
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCENES = {"quiz": "ZW_Game1", "wheel": "ZW_GameWheel", "matching": "ZW_GameImageImageE"}
MENU_BUTTON = {"quiz": None, "wheel": "Canvas/Buttons/WheelButton", "matching": "Canvas/Buttons/MatchingButton"}
MAX_SAVES_PER_MOVE = 4  # the most saves one move makes (a time-out, a follow-up, the next question)


def right_answers():
    right = {}
    folder = os.path.join(ROOT, "assets", "questions")
    for name in os.listdir(folder):
        if not name.endswith(".xml"):
            continue
        for rec in ET.parse(os.path.join(folder, name)).getroot().iter("record"):
            q = "".join(rec.find("Question").itertext())
            right.setdefault(q, set()).update(
                "".join(a.itertext()) for a in rec.iter("Answer")
                if list(a.attrib.values())[0].strip().lower() == "true")
    return right


RIGHT = right_answers()


class Game:
    """One run of the game: the runner reading its script from a pipe."""

    def __init__(self, binary, store, seed):
        self.p = subprocess.Popen([binary, "--headless", "--store", store, "--script", "-", "--seed", str(seed)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1)

    def send(self, *lines):
        self.p.stdin.write("".join(line + "\n" for line in lines))
        self.p.stdin.flush()

    def dump(self, *commands):
        self.send(*commands, "dump -")
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the game ended (status %s)" % self.p.poll())
        return State(json.loads(line))

    def kill_during(self, *commands, within=0.04):
        """Sends the commands and kills the game a random moment later."""
        self.send(*commands, "dump -")
        time.sleep(random.uniform(0, within))
        self.p.send_signal(signal.SIGKILL)
        self.p.wait()

    def quit(self):
        try:
            self.send("quit")
            self.p.wait(timeout=60)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.p.kill()
            self.p.wait()


class State:
    """A dump, with objects by path (the prefab roots of the quiz left out)."""

    def __init__(self, d):
        self.d = d
        self.scene = d["scene"]
        self.saved = d.get("savedGame")
        self.objs = {}
        for o in d["objects"]:
            path = o["path"]
            for root in ("QuizLevel/", "QuizOverlays/"):
                if path.startswith(root):
                    path = path[len(root):]
            self.objs[path] = o

    def shown(self, path):
        o = self.objs.get(path)
        return bool(o and o["shown"])

    def text(self, path):
        o = self.objs.get(path)
        return o.get("text") if o else None

    def interactable(self, path):
        o = self.objs.get(path)
        return bool(o and o["shown"] and o.get("interactable"))

    def children(self, group):
        prefix = group + "/"
        return [p[len(prefix):] for p, o in self.objs.items()
                if p.startswith(prefix) and "/" not in p[len(prefix):] and o["shown"]]


# --- the players ------------------------------------------------------------------------------

QUIZ_ENDS = ["Canvas/VictoryScreen", "Canvas/GameOverScreen", "WheelGameOver", "FinalVictory"]


def quiz_move(s, rng):
    """The next move of a player of the quiz, or None when the game is over."""
    if any(s.shown(p) for p in QUIZ_ENDS):
        return None
    if s.shown("PauseScreen"):
        return ["tap PauseScreen/ButtonContinue"]
    if s.shown("Canvas/HandOffScreen"):
        return ["tap Canvas/HandOffScreen"]
    if s.shown("RoundVictory") and s.interactable("RoundVictory/ButtonNext"):
        return ["tap RoundVictory/ButtonNext", "frames 30"]
    if s.shown("WheelScreen") and s.interactable("WheelScreen/ButtonStart"):
        return ["frames 40", "tap WheelScreen/ButtonStart", "frames 30"]
    if s.shown("Canvas/StartScreen"):
        return ["tap Canvas/StartScreen/ButtonStart", "frames 20"]
    if s.text("Canvas/TimerIcon/Text"):
        q = s.text("Canvas/QuestionPanel/Text")
        buttons = [i for i in range(4) if s.interactable("Canvas/Answer%d" % i)]
        right = [i for i in buttons if s.text("Canvas/Answer%d/Text" % i) in RIGHT.get(q, ())]
        wrong = [i for i in buttons if i not in right]
        r = rng.random()
        if r < 0.06:
            return ["key Escape", "frames 2"]
        if r < 0.10:
            return ["wait %.2f" % rng.uniform(1, 4)]
        if r < 0.30 and wrong:
            return ["tap Canvas/Answer%d" % rng.choice(wrong)]
        if right:
            return ["tap Canvas/Answer%d" % right[0]]
        return ["frames 10"]
    if s.interactable("Canvas/QuestionPanel/ButtonContinue"):
        return ["tap Canvas/QuestionPanel/ButtonContinue"]
    return ["frames %d" % rng.choice([6, 12, 24])]


def matching_move(s, rng):
    if s.shown("Canvas/GameOverCanvas") or s.shown("Canvas/VictoryCanvas"):
        return None
    if s.shown("Canvas/PauseCanvas"):
        return ["tap Canvas/PauseCanvas/Panel/Resume"]
    cards = [(g, n) for g in ("Canvas/FirstGroup", "Canvas/SecondGroup") for n in s.children(g)
             if n.startswith("Pair") and s.interactable(g + "/" + n)]
    if not cards:
        return ["frames %d" % rng.choice([6, 12, 30])]
    r = rng.random()
    if r < 0.05:
        return ["key Escape", "frames 2"]
    if r < 0.10:
        return ["frames 30"]
    picked = (s.saved or {}).get("state", {}).get("picked")
    if picked:
        group = "Canvas/FirstGroup" if picked["first"] else "Canvas/SecondGroup"
        other = "Canvas/SecondGroup" if picked["first"] else "Canvas/FirstGroup"
        name = "Pair%d" % picked["pair"]
        if r < 0.75 and (other, name) in cards:
            return ["tap %s/%s" % (other, name)]
        if r < 0.80:
            return ["tap %s/%s" % (group, name)]
    g, n = rng.choice(cards)
    return ["tap %s/%s" % (g, n)]


# --- the checks -------------------------------------------------------------------------------

def shows_saved_state(s, saved):
    """What the game taken back shows, against what was saved: a list of differences."""
    st = saved["state"]
    wrong = []
    if saved["kind"] == "matching":
        for key, group in (("firstGroup", "Canvas/FirstGroup"), ("secondGroup", "Canvas/SecondGroup")):
            shown = [int(n[4:]) for n in s.children(group) if n.startswith("Pair")]
            if shown != st[key]:
                wrong.append("%s shows %s, saved %s" % (group, shown, st[key]))
        for k in st["found"]:
            for group in ("Canvas/FirstGroup", "Canvas/SecondGroup"):
                if s.interactable("%s/Pair%d" % (group, k)):
                    wrong.append("pair %d found, but its card in %s can be picked" % (k, group))
        score = s.text("Canvas/TopBar/ScoreText")
        if score is not None and float(score) != -(-st["shown"] // 1):
            wrong.append("score shows %s, saved %s" % (score, st["shown"]))
        return wrong
    if st["stage"] == "question":
        if s.text("Canvas/QuestionPanel/Text") != st["question"]:
            wrong.append("question %r, saved %r" % (s.text("Canvas/QuestionPanel/Text"), st["question"]))
        answers = [s.text("Canvas/Answer%d/Text" % i) for i in range(len(st["answers"])) if i < 4]
        if answers != st["answers"][:4]:
            wrong.append("answers %s, saved %s" % (answers, st["answers"]))
        for i in st["wrongPicks"]:
            if st["asking"] and s.interactable("Canvas/Answer%d" % i):
                wrong.append("answer %d was picked wrong, but can be picked again" % i)
    elif not s.shown("WheelScreen"):
        wrong.append("the wheel does not show")
    for i, p in enumerate(st["players"]):
        label = s.text("Canvas/PlayersObject/Player%d/Score" % (i + 1))
        if label is not None and float(label) != p["shown"]:
            wrong.append("player %d's score shows %s, saved %s" % (i + 1, label, p["shown"]))
    return wrong


def may_end(s):
    """Whether the next move could end the game (and so discard its saved game)."""
    saved = s.saved
    if not saved or "state" not in saved:
        return False
    st = saved["state"]
    if saved["kind"] == "matching":
        seconds = s.text("Canvas/TimerIcon/Text")
        return seconds is None or float(seconds) <= 8 or st["pairsLeft"] <= 1
    if st.get("ending", "none") != "none":
        return True
    if any(p["lives"] <= 1 for p in st["players"]):
        return True
    return st["asked"] >= 5 or st["history"] >= 9


def high_score(s, scene):
    return s.d["prefs"].get(scene + "HighScore", 0)


def earned(saved):
    st = saved["state"]
    if saved["kind"] == "matching":
        return st["score"]
    return max((p["score"] for p in st["players"]), default=0)


class Chain:
    def __init__(self, binary, kind, seed, kills, results):
        self.binary, self.kind, self.kills, self.results = binary, kind, kills, results
        self.rng = random.Random(seed)
        self.folder = tempfile.mkdtemp(prefix="zw-kill-")
        self.store = os.path.join(self.folder, "prefs.sqlite")
        self.runs = 0

    def loss(self, what):
        self.results["losses"].append({"kind": self.kind, "kill": self.results["kills"], "what": what})

    def start(self):
        self.runs += 1
        return Game(self.binary, self.store, self.rng.randrange(1, 1 << 30))

    def begin_new_game(self, g):
        """From the start menu into a new game of this kind."""
        if self.kind == "quiz":
            g.send("tap Canvas/Buttons/QuizButton", "wait 1.5")
            g.send("tap Canvas/LevelList/Content/Button1", "wait 1.5")
        else:
            g.send("tap " + MENU_BUTTON[self.kind], "wait 1.5")
            if self.kind == "matching":
                g.send("tap Canvas/Buttons/Button1", "wait 1.5")
        return g.dump("frames 2")

    def run(self):
        seen = None        # the saved game seen in the last dump before the kill
        could_end = False  # the move under way at the kill could end the game
        killed = False     # this start follows a kill (not the end of a game)
        kills = 0
        while kills < self.kills:
            g = self.start()
            s = g.dump("frames 3")
            if s.scene != "ZW_StartMenu" or s.shown("StoreNotice/Panel"):
                self.loss("the restart shows %s%s" % (s.scene, ", with the store notice" if s.shown("StoreNotice/Panel") else ""))
            saved = s.saved
            if saved is not None and "problem" in saved:
                self.loss("the saved game does not read: %s" % saved["problem"])
                saved = None
            if seen is None:
                pass  # nothing saved before the kill: none, or the first save of the move under way
            elif saved is None:
                if not (could_end and high_score(s, seen["scene"]) >= earned(seen)):
                    self.loss("the saved game (serial %d, %s) is gone" % (seen["serial"], seen["title"]))
            elif saved["serial"] < seen["serial"] or saved["serial"] > seen["serial"] + MAX_SAVES_PER_MOVE:
                self.loss("the saved game is serial %d, %d was saved" % (saved["serial"], seen["serial"]))
            elif saved["serial"] == seen["serial"] and saved != seen:
                self.loss("the saved game changed: %s, saved %s" % (saved, seen))
            if saved is None:
                if killed:
                    self.results["clean"] += 1
                s = self.begin_new_game(g)
            else:
                if not s.shown("Canvas/Buttons/ResumeButton") or \
                        s.text("Canvas/Buttons/ResumeButton/GameName") != saved["title"]:
                    self.loss("the start menu does not offer %r" % saved["title"])
                s = g.dump("tap Canvas/Buttons/ResumeButton", "wait 1.5", "frames 3")
                paused = s.shown("PauseScreen") or s.shown("Canvas/PauseCanvas")
                again = s.saved or {}
                if s.scene != saved["scene"] or not paused:
                    self.loss("taken back, the game shows %s (paused: %s)" % (s.scene, paused))
                elif again.get("serial") != saved["serial"] + 1 or again.get("state") != saved["state"]:
                    self.loss("taken back, the game saves %s, not %s" % (again, saved))
                else:
                    for w in shows_saved_state(s, saved):
                        self.loss("taken back: " + w)
                self.results["resumed"] += 1
            # Play on for a few moves, then kill during the next one; a game that ends on the
            # way begins another at the next start.
            moves = self.rng.randint(0, 8)
            while True:
                move = (quiz_move if self.kind != "matching" else matching_move)(s, self.rng)
                if move is None or moves == 0:
                    break
                s = g.dump(*move)
                moves -= 1
            if move is None:
                if s.saved is not None:
                    self.loss("the game is over, and still saved (%s)" % s.saved["title"])
                g.quit()
                seen, could_end, killed = None, False, False
                continue
            seen, could_end, killed = s.saved, may_end(s), True
            g.kill_during(*move)
            kills += 1
            self.results["kills"] += 1


def main():
    binary, kind = sys.argv[1], sys.argv[2]
    kills, lanes, seed = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    results = {"kind": kind, "kills": 0, "resumed": 0, "clean": 0, "losses": []}
    share = [kills // lanes + (1 if i < kills % lanes else 0) for i in range(lanes)]
    chains = [Chain(binary, kind, seed * 1000 + i, share[i], results) for i in range(lanes)]
    errors = []

    def go(c):
        try:
            c.run()
        except Exception as e:  # a chain that breaks is a failure of its own
            errors.append("%s: %s" % (type(e).__name__, e))
        finally:
            shutil.rmtree(c.folder, ignore_errors=True)

    threads = [threading.Thread(target=go, args=(c,)) for c in chains]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    results["errors"] = errors
    print(json.dumps(results, ensure_ascii=False))
    sys.exit(1 if results["losses"] or errors else 0)


if __name__ == "__main__":
    main()
