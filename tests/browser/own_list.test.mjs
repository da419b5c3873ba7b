// A teacher's own list on a phone: the level list's 「自己的題目」 opens the phone's file picker,
// and the picked list plays from memory to its end, its high score kept under its name.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openGame, shown, startServer, tap, waitFor } from "./phone.mjs";
import { answersOf, playToTheEnd } from "./quiz_play.mjs";

const root = process.env.ZW_ROOT;
let browser;
let server;
let folder;

before(async () => {
  browser = await launchBrowser();
  server = await startServer({});
  // A list as a teacher keeps it on the phone, under a name of its own.
  folder = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-own-list-"));
  fs.copyFileSync(path.join(root, "tests/browser/lists/web-list.xml"), path.join(folder, "我的題目.xml"));
  fs.writeFileSync(path.join(folder, "壞掉的.xml"), "<quiz><record>");
});
after(async () => {
  await browser?.close();
  await server?.stop();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

// Taps the entry and picks `file` in the file picker it opens.
async function pick(page, file) {
  const entry = "Canvas/LevelList/Content/OwnList";
  await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && shown(x, entry), "the level list");
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, entry)]);
  assert.equal(chooser.isMultiple(), false);
  await chooser.accept([file]);
}

test("自己的題目 opens the file picker, and the picked list plays to its end under its own name", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url + "?scene=ZW_LevelSelect");
  const d = await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && x.at["Canvas/LevelList/Content/OwnList/Score"]?.text,
                          "the entry's hint");
  assert.equal(d.at["Canvas/LevelList/Content/OwnList/Score"].text, "從手機裡選一個題目清單檔來玩");

  const file = path.join(folder, "我的題目.xml");
  await pick(page, file);
  await waitFor(page, (x) => x.scene === "ZW_CustomList", "the list's scene");
  const { d: end, asked } = await playToTheEnd(page, answersOf(file));
  assert.ok(shown(end, "QuizLevel/Canvas/VictoryScreen"), "victory");
  assert.deepEqual(asked.sort(), Object.keys(answersOf(file)).sort());
  assert.equal(end.at["QuizLevel/Canvas/LevelTitle"].text, "我的題目");
  assert.ok(end.prefs["ZW_CustomList:我的題目.xmlHighScore"] > 0, JSON.stringify(end.prefs));
  assert.ok(!Object.keys(end.prefs).some((k) => /^ZW_Game\d/.test(k)), JSON.stringify(end.prefs));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("a picked list that cannot be read says why on the error screen", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url + "?scene=ZW_LevelSelect");
  await pick(page, path.join(folder, "壞掉的.xml"));
  const said = "Question list can't be read\n第 1 行第 15 欄：檔案在第 1 行的 <record> 還沒結束時就結束了：少了 </record>";
  await waitFor(page, (x) => x.scene === "ZW_CustomList" && x.objects.some((o) => o.shown && o.text === said), "the error screen");
  await context.close();
});
