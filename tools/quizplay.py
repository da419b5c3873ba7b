"""How far a player gets on a question list without reading it: the share of questions whose
right answer is the only longest option, and a blind player who taps the longest answer first,
then the next longest, played by the quiz controller's own rules. Used by check-content.py.

The game follows src/quiz (question_cycle.cpp, controller_setup.cpp, players_endings.cpp):
- the list is shuffled, then sorted by bonus (equal bonuses stay in random order);
- an ask moves to the next question while fewer than `questionsPerGroup` questions of the bonus
  level were answered right; after that many it jumps to the first question with a higher
  bonus; right answers count across levels when a level runs out;
- each ask counts against `questionLimit` (clamped to the list's length): the ask past it, or
  past the list's end, is the victory;
- answers are shuffled at every ask; the player taps one at once, so no question times out;
- a right answer earns the current bonus; a wrong one multiplies it by `bonusLoss`, and the
  `maximumMistakes`-th wrong answer ends the question without points and costs a life; with no
  lives left the game is over;
- both end screens store the displayed score, which counts up to the earned score and settles
  on the next whole number at or above it before the game ends (every answer is followed by at
  least a second of reveal).
"""

import json
import math
import os
import random
import unicodedata
from dataclasses import dataclass, fields

UNLOCK_SCORE = 1900


@dataclass
class Rules:
    """The controller's settings that decide a game; defaults are the controller's own."""
    questionsPerGroup: int = 2
    questionLimit: int = 0
    lives: float = 3.0
    maximumMistakes: int = 2
    bonusLoss: float = 0.5
    firstQuestion: int = 1

    @classmethod
    def of_level_layout(cls, root):
        """The rules of the quiz level layout (assets/prefabs/QuizLevel.json), which every
        level scene plays with."""
        with open(os.path.join(root, "assets/prefabs/QuizLevel.json"), encoding="utf-8") as f:
            layout = json.load(f)
        settings = {}

        def walk(node):
            for c in node.get("components", []):
                if c.get("type") == "OWLGameController":
                    settings.update(c)
            for child in node.get("children", []):
                walk(child)
        walk(layout)
        if not settings:
            raise ValueError("the quiz level layout has no OWLGameController")
        return cls(**{f.name: type(f.default)(settings[f.name]) for f in fields(cls) if f.name in settings})


@dataclass
class Question:
    bonus: float
    answers: list          # [(text, is_correct)] in list order
    text: str = ""
    followup: str = ""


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


def blind_order(answers, rng):
    """The order in which the blind player taps: longest first, ties in the shown (shuffled) order."""
    shown = list(answers)
    rng.shuffle(shown)
    return sorted(shown, key=lambda a: -len(a[0]))


def play(questions, rules, rng, order=blind_order):
    """One single-player game; returns the score the end screen stores."""
    qs = list(questions)
    rng.shuffle(qs)
    qs.sort(key=lambda q: q.bonus)
    n = len(qs)
    limit = min(max(rules.questionLimit, 0), n)
    current = rules.firstQuestion - 2
    right_in_level = asked = 0
    bonus = earned = shown = 0.0
    lives = rules.lives
    while True:
        if right_in_level < rules.questionsPerGroup:
            current += 1
        else:
            if 0 <= current < n:
                level = qs[current].bonus
                while current < n and qs[current].bonus <= level:
                    current += 1
            right_in_level = 0
        current = max(current, 0)
        if current >= n:
            return shown
        q = qs[current]
        if bonus > q.bonus:
            right_in_level = 0
        bonus = q.bonus
        if limit > 0:
            asked += 1
            if asked > limit:
                return shown
        mistakes, answered = 0, False
        for _, correct in order(q.answers, rng):
            if correct:
                right_in_level += 1
                earned += bonus
                if shown < earned:
                    shown = float(math.ceil(earned))
                answered = True
                break
            bonus *= rules.bonusLoss
            mistakes += 1
            if mistakes >= rules.maximumMistakes:
                bonus = 0
                break
        if not answered:
            # The question ended on mistakes (or, with every answer tried, on the clock).
            lives -= 1
            if lives <= 0:
                return shown


def blind_pass_rate(questions, rules, games=2000, seed=1):
    """Share of blind games whose stored score reaches the unlock score."""
    rng = random.Random(seed)
    return sum(play(questions, rules, rng) >= UNLOCK_SCORE for _ in range(games)) / games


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
    """(record that tells, record told, message) for every right answer of a question that another
    question of the level shows before it can be asked: in its question, options or follow-up,
    whole or by its distinctive terms, where the game can ask that other question first (its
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
                        out.append((a, b, f"'{text}' gives away question {b}'s right answer '{right}'"))
                        break
                    held = sorted(p for p in terms if p in text)
                    if len(held) >= 2 and 2 * len(held) >= len(_bigrams(right)):
                        out.append((a, b, f"'{text}' gives away question {b}'s right answer '{right}' "
                                          f"by {', '.join(held)}"))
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
