"""What the content checks ask of a question list beyond its form: the share of questions whose
right answer is the only longest option, the answers that the texts give away, and blind play,
which the game itself does: `zwquiz simulate` plays a list by the quiz's own rules (the round
model of src/quiz/round.h, with the quiz level layout's settings) for a player who taps the
options in the order of a named rule. Used by check-content.py.
"""

import json
import subprocess
import unicodedata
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


def _bigrams(text):
    return {text[i:i + 2] for i in range(len(text) - 1)}


def _texts(q):
    return [q.text, q.followup] + [t for t, _ in q.answers]


def spoilers(questions, title=""):
    """(record that tells, record told, message; record 0 for the title) for every right answer of
    a question that another question of the level shows before it can be asked: in its question,
    options or follow-up, whole or by its distinctive terms, where the game can ask that other question first (its
    bonus is not higher: the list is sorted by bonus and a bonus level is never gone back to).
    The level's title is on screen all the time: a right answer in it is given away too. Answers
    of two characters or more, compared without regard to case. A distinctive term is a pair of
    neighbouring characters of the answer that stands neither in its own question, its wrong
    options nor the title, and in at most a quarter of the level's questions (the level's topic
    words are no give-away); a text that holds at least two of them and at least half the answer's
    pairs tells it."""
    topic = {}
    for q in questions:
        for pair in set().union(*(_bigrams(_key(t)) for t in _texts(q))):
            topic[pair] = topic.get(pair, 0) + 1
    shown_title = _key(title)
    out = []
    for b, told in enumerate(questions, 1):
        own = [_key(told.text), shown_title] + [_key(t) for t, c in told.answers if not c]
        for right in dict.fromkeys(_key(t) for t, c in told.answers if c and len(t.strip()) >= 2):
            if right in shown_title:
                out.append((0, b, f"the right answer '{right}' stands in the level's title"))
            terms = {p for p in _bigrams(right)
                     if not any(p in o for o in own) and 4 * topic.get(p, 0) <= len(questions)}
            for a, tells in enumerate(questions, 1):
                if a == b or tells.bonus > told.bonus:
                    continue
                for text in filter(None, map(_key, _texts(tells))):
                    if right in text:
                        out.append((a, b, f"question {a} shows '{text}', which gives away the right answer '{right}'"))
                        break
                    held = sorted(p for p in terms if p in text)
                    if len(held) >= 2 and 2 * len(held) >= len(_bigrams(right)):
                        out.append((a, b, f"question {a} shows '{text}', which gives away the right answer "
                                          f"'{right}' by {', '.join(held)}"))
                        break
    return out


# Characters that frame a question rather than say what it asks about.
_FRAME = set("下列哪一個種些是什麼的了嗎呢有在為會可以通常最答對其中即")


def _asked(text):
    return {c for c in text if not c.isspace() and c not in _FRAME and not unicodedata.category(c).startswith("P")}


def near_duplicates(lists, shared_min=6):
    """((level, record), (level, record)) of every two questions, in one level or two, with a right
    answer in common whose question texts share most of their characters (more than half of the
    shorter text's, at least `shared_min`), leaving out punctuation and the words that frame a
    question."""
    items = [(level, k, q, {_key(t) for t, c in q.answers if c}, _asked(q.text))
             for level, questions in sorted(lists.items()) for k, q in enumerate(questions, 1)]
    out = []
    for i, (l1, k1, _, r1, a1) in enumerate(items):
        for l2, k2, _, r2, a2 in items[i + 1:]:
            common = len(a1 & a2)
            if r1 & r2 and common >= shared_min and 2 * common > min(len(a1), len(a2)):
                out.append(((l1, k1), (l2, k2)))
    return out


def right_places(questions):
    """Per place in the record (0 first): (single-answer questions whose right answer stands
    there, what chance gives), chance summing 1 / answers over the questions that have the place."""
    counts, chance = {}, {}
    for q in questions:
        if sum(c for _, c in q.answers) != 1:
            continue
        for place, (_, correct) in enumerate(q.answers):
            counts[place] = counts.get(place, 0) + correct
            chance[place] = chance.get(place, 0.0) + 1 / len(q.answers)
    return {p: (counts[p], chance[p]) for p in sorted(counts)}
