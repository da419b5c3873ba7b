"""The content check's rules on small fixtures: the only-longest share, answers given away, the
matching boards and their clashes, and the check's own verdicts on a scene's pair set. The blind
player is the game's own (`zwquiz simulate`, tests/authoring/simulate_test.cpp); how its games
compare with the game played through the runner: tests/e2e/blind_player.sh."""
import json
import os
import sys
import tempfile
import types
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import pairboards  # noqa: E402
import quizplay  # noqa: E402
from quizplay import Question  # noqa: E402


def load_script(name, path):
    """A tool script as a module: its file name has a dash, so it cannot be imported by name."""
    module = types.ModuleType(name)
    module.__file__ = path
    sys.modules[name] = module
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


check_content = load_script("check_content", os.path.join(ROOT, "tools", "check-content.py"))

class LongestAndLeaks(unittest.TestCase):
    def test_only_longest_share_and_chance(self):
        questions = [
            Question(100, [("long one", True), ("no", False), ("nay", False)]),   # hit, chance 1/3
            Question(100, [("yes", True), ("longer", False)]),                    # chance 1/2
            Question(100, [("same", True), ("size", False)]),                     # tie: not counted
            Question(100, [("long one", True), ("long two", True), ("x", False)]),  # two right: left out
        ]
        single, hits, chance = quizplay.longest_share(questions)
        self.assertEqual((single, hits), (3, 1))
        self.assertAlmostEqual(chance, 1 / 3 + 1 / 2)

    def test_follow_ups_and_questions_that_give_answers_away(self):
        questions = [
            Question(100, [("Apple", True), ("梨", False)], "哪一個是水果？", "蘋果的英文是 apple。"),
            Question(100, [("鳳梨", True), ("火", False)], "哪一個是黃色的？", "鳳梨和香蕉都是黃色的。"),
            Question(100, [("車站", True), ("車", False)], "火車停在哪裡？車站嗎？", "火是熱的。"),
            Question(100, [("好", True), ("壞", False)], "好不好？", "好的鳳梨很甜。"),
        ]
        self.assertEqual(quizplay.answer_leaks(questions), [
            (1, "the follow-up gives away its own right answer 'Apple'"),
            (2, "the follow-up gives away its own right answer '鳳梨'"),
            (3, "the right answer '車站' stands in the question"),
            (4, "the follow-up gives away question 2's right answer '鳳梨'"),
        ])


