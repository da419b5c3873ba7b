#!/usr/bin/python3
"""Makes the web build's fallback font, for a device without a CJK face of its own: Noto Sans
CJK TC regular and bold (face 3 of Debian's fonts-noto-cjk collections) cut into slices of a
hundred to a few hundred characters each, as WOFF2. The page declares each slice as a face for
just its characters, so the browser fetches only the slices of the characters that it draws
(page/text.js).

The characters: every character of the shipped text assets (scenes, prefabs, question lists and
levels.json, pairs, animations, configuration) and of the sources under src/ (where the player
texts of the code are) but ASCII, which every device's own faces draw, in both weights, ordered
by where they first appear (the menus' texts first, then the levels' lists in level order), so
that the slices a screen needs are few; then, in the regular weight only and in code point
order, the rest of Big5 with its Hong Kong supplement (levels 1 and 2 and the supplement's
characters), for the players' own question lists, which a bold label draws in the regular
weight.

  subset-fonts.py SOURCE_DIR OUT_DIR [--font-dir DIR]

writes the slices to OUT_DIR/slices/, their list (file, weight, unicode ranges) to
OUT_DIR/slices/slices.json, and OUT_DIR/NotoSansCJKtc-Bold.otf, the bold face of the shipped
game's characters, which the app icons' text is set in.
"""
import argparse
import json
import os
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

TRADITIONAL_CHINESE_FACE = 3
TEXT_ASSETS = ("*.json", "*.xml")


def big5_characters():
    """Big5 with the Hong Kong supplement (HKSCS): its levels 1 and 2 and the supplement's
    characters (犇 among them), about 18,000 in all, as Python's big5hkscs codec lists them offline."""
    chars = set()
    for lead in range(0x87, 0xFF):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            try:
                c = bytes([lead, trail]).decode("big5hkscs")
            except UnicodeDecodeError:
                continue
            if len(c) == 1 and c.isprintable() and ord(c) > 0x7E:
                chars.add(c)
    return chars


def game_characters(source):
    """The characters of the shipped game's texts and printable ASCII, in the order they first
    appear: the menus' scenes and prefabs, then the rest of the assets, then the sources."""
    order = {chr(c): None for c in range(0x20, 0x7F)}
    assets = source / "assets"
    menus = sorted((assets / "scenes").glob("ZW_*[!0-9].json")) + sorted((assets / "prefabs").glob("*.json"))
    def level(f):
        digits = "".join(ch for ch in f.stem if ch.isdigit())
        return (int(digits) if digits else 0, f.as_posix())
    rest = []
    for pattern in TEXT_ASSETS:
        rest += assets.rglob(pattern)
    rest = sorted(set(rest) - set(menus), key=level)
    code = sorted(list((source / "src").rglob("*.cpp")) + list((source / "src").rglob("*.h")))
    for f in menus + rest + code:
        for c in f.read_text(encoding="utf-8"):
            if c.isprintable() and c != "\ufeff":
                order.setdefault(c, None)
    return list(order)


def ranges_of(chars):
    """The code points as unicode-range text: runs of neighbours as one range."""
    points = sorted(ord(c) for c in chars)
    runs = []
    for p in points:
        if runs and runs[-1][1] == p - 1:
            runs[-1][1] = p
        else:
            runs.append([p, p])
    return ",".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in runs)


def subset_face(collection, text, out, flavor=None):
    options = subset.Options()
    options.font_number = TRADITIONAL_CHINESE_FACE
    options.notdef_outline = True   # the box that stands for a character outside the set
    options.layout_features = ["*"]  # vertical forms, proportional punctuation, kerning
    options.name_IDs = ["*"]
    options.hinting = False
    options.desubroutinize = flavor is not None  # WOFF2 compresses plain outlines better
    options.flavor = flavor
    font = subset.load_font(str(collection), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(font)
    subset.save_font(font, str(out), options)


def check(out, sample):
    """The subset draws the sample and has a visible .notdef box."""
    font = TTFont(str(out))
    cmap = font.getBestCmap()
    missing = [c for c in sample if ord(c) not in cmap]
    if missing:
        sys.exit(f"{out.name}: the subset lacks {''.join(missing)!r}")
    glyphs = font.getGlyphSet()
    pen = BoundsPen(glyphs)
    glyphs[font.getGlyphOrder()[0]].draw(pen)
    if pen.bounds is None:
        sys.exit(f"{out.name}: the .notdef glyph has no outline; missing characters would not show")


def make_slice(job):
    collection, weight, out, chars = job
    subset_face(collection, chars, out, "woff2")
    return {"file": out.name, "weight": weight, "ranges": ranges_of(chars)}


GAME_SLICE = 100    # characters per slice of the game's own texts
EXTRA_SLICE = 400   # per slice of the rest of Big5, which few screens need


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("source", type=Path)
    ap.add_argument("out", type=Path)
    ap.add_argument("--font-dir", type=Path, default=Path("/usr/share/fonts/opentype/noto"))
    args = ap.parse_args()

    game = game_characters(args.source)
    extra = sorted(big5_characters() - set(game))
    collections = {w: args.font_dir / f"NotoSansCJK-{w}.ttc" for w in ("Regular", "Bold")}
    for c in collections.values():
        if not c.is_file():
            sys.exit(f"{c} is missing: install fonts-noto-cjk")

    icon = args.out / "NotoSansCJKtc-Bold.otf"
    args.out.mkdir(parents=True, exist_ok=True)
    subset_face(collections["Bold"], game, icon.with_suffix(".otf.part"))
    check(icon.with_suffix(".otf.part"), "開始問答ZW")
    os.replace(icon.with_suffix(".otf.part"), icon)

    # Every device draws Latin text with faces of its own: the slices hold the rest.
    wide = [c for c in game if ord(c) > 0x7E]
    plan = []
    for weight, number in (("Regular", 400), ("Bold", 700)):
        for i in range(0, len(wide), GAME_SLICE):
            plan.append((weight, number, f"{weight[0].lower()}{len(plan):03d}", wide[i:i + GAME_SLICE]))
    # The regular face stands for both weights there (the page makes it a face of each): a browser
    # picks a family's faces by weight before it looks at their characters, so a bold text would
    # otherwise find none for them.
    for i in range(0, len(extra), EXTRA_SLICE):
        plan.append(("Regular", "400 700", f"r{len(plan):03d}", extra[i:i + EXTRA_SLICE]))
    slices = args.out / "slices"
    tmp = args.out / "slices.part"
    shutil.rmtree(tmp, ignore_errors=True)
    tmp.mkdir()

    jobs = [(collections[weight], number, tmp / f"{name}.woff2", chars) for weight, number, name, chars in plan]
    with ProcessPoolExecutor(min(8, os.cpu_count() or 1)) as pool:  # a machine shared by several builds
        listed = list(pool.map(make_slice, jobs))
    (tmp / "slices.json").write_text(json.dumps(listed, separators=(",", ":")) + "\n", encoding="utf-8")
    shutil.rmtree(slices, ignore_errors=True)
    os.replace(tmp, slices)
    size = sum(f.stat().st_size for f in slices.iterdir())
    print(f"subset-fonts: {len(game)} game characters, {len(extra)} more of Big5, "
          f"{len(listed)} slices, {size} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
