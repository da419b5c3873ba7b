#!/usr/bin/python3
"""Makes the web build's fonts: Noto Sans CJK TC regular and bold (face 3 of Debian's
fonts-noto-cjk collections) cut down to the characters the game can show.

The set: every character of the shipped text assets (scenes, prefabs, question lists and
levels.json, pairs, animations, configuration) and of the sources under src/ (where the
player texts of the code are), the Big5 level-1 characters (the common Traditional Chinese
set, which Python's big5 codec lists offline) and printable ASCII. The outline of the
.notdef glyph is kept, so that a character outside the set is drawn as a box, never as
nothing.

  subset-fonts.py SOURCE_DIR OUT_DIR [--font-dir DIR]

writes OUT_DIR/NotoSansCJKtc-Regular.otf and NotoSansCJKtc-Bold.otf (the names the game's
font lookup tries in the asset folder's fonts/) and OUT_DIR/characters.txt.
"""
import argparse
import os
import sys
from pathlib import Path

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

TRADITIONAL_CHINESE_FACE = 3
TEXT_ASSETS = ("*.json", "*.xml")


def big5_level1():
    """The 5401 characters of Big5's frequently used block, lead bytes 0xA4 to 0xC6."""
    chars = set()
    for lead in range(0xA4, 0xC7):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            if lead == 0xC6 and trail > 0x7E:
                break  # the block ends at 0xC67E
            try:
                chars.add(bytes([lead, trail]).decode("big5"))
            except UnicodeDecodeError:
                pass
    return chars


def characters(source):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= big5_level1()
    files = []
    for pattern in TEXT_ASSETS:
        files += (source / "assets").rglob(pattern)
    for pattern in ("*.cpp", "*.h"):
        files += (source / "src").rglob(pattern)
    for f in files:
        chars |= set(f.read_text(encoding="utf-8"))
    return {c for c in chars if c.isprintable() and c != "\ufeff"}


def subset_face(collection, text, out):
    options = subset.Options()
    options.font_number = TRADITIONAL_CHINESE_FACE
    options.notdef_outline = True   # the box that stands for a character outside the set
    options.layout_features = ["*"]  # vertical forms, proportional punctuation, kerning
    options.name_IDs = ["*"]
    options.hinting = False          # FreeType's auto-hinter and unhinted outlines look the same here
    options.desubroutinize = False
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("source", type=Path)
    ap.add_argument("out", type=Path)
    ap.add_argument("--font-dir", type=Path, default=Path("/usr/share/fonts/opentype/noto"))
    args = ap.parse_args()

    text = characters(args.source)
    args.out.mkdir(parents=True, exist_ok=True)
    for weight in ("Regular", "Bold"):
        collection = args.font_dir / f"NotoSansCJK-{weight}.ttc"
        if not collection.is_file():
            sys.exit(f"{collection} is missing: install fonts-noto-cjk")
        out = args.out / f"NotoSansCJKtc-{weight}.otf"
        tmp = out.with_suffix(".otf.part")
        subset_face(collection, text, tmp)
        check(tmp, "開始問答ZW")
        os.replace(tmp, out)
    (args.out / "characters.txt").write_text("".join(sorted(text)) + "\n", encoding="utf-8")
    print(f"subset-fonts: {len(text)} characters", file=sys.stderr)


if __name__ == "__main__":
    main()
