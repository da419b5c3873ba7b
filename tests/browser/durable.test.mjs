// A win is kept however the visit ends: the tab closed, or the whole browser killed (as a phone's
// task killer or an out-of-memory kill ends it), at once after the first frame that shows the
// victory. The next visit has the high score and level 2 open, every time. The browser keeps a
// profile on disk, as a phone's does, so that a killed browser comes back to what it had written.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openGame, startServer, waitFor, winAtTheVictoryFrame } from "./phone.mjs";

const root = process.env.ZW_ROOT;
const tries = Number(process.env.ZW_DURABLE_TRIES || 20);
let server;
let profile;

before(async () => {
  server = await startServer({ "/lists/": path.join(root, "tests/browser/lists") });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-profile-"));
});
after(async () => {
  await server?.stop();
  fs.rmSync(profile, { recursive: true, force: true });
});

// Level 1's scene with a one-question list worth 2000 points.
const level1 = () =>
  `${server.url}?scene=ZW_Game1&set=OWLGameController.xmlWebAddress=${encodeURIComponent(`${server.url}lists/one-question.xml`)}`;

// What the next visit finds, on a tab of its own; then the store is emptied for the next try.
async function nextVisit(browser) {
  const page = await openGame(browser.defaultBrowserContext(), `${server.url}?scene=ZW_LevelSelect`);
  const d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && x.at["Canvas/LevelList/Content/Button2"], "the level list");
  const cdp = await page.createCDPSession();
  await page.goto("about:blank");
  await cdp.send("Storage.clearDataForOrigin", { origin: new URL(server.url).origin, storageTypes: "indexeddb" });
  await page.close();
  return { score: d.prefs.ZW_Game1HighScore, open: d.at["Canvas/LevelList/Content/Button2"].interactable === true };
}

// Runs `end` (which ends the visit some way) after each of `tries` victories; returns the losses.
async function lossesWhen(end) {
  let browser = await launchBrowser({ userDataDir: profile });
  const lost = [];
  try {
    for (let i = 0; i < tries; i++) {
      const page = await openGame(browser.defaultBrowserContext(), level1());
      await winAtTheVictoryFrame(page, "對");
      browser = (await end(browser, page)) || browser;
      const seen = await nextVisit(browser);
      if (!(seen.score >= 1900 && seen.open)) lost.push({ try: i, seen });
    }
  } finally {
    await browser.close();
  }
  console.log(`${lost.length} of ${tries} wins lost`);
  return lost;
}

test(`a win survives the tab closed at once after the victory frame (${tries} times)`, async () => {
  const lost = await lossesWhen(async (browser, page) => { await page.close(); });
  assert.deepEqual(lost, []);
});

test(`a win survives the browser killed at once after the victory frame (${tries} times)`, async () => {
  const lost = await lossesWhen(async (browser) => {
    const child = browser.process();
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGKILL");
    await gone;
    return launchBrowser({ userDataDir: profile });
  });
  assert.deepEqual(lost, []);
});
