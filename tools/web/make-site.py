#!/usr/bin/python3
"""Completes the web page in SITE_DIR, next to the module that the build put there: copies the
page (src/platform/browser/page/) with the asset packs' list written into stream.js and the
module's size into page.js, the packs (packs/) and the fallback font's slices (fonts/), writes
the app manifest, makes the icons with ImageMagick and writes the service worker with the list
of files to keep and a hash of their contents (the build, also written into page.js), so that
every new build has a new service worker and cache. Last, every file that a server sends
compressed gets a brotli (.br) and a gzip (.gz) copy beside it, which tools/web/serve.py sends
to a browser that asks for that encoding.

  make-site.py SOURCE_DIR SITE_DIR FONT SLICES PACKS

FONT is the bold face that the icons' text is set in; SLICES the folder of the fallback font's
slices (tools/web/subset-fonts.py); PACKS the folder of the asset packs and their packs.json
(tools/web/make-packs.py).
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import brotli

NAME = "ZW 問答"
BACKGROUND = "#1d3557"
ICON_SIZES = (192, 512)
FAVICON_SIZE = 48  # the page's own icon, which a browser fetches on every first visit: small
MODULE_FILES = ("zwquiz.js", "zwquiz.wasm")
TEMPLATES = ("sw.js", "page.js", "stream.js")  # written below, with what the build knows filled in
COMPRESSED = {".html", ".js", ".wasm", ".bin", ".json", ".webmanifest"}
# Fetched only by a device without a CJK face, slice by slice as its texts need them: the
# service worker keeps those it fetches, not all of them.
ON_DEMAND = ("fonts/",)
OBSOLETE = ("assets.data", "assets.js")  # an older build's asset package


def make_icon(source, font, out, size):
    """The game's light bulb over its name, on the menu's blue; maskable (the art keeps to the
    middle 80%)."""
    picture = source / "assets/images/light_bulb.png"
    art = int(size * 0.42)
    result = subprocess.run(
        ["convert", "-size", f"{size}x{size}", f"xc:{BACKGROUND}",
         "(", str(picture), "-filter", "Lanczos", "-resize", f"{art}x{art}", ")",
         "-gravity", "center", "-geometry", f"+0-{int(size * 0.10)}", "-composite",
         "-font", str(font), "-fill", "#ffe9a8", "-pointsize", str(int(size * 0.17)),
         "-gravity", "center", "-annotate", f"+0+{int(size * 0.24)}", "問答",
         "-strip", str(out)],
        check=True, capture_output=True, text=True)
    if result.stderr.strip():
        sys.exit(f"make-site: ImageMagick could not make {out.name}: {result.stderr.strip()}")


def precompress(path):
    data = path.read_bytes()
    for suffix, packed in ((".br", lambda: brotli.compress(data, quality=11)),
                           (".gz", lambda: gzip.compress(data, 9, mtime=0))):
        out = path.with_name(path.name + suffix)
        if not out.exists() or out.stat().st_mtime < path.stat().st_mtime:
            out.write_bytes(packed())


def main():
    source, site, font, slices, packs = (Path(a) for a in sys.argv[1:6])
    page = source / "src/platform/browser/page"
    for name in MODULE_FILES:
        if not (site / name).is_file():
            sys.exit(f"make-site: {site / name} is missing (build the zwquiz target first)")
    for name in OBSOLETE:
        (site / name).unlink(missing_ok=True)
    for f in page.iterdir():
        if f.name not in TEMPLATES:
            shutil.copyfile(f, site / f.name)
    for folder, into in ((slices, site / "fonts"), (packs, site / "packs")):
        shutil.rmtree(into, ignore_errors=True)
        shutil.copytree(folder, into, ignore=shutil.ignore_patterns("packs.json"))
    listing = json.loads((packs / "packs.json").read_text(encoding="utf-8"))
    stream = (page / "stream.js").read_text(encoding="utf-8")
    (site / "stream.js").write_text(stream.replace('"@PACKS@"', json.dumps(listing, ensure_ascii=False)), encoding="utf-8")
    script = (page / "page.js").read_text(encoding="utf-8")
    script = script.replace('"@WASM_SIZE@"', str((site / "zwquiz.wasm").stat().st_size))
    (site / "page.js").write_text(script, encoding="utf-8")  # the build is written in below

    icons = site / "icons"
    icons.mkdir(exist_ok=True)
    for size in ICON_SIZES + (FAVICON_SIZE,):
        out = icons / f"icon-{size}.png"
        if not out.exists() or out.stat().st_mtime < Path(__file__).stat().st_mtime:
            make_icon(source, font, out, size)

    # The licence texts that the 關於 screen points to (licenses/), as the desktop's package has them.
    licences = site / "licenses"
    shutil.rmtree(licences, ignore_errors=True)
    licences.mkdir()
    shutil.copyfile(source / "LICENSE", licences / "LICENSE.txt")
    shutil.copyfile(source / "CREDITS.md", licences / "CREDITS.md")
    for text in sorted((source / "LICENSES").glob("*.txt")):
        shutil.copyfile(text, licences / text.name)

    manifest = {
        "name": NAME,
        "short_name": NAME,
        "lang": "zh-Hant",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#000000",
        "theme_color": BACKGROUND,
        "icons": [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any maskable"}
                  for s in ICON_SIZES],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=2) + "\n",
                                              encoding="utf-8")

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js" and p.suffix not in (".br", ".gz"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    build = json.dumps(digest.hexdigest()[:16])
    (site / "page.js").write_text(script.replace('"@BUILD@"', build), encoding="utf-8")
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace('"@BUILD@"', build)
    kept = ["./"] + [f for f in files if not f.startswith(ON_DEMAND)]
    worker = worker.replace('["@FILES@"]', json.dumps(kept))
    worker = worker.replace('["@ON_DEMAND@"]', json.dumps(list(ON_DEMAND)))
    (site / "sw.js").write_text(worker, encoding="utf-8")

    for stale in site.rglob("*"):  # copies of files that are gone
        if stale.suffix in (".br", ".gz") and not stale.with_suffix("").exists():
            stale.unlink()
    todo = [site / f for f in files + ["sw.js"] if Path(f).suffix in COMPRESSED]
    with ThreadPoolExecutor(min(8, os.cpu_count() or 1)) as pool:  # brotli works outside the interpreter lock
        list(pool.map(precompress, todo))


if __name__ == "__main__":
    main()
