// How the web build comes to a phone: the rest of the game streams in after the start menu, and
// a level opened before its files came waits on the card, also through a lost connection; the
// pages for what a browser lacks (WebAssembly, IndexedDB, an IndexedDB that refuses); and every
// character of a player's own list drawn as itself, in the device's face or the fallback slices.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, launchBrowser, labelled, phone, shown, startServer, tap, waitFor } from "./phone.mjs";

let browser;
let server;

before(async () => {
  browser = await launchBrowser();
  server = await startServer();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A phone-sized tab with `prepare` run before the page's own scripts; collects console errors.
async function phonePage(context, prepare) {
  const page = await context.newPage();
  await page.emulate(phone);
  page.problems = [];
  page.on("console", (m) => { if (m.type() === "error") page.problems.push(m.text()); });
  page.on("pageerror", (e) => page.problems.push(e.message));
  if (prepare) await page.evaluateOnNewDocument(prepare);
  return page;
}

async function startMenu(page) {
  await page.evaluate(() => zwquiz.ready);
  return waitFor(page, (x) => x.scene === "ZW_StartMenu" && labelled(x, "開始問答"), "the start menu");
}

test("with the network cut after the start menu, a level not yet in waits on the card and plays once the network is back", async () => {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  // The packs that come after the start pack meet a lost connection until it is back.
  let cut = true;
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (cut && /\/packs\/p\d+\.bin$/.test(r.url())) r.abort("internetdisconnected");
    else r.continue();
  });
  await page.goto(server.url, { waitUntil: "load" });
  let d = await startMenu(page);
  await tap(page, labelled(d, "開始問答"));
  d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && shown(x, "Canvas/LevelList/Content/Button1"), "the level list");
  await tap(page, "Canvas/LevelList/Content/Button1");
  d = await waitFor(page, (x) => x.scene === "ZW_Waiting" && labelled(x, "網路中斷，重新連線中…"), "the waiting card, reconnecting");
  assert.ok(labelled(d, "主選單"));

  cut = false;
  d = await waitFor(page, (x) => x.scene === "ZW_Game1" && shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "level 1 once its files came", 30);
  await tap(page, "QuizLevel/Canvas/StartScreen/ButtonStart");
  await waitFor(page, (x) => x.at["QuizLevel/Canvas/TimerIcon/Text"]?.text && shown(x, "QuizLevel/Canvas/Answer0"), "the first question");
  await page.evaluate(() => zwquiz.complete);  // and the rest came too
  // What broke off was told as a warning; nothing the player did went wrong.
  assert.deepEqual(page.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED/.test(p)), []);
  await context.close();
});

test("a browser without WebAssembly is told so and which browsers work, instead of loading for ever", async () => {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, () => { delete window.WebAssembly; });
  await page.goto(server.url, { waitUntil: "load" });
  const text = await page.waitForFunction(() => {
    const s = document.getElementById("status").textContent;
    return s.includes("WebAssembly") && s;
  }, { timeout: 10000 }).then((h) => h.jsonValue());
  assert.match(text, /Chrome/);
  assert.match(text, /Safari/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display), "flex");
  await context.close();
});

// The correct answers of a question list, by question.
function answersOf(file) {
  const correct = {};
  for (const rec of fs.readFileSync(file, "utf8").split("<record>").slice(1)) {
    const q = rec.match(/<Question>([^<]*)<\/Question>/)[1];
    correct[q] = [...rec.matchAll(/<Answer correct="True">([^<]*)<\/Answer>/gi)].map((m) => m[1]);
  }
  return correct;
}

// Answers the first question of level 1 right by touch, and the player's score shows its points.
async function answerOneQuestion(page) {
  const correct = answersOf(path.join(process.env.ZW_ROOT, "assets/questions/ZW_Game1.xml"));
  await waitFor(page, (x) => shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "level 1's start screen", 30);
  await tap(page, "QuizLevel/Canvas/StartScreen/ButtonStart");
  const d = await waitFor(page, (x) => x.at["QuizLevel/Canvas/TimerIcon/Text"]?.text && shown(x, "QuizLevel/Canvas/Answer0"), "a question");
  const q = d.at["QuizLevel/Canvas/QuestionPanel/Text"].text;
  const right = [0, 1, 2, 3].find((i) => shown(d, `QuizLevel/Canvas/Answer${i}`) &&
                                         correct[q].includes(d.at[`QuizLevel/Canvas/Answer${i}/Text`].text));
  await tap(page, `QuizLevel/Canvas/Answer${right}`);
  await waitFor(page, (x) => x.objects.some((o) => o.shown && /\/Score$/.test(o.path) && /[1-9]/.test(o.text || "")),
                "points for the right answer");
}

