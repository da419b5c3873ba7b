"""Which cards of a matching scene can meet on one board, and the pairings a player could
sensibly make there besides the right one. Used by check-content.py.

Boards follow the matching controller (src/matching): the pair set is shuffled once when the
scene starts (unless `randomizePairs` is off), the first board takes the next `pairsCount`
pairs of the list, and every later board `pairsIncrease` more, up to `pairsMaximum`, until the
list is used up. A pair's first card goes into the first group of the board and its second card
into the second, so a player always joins a card of one group with one of the other: a clash
is a first card that fits the second card of another pair on the same board.
"""

import json
import os
import random
from dataclasses import dataclass

# The controller's defaults.
DEFAULTS = {"pairsCount": 4, "pairsIncrease": 2, "pairsMaximum": 8, "randomizePairs": True}

# Holder and controller fields of the two kinds whose cards are joined by meaning, with the
# record fields of a pair's first and second card; the clash table's section for each.
KINDS = {
    "pairsImageImage": ("firstImage", "secondImage", "pictures"),
    "pairsTextText": ("firstText", "secondText", "words"),
}


@dataclass
class PairSet:
    scene: str
    field: str             # the controller's list field (a key of KINDS)
    pairs: list            # [(first card, second card)], picture cards by asset name
    settings: dict         # pairsCount, pairsIncrease, pairsMaximum, randomizePairs

    @property
    def table(self):
        return KINDS[self.field][2]


def board_sizes(n, settings):
    """Pairs on each board of a game through a list of n pairs."""
    sizes, count, used = [], settings["pairsCount"], 0
    while used < n:
        take = min(count, n - used)
        if take <= 0:
            break
        sizes.append(take)
        used += take
        count = min(max(count + settings["pairsIncrease"], 0), settings["pairsMaximum"])
    return sizes


def boards(pairs, settings, rng=None):
    """The boards of one game: lists of pair indices, in the order the list is shuffled to."""
    order = list(range(len(pairs)))
    if settings["randomizePairs"]:
        (rng or random.Random()).shuffle(order)
    out, start = [], 0
    for size in board_sizes(len(order), settings):
        out.append(order[start:start + size])
        start += size
    return out


def can_share(pair_set):
    """Index pairs (i, j), i < j, of pairs that can come onto one board."""
    n = len(pair_set.pairs)
    sizes = board_sizes(n, pair_set.settings)
    if pair_set.settings["randomizePairs"]:
        return {(i, j) for i in range(n) for j in range(i + 1, n)} if any(s >= 2 for s in sizes) else set()
    out = set()
    for board in boards(pair_set.pairs, pair_set.settings):
        out |= {(i, j) for i in board for j in board if i < j}
    return out


def load_clashes(path):
    """The clash table: {section: {first card: set of second cards}}, the pairings a player
    could sensibly make besides a card's own partner."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return {section: {first: set(seconds) for first, seconds in data.get(section, {}).items()}
            for section in ("pictures", "words")}


def shared_characters(a, b):
    """The characters of a that b has too, in a's order."""
    return [c for c in dict.fromkeys(a) if c in b]


def clashes_on(board, pair_set, table):
    """(first card, second card) of every clash among the pairs of one board: a first card that
    fits another pair's second card by the clash table, or, in a word set, shares a character
    with it (a shared character invites matching by sight)."""
    fits = table.get(pair_set.table, {})
    words = pair_set.table == "words"
    out = []
    for i in board:
        first = pair_set.pairs[i][0]
        for j in board:
            if i == j:
                continue
            second = pair_set.pairs[j][1]
            if second in fits.get(first, ()) or (words and shared_characters(first, second)):
                out.append((first, second))
    return out


def all_clashes(pair_set, table):
    """Every clash between two pairs that can share a board, each once, in list order."""
    out = []
    for i, j in sorted(can_share(pair_set)):
        out += clashes_on([i, j], pair_set, table)
    return out


def clash_share(pair_set, table, games=20000, seed=1):
    """Share of full games (every board to the victory) in which some board holds a clash."""
    rng = random.Random(seed)
    hit = 0
    for _ in range(games):
        hit += any(clashes_on(b, pair_set, table) for b in boards(pair_set.pairs, pair_set.settings, rng))
    return hit / games


def scene_pair_sets(scene_path):
    """The word-word and picture-picture pair sets of a scene file, each with the settings of
    the controller it reaches (holders hand their list to the controller on their object)."""
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    name = os.path.splitext(os.path.basename(scene_path))[0]
    out = []

    def walk(node):
        comps = node.get("components", [])
        controller = next((c for c in comps if c.get("type") == "ELKGameController"), None)
        if controller is not None:
            settings = {k: controller.get(k, v) for k, v in DEFAULTS.items()}
            lists = {f: controller[f] for f in KINDS if controller.get(f)}
            for c in comps:
                for f in KINDS:
                    if c.get("type", "").startswith("ELKPairs") and f in c:
                        lists[f] = c[f]
            for f, records in lists.items():
                first, second, _ = KINDS[f]
                pairs = [(card(r.get(first)), card(r.get(second))) for r in records]
                out.append(PairSet(name, f, pairs, settings))
        for child in node.get("objects", []) + node.get("children", []):
            walk(child)
    walk(scene)
    return out


def card(value):
    """A card as the clash table names it: a picture by its asset name, a word as written."""
    value = value or ""
    return value[len("images/"):] if value.startswith("images/") else value
