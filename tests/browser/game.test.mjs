// The web build as a phone player meets it, in Debian's Chromium with a phone's screen and
// touch: the start menu, touch taps, sound, the back gesture, the page out of sight, a whole
// level, the store across tabs, offline start, and question lists from the page's own site.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, launchBrowser, labelled, openGame, phone, shown, sound, startServer, tap, waitFor } from "./phone.mjs";
import { answersOf, playToTheEnd } from "./quiz_play.mjs";

const root = process.env.ZW_ROOT;
let browser;
let server;

before(async () => {
  browser = await launchBrowser();
  server = await startServer({ "/lists/": path.join(root, "tests/browser/lists") });
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

test("the start menu comes up with no console error; a tap on 開始問答 opens the level list with the music playing, and the back gesture returns", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url);
  let d = await waitFor(page, (x) => x.scene === "ZW_StartMenu" && labelled(x, "開始問答"), "the start menu");
  // The canvas fills the screen, with a pixel of its own for every device pixel (crisp).
  const size = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, cssW: canvas.clientWidth, cssH: canvas.clientHeight }));
  assert.deepEqual([size.cssW, size.cssH], [412, 915]);
  assert.ok(Math.abs(size.w - 412 * 2.6) <= 1 && Math.abs(size.h - 915 * 2.6) <= 1, JSON.stringify(size));

  // A phone holds a page's audio until its first touch; headless Chromium does not, so the
  // context is put where a phone keeps it.
  await page.evaluate(() => zwAudio.context.suspend());
  assert.equal((await sound(page)).state, "suspended");
  await tap(page, labelled(d, "開始問答"));
  d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect", "the level list");
  assert.ok(shown(d, "Canvas/LevelList/Content/Button1"));
  // The first touch starts the page's audio and the menus' music plays.
  assert.deepEqual(await sound(page), { state: "running", playing: 1 });

  await page.goBack();  // the back gesture: the page stays, the game gets its back key
  d = await waitFor(page, (x) => x.scene === "ZW_StartMenu", "the start menu after going back");
  assert.equal(new URL(page.url()).origin, new URL(server.url).origin);
  assert.equal(await page.title(), "ZW 問答");
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("離開 leaves the game for the page before it, never a stopped page", async () => {
  const context = await browser.createBrowserContext();
  const before = `${server.url}lists/web-list.xml`;
  const page = await context.newPage();
  await page.goto(before);
  await page.emulate(phone);
  await page.goto(server.url, { waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  const d = await waitFor(page, (x) => x.scene === "ZW_StartMenu" && labelled(x, "離開"), "the start menu");
  await tap(page, labelled(d, "離開"));
  for (let i = 0; i < 100 && page.url() !== before; i++) await new Promise((r) => setTimeout(r, 100));
  assert.equal(page.url(), before);
  await context.close();
});

test("out of sight the quiz pauses and its sound stops; back in sight the sound goes on and the pause waits", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url + "?scene=ZW_Game1");
  await waitFor(page, (x) => shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "the start screen");
  await tap(page, "QuizLevel/Canvas/StartScreen/ButtonStart");
  await waitFor(page, (x) => x.at["QuizLevel/Canvas/TimerIcon/Text"]?.text, "the first question");
  assert.equal((await sound(page)).state, "running");

  const secondsBefore = Number((await dump(page)).at["QuizLevel/Canvas/TimerIcon/Text"].text);
  const other = await context.newPage();  // another tab in front: this page is hidden
  await other.bringToFront();
  // A hidden page gets no animation frames, so nothing here waits for one: the game was told at
  // once, and its sound stopped then.
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  assert.equal((await sound(page)).state, "suspended");
  await new Promise((r) => setTimeout(r, 2500));

  await page.bringToFront();
  const d = await waitFor(page, (x) => shown(x, "QuizOverlays/PauseScreen"), "the pause after coming back");
  assert.equal(d.timeScale, 0);
  // Its seconds stood still while the page was away (the one it may have ticked is the time
  // before the other tab came to the front).
  const secondsAfter = Number(d.at["QuizLevel/Canvas/TimerIcon/Text"].text);
  assert.ok(secondsAfter >= secondsBefore - 1, `the question's time went on: ${secondsBefore} s before, ${secondsAfter} s after`);
  // The audio context resumes in its own time, which on a loaded machine may come after the
  // pause has shown: wait for it, within a generous limit.
  for (const end = Date.now() + 10000; (await sound(page)).state !== "running" && Date.now() < end;)
    await new Promise((r) => setTimeout(r, 100));
  assert.equal((await sound(page)).state, "running");
  await tap(page, "QuizOverlays/PauseScreen/ButtonContinue");
  await waitFor(page, (x) => x.timeScale === 1 && !shown(x, "QuizOverlays/PauseScreen"), "the quiz going on");
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("level 1 played to victory by touch; its high score survives closing the tab at once, and level 2 is open", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url + "?scene=ZW_Game1");
  const { d, asked } = await playToTheEnd(page, answersOf(path.join(root, "assets/questions/ZW_Game1.xml")));
  assert.ok(shown(d, "QuizLevel/Canvas/VictoryScreen"), "victory");
  assert.equal(asked.length, 10);
  const score = d.prefs.ZW_Game1HighScore;
  assert.ok(score >= 1900, `high score ${score}`);
  await page.close();  // right after the high score was written

  const again = await openGame(context, server.url + "?scene=ZW_LevelSelect");
  const list = await waitFor(again, (x) => x.scene === "ZW_LevelSelect" && x.at["Canvas/LevelList/Content/Button2"], "the level list");
  assert.equal(list.prefs.ZW_Game1HighScore, score);
  assert.equal(list.at["Canvas/LevelList/Content/Button2"].interactable, true, "level 2 is open");
  assert.deepEqual(again.problems, []);
  await context.close();
});

