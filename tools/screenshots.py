#!/usr/bin/env python3
"""Takes the screenshots a reviewer looks at, through the game's black-box runner (headless).

Usage: tools/screenshots.py PATH/TO/zwquiz OUTDIR

Writes, into OUTDIR: the menus and the settings screen, the category wheel at rest with the
drawn category named and the first question of that round under the category's title, a board
of each matching scene and a wrong pair there, and level 1's start screen, a question, a wrong
answer with its mark, the reveal with the right answer's mark, the pause screen, the hand-off
screen of a two-player game, the victory screen, the answer review and the game-over screen.
Then the same screens again with the player's large text on, named "large-...". The quiz shots
are played as a player would: the driver reads each dump, finds the shown question in
assets/questions/ZW_Game1.xml and taps an answer. Last, the start menu, a question, the level
list, a matching board and the wheel on other screens (CSS pixels, with a notch's and a home
indicator's safe area where the device has one), named "screen-WxH-...", and a phone held in
landscape, under the hint to turn it ("screen-844x390-landscape.png").
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LARGE_TEXT = ["--pref", "SettingLargeText=1"]


def still(binary, out, scene, name, *extra, seconds=1.5):
    subprocess.run([binary, "--headless", "--scene", scene, "--seconds", str(seconds), "--screenshot",
                    os.path.join(out, name + ".png"), *extra], check=True, stderr=subprocess.DEVNULL)


class Game:
    def __init__(self, binary, *args):
        self.p = subprocess.Popen([binary, "--headless", "--script", "-", *args], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def state(self, *commands):
        self.p.stdin.write("".join(c + "\n" for c in commands) + "dump -\n")
        self.p.stdin.flush()
        d = json.loads(self.p.stdout.readline())
        self.interstitial = d["interstitialShown"]
        # Paths without the level prefab's root, as the scene-wide lookups of the script take them.
        return {o["path"].split("/", 1)[1] if o["path"].startswith("QuizLevel/") else o["path"]: o for o in d["objects"]}

    def shot(self, path):
        return self.state("shot " + path)

    def close_interstitial(self):
        # The back key closes a test interstitial; with none shown it would open the pause.
        if self.interstitial:
            self.state("key Escape", "wait 0.5")

    def close(self):
        self.p.stdin.write("quit\n")
        self.p.stdin.flush()
        self.p.wait(timeout=60)


def shown(objs, path):
    return path in objs and objs[path]["shown"]


def answers_of(objs):
    return [i for i in range(4) if shown(objs, "Canvas/Answer%d" % i)]


def correct_answers():
    correct = {}
    for rec in ET.parse(os.path.join(ROOT, "assets/questions/ZW_Game1.xml")).getroot().iter("record"):
        correct[rec.findtext("Question")] = {a.text or "" for a in rec.iter("Answer")
                                             if list(a.attrib.values())[0].strip().lower() == "true"}
    return correct


def quiz(binary, out, prefix, extra):
    correct = correct_answers()

    def right_and_wrong(objs):
        q = objs["Canvas/QuestionPanel/Text"]["text"]
        labels = {i: objs["Canvas/Answer%d/Text" % i]["text"] for i in answers_of(objs)}
        return ([i for i, t in labels.items() if t in correct[q]], [i for i, t in labels.items() if t not in correct[q]])

    def shot(g, name):
        return g.shot(os.path.join(out, prefix + name + ".png"))

    g = Game(binary, "--scene", "ZW_Game1", *extra)
    g.state("wait 1")
    shot(g, "quiz-start")
    objs = g.state("tap Canvas/StartScreen/ButtonStart", "wait 1.5")
    shot(g, "quiz-question")
    right, wrong = right_and_wrong(objs)
    objs = g.state("tap Canvas/Answer%d" % wrong[0], "wait 0.5")
    shot(g, "quiz-wrong")
    g.state("key Escape", "frames 2")  # the back key opens the pause over the question
    shot(g, "quiz-pause")
    objs = g.state("tap QuizOverlays/PauseScreen/ButtonContinue", "frames 2")
    objs = g.state("tap Canvas/Answer%d" % right[0], "wait 0.8")
    shot(g, "quiz-reveal")
    for _ in range(3000):
        if shown(objs, "Canvas/VictoryScreen"):
            break
        if objs["Canvas/TimerIcon/Text"]["text"]:
            objs = g.state("tap Canvas/Answer%d" % right_and_wrong(objs)[0][0])
        elif shown(objs, "Canvas/QuestionPanel/ButtonContinue"):
            objs = g.state("tap Canvas/QuestionPanel/ButtonContinue")
        else:
            objs = g.state("frames 6")
    g.state("wait 2")
    g.close_interstitial()
    shot(g, "quiz-victory")
    g.state("tap Canvas/VictoryScreen/ButtonReview", "frames 2")
    shot(g, "quiz-review")
    g.state("wheel 360 640 -6", "frames 2")
    shot(g, "quiz-review-scrolled")
    g.close()

    # Two players with the hand-off screen on: the first answer passes the turn.
    g = Game(binary, "--scene", "ZW_Game1", "--pref", "SettingTurnHandOff=1", *extra)
    g.state("wait 1", "click 287 630")  # a third of the way along the players slider: two players
    objs = g.state("tap Canvas/StartScreen/ButtonStart", "wait 1.5")
    g.state("tap Canvas/Answer%d" % right_and_wrong(objs)[1][0], "wait 2.5")
    shot(g, "quiz-handoff")
    g.close()

    # Game over: one life, and the clock runs out on the first question.
    g = Game(binary, "--scene", "ZW_Game1", "--set", "OWLGameController.lives=1", *extra)
    g.state("wait 1", "tap Canvas/StartScreen/ButtonStart", "wait 25")
    g.close_interstitial()
    shot(g, "quiz-gameover")
    g.close()


def wheel(binary, out, prefix, extra):
    g = Game(binary, "--scene", "ZW_GameWheel", *extra)
    g.state("wait 3")
    g.shot(os.path.join(out, prefix + "wheel.png"))
    g.state("tap WheelScreen/ButtonStart", "wait 2")
    g.shot(os.path.join(out, prefix + "wheel-round.png"))
    g.close()


def matching_wrong_pair(binary, out, prefix, extra):
    g = Game(binary, "--scene", "ZW_GameImageImageE", *extra)
    objs = g.state("wait 1")
    cards = sorted((p for p, o in objs.items() if o["shown"] and "/FirstGroup/Pair" in p and p.count("/") == 2))
    seconds = sorted((p for p, o in objs.items() if o["shown"] and "/SecondGroup/Pair" in p and p.count("/") == 2))
    first = cards[0]
    other = next(p for p in seconds if p.rsplit("/", 1)[1] != first.rsplit("/", 1)[1])
    g.state("tap " + first, "tap " + other, "frames 2")
    g.shot(os.path.join(out, prefix + "matching-wrong-pair.png"))
    g.close()


def screens(binary, out, prefix="", extra=()):
    for scene, name in [("ZW_StartMenu", "menu-start"), ("ZW_LevelSelect", "menu-levels"),
                        ("ZW_MatchingSelect", "menu-matching"), ("ZW_Settings", "menu-settings"),
                        ("ZW_GameImageImageE", "matching-picture-picture"), ("ZW_GameImageImageN", "matching-picture-word"),
                        ("ZW_GameImageImageH", "matching-word-word"), ("ZW_GameImageSound", "matching-picture-sound")]:
        still(binary, out, scene, prefix + name, *extra)
    # The level list with a few levels open, their best scores on their rows.
    still(binary, out, "ZW_LevelSelect", prefix + "menu-levels-open", "--pref", "ZW_Game1HighScore=2725",
          "--pref", "ZW_Game4HighScore=1950", *extra)
    still(binary, out, "ZW_Settings", prefix + "menu-settings-off-on", "--pref", "SoundVolume=0",
          "--pref", "SettingReducedMotion=1", "--pref", "SettingMoreTime=1", *extra)
    wheel(binary, out, prefix, extra)
    matching_wrong_pair(binary, out, prefix, extra)
    quiz(binary, out, prefix, extra)


# Other screens than the reference's 360 x 640: a tall phone with a notch and a home indicator, a
# small phone, a tablet.
SCREENS = [("390x844", "47,0,34,0"), ("360x640", "0,0,0,0"), ("820x1180", "24,0,20,0")]


def other_screens(binary, out):
    for size, insets in SCREENS:
        extra = ("--screen", size, "--insets", insets)
        prefix = "screen-%s-" % size
        for scene, name in [("ZW_StartMenu", "menu-start"), ("ZW_LevelSelect", "menu-levels"),
                            ("ZW_GameImageImageN", "matching-picture-word")]:
            still(binary, out, scene, prefix + name, *extra)
        g = Game(binary, "--scene", "ZW_GameWheel", *extra)
        g.state("wait 3")
        g.shot(os.path.join(out, prefix + "wheel.png"))
        g.close()
        g = Game(binary, "--scene", "ZW_Game1", *extra)
        g.state("wait 1", "tap Canvas/StartScreen/ButtonStart", "wait 1.5")
        g.shot(os.path.join(out, prefix + "quiz-question.png"))
        g.close()
    g = Game(binary, "--scene", "ZW_Game1", "--screen", "844x390", "--insets", "0,47,21,47")
    g.state("wait 1")
    g.shot(os.path.join(out, "screen-844x390-landscape.png"))
    g.close()


def main():
    binary, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    screens(binary, out)
    screens(binary, out, "large-", LARGE_TEXT)
    other_screens(binary, out)
    print("screenshots in", out)


if __name__ == "__main__":
    main()
