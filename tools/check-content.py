#!/usr/bin/env python3
"""Checks the game's content: the 43 question lists, their pictures, the level titles,
the matching pairs and the sound files.

Usage: tools/check-content.py [--table] [--root DIR] [--zwquiz PATH] [--simulate PATH] [--games N]

For every assets/questions/ZW_GameN.xml it checks that the document is well-formed and
written in the exact form our writer emits (root, record, Question, optional Followup,
optional Image, Bonus, Time, Answers with one attributed Answer per answer), that every
question has text, 2 to 4 answers with at least one correct and no answer twice, a
positive Bonus and a Time of at least 10 seconds, texts short enough for their labels,
that no question text appears twice anywhere, that every picture exists, and that a
flawless single player scores between 2200 and 3000 points, so that the 1900 needed to
open the next level takes most answers right at the first try. All of our own text must
come out of OpenCC's s2twp conversion unchanged (Traditional characters, Taiwan wording);
the category labels of the level buttons are fixed texts and are exempt. Exits 1 with a
list of problems on any failure.

A list must also be won by reading it. Per level, the right answer may be the only longest
option of a single-answer question at most round(chance) + 1 times, where chance sums
1 / answers over the single-answer questions that have a unique longest option (and over the
whole game at most 1.15 x chance). Blind players who tap the options in the order of a rule that
never reads them (the longest, the shortest, most characters shared with the question, most and
fewest shared with the other options, the largest and the smallest number, and each ordered pair
of these: one rule, ties broken by the other), each played by the level scenes' own rules
(the game's `zwquiz simulate`, N games per level and rule, 2000 by default, from a fixed seed):
no single rule reaches the unlock score in 3% of the games or more, and the best pair of a level
does so in 5% or more in at most two levels. No follow-up holds a right answer of its level, no
right answer stands in its own question, in the level's title or in the question, options or
follow-up of another question that the game can ask before it (whole or by its distinctive
terms), no question asks what another one of any level asks with the same right answer, and no
place of the records (first answer, second, ...) holds the right answer more than twice beyond
chance. --table prints these figures per level, with each level's best rule and best pair.

The matching scenes' word-word and picture-picture sets are made of entries of
assets/pairs/pairs.json, and no two cards that can meet on a board pair sensibly other than as
given: assets/pairs/clashes.json lists the pairings a player could also make, and in a word set
no first card shares a character with a second card, its own included (tools/pairboards.py).

Every list must also pass the game's own author check, `zwquiz check --strict`, which reads
it with the game's reader and warns, among other things, about a follow-up that contains one
of its question's right answers; the flawless score is the one that check reports, played by
the game's controller. PATH is the game's executable (default: build/debug, then
build/release). The blind games are played by --simulate's executable when it is given (an
optimised build plays the 49 rules' games many times faster than the sanitizer build), else by
--zwquiz's.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET

import pairboards
import quizplay

LEVELS = 43
MIN_QUESTIONS = 12
MIN_TIME = 10
MAX_ANSWERS = 4          # the quiz scenes have four answer buttons
# Longest texts, in characters, that still fit their labels in two lines at the quiz layout.
MAX_QUESTION_CHARS, MAX_ANSWER_CHARS, MAX_FOLLOWUP_CHARS = 40, 20, 40
PERFECT_MIN, PERFECT_MAX = 2200, 3000
UNLOCK_SCORE = quizplay.UNLOCK_SCORE
# A level may have the right answer as the only longest option this many times beyond chance
# (rounded); the whole game this factor of chance; a blind player may open a level this often.
LONGEST_OVER_CHANCE, LONGEST_GAME_FACTOR = 1, 1.15
# The blind players: rules that rank the options without reading them (zwquiz simulate's names),
# and every ordered pair of two of them (the first rule, ties broken by the second). No rule may
# open a level in this share of games; the best pair of a level may reach the second share in
# at most PAIR_LEVELS_ALLOWED levels.
BLIND_RULES = ("longest", "shortest", "question", "central", "odd", "largest", "smallest")
BLIND_PAIRS = tuple(f"{a}+{b}" for a in BLIND_RULES for b in BLIND_RULES if a != b)
RULE_MAX_PASS, PAIR_MAX_PASS, PAIR_LEVELS_ALLOWED = 0.03, 0.05, 2
# A place in the records (first answer, second, ...) may hold the right answer this many times
# beyond chance per level, so that a reader of the file or a layout that shows the answers in
# file order learns nothing from it.
RIGHT_PLACE_OVER_CHANCE = 2

# The level buttons' category labels (levels 2..43), fixed texts of the level-select
# screen, exempt from the OpenCC check. The level titles (the quiz's title and the wheel's
# slices) are these labels, except where a label is not in standard Taiwan form: there the
# title is the form of TITLE_FORMS, which passes the OpenCC check.
BUTTON_LABELS = [
    "圓形的東西", "擁有巧克力口味", "三國演義", "在一般公園看得到的", "四字成語", "有輪子的",
    "被炒魷魚的原因", "水果類", "家庭電器", "動物類", "肉眼看得見", "大自然現象", "連接成語",
    "會發亮的", "蔬菜類", "何時適合戴墨鏡", "有牙齒", "電腦的功能", "嬰兒會哭", "敲到頭會痛",
    "嬰兒不適合吃的", "熱的物品／食物", "通常含有動物的食物", "豆制品", "新年祝福語",
    "一般有添加糖分的", "女歌手", "需要用兩隻手做的事情", "會用到電的東西", "會用到嘴巴的事情",
    "媽媽期望孩子", "什麼時候會用到火", "生活在海洋里", "運動會可以看到的", "紅色的東西",
    "能在天上飛的東西", "犯法的事情", "與新年有關的", "廚房的物品", "辦公室的文具用品",
    "服飾 / 首飾", "火車站會有的",
]
assert len(BUTTON_LABELS) == LEVELS - 1
TITLE_FORMS = {"豆制品": "豆製品", "生活在海洋里": "生活在海洋裡", "服飾 / 首飾": "服飾／首飾"}

SOUND_EFFECTS = ["question", "correct", "wrong", "timeup", "gameover", "victory", "click"]
SOUND_RATE = 22050
MAX_EFFECT_SECONDS = 1.5

INT_RE = re.compile(r"^\s*[+-]?[0-9]+\s*$")


def question_of(rec):
    """A record as the play checks see it (missing parts read as empty)."""
    def text(el):
        return "".join(el.itertext()) if el is not None else ""
    bonus = text(rec.find("Bonus"))
    answers = [(text(a), next(iter(a.attrib.values()), "").strip().lower() == "true")
               for a in (rec.find("Answers") if rec.find("Answers") is not None else [])]
    return quizplay.Question(float(bonus) if INT_RE.match(bonus) else 0.0, answers,
                             text(rec.find("Question")), text(rec.find("Followup")))


def components(node):
    """Every component of a scene, a prefab or an object below it, in file order."""
    if isinstance(node, dict):
        for c in node.get("components", []):
            yield c
        for child in node.get("objects", []) + node.get("children", []):
            yield from components(child)


def find_zwquiz(root, given):
    if given:
        return given
    for preset in ("debug", "release"):
        path = os.path.join(root, "build", preset, "src", "app", "zwquiz")
        if os.access(path, os.X_OK):
            return path
    return None


def author_check(zwquiz, root, rels):
    """Runs `zwquiz check --strict --json` on the lists; returns {rel: report} or a problem."""
    try:
        run = subprocess.run([zwquiz, "check", "--strict", "--json"] + [os.path.join(root, r) for r in rels],
                             capture_output=True, text=True, timeout=600)
        files = json.loads(run.stdout)["files"]
    except (OSError, subprocess.SubprocessError, ValueError, KeyError) as e:
        return None, f"zwquiz check did not run: {e}"
    if run.returncode not in (0, 1) or len(files) != len(rels):
        return None, f"zwquiz check ended with status {run.returncode}: {run.stderr.strip()}"
    return dict(zip(rels, files)), None


class Checker:
    def __init__(self, root, reports):
        self.root = root
        self.reports = reports   # rel -> the game's author check of that list
        self.questions = {}      # level -> [quizplay.Question] as read here
        self.errors = []
        self.own_texts = []      # (where, text) pairs for the OpenCC check
        self.question_seen = {}  # normalised question text -> where

    def error(self, where, message):
        self.errors.append(f"{where}: {message}")

    def own_text(self, where, text):
        self.own_texts.append((where, text))

    def read_json(self, rel):
        """The parsed file, or None with the problem noted."""
        try:
            with open(os.path.join(self.root, rel), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError) as e:
            self.error(rel, f"unreadable: {e}")
            return None

    # --- question lists -------------------------------------------------------------

    def check_level(self, level):
        rel = f"assets/questions/ZW_Game{level}.xml"
        path = os.path.join(self.root, rel)
        if not os.path.isfile(path):
            self.error(rel, "missing")
            return None
        try:
            tree = ET.parse(path)
        except ET.ParseError as e:
            self.error(rel, f"not well-formed XML: {e}")
            return None
        root = tree.getroot()
        records = [el for el in root.iter("record")]
        for child in root:
            if child.tag != "record":
                self.error(rel, f"unexpected element <{child.tag}> under the root")
        if len(records) < MIN_QUESTIONS:
            self.error(rel, f"{len(records)} questions, at least {MIN_QUESTIONS} wanted")
        for k, rec in enumerate(records, 1):
            self.check_record(f"{rel} record {k}", rec)
        self.questions[level] = [question_of(rec) for rec in records]

        report = self.reports.get(rel)
        if report is None:
            return len(records), 0, 0
        if not report["readable"]:
            e = report["error"]
            self.error(rel, f"the game cannot read it: line {e['line']}, column {e['column']}: {e['message']}")
            return len(records), 0, 0
        for w in report["warnings"]:
            self.error(f"{rel} record {w['record']}", f"zwquiz check: {w['message']} ({w['kind']})")
        run = report.get("perfectRun")
        if not run or not run["victory"]:
            self.error(rel, "a flawless single player does not reach the victory screen")
            return len(records), 0, 0
        score = run["score"]
        if not PERFECT_MIN <= score <= PERFECT_MAX:
            self.error(rel, f"perfect score {score:g} outside {PERFECT_MIN}..{PERFECT_MAX} "
                            f"({run['rightAnswers']} questions answered)")
        if score < UNLOCK_SCORE:
            self.error(rel, f"perfect score {score:g} cannot reach {UNLOCK_SCORE}")
        return len(records), score, run["rightAnswers"]

    def check_record(self, where, rec):
        order = [child.tag for child in rec]
        allowed = re.fullmatch(r"Question (Followup )?(Image )?Bonus Time Answers ?",
                               " ".join(order) + " ")
        if not allowed:
            self.error(where, f"children {order}, expected Question, [Followup], [Image], "
                              "Bonus, Time, Answers in this order")
        if rec.attrib:
            self.error(where, "record carries attributes")
        get = {child.tag: child for child in rec}

        question = "".join(get["Question"].itertext()) if "Question" in get else ""
        if not question.strip():
            self.error(where, "empty Question")
        else:
            where = f"{where} ({question})"
            self.own_text(where, question)
            if len(question) > MAX_QUESTION_CHARS:
                self.error(where, f"question longer than {MAX_QUESTION_CHARS} characters")
            key = re.sub(r"\s+", "", question)
            if key in self.question_seen:
                self.error(where, f"question text repeated, first in {self.question_seen[key]}")
            else:
                self.question_seen[key] = where

        if "Followup" in get:
            followup = "".join(get["Followup"].itertext())
            if not followup.strip():
                self.error(where, "empty Followup (leave the element out instead)")
            if len(followup) > MAX_FOLLOWUP_CHARS:
                self.error(where, f"follow-up longer than {MAX_FOLLOWUP_CHARS} characters")
            self.own_text(where + " followup", followup)

        if "Image" in get:
            name = "".join(get["Image"].itertext())
            if not re.fullmatch(r"[a-z0-9_]+", name):
                self.error(where, f"image name '{name}' is not a plain lower-case name")
            elif not os.path.isfile(os.path.join(self.root, "assets/images", name + ".png")):
                self.error(where, f"image assets/images/{name}.png does not exist")

        bonus = self.integer(where, get, "Bonus")
        if bonus is not None and bonus <= 0:
            self.error(where, f"Bonus {bonus} is not positive")
        time = self.integer(where, get, "Time")
        if time is not None and time < MIN_TIME:
            self.error(where, f"Time {time} below {MIN_TIME} seconds")

        answers = get.get("Answers")
        if answers is None:
            return bonus
        if (answers.text or "").strip():
            self.error(where, "text directly inside Answers")
        texts, correct = [], 0
        for a in answers:
            if a.tag != "Answer":
                self.error(where, f"<{a.tag}> inside Answers")
                continue
            if len(a.attrib) != 1:
                self.error(where, "an Answer must carry exactly one attribute")
                continue
            value = next(iter(a.attrib.values()))
            if value not in ("True", "False"):
                self.error(where, f"Answer attribute value '{value}', expected True or False")
            correct += value == "True"
            text = "".join(a.itertext())
            if not text.strip():
                self.error(where, "empty Answer")
            if len(text) > MAX_ANSWER_CHARS:
                self.error(where, f"answer '{text}' longer than {MAX_ANSWER_CHARS} characters")
            if text in texts:
                self.error(where, f"answer '{text}' given twice")
            texts.append(text)
            self.own_text(where + " answer", text)
            if (a.tail or "").strip():
                self.error(where, "text between Answer elements")
        if not 2 <= len(texts) <= MAX_ANSWERS:
            self.error(where, f"{len(texts)} answers, expected 2..{MAX_ANSWERS}")
        if correct == 0:
            self.error(where, "no correct answer")
        if correct == len(texts):
            self.error(where, "every answer is correct")
        return bonus

    def integer(self, where, get, name):
        if name not in get:
            self.error(where, f"missing {name}")
            return None
        text = "".join(get[name].itertext())
        if not INT_RE.match(text):
            self.error(where, f"{name} '{text}' is not a whole number")
            return None
        return int(text)

    # --- playing without reading -------------------------------------------------------

    def blind_rates(self, zwquiz, games):
        """{level: {rule: share of blind games that reach the unlock score}} for every rule and
        pair of BLIND_RULES, from `zwquiz simulate` (the rules run side by side)."""
        rels = {level: f"assets/questions/ZW_Game{level}.xml" for level in self.questions}
        files = [os.path.join(self.root, r) for r in rels.values()]
        if not zwquiz or not files:
            return {}

        def run(rule):
            return rule, quizplay.simulate(zwquiz, files, rule, games, seed=1, assets=os.path.join(self.root, "assets"))

        rates = {level: {} for level in rels}
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            for rule, (results, problem) in pool.map(run, BLIND_RULES + BLIND_PAIRS):
                if problem:
                    self.error("zwquiz simulate", f"--rule {rule}: {problem}")
                    return {}
                for level, rel in rels.items():
                    result = results.get(os.path.join(self.root, rel), {})
                    if not result.get("readable", False):
                        self.error(rel, "zwquiz simulate could not read it")
                    rates[level][rule] = result.get("passRate", 0.0)
        return rates

    def check_blind(self, rates, games):
        """The verdicts on the blind players' pass rates; returns {level: ((best rule, its rate),
        (best pair, its rate))}."""
        best, opened_by_pairs = {}, []
        for level, by_rule in sorted(rates.items()):
            rel = f"assets/questions/ZW_Game{level}.xml"
            for rule in BLIND_RULES:
                if by_rule.get(rule, 0.0) >= RULE_MAX_PASS:
                    self.error(rel, f"a player who taps the options by the rule '{rule}' reaches {UNLOCK_SCORE} "
                                    f"in {100 * by_rule[rule]:.1f}% of {games} games (less than "
                                    f"{100 * RULE_MAX_PASS:g}% allowed)")
            top = [max(names, key=lambda r: (by_rule.get(r, 0.0), -names.index(r)))
                   for names in (BLIND_RULES, BLIND_PAIRS)]
            best[level] = tuple((r, by_rule.get(r, 0.0)) for r in top)
            if best[level][1][1] >= PAIR_MAX_PASS:
                opened_by_pairs.append(f"ZW_Game{level}.xml ({best[level][1][0]}, {100 * best[level][1][1]:.1f}%)")
        if len(opened_by_pairs) > PAIR_LEVELS_ALLOWED:
            self.error("assets/questions", f"the best pair of rules reaches {UNLOCK_SCORE} in "
                                           f"{100 * PAIR_MAX_PASS:g}% of games or more in {len(opened_by_pairs)} "
                                           f"levels (at most {PAIR_LEVELS_ALLOWED} allowed): "
                                           + ", ".join(opened_by_pairs))
        return best

    def check_play(self, titles):
        """Per level: the only-longest share against chance and the answers given away. Returns
        {level: (single, only longest, chance)}."""
        figures = {}
        for level, questions in sorted(self.questions.items()):
            rel = f"assets/questions/ZW_Game{level}.xml"
            single, hits, chance = quizplay.longest_share(questions)
            if hits > round(chance) + LONGEST_OVER_CHANCE:
                self.error(rel, f"the right answer is the only longest option in {hits} of {single} "
                                f"single-answer questions; chance is {chance:.1f}, at most "
                                f"{round(chance) + LONGEST_OVER_CHANCE} allowed")
            for record, message in quizplay.answer_leaks(questions):
                self.error(f"{rel} record {record}", message)
            for _, record, message in quizplay.spoilers(questions, titles.get(level, "")):
                self.error(f"{rel} record {record}", message)
            for place, (count, expected) in quizplay.right_places(questions).items():
                if count > expected + RIGHT_PLACE_OVER_CHANCE:
                    self.error(rel, f"the right answer stands at place {place + 1} of its record in {count} "
                                    f"single-answer questions; chance is {expected:.1f}, at most "
                                    f"{expected + RIGHT_PLACE_OVER_CHANCE:.1f} allowed")
            figures[level] = (single, hits, chance)
        for (l1, k1), (l2, k2) in quizplay.near_duplicates(self.questions):
            self.error(f"assets/questions/ZW_Game{l2}.xml record {k2}",
                       f"asks what ZW_Game{l1}.xml record {k1} asks, with the same right answer")
        hits = sum(f[1] for f in figures.values())
        chance = sum(f[2] for f in figures.values())
        if hits > LONGEST_GAME_FACTOR * chance:
            self.error("assets/questions", f"the right answer is the only longest option in {hits} "
                                           f"questions of the game; chance is {chance:.1f}, at most "
                                           f"{LONGEST_GAME_FACTOR:g} x chance allowed")
        return figures

    # --- level titles ---------------------------------------------------------------

    def check_titles(self):
        rel = "assets/questions/levels.json"
        try:
            with open(os.path.join(self.root, rel), encoding="utf-8") as f:
                levels = json.load(f)["levels"]
        except (OSError, ValueError, KeyError) as e:
            self.error(rel, f"unreadable: {e}")
            return {}
        titles = {}
        for entry in levels:
            titles[entry.get("level")] = entry.get("title", "")
            if entry.get("questions") != f"ZW_Game{entry.get('level')}.xml":
                self.error(rel, f"level {entry.get('level')}: questions file should be "
                                f"ZW_Game{entry.get('level')}.xml")
        if sorted(k for k in titles if isinstance(k, int)) != list(range(1, LEVELS + 1)):
            self.error(rel, f"levels should be 1..{LEVELS}, each once")
        for n, label in enumerate(BUTTON_LABELS, 2):
            title = TITLE_FORMS.get(label, label)
            if titles.get(n) != title:
                self.error(rel, f"level {n} title '{titles.get(n)}' should be '{title}' "
                                f"(the button label '{label}')")
        if not titles.get(1):
            self.error(rel, "level 1 has no title")
        for n, title in sorted((k, t) for k, t in titles.items() if isinstance(k, int)):
            if n == 1 or title in TITLE_FORMS.values():
                self.own_text(f"{rel} level {n} title", title)
        return titles

    def check_wheel(self, titles):
        """Each slice of the category wheel is named after the level whose list it plays."""
        rel = "assets/scenes/ZW_GameWheel.json"
        scene = self.read_json(rel)
        if scene is None:
            return
        categories = [c for c in components(scene) if c.get("type") == "Category"]
        if not categories:
            self.error(rel, "no categories")
        for c in categories:
            m = re.fullmatch(r"questions/ZW_Game([0-9]+)\.xml", str(c.get("questions")))
            title = titles.get(int(m.group(1))) if m else None
            if title is None:
                self.error(rel, f"category '{c.get('categoryName')}' plays no level's list")
            elif c.get("categoryName") != title:
                self.error(rel, f"category '{c.get('categoryName')}' should be named '{title}', "
                                f"the title of level {m.group(1)}")

    # --- matching pairs -------------------------------------------------------------

    def check_pairs(self):
        rel = "assets/pairs/pairs.json"
        data = self.read_json(rel)
        if data is None:
            return 0
        relations = data.get("relations", {})
        for key, text in relations.items():
            self.own_text(f"{rel} relation {key}", text)
        pairs = data.get("pairs", [])
        if len(pairs) < 24:
            self.error(rel, f"only {len(pairs)} pairs")
        seen = {}
        for i, p in enumerate(pairs):
            where = f"{rel} pair {i} ({p.get('name')})"
            for field in ("name", "image", "word", "pairWord", "relation", "secondImage",
                          "secondWord", "pictureRelation", "sound"):
                if not p.get(field):
                    self.error(where, f"missing {field}")
            # A picture, a name or a card text stands for one pair only, or two cards of
            # different pairs would look alike on the board.
            for kind, fields in (("name", ("name",)), ("picture", ("image", "secondImage")),
                                 ("text", ("word", "pairWord"))):
                for field in fields:
                    value = p.get(field)
                    if value in seen.setdefault(kind, set()):
                        self.error(where, f"{kind} '{value}' used twice")
                    seen[kind].add(value)
            for field in ("relation", "pictureRelation"):
                if p.get(field) and p[field] not in relations:
                    self.error(where, f"{field} '{p[field]}' not described under relations")
            for field in ("image", "secondImage"):
                if p.get(field) and not os.path.isfile(
                        os.path.join(self.root, "assets/images", p[field] + ".png")):
                    self.error(where, f"{field} assets/images/{p[field]}.png does not exist")
            if p.get("sound"):
                self.check_wave(where, os.path.join("assets/sounds", p["sound"]), None)
            for field in ("word", "pairWord", "secondWord"):
                if p.get(field):
                    self.own_text(f"{where} {field}", p[field])
        self.check_matching_sets(pairs)
        return len(pairs)

    def check_matching_sets(self, entries):
        """The word-word and picture-picture sets of the matching scenes: made of entries of
        pairs.json, and without a second sensible pairing among cards that can share a board."""
        rel = "assets/pairs/clashes.json"
        try:
            table = pairboards.load_clashes(os.path.join(self.root, rel))
        except (OSError, ValueError, AttributeError, TypeError) as e:
            self.error(rel, f"unreadable: {e}")
            return
        known = {"pictures": {(p.get("image"), p.get("secondImage")) for p in entries},
                 "words": {(p.get("word"), p.get("pairWord")) for p in entries}}
        scenes = sorted(glob.glob(os.path.join(self.root, "assets/scenes", "*.json")))
        for path in scenes:
            try:
                sets = pairboards.scene_pair_sets(path)
            except (OSError, ValueError, AttributeError) as e:
                self.error(os.path.relpath(path, self.root), f"unreadable: {e}")
                continue
            for ps in sets:
                where = f"assets/scenes/{ps.scene}.json {ps.field}"
                for first, second in ps.pairs:
                    if (first, second) not in known[ps.table]:
                        self.error(where, f"pair '{first}' - '{second}' is no entry of pairs.json")
                    if ps.table == "words" and pairboards.shared_characters(first, second):
                        self.error(where, f"pair '{first}' - '{second}' shares "
                                          f"'{''.join(pairboards.shared_characters(first, second))}': "
                                          "matched by sight, not by meaning")
                for first, second in pairboards.all_clashes(ps, table):
                    if second in table[ps.table].get(first, ()):
                        self.error(where, f"'{first}' also fits '{second}' of another pair that can "
                                          "share its board (the clash table)")
                    else:
                        shared = "".join(pairboards.shared_characters(first, second))
                        self.error(where, f"'{first}' shares '{shared}' with '{second}' of another "
                                          "pair that can share its board, which misleads")

    # --- sounds ---------------------------------------------------------------------

    def check_wave(self, where, rel, max_seconds):
        path = os.path.join(self.root, rel)
        try:
            with wave.open(path, "rb") as w:
                fmt = (w.getframerate(), w.getnchannels(), w.getsampwidth())
                seconds = w.getnframes() / w.getframerate()
        except (OSError, wave.Error, EOFError) as e:
            self.error(where, f"{rel}: not a readable WAV file ({e})")
            return
        if fmt != (SOUND_RATE, 1, 2):
            self.error(where, f"{rel}: {fmt[0]} Hz, {fmt[1]} channels, {8 * fmt[2]} bit; "
                              f"expected {SOUND_RATE} Hz mono 16 bit")
        if seconds <= 0.05:
            self.error(where, f"{rel}: practically silent length {seconds:.2f} s")
        if max_seconds is not None and seconds > max_seconds:
            self.error(where, f"{rel}: {seconds:.2f} s, longer than {max_seconds} s")

    def check_sounds(self):
        for name in SOUND_EFFECTS:
            self.check_wave("sounds", f"assets/sounds/{name}.wav", MAX_EFFECT_SECONDS)
        self.check_wave("sounds", "assets/sounds/music.wav", 30)

    # --- wording --------------------------------------------------------------------

    def check_wording(self):
        opencc = shutil.which("opencc")
        if not opencc:
            self.error("wording", "the opencc command is missing (Debian package opencc); "
                                  "it is needed to check the Traditional Chinese wording")
            return
        lines = [text.replace("\n", " ") for _, text in self.own_texts]
        try:
            run = subprocess.run([opencc, "-c", "s2twp"], input="\n".join(lines) + "\n",
                                 capture_output=True, text=True, check=True, timeout=120)
        except (OSError, subprocess.SubprocessError) as e:
            self.error("wording", f"opencc failed: {e}")
            return
        converted = run.stdout.split("\n")
        if len(converted) < len(lines):
            self.error("wording", "opencc returned fewer lines than it was given")
            return
        for (where, _), before, after in zip(self.own_texts, lines, converted):
            if before != after:
                self.error(where, f"not Taiwan Traditional wording: '{before}' -> s2twp "
                                  f"gives '{after}'")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--table", action="store_true",
                        help="print level / title / questions / perfect score")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="repository root (default: the one holding this script)")
    parser.add_argument("--zwquiz", help="the game's executable, for its author check")
    parser.add_argument("--simulate", help="the game's executable for the blind games (default: --zwquiz's)")
    parser.add_argument("--games", type=int, default=2000,
                        help="blind games per level and rule (default 2000)")
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    levels = [f"assets/questions/ZW_Game{n}.xml" for n in range(1, LEVELS + 1)]
    zwquiz = find_zwquiz(root, args.zwquiz)
    reports, problem = ({}, "the game's executable was not found: build it "
                            "(cmake --build --preset debug) or pass --zwquiz PATH") if not zwquiz else \
        author_check(zwquiz, root, [rel for rel in levels if os.path.isfile(os.path.join(root, rel))])
    c = Checker(root, reports or {})
    if problem:
        c.error("zwquiz check", problem)
    titles = c.check_titles()
    c.check_wheel(titles)
    rows = [(n, c.check_level(n)) for n in range(1, LEVELS + 1)]
    extra = sorted(f for f in os.listdir(os.path.join(c.root, "assets/questions"))
                   if f.endswith(".xml") and not re.fullmatch(r"ZW_Game([1-9]|[1-3][0-9]|4[0-3])\.xml", f))
    for f in extra:
        c.error(f"assets/questions/{f}", "not one of the level lists ZW_Game1..43.xml")
    play = c.check_play(titles)
    best = c.check_blind(c.blind_rates(args.simulate or zwquiz, args.games), args.games)
    pairs = c.check_pairs()
    c.check_sounds()
    c.check_wording()

    if args.table:
        print(f"{'level':>5}  {'questions':>9}  {'perfect':>7}  asked  {'single':>6}  {'longest':>7}  "
              f"{'chance':>6}  {'best rule':>19}  {'best pair':>26}  title")
        for n, r in rows:
            f, b = play.get(n), best.get(n)
            figures = f"{f[0]:>6}  {f[1]:>7}  {f[2]:>6.1f}" if f else f"{'-':>6}  {'-':>7}  {'-':>6}"
            blind = (f"{b[0][0]:>11} {100 * b[0][1]:>5.1f}%  {b[1][0]:>18} {100 * b[1][1]:>5.1f}%" if b else
                     f"{'-':>19}  {'-':>26}")
            counts = f"{r[0]:>9}  {r[1]:>7g}  {r[2]:>5}" if r else f"{'-':>9}  {'-':>7}  {'-':>5}"
            print(f"{n:>5}  {counts}  {figures}  {blind}  {titles.get(n, '')}")
        if play:
            print(f"{'all':>5}  {'':>9}  {'':>7}  {'':>5}  {sum(f[0] for f in play.values()):>6}  "
                  f"{sum(f[1] for f in play.values()):>7}  {sum(f[2] for f in play.values()):>6.1f}")
    total = sum(r[0] for _, r in rows if r)
    if c.errors:
        for e in c.errors:
            print("FAIL " + e, file=sys.stderr)
        print(f"content check failed: {len(c.errors)} problem(s)", file=sys.stderr)
        return 1
    print(f"content check passed: {LEVELS} levels, {total} questions, {pairs} pairs, "
          f"{len(c.own_texts)} texts in Taiwan Traditional wording")
    return 0


if __name__ == "__main__":
    sys.exit(main())