class GivenAway(unittest.TestCase):
    # Nine questions: a pair of characters that stands in two of them is distinctive, one in
    # three (more than a quarter) is a topic word of the level.
    LEVEL = [
        Question(100, [("蘋果", True), ("香蕉", False)], "下列哪一個是紅色的？"),
        Question(200, [("香蕉", True), ("蘋果", False)], "猴子最愛吃什麼？"),
        Question(200, [("開市迎財神", True), ("走親戚", False)], "大年初五，商家常做什麼？"),
        Question(200, [("徹夜不睡", True), ("初五開市迎接財神", False)], "除夕「守歲」是指什麼？"),
        Question(300, [("水果", True), ("蔬菜", False)], "香蕉屬於哪一類？"),
        Question(300, [("紫外線更強", True), ("氣溫低", False)], "高山上為什麼要戴墨鏡？"),
        Question(300, [("白內障", True), ("蛀牙", False)], "眼睛曬太多紫外線，容易得什麼？"),
        Question(300, [("一樣要", True), ("不必", False)], "陰天也要防紫外線嗎？"),
        Question(300, [("鑽石", True), ("珍珠", False)], "天然最硬的寶石是哪一種？"),
    ]

    def test_right_answers_shown_before_their_question_can_be_asked(self):
        self.assertEqual(quizplay.spoilers(self.LEVEL, "水果類"), [
            # an earlier bonus level's option is the answer (the later question holding the
            # earlier one's answer, 蘋果 in question 2, gives nothing away)
            (1, 2, "question 1 shows '香蕉', which gives away the right answer '香蕉'"),
            # a wrong option of the same bonus level holds the answer's distinctive terms
            (4, 3, "question 4 shows '初五開市迎接財神', which gives away the right answer '開市迎財神' by 市迎, 財神, 開市"),
            (0, 5, "the right answer '水果' stands in the level's title"),
            # 紫外 and 外線 stand in three of nine questions: the level's topic, no give-away
        ])

    def test_near_duplicates_across_levels(self):
        lists = {
            1: [Question(400, [("天狼星", True), ("北極星", False)], "除了太陽以外，夜空中看來最亮的恆星是哪一顆？")],
            2: [Question(400, [("天狼星", True), ("織女星", False)], "除了太陽以外，夜空中用肉眼看來最亮的恆星是哪一顆？"),
                Question(300, [("金星", True), ("火星", False)], "夜空中最亮的行星是哪一顆？"),
                Question(100, [("雞", True), ("狗", False)], "下列哪一種動物會下蛋？")],
            # the same answer for another question: the framing words alone make no duplicate
            3: [Question(100, [("雞", True), ("貓", False)], "下列哪一種動物沒有牙齒？")],
        }
        self.assertEqual(quizplay.near_duplicates(lists), [((1, 1), (2, 1))])

    def test_places_of_the_right_answers_against_chance(self):
        questions = [
            Question(100, [("a", True), ("b", False), ("c", False), ("d", False)]),
            Question(100, [("a", True), ("b", False), ("c", False)]),
            Question(100, [("a", False), ("b", True)]),
            Question(100, [("a", True), ("b", True), ("c", False)]),  # two right: left out
        ]
        places = quizplay.right_places(questions)
        self.assertEqual({p: c for p, (c, _) in places.items()}, {0: 2, 1: 1, 2: 0, 3: 0})
        for place, expected in {0: 1 / 4 + 1 / 3 + 1 / 2, 1: 1 / 4 + 1 / 3 + 1 / 2, 2: 1 / 4 + 1 / 3, 3: 1 / 4}.items():
            self.assertAlmostEqual(places[place][1], expected)


class BlindVerdicts(unittest.TestCase):
    """The verdicts on the blind players' pass rates, which `zwquiz simulate` reports per level
    and rule: no rule at 3% or more in any level, the best pair at 5% or more in two levels at most."""

    def verdicts(self, high):
        rates = {level: {rule: 0.01 for rule in check_content.BLIND_RULES + check_content.BLIND_PAIRS}
                 for level in range(1, 6)}
        for level, rule, rate in high:
            rates[level][rule] = rate
        c = check_content.Checker("", {})
        best = c.check_blind(rates, 2000)
        return c.errors, best

    def test_rules_and_pairs_against_their_limits(self):
        pairs = lambda n: [(level, "odd+longest", 0.05) for level in range(1, n + 1)]
        cases = {
            "all low": ([], 0),
            "a rule just under its limit": ([(3, "odd", 0.0299)], 0),
            "a rule at its limit": ([(3, "odd", 0.03)], 1),
            "two rules of one level": ([(3, "odd", 0.04), (3, "largest", 0.031)], 2),
            "the best pair at 5% in two levels": (pairs(2), 0),
            "in three levels": (pairs(3), 1),
            # the best pair counts once per level, whichever pair it is
            "two pairs of one level": (pairs(2) + [(2, "central+odd", 0.06)], 0),
        }
        for name, (high, errors) in cases.items():
            with self.subTest(name):
                self.assertEqual(len(self.verdicts(high)[0]), errors)

    def test_best_rule_and_pair_per_level(self):
        _, best = self.verdicts([(2, "shortest", 0.02), (2, "central+question", 0.04)])
        self.assertEqual(best[2], (("shortest", 0.02), ("central+question", 0.04)))


