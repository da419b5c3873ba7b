#!/usr/bin/python3
"""Completes the web page in SITE_DIR, next to the module and asset package that the build
put there: copies the page (src/platform/browser/page/), writes the app manifest, makes the
icons with ImageMagick and writes the service worker with the list of files to cache and a
hash of their contents (the build, also written into page.js), so that every new build has a
new service worker and cache.

  make-site.py SOURCE_DIR SITE_DIR FONT

FONT is the bold face that the icons' text is set in (the build's font subset).
"""
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

NAME = "ZW 問答"
BACKGROUND = "#1d3557"
ICON_SIZES = (192, 512)
MODULE_FILES = ("zwquiz.js", "zwquiz.wasm", "assets.js", "assets.data")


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


def main():
    source, site, font = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    page = source / "src/platform/browser/page"
    for name in MODULE_FILES:
        if not (site / name).is_file():
            sys.exit(f"make-site: {site / name} is missing (build the zwquiz target first)")
    for f in page.iterdir():
        if f.name not in ("sw.js", "page.js"):
            shutil.copyfile(f, site / f.name)
    script = (page / "page.js").read_text(encoding="utf-8")
    (site / "page.js").write_text(script, encoding="utf-8")  # the build is written in below

    icons = site / "icons"
    icons.mkdir(exist_ok=True)
    for size in ICON_SIZES:
        out = icons / f"icon-{size}.png"
        if not out.exists() or out.stat().st_mtime < Path(__file__).stat().st_mtime:
            make_icon(source, font, out, size)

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

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    build = json.dumps(digest.hexdigest()[:16])
    (site / "page.js").write_text(script.replace('"@BUILD@"', build), encoding="utf-8")
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace('"@BUILD@"', build)
    worker = worker.replace('["@FILES@"]', json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
