#!/usr/bin/python3
"""Packs the web build's assets by need, so that a first visit sends what the start menu needs
first and the rest after it, while the game runs (page/stream.js fetches them):

  start    every JSON asset (scenes, prefabs, animations, configuration, levels.json: small, and
           read by the code by name) and the pictures and sounds of the start menu, but for the
           music that it loops, which may come a moment later (the sound starts when it is in);
  then     the files of the other scenes in the order a player meets them (the menus, the quiz
           levels one after another, the category wheel, the matching games), each pack holding
           at most about PACK_BYTES of files that no earlier pack has.

A scene's files are what its scene file names, with its prefabs: pictures ("images/cat"),
sounds ("sounds/click"), animations, question lists ("questions/ZW_Game1.xml") and the pictures
those lists name (<Image>cat</Image>). A scene that plays a list from the web may show any of the
pictures, so it needs them all. A pack is the files' bytes one after another.

  make-packs.py ASSETS_DIR SOUNDS_DIR OUT_DIR

SOUNDS_DIR holds the web build's sounds (tools/web/pack-sounds.py), whose .mp3 files stand in
for the .wav files of ASSETS_DIR. Writes OUT_DIR/NAME.bin for each pack and OUT_DIR/packs.json: the packs in
the order to fetch them, each with its files (path below the asset folder, offset, size), the
packs each scene needs, and the files that exist before their pack is in (an empty file until
then), which hold no scene back.
"""
import json
import re
import sys
from pathlib import Path

PACK_BYTES = 120_000
START = "ZW_StartMenu"
# Scenes read from the web that may name any picture of the game.
ANY_PICTURE = ("ZW_CustomList",)
ORDER = ("ZW_StartMenu", "ZW_LevelSelect", "ZW_MatchingSelect", "ZW_Settings", "ZW_Waiting")


def level_key(name):
    digits = re.search(r"(\d+)$", name)
    return (0 if name in ORDER else 1 if digits else 2,
            ORDER.index(name) if name in ORDER else int(digits.group(1)) if digits else 0, name)


class Assets:
    def __init__(self, assets, sounds):
        self.assets, self.sounds = assets, sounds

    def web_name(self, rel):
        """The name of `rel` in the web build: a sound is the MP3 of SOUNDS_DIR."""
        if rel.endswith(".wav") and (self.sounds / (rel[:-4] + ".mp3")).is_file():
            return rel[:-4] + ".mp3"
        return rel

    def file(self, rel):
        """The file that stands for `rel` in the web build."""
        web = self.web_name(rel)
        return self.sounds / web if web != rel else self.assets / rel

    def resolve(self, name):
        """The asset file a scene's string names, or None."""
        if "/" not in name or name.startswith(("/", ".")) or ".." in name:
            return None
        first, rest = name.split("/", 1)
        name = first.lower() + "/" + rest
        for ext in ("", ".png", ".wav", ".json", ".xml"):
            rel = name + ext
            if (self.assets / rel).is_file():
                return rel
        return None

    def needs(self, rel, seen):
        """`rel` and every file that it names, transitively."""
        if rel in seen:
            return
        seen.add(rel)
        path = self.assets / rel
        if rel.endswith(".json"):
            self.walk(json.loads(path.read_text(encoding="utf-8")), seen)
        elif rel.endswith(".xml"):
            for picture in re.findall(r"<Image>\s*([^<]+?)\s*</Image>", path.read_text(encoding="utf-8")):
                found = self.resolve("images/" + picture)
                if found:
                    seen.add(found)

    def walk(self, node, seen):
        if isinstance(node, dict):
            if isinstance(node.get("prefab"), str):
                self.needs(f"prefabs/{node['prefab']}.json", seen)
            for value in node.values():
                self.walk(value, seen)
        elif isinstance(node, list):
            for value in node:
                self.walk(value, seen)
        elif isinstance(node, str):
            found = self.resolve(node)
            if found:
                self.needs(found, seen)


def looped_sounds(assets, files):
    """The sounds that an AudioSource of these JSON files loops."""
    loops = set()

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "AudioSource" and node.get("loop") is True and isinstance(node.get("clip"), str):
                loops.add(node["clip"] + ".wav")
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for rel in files:
        if rel.endswith(".json"):
            walk(json.loads((assets / rel).read_text(encoding="utf-8")))
    return loops


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets_dir, sounds_dir, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    a = Assets(assets_dir, sounds_dir)
    every = sorted(p.relative_to(assets_dir).as_posix() for p in assets_dir.rglob("*")
                   if p.is_file() and p.suffix != ".md")
    scenes = sorted((p.stem for p in (assets_dir / "scenes").glob("*.json")), key=level_key)
    needs = {}
    for scene in scenes:
        seen = set()
        a.needs(f"scenes/{scene}.json", seen)
        if scene in ANY_PICTURE:
            seen |= {f for f in every if f.startswith("images/")}
        needs[scene] = seen

    start_files = needs[START]
    late = looped_sounds(assets_dir, start_files) & start_files
    start = sorted(({f for f in every if f.endswith(".json")} | start_files) - late)
    packs = [("start", start)]
    placed = set(start)
    current = []
    size = 0
    for scene in scenes:
        for rel in sorted(needs[scene] - placed, key=lambda f: (f not in late, f)):
            placed.add(rel)
            current.append(rel)
            size += a.file(rel).stat().st_size
            if size >= PACK_BYTES:
                packs.append((f"p{len(packs)}", current))
                current, size = [], 0
    rest = [f for f in every if f not in placed]  # named by no scene: sent last, for the code that names them
    current += rest
    if current:
        packs.append((f"p{len(packs)}", current))

    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.bin"):
        old.unlink()
    listed = []
    where = {}
    for name, files in packs:
        blob = bytearray()
        entries = []
        for rel in files:
            data = a.file(rel).read_bytes()
            entries.append([a.web_name(rel), len(blob), len(data)])
            blob += data
            where[rel] = name
        (out / f"{name}.bin").write_bytes(bytes(blob))
        listed.append({"name": name, "file": f"packs/{name}.bin", "size": len(blob), "files": entries})
    manifest = {
        "packs": listed,
        "scenes": {s: sorted({where[f] for f in needs[s] - late} - {"start"}, key=[x["name"] for x in listed].index)
                   for s in scenes},
        "late": sorted(a.web_name(f) for f in late),
    }
    (out / "packs.json").write_text(json.dumps(manifest, ensure_ascii=False, separators=(",", ":")) + "\n",
                                    encoding="utf-8")
    total = sum(p["size"] for p in listed)
    print(f"make-packs: {len(listed)} packs, start {listed[0]['size']} of {total} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
