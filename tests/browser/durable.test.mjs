// A win is kept however the visit ends: the tab closed, or the whole browser killed (as a phone's
// task killer or an out-of-memory kill ends it), at once after the first frame that shows the
// victory. The next visit has the high score and level 2 open, every time. Each browser keeps a
// profile on disk, as a phone's does, so that a killed browser comes back to what it had written.
// The tries run in a few lanes at once, each with a browser, a profile and a site origin of its
// own, so that they cannot see each other's records.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { launchBrowser, openGame, startServer, waitFor, winAtTheVictoryFrame } from "./phone.mjs";

const root = process.env.ZW_ROOT;
const tries = Number(process.env.ZW_DURABLE_TRIES || 20);
const lanes = Math.min(tries, Number(process.env.ZW_DURABLE_LANES || 4));

// What the next visit finds, on a tab of its own; then the store is emptied for the next try.
async function nextVisit(browser, server) {
  const page = await openGame(browser.defaultBrowserContext(), `${server.url}?scene=ZW_LevelSelect`);
  const d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && x.at["Canvas/LevelList/Content/Button2"], "the level list");
  const cdp = await page.createCDPSession();
  await page.goto("about:blank");
  await cdp.send("Storage.clearDataForOrigin", { origin: new URL(server.url).origin, storageTypes: "indexeddb" });
  await page.close();
  return { score: d.prefs.ZW_Game1HighScore, open: d.at["Canvas/LevelList/Content/Button2"].interactable === true };
}

// One lane: `count` tries, each winning level 1 (its scene with a one-question list worth 2000
// points) and ending the visit by `end` (which returns the browser to go on with); the losses.
async function lane(count, end) {
  const server = await startServer({ "/lists/": path.join(root, "tests/browser/lists") });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-profile-"));
  const level1 = `${server.url}?scene=ZW_Game1&set=OWLGameController.xmlWebAddress=` +
                 encodeURIComponent(`${server.url}lists/one-question.xml`);
  let browser = await launchBrowser({ userDataDir: profile });
  const lost = [];
  try {
    for (let i = 0; i < count; i++) {
      const page = await openGame(browser.defaultBrowserContext(), level1);
      await winAtTheVictoryFrame(page, "對");
      browser = await end(browser, page, profile);
      const seen = await nextVisit(browser, server);
      if (!(seen.score >= 1900 && seen.open)) lost.push(seen);
    }
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return lost;
}

async function lossesWhen(end) {
  const counts = Array.from({ length: lanes }, (_, i) => Math.floor(tries / lanes) + (i < tries % lanes ? 1 : 0));
  const lost = (await Promise.all(counts.map((n) => lane(n, end)))).flat();
  console.log(`${lost.length} of ${tries} wins lost`);
  return lost;
}

test(`a win survives the tab closed at once after the victory frame (${tries} times)`, async () => {
  const lost = await lossesWhen(async (browser, page) => {
    await page.close();
    return browser;
  });
  assert.deepEqual(lost, []);
});

test(`a win survives the browser killed at once after the victory frame (${tries} times)`, async () => {
  const lost = await lossesWhen(async (browser, page, profile) => {
    const child = browser.process();
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGKILL");
    await gone;
    return launchBrowser({ userDataDir: profile });
  });
  assert.deepEqual(lost, []);
});