class Boards(unittest.TestCase):
    DEFAULTS = dict(pairboards.DEFAULTS)

    def test_board_sizes(self):
        cases = [(18, {}, [4, 6, 8]), (31, {}, [4, 6, 8, 8, 5]), (5, {}, [4, 1]),
                 (12, {"pairsMaximum": 5}, [4, 5, 3]), (3, {"pairsCount": 0}, [])]
        for n, changed, sizes in cases:
            with self.subTest(n=n, changed=changed):
                self.assertEqual(pairboards.board_sizes(n, dict(self.DEFAULTS, **changed)), sizes)

    def test_who_can_share_a_board(self):
        pairs = [(str(i), str(-i)) for i in range(6)]
        fixed = pairboards.PairSet("s", "pairsTextText", pairs, dict(self.DEFAULTS, randomizePairs=False))
        self.assertEqual(pairboards.can_share(fixed), {(i, j) for i in range(4) for j in range(i + 1, 4)} | {(4, 5)})
        shuffled = pairboards.PairSet("s", "pairsTextText", pairs, dict(self.DEFAULTS))
        self.assertEqual(len(pairboards.can_share(shuffled)), 15)

    def test_clashes_by_table_and_by_shared_character(self):
        table = {"pictures": {"cat": {"milk"}}, "words": {"貓": {"牛奶"}}}
        pictures = pairboards.PairSet("s", "pairsImageImage", [("cat", "fish"), ("cow", "milk"), ("milk", "cat")],
                                      dict(self.DEFAULTS))
        # A first card fits another pair's second card; two first cards do not meet.
        self.assertEqual(pairboards.all_clashes(pictures, table), [("cat", "milk")])
        words = pairboards.PairSet("s", "pairsTextText", [("貓", "喵喵"), ("乳牛", "牛奶"), ("汽車", "加油站"),
                                                          ("火車", "車站")], dict(self.DEFAULTS))
        self.assertEqual(pairboards.all_clashes(words, table), [("貓", "牛奶"), ("汽車", "車站")])

    def test_share_of_games_with_a_clash(self):
        # Three pairs on boards of two and one: a given two meet in one game of three.
        settings = dict(self.DEFAULTS, pairsCount=2)
        ps = pairboards.PairSet("s", "pairsImageImage", [("cat", "fish"), ("cow", "milk"), ("dog", "bone")], settings)
        share = pairboards.clash_share(ps, {"pictures": {"cat": {"milk"}}}, games=6000)
        self.assertAlmostEqual(share, 1 / 3, delta=0.03)


class MatchingSetCheck(unittest.TestCase):
    def test_a_scene_set_is_checked_against_the_entries_and_the_clash_table(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "assets/pairs"))
            os.makedirs(os.path.join(root, "assets/scenes"))
            with open(os.path.join(root, "assets/pairs/clashes.json"), "w", encoding="utf-8") as f:
                json.dump({"words": {"貓": ["牛奶"]}}, f, ensure_ascii=False)
            scene = {"objects": [{"name": "GameController", "components": [
                {"type": "ELKGameController"},
                {"type": "ELKPairsTextText", "pairsTextText": [
                    {"firstText": "貓", "secondText": "喵喵"}, {"firstText": "乳牛", "secondText": "牛奶"},
                    {"firstText": "狗", "secondText": "汪汪"}, {"firstText": "汽車", "secondText": "加油站"},
                    {"firstText": "輪船", "secondText": "車站"}]}]}]}
            with open(os.path.join(root, "assets/scenes/ZW_GameImageImageH.json"), "w", encoding="utf-8") as f:
                json.dump(scene, f, ensure_ascii=False)
            entries = [{"word": w, "pairWord": p} for w, p in
                       [("貓", "喵喵"), ("乳牛", "牛奶"), ("汽車", "加油站"), ("輪船", "車站")]]
            c = check_content.Checker(root, {})
            c.check_matching_sets(entries)
            where = "assets/scenes/ZW_GameImageImageH.json pairsTextText: "
            self.assertEqual(c.errors, [
                where + "pair '乳牛' - '牛奶' shares '牛': matched by sight, not by meaning",
                where + "pair '狗' - '汪汪' is no entry of pairs.json",
                where + "'貓' also fits '牛奶' of another pair that can share its board (the clash table)",
                where + "'汽車' shares '車' with '車站' of another pair that can share its board, which misleads",
            ])


if __name__ == "__main__":
    unittest.main()
