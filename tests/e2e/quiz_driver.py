"""Plays a quiz scene through the black-box runner, as a player would: reads each dump, finds
the shown question in the question list and taps an answer, until an end screen shows. The
flawless player taps a right answer and must reach the victory screen; the blind player taps
the longest answer still open (the one shown first among equally long ones) and may end either
way. Used by the end-to-end tests.

    python3 quiz_driver.py [--blind] ZWQUIZ LIST.xml STORE [RUNNER ARGS...]

prints one JSON line: the ending ("victory" or "gameover"), the score on its screen, the
questions answered, the texts of the title labels and the store's values at the end (or fails
with an assertion).
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def right_answers(questions_file):
    correct = {}
    for rec in ET.parse(questions_file).getroot().iter("record"):
        q = "".join(rec.find("Question").itertext())
        correct[q] = {"".join(a.itertext()) for a in rec.iter("Answer")
                      if list(a.attrib.values())[0].strip().lower() == "true"}
    return correct


def play_to_victory(binary, questions_file, store, runner_args):
    result = play(binary, questions_file, store, runner_args)
    assert result["ending"] == "victory", "game over after %d answers" % len(result["answered"])
    return result


def play(binary, questions_file, store, runner_args, blind=False):
    correct = right_answers(questions_file)
    game = subprocess.Popen([binary, "--headless", "--store", store, "--script", "-"] + runner_args,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(*commands):
        game.stdin.write("".join(c + "\n" for c in commands))
        game.stdin.flush()

    def state(*commands):
        send(*commands, "dump -")
        line = game.stdout.readline()
        assert line, "the game ended early (status %s)" % game.poll()
        d = json.loads(line)
        return d, {o["path"].split("/", 1)[1] if o["path"].startswith("QuizLevel/") else o["path"]: o
                   for o in d["objects"]}

    def shown(objs, path):
        return path in objs and objs[path]["shown"]

    d, objs = state("frames 2")
    assert shown(objs, "Canvas/StartScreen"), d["scene"]
    titles = [objs["Canvas/LevelTitle"]["text"], objs["Canvas/StartScreen/Title"]["text"]]
    d, objs = state("tap Canvas/StartScreen/ButtonStart", "frames 5")
    assert not shown(objs, "Canvas/StartScreen")

    answered, frames = [], 0
    ends = {"victory": "Canvas/VictoryScreen", "gameover": "Canvas/GameOverScreen"}
    while not any(shown(objs, path) for path in ends.values()):
        assert frames < 60 * 600, "no ending after %d answers" % len(answered)
        # A question is open while its timer shows the seconds left.
        if objs["Canvas/TimerIcon/Text"]["text"]:
            q = objs["Canvas/QuestionPanel/Text"]["text"]
            assert q in correct, "question not in the list: %r" % q
            buttons = [i for i in range(4) if shown(objs, "Canvas/Answer%d" % i)]
            text = lambda i: objs["Canvas/Answer%d/Text" % i]["text"]
            if blind:
                open_ = [i for i in buttons if objs["Canvas/Answer%d" % i].get("interactable")]
                pick = max(open_, key=lambda i: len(text(i)))
            else:
                right = [i for i in buttons if text(i) in correct[q]]
                assert right, "no correct answer shown for %r" % q
                pick = right[0]
            d, objs = state("tap Canvas/Answer%d" % pick)
            answered.append(q)
            continue
        if shown(objs, "Canvas/QuestionPanel/ButtonContinue") and \
                objs["Canvas/QuestionPanel/ButtonContinue"].get("interactable"):
            d, objs = state("tap Canvas/QuestionPanel/ButtonContinue")
            continue
        d, objs = state("frames 6")
        frames += 6

    ending = next(name for name, path in ends.items() if shown(objs, path))
    screen = ends[ending]
    d, objs = state("wait 2")
    score_text = objs[screen + "/ScoreTexts/TextScore"]["text"]
    assert score_text.startswith("分數 "), score_text
    result = {"scene": d["scene"], "ending": ending, "score": float(score_text.split(" ", 1)[1]),
              "answered": answered, "titles": titles, "prefs": d["prefs"]}
    if ending == "victory":
        result["progress"] = objs[screen + "/ScoreTexts/TextProgress"]["text"]

    # The end of a game may show the test interstitial over the end screen; the back key closes it.
    if d["interstitialShown"]:
        d, objs = state("key Escape", "frames 2")
        assert not d["interstitialShown"] and shown(objs, screen)
    else:
        print("note: no interstitial was shown at the end of the game", file=sys.stderr)
    send("quit")
    assert game.wait(timeout=60) == 0
    return result


if __name__ == "__main__":
    args = sys.argv[1:]
    blind = args[:1] == ["--blind"]
    if blind:
        args = args[1:]
    binary, questions_file, store = args[:3]
    if blind:
        print(json.dumps(play(binary, questions_file, store, args[3:], blind=True), ensure_ascii=False))
    else:
        print(json.dumps(play_to_victory(binary, questions_file, store, args[3:]), ensure_ascii=False))
