#!/usr/bin/env python3
"""Takes the screenshots a reviewer looks at, through the game's black-box runner (headless).

Usage: tools/screenshots.py PATH/TO/zwquiz OUTDIR

Writes, into OUTDIR: the three menus, the category wheel, a board of each matching scene, and
level 1's start screen, a question, a wrong answer, the reveal after the right one, the victory
screen and the game-over screen. The quiz shots are played as a player would: the driver reads
each dump, finds the shown question in assets/questions/ZW_Game1.xml and taps an answer.
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def still(binary, out, scene, name, *extra):
    subprocess.run([binary, "--headless", "--scene", scene, "--seconds", "1.5", "--screenshot",
                    os.path.join(out, name + ".png"), *extra], check=True, stderr=subprocess.DEVNULL)


class Game:
    def __init__(self, binary, *args):
        self.p = subprocess.Popen([binary, "--headless", "--script", "-", *args], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def state(self, *commands):
        self.p.stdin.write("".join(c + "\n" for c in commands) + "dump -\n")
        self.p.stdin.flush()
        d = json.loads(self.p.stdout.readline())
        # Paths without the level prefab's root, as the scene-wide lookups of the script take them.
        return {o["path"].split("/", 1)[1] if o["path"].startswith("QuizLevel/") else o["path"]: o for o in d["objects"]}

    def shot(self, path):
        return self.state("shot " + path)

    def close(self):
        self.p.stdin.write("quit\n")
        self.p.stdin.flush()
        self.p.wait(timeout=60)


def shown(objs, path):
    return path in objs and objs[path]["shown"]


def answers_of(objs):
    return [i for i in range(4) if shown(objs, "Canvas/Answer%d" % i)]


def quiz(binary, out):
    correct = {}
    for rec in ET.parse(os.path.join(ROOT, "assets/questions/ZW_Game1.xml")).getroot().iter("record"):
        correct[rec.findtext("Question")] = {a.text or "" for a in rec.iter("Answer")
                                             if list(a.attrib.values())[0].strip().lower() == "true"}

    def right_and_wrong(objs):
        q = objs["Canvas/QuestionPanel/Text"]["text"]
        labels = {i: objs["Canvas/Answer%d/Text" % i]["text"] for i in answers_of(objs)}
        return ([i for i, t in labels.items() if t in correct[q]], [i for i, t in labels.items() if t not in correct[q]])

    g = Game(binary, "--scene", "ZW_Game1")
    g.state("wait 1")
    g.shot(os.path.join(out, "quiz-start.png"))
    objs = g.state("tap Canvas/StartScreen/ButtonStart", "wait 1.5")
    g.shot(os.path.join(out, "quiz-question.png"))
    right, wrong = right_and_wrong(objs)
    objs = g.state("tap Canvas/Answer%d" % wrong[0], "wait 0.5")
    g.shot(os.path.join(out, "quiz-wrong.png"))
    objs = g.state("tap Canvas/Answer%d" % right[0], "wait 0.8")
    g.shot(os.path.join(out, "quiz-reveal.png"))
    for _ in range(3000):
        if shown(objs, "Canvas/VictoryScreen"):
            break
        if objs["Canvas/TimerIcon/Text"]["text"]:
            objs = g.state("tap Canvas/Answer%d" % right_and_wrong(objs)[0][0])
        elif shown(objs, "Canvas/QuestionPanel/ButtonContinue"):
            objs = g.state("tap Canvas/QuestionPanel/ButtonContinue")
        else:
            objs = g.state("frames 6")
    g.state("wait 2", "key Escape", "wait 0.5")  # the back key closes the test interstitial
    g.shot(os.path.join(out, "quiz-victory.png"))
    g.close()

    # Game over: one life, and the clock runs out on the first question.
    g = Game(binary, "--scene", "ZW_Game1", "--set", "OWLGameController.lives=1")
    g.state("wait 1", "tap Canvas/StartScreen/ButtonStart", "wait 25", "key Escape", "wait 0.5")
    g.shot(os.path.join(out, "quiz-gameover.png"))
    g.close()


def main():
    binary, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for scene, name in [("ZW_StartMenu", "menu-start"), ("ZW_LevelSelect", "menu-levels"),
                        ("ZW_MatchingSelect", "menu-matching"), ("ZW_GameWheel", "wheel"),
                        ("ZW_GameImageImageE", "matching-picture-picture"), ("ZW_GameImageImageN", "matching-picture-word"),
                        ("ZW_GameImageImageH", "matching-word-word"), ("ZW_GameImageSound", "matching-picture-sound")]:
        still(binary, out, scene, name)
    quiz(binary, out)
    print("screenshots in", out)


if __name__ == "__main__":
    main()
