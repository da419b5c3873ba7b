// The built page as files, without a browser: what a first visit sends before the start menu
// stays within its budget, and the service worker's list names every file of the game once and
// only files that are there.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

const site = process.env.ZW_SITE;

// What the start menu needs, as the page asks for it: the page and its scripts, the module, the
// start pack and the icon the page links. Counted as sent, brotli-compressed where the site has
// a compressed copy.
const START = ["index.html", "text.js", "audio.js", "images.js", "stream.js", "page.js", "a11y.js", "zwquiz.js", "zwquiz.wasm",
               "packs/start.bin", "manifest.webmanifest", "icons/icon-48.png"];
// The bytes before a touchable start menu. The goal is 450 KB; the budget holds what has been
// reached (587 KB), with a little room, so that nothing grows it unseen (the module is most of it).
const START_BUDGET = 600_000;

const sent = (file) => {
  const packed = path.join(site, file + ".br");
  return fs.statSync(fs.existsSync(packed) ? packed : path.join(site, file)).size;
};

test("what the start menu needs is within its budget, compressed", () => {
  const sizes = Object.fromEntries(START.map((f) => [f, sent(f)]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  assert.ok(total <= START_BUDGET, `${total} bytes before the start menu: ${JSON.stringify(sizes)}`);
  // None of the game's font comes before the start menu: the device's own faces draw it.
  const index = fs.readFileSync(path.join(site, "index.html"), "utf8");
  assert.doesNotMatch(index, /\.woff2|\.otf/);
});

test("the service worker keeps every file of the game once, and only files that are there", () => {
  const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const listed = JSON.parse(worker.match(/const FILES = (\[.*?\]);/s)[1]);
  const onDemand = JSON.parse(worker.match(/const ON_DEMAND = (\[.*?\]);/s)[1]);
  assert.equal(new Set(listed).size, listed.length, "a file listed twice");
  for (const f of listed) {
    if (f === "./") continue;
    assert.ok(fs.statSync(path.join(site, f), { throwIfNoEntry: false })?.isFile(), `${f} is listed but not there`);
  }
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(path.join(site, dir), { withFileTypes: true })) {
      const rel = dir ? `${dir}/${e.name}` : e.name;
      if (e.isDirectory()) walk(rel);
      else if (!/\.(br|gz)$/.test(rel) && rel !== "sw.js") files.push(rel);
    }
  };
  walk("");
  for (const f of files)
    if (!onDemand.some((p) => f.startsWith(p))) assert.ok(listed.includes(f), `${f} is not kept for offline play`);
  // The fallback font is not kept whole: a device fetches (and keeps) only its slices.
  assert.ok(onDemand.includes("fonts/"));
  assert.ok(files.some((f) => f.startsWith("fonts/")) && !listed.some((f) => f.startsWith("fonts/")));
  // Every pack the page streams is kept.
  const stream = fs.readFileSync(path.join(site, "stream.js"), "utf8");
  const packs = JSON.parse(stream.match(/const PACKS = (\{.*?\});\s*\/\//s)[1]).packs.map((p) => p.file);
  for (const p of packs) assert.ok(listed.includes(p), `${p} is not kept`);
});

// The 關於 screen says the licences' full texts are in the site's licenses/ folder.
test("the site carries the licence texts that 關於 points to", () => {
  for (const name of ["LICENSE.txt", "CREDITS.md", "CC-BY-4.0.txt", "OFL-1.1.txt"]) {
    const file = path.join(site, "licenses", name);
    assert.ok(fs.existsSync(file) && fs.statSync(file).size > 0, `licenses/${name}`);
  }
  assert.match(fs.readFileSync(path.join(site, "licenses/LICENSE.txt"), "utf8"), /MIT License/);
});