for (const [what, prepare] of [
  ["no IndexedDB at all", () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); }],
  ["an IndexedDB that refuses to open", () => { IDBFactory.prototype.open = function () { throw new DOMException("storage blocked", "SecurityError"); }; }],
]) {
  test(`with ${what} the game starts, says once that this visit's progress is not kept, and plays level 1`, async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, prepare);
    await page.goto(server.url, { waitUntil: "load" });
    const d = await startMenu(page);
    const notice = d.objects.find((o) => o.shown && o.text === "遊戲紀錄無法儲存…");
    assert.ok(notice, "the notice on the start menu");
    assert.ok(d.objects.some((o) => o.shown && /這次的進度在關閉遊戲後就會消失/.test(o.text || "")));
    await page.goto(server.url + "?scene=ZW_Game1", { waitUntil: "load" });
    await page.evaluate(() => zwquiz.ready);
    await answerOneQuestion(page);
    // The store says once per visit, in the log, why nothing is kept; nothing else goes wrong.
    assert.deepEqual(page.problems.filter((p) => !/records cannot be saved in this browser/.test(p)), []);
    await context.close();
  });
}

// The pixels of a one-character label, drawn large on the settings screen's title.
async function glyph(b, ch) {
  const context = await b.createBrowserContext();
  const page = await phonePage(context);
  const set = encodeURIComponent(`Canvas/Title:Text.text=${JSON.stringify(ch)}`);
  await page.goto(`${server.url}?scene=ZW_Settings&set=${set}`, { waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  await waitFor(page, (x) => x.scene === "ZW_Settings" && x.at["Canvas/Title"]?.text === ch, "the title");
  await page.evaluate(() => zwquiz.command("wait 1.5"));  // its intro, and a slice of the fallback font
  const at = await page.evaluate(() => zwquiz.tapPoint("Canvas/Title"));
  const png = await page.screenshot({ clip: { x: at.x - 30, y: at.y - 30, width: 60, height: 60 }, encoding: "base64" });
  await context.close();
  return png;
}

// Characters of Big5's second level (in no shipped text) against one that no font has.
async function drawnAsThemselves(b) {
  const box = await glyph(b, "\u{10FFFD}");
  const ben = await glyph(b, "犇");
  const da = await glyph(b, "龘");
  assert.notEqual(ben, box, "犇 is not the box");
  assert.notEqual(da, box, "龘 is not the box");
  assert.notEqual(ben, da, "犇 and 龘 are two glyphs");
}

test("larger text keeps every label of every scene inside its room, measured by the browser's text", async () => {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(server.url, { waitUntil: "load" });
  await startMenu(page);
  await page.evaluate(() => zwquiz.complete);  // every scene's files
  const without = await page.evaluate(() => Module.ccall("zw_labels_without_room", "string", ["number"], [1.25]));
  assert.equal(without, "");
  await context.close();
});

test("a character outside the game's texts draws as itself, in the device's CJK face", async () => {
  await drawnAsThemselves(browser);
});

test("a character outside the game's texts draws as itself on a device without a CJK face, from the fallback slices", async (t) => {
  const dejavu = "/usr/share/fonts/truetype/dejavu";
  if (!fs.existsSync(dejavu)) return t.skip("no DejaVu fonts to stand for a phone's Latin-only faces");
  // A browser that sees only Latin faces, as a phone without a CJK font.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-fonts-"));
  fs.writeFileSync(path.join(dir, "fonts.conf"),
                   `<?xml version="1.0"?><fontconfig><dir>${dejavu}</dir><cachedir>${dir}/cache</cachedir></fontconfig>`);
  const saved = process.env.FONTCONFIG_FILE;
  process.env.FONTCONFIG_FILE = path.join(dir, "fonts.conf");
  const latin = await launchBrowser();
  if (saved === undefined) delete process.env.FONTCONFIG_FILE; else process.env.FONTCONFIG_FILE = saved;
  try {
    const context = await latin.createBrowserContext();
    const page = await phonePage(context);
    await page.goto(server.url, { waitUntil: "load" });
    await startMenu(page);
    assert.equal(await page.evaluate(() => zwText.hasCjkFace), false);
    await context.close();
    await drawnAsThemselves(latin);
  } finally {
    await latin.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
