// The browser's store beyond a win kept (durable.test.mjs): the records that earlier builds kept
// in their store file come over once; a browser that keeps no data for the page, or whose
// IndexedDB does not open, still lets the game start and play, with its records in memory, the
// start menu saying why and the high score marked as not kept.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, launchBrowser, openGame, phone, shown, startServer, waitFor, winAtTheVictoryFrame } from "./phone.mjs";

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

// A store file as earlier builds wrote it: the file store's table, written by SQLite.
function earlierStoreFile(values) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-earlier-"));
  const file = path.join(dir, "prefs.sqlite");
  const script = [
    "import json, sqlite3, sys",
    "db = sqlite3.connect(sys.argv[1])",
    "db.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)')",
    "db.executemany('INSERT INTO prefs VALUES (?, ?)', json.loads(sys.argv[2]))",
    "db.commit()",
  ].join("\n");
  const made = spawnSync("python3", ["-c", script, file, JSON.stringify(values)], { encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);
  const bytes = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}

const EARLIER = "/libsdl/ZW/ZWQuiz/prefs.sqlite";

// Puts `bytes` where earlier builds' file system kept the store file in IndexedDB (a database
// named after the folder, one record per file by path), or reads it back when `bytes` is null.
async function earlierFile(context, bytes) {
  const page = await context.newPage();
  await page.goto(`${server.url}lists/one-question.xml`);  // the site's origin, without the game
  const back = await page.evaluate(async (data, file) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open("/libsdl", 21);
      r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const tx = db.transaction("FILE_DATA", data ? "readwrite" : "readonly");
    const files = tx.objectStore("FILE_DATA");
    let read = null;
    if (data) {
      for (const folder of ["/libsdl/ZW", "/libsdl/ZW/ZWQuiz"]) files.put({ timestamp: new Date(), mode: 0o40755 }, folder);
      files.put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(data) }, file);
    } else {
      const r = files.get(file);
      r.onsuccess = () => (read = r.result ? [...r.result.contents] : null);
    }
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
    return read;
  }, bytes ? [...bytes] : null, EARLIER);
  await page.close();
  return back && Buffer.from(back);
}

test("the records of the store file that earlier builds kept come over once, and that file stays as it was", async () => {
  const context = await browser.createBrowserContext();
  const file = earlierStoreFile([["ZW_Game1HighScore", 2100], ["ZW_Game2HighScore", 1950.5], ["SoundVolume", 0],
                                 [`ZW_CustomList:${server.url}lists/mine.xmlHighScore`, 300]]);
  await earlierFile(context, file);

  const page = await openGame(context, `${server.url}?scene=ZW_LevelSelect`);
  const d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && x.at["Canvas/LevelList/Content/Button4"], "the level list");
  assert.equal(d.prefs.ZW_Game1HighScore, 2100);
  assert.equal(d.prefs.ZW_Game2HighScore, 1950.5);
  assert.equal(d.prefs.SoundVolume, 0);
  assert.equal(d.prefs[`ZW_CustomList:${server.url}lists/mine.xmlHighScore`], 300);
  const open = (n) => d.at[`Canvas/LevelList/Content/Button${n}`].interactable;
  assert.deepEqual([open(2), open(3), open(4)], [true, true, false]);
  assert.deepEqual(page.problems, []);
  await page.close();

  // The earlier file is left alone, and what it holds later is not taken again.
  assert.ok((await earlierFile(context, null)).equals(file));
  await earlierFile(context, earlierStoreFile([["ZW_Game1HighScore", 10], ["ZW_Game5HighScore", 5000]]));
  const again = await openGame(context, `${server.url}?scene=ZW_LevelSelect`);
  const later = await waitFor(again, (x) => x.scene === "ZW_LevelSelect", "the level list");
  assert.equal(later.prefs.ZW_Game1HighScore, 2100);
  assert.equal(later.prefs.ZW_Game5HighScore, undefined);
  await context.close();
});

test("without IndexedDB, or with one that fails or never opens, the game starts and plays with its records in memory", async () => {
  const cases = [
    {
      what: "no IndexedDB",
      take: () => Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true }),
      reason: "這個瀏覽器不讓網頁儲存資料（例如無痕模式）。",
    },
    {
      what: "an open that fails",
      take: () => {
        IDBFactory.prototype.open = function () {
          const request = { error: new DOMException("the disk is gone", "UnknownError") };
          setTimeout(() => request.onerror && request.onerror(new Event("error")));
          return request;
        };
      },
      reason: "遊戲紀錄無法寫入。",
    },
    { what: "an open that never answers", take: () => { IDBFactory.prototype.open = () => ({}); }, reason: "遊戲紀錄無法寫入。" },
  ];
  const list = `${server.url}lists/one-question.xml`;
  for (const { what, take, reason } of cases) {
    const context = await browser.createBrowserContext();
    const visit = async (address) => {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(take);
      await page.emulate(phone);
      page.problems = [];
      page.on("console", (m) => { if (m.type() === "error") page.problems.push(m.text()); });
      await page.goto(address);
      await page.evaluate(() => zwquiz.ready);
      return page;
    };
    const menu = await visit(server.url);
    const notice = await waitFor(menu, (x) => shown(x, "StoreNotice/Panel"), `${what}: the start menu's notice`);
    assert.equal(notice.at["StoreNotice/Panel/Title"].text, "遊戲紀錄無法儲存…", what);
    assert.equal(notice.at["StoreNotice/Panel/Text"].text, `${reason}\n這次的進度在關閉遊戲後就會消失。`, what);
    assert.equal(menu.problems.length, 1, `${what}: ${menu.problems}`);
    assert.match(menu.problems[0], /records cannot be saved in this browser/, what);
    await menu.close();

    const level = await visit(`${server.url}?scene=ZW_Game1&set=OWLGameController.xmlWebAddress=${encodeURIComponent(list)}`);
    await winAtTheVictoryFrame(level, "對");
    const d = await dump(level);
    assert.ok(shown(d, "QuizLevel/Canvas/VictoryScreen"), what);
    assert.equal(d.at["QuizLevel/Canvas/VictoryScreen/ScoreTexts/TextHighScore"].text, "最高得分 2000（無法儲存）", what);
    assert.equal(d.prefs.ZW_Game1HighScore, 2000, what);
    await context.close();
  }
});

// The game in progress is a byte value of the store: it goes to IndexedDB with the frame's other
// writes, so a level left at once after its question showed is offered again on the next visit.
test("a level in progress is kept through a closed tab: the start menu offers to go on with it", async () => {
  const context = await browser.createBrowserContext();
  const level = await openGame(context, `${server.url}?scene=ZW_Game1`);
  const startable = (x) => x.scene === "ZW_Game1" && x.at["QuizLevel/Canvas/StartScreen/ButtonStart"]?.interactable;
  await waitFor(level, startable, "the level's start screen", 60);
  await level.evaluate(() => zwquiz.command("tap QuizLevel/Canvas/StartScreen/ButtonStart"));
  const playing = await waitFor(level, (x) => x.savedGame && x.savedGame.kind === "quiz", "the saved game", 30);
  await level.close();

  const menu = await openGame(context, server.url);
  const d = await waitFor(menu, (x) => x.scene === "ZW_StartMenu" && shown(x, "Canvas/Buttons/ResumeButton"), "the entry", 30);
  assert.equal(d.savedGame.kind, "quiz");
  assert.equal(d.savedGame.scene, "ZW_Game1");
  assert.ok(d.savedGame.serial >= playing.savedGame.serial, "the last save, or a later one of the same game");
  await context.close();
});