test("a question list from the page's own site plays, also by the page's address; a missing one shows the 404 screen", async () => {
  const context = await browser.createBrowserContext();
  const web = `${server.url}lists/web-list.xml`;
  const page = await openGame(context, `${server.url}?scene=ZW_Game1&set=OWLGameController.xmlWebAddress=${encodeURIComponent(web)}`);
  const { d, asked } = await playToTheEnd(page, answersOf(path.join(root, "tests/browser/lists/web-list.xml")));
  assert.ok(shown(d, "QuizLevel/Canvas/VictoryScreen"));
  assert.deepEqual(asked.sort(), Object.keys(answersOf(path.join(root, "tests/browser/lists/web-list.xml"))).sort());

  // ?list= plays a list as the runner's --list does, an address relative to the page included.
  const byAddress = await openGame(context, `${server.url}?list=lists/web-list.xml`);
  const played = await playToTheEnd(byAddress, answersOf(path.join(root, "tests/browser/lists/web-list.xml")));
  assert.equal(played.d.scene, "ZW_CustomList");
  assert.ok(shown(played.d, "QuizLevel/Canvas/VictoryScreen"));
  assert.equal(played.d.at["QuizLevel/Canvas/LevelTitle"].text, "web-list");
  assert.ok(played.d.prefs[`ZW_CustomList:${web}HighScore`] > 0, JSON.stringify(played.d.prefs));

  const missing = `${server.url}lists/missing.xml`;
  const other = await openGame(context, `${server.url}?scene=ZW_Game1&set=OWLGameController.xmlWebAddress=${encodeURIComponent(missing)}`);
  await waitFor(other, (x) => shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "the start screen");
  await tap(other, "QuizLevel/Canvas/StartScreen/ButtonStart");
  await waitFor(other, (x) => x.objects.some((o) => o.shown && o.text === "Question list can't be found (404)"), "the 404 screen");
  await context.close();
});

// Waits until the service worker controls the page.
async function controlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
}

test("after the first visit the game starts with the network cut", async () => {
  const own = await startServer();
  const context = await browser.createBrowserContext();
  const page = await openGame(context, own.url);
  await controlled(page);
  await own.stop();  // the network is gone: nothing answers on that port any more
  await page.reload({ waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  await waitFor(page, (x) => x.scene === "ZW_StartMenu" && labelled(x, "開始問答"), "the start menu offline");
  await context.close();
});

test("a new build replaces the cached one on the next visit", async () => {
  // A copy of the site that becomes a "new build": a mark on its page, and another worker.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-site-"));
  fs.cpSync(process.env.ZW_SITE, copy, { recursive: true });
  const own = await startServer({ "/": copy });
  try {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, own.url);
    await controlled(page);
    const edit = (file, from, to) => {
      const text = fs.readFileSync(path.join(copy, file), "utf8");
      assert.ok(text.includes(from), `${file} has ${from}`);
      fs.writeFileSync(path.join(copy, file), text.replace(from, to));
      // A new build compresses its files anew: the old build's compressed copies go.
      for (const packed of [".br", ".gz"]) fs.rmSync(path.join(copy, file + packed), { force: true });
    };
    edit("index.html", '<div id="status">', '<div id="status" data-build="2">');
    edit("sw.js", 'const BUILD = "', 'const BUILD = "2');
    edit("page.js", 'const zwBuild = "', 'const zwBuild = "2');
    await page.reload({ waitUntil: "load" });  // still the cached build; the new worker installs meanwhile
    const end = Date.now() + 20000;
    const build = () => page.evaluate(() => document.getElementById("status").dataset.build || "").catch(() => "");
    let seen = "";
    while (Date.now() < end && (seen = await build()) !== "2") await new Promise((r) => setTimeout(r, 200));
    assert.equal(seen, "2", "the page of the new build");
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, `one build in the cache: ${caches}`);
    await own.stop();  // offline now, the cache holds the new build
    await page.reload({ waitUntil: "load" });
    assert.equal(await build(), "2");
    await page.evaluate(() => zwquiz.ready);
    await context.close();
  } finally {
    await own.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
