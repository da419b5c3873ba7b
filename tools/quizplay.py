"""What the content checks ask of a question list beyond its form: the share of questions whose
right answer is the only longest option, the answers that the texts give away, and blind play,
which the game itself does: `zwquiz simulate` plays a list by the quiz's own rules (the round
model of src/quiz/round.h, with the quiz level layout's settings) for a player who taps the
options in the order of a named rule. Used by check-content.py.
"""

import json
import subprocess
from dataclasses import dataclass

UNLOCK_SCORE = 1900


@dataclass
class Question:
    bonus: float
    answers: list          # [(text, is_correct)] in list order
    text: str = ""
    followup: str = ""


def simulate(zwquiz, files, rule="longest", games=2000, seed=1, assets=None, timeout=600):
    """Runs `zwquiz simulate` on the list files; returns ({file: its result}, None) or (None, the
    problem). A result holds passRate (the share of games whose stored score reaches 1900),
    passes, victories and score (mean, min, median, p90, p99, max); docs/question-lists.md
    describes the whole output."""
    command = [zwquiz, "simulate", "--rule", rule, "--games", str(games), "--seed", str(seed)]
    if assets:
        command += ["--assets", assets]
    try:
        run = subprocess.run(command + ["--"] + list(files), capture_output=True, text=True, timeout=timeout)
        lists = json.loads(run.stdout)["lists"]
    except (OSError, subprocess.SubprocessError, ValueError, KeyError) as e:
        return None, f"zwquiz simulate did not run: {e}"
    if run.returncode not in (0, 1) or len(lists) != len(files):
        return None, f"zwquiz simulate ended with status {run.returncode}: {run.stderr.strip()}"
    return dict(zip(files, lists)), None


def longest_share(questions):
    """(single-answer questions, those whose right answer is the only longest option, chance):
    chance sums 1/answers over the single-answer questions that have a unique longest option,
    what a right answer placed at random would score."""
    single = [q for q in questions if sum(c for _, c in q.answers) == 1]
    hits, chance = 0, 0.0
    for q in single:
        lengths = [len(t) for t, _ in q.answers]
        longest = max(lengths)
        if lengths.count(longest) != 1:
            continue
        chance += 1 / len(q.answers)
        hits += next(len(t) for t, c in q.answers if c) == longest
    return len(single), hits, chance


def _key(text):
    return text.strip().casefold()


def answer_leaks(questions):
    """(record, message) for every follow-up holding a right answer of its level and every right
    answer standing in its own question; answers of two characters or more, blanks at the ends
    left out, Latin letters compared without regard to case."""
    rights = [(k, t.strip()) for k, q in enumerate(questions, 1) for t, c in q.answers
              if c and len(t.strip()) >= 2]
    out = []
    for k, q in enumerate(questions, 1):
        follow = _key(q.followup)
        for source, t in rights:
            if follow and _key(t) in follow:
                whose = "its own" if source == k else f"question {source}'s"
                out.append((k, f"the follow-up gives away {whose} right answer '{t}'"))
        for t, c in q.answers:
            if c and len(t.strip()) >= 2 and _key(t) in _key(q.text):
                out.append((k, f"the right answer '{t.strip()}' stands in the question"))
    return out
