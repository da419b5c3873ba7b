"""Plays a quiz scene to victory through the black-box runner, as a player would: reads each
dump, finds the shown question in the question list, taps a right answer, and goes on until the
victory screen. Used by the end-to-end tests.

    python3 quiz_driver.py ZWQUIZ LIST.xml STORE [RUNNER ARGS...]

prints one JSON line: the score on the victory screen, the questions answered, the texts of
the title labels and the store's values at the end (or fails with an assertion).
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
        if shown(objs, "Canvas/QuestionPanel/ButtonContinue") and \
                objs["Canvas/QuestionPanel/ButtonContinue"].get("interactable"):
            d, objs = state("tap Canvas/QuestionPanel/ButtonContinue")
            continue
        d, objs = state("frames 6")
        frames += 6

    d, objs = state("wait 2")
    score_text = objs["Canvas/VictoryScreen/ScoreTexts/TextScore"]["text"]
    assert score_text.startswith("分數 "), score_text
    result = {"scene": d["scene"], "score": float(score_text.split(" ", 1)[1]), "answered": answered,
              "progress": objs["Canvas/VictoryScreen/ScoreTexts/TextProgress"]["text"], "titles": titles,
              "prefs": d["prefs"]}

    # The end of a game shows the test interstitial over the victory screen; the back key closes it.
    if d["interstitialShown"]:
        d, objs = state("key Escape", "frames 2")
        assert not d["interstitialShown"] and shown(objs, "Canvas/VictoryScreen")
    else:
        print("note: no interstitial was shown at the end of the game", file=sys.stderr)
    send("quit")
    assert game.wait(timeout=60) == 0
    return result


if __name__ == "__main__":
    binary, questions_file, store = sys.argv[1:4]
    print(json.dumps(play_to_victory(binary, questions_file, store, sys.argv[4:]), ensure_ascii=False))
