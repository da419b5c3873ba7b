// A game in progress survives the page going away: reloaded, the start menu offers it and takes
// it back under its pause screen; closed a moment after an answer, the next visit has that answer.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";

import { command, dump, launchBrowser, openGame, shown, startServer, tap, waitFor } from "./phone.mjs";
import { answersOf } from "./quiz_play.mjs";

const root = process.env.ZW_ROOT;
const correct = answersOf(path.join(root, "assets/questions/ZW_Game1.xml"));
const level = "QuizLevel/Canvas/";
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

// The question of level 1 on screen and its right answer's button, once it can be answered.
async function openQuestion(page) {
  const rightOf = (x) => {
    const question = x.at[level + "QuestionPanel/Text"]?.text;
    return [0, 1, 2, 3].find((i) => x.at[`${level}Answer${i}`]?.interactable && shown(x, `${level}Answer${i}`) &&
                                    (correct[question] || []).includes(x.at[`${level}Answer${i}/Text`].text));
  };
  const d = await waitFor(page, (x) => shown(x, level + "TimerIcon/Text") && rightOf(x) !== undefined, "a question with its answers");
  return { d, question: d.at[level + "QuestionPanel/Text"].text, button: `${level}Answer${rightOf(d)}` };
}

// Level 1 from the start menu, started.
async function startLevel(page) {
  await waitFor(page, (x) => x.scene === "ZW_StartMenu" && shown(x, "Canvas/Buttons/QuizButton"), "the start menu");
  await tap(page, "Canvas/Buttons/QuizButton");
  await waitFor(page, (x) => x.scene === "ZW_LevelSelect" && shown(x, "Canvas/LevelList/Content/Button1"), "the level list");
  await tap(page, "Canvas/LevelList/Content/Button1");
  await waitFor(page, (x) => x.scene === "ZW_Game1" && shown(x, level + "StartScreen/ButtonStart"), "level 1");
  await tap(page, level + "StartScreen/ButtonStart");
}

test("a level in progress survives a reload: the start menu offers it by name and takes it back under its pause screen", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url);
  await startLevel(page);
  const first = await openQuestion(page);
  await tap(page, first.button);
  const d = await waitFor(page, (x) => x.savedGame?.state?.asking === false, "the answer saved");
  const saved = d.savedGame;
  assert.equal(saved.title, "生活常識 第 1 題");

  await page.reload({ waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  let menu = await waitFor(page, (x) => x.scene === "ZW_StartMenu" && shown(x, "Canvas/Buttons/ResumeButton"), "the entry 繼續上次的遊戲");
  assert.equal(menu.at["Canvas/Buttons/ResumeButton/GameName"].text, saved.title);
  // The page going away saved it once more (out of sight, the pause opens): the same state.
  assert.deepEqual(menu.savedGame.state, saved.state);
  assert.ok(menu.savedGame.serial >= saved.serial);
  await tap(page, "Canvas/Buttons/ResumeButton");
  const back = await waitFor(page, (x) => x.scene === "ZW_Game1" && shown(x, "QuizOverlays/PauseScreen"), "the level under its pause screen");
  assert.equal(back.at[level + "QuestionPanel/Text"].text, first.question);
  assert.equal(back.savedGame.state.players[0].score, saved.state.players[0].score);
  assert.ok(saved.state.players[0].score > 0);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("a page closed within 50 ms of an answer keeps that answer", async () => {
  const tries = 5;
  const lost = [];
  for (let i = 0; i < tries; i++) {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server.url);
    await startLevel(page);
    const { button } = await openQuestion(page);
    const delay = Math.round((50 * i) / (tries - 1));  // 0, 12, 25, 38, 50 ms
    // The answer is judged in the frame that runs the tap; the page goes `delay` ms later.
    await command(page, `tap ${button}`);
    await new Promise((r) => setTimeout(r, delay));
    await page.close();

    const next = await openGame(context, server.url);
    const d = await waitFor(next, (x) => x.scene === "ZW_StartMenu" && shown(x, "Canvas/Buttons/QuizButton"), "the start menu");
    // Only the right answer has scored: the question's start alone leaves the score at 0.
    const kept = d.savedGame?.state?.asking === false && d.savedGame.state.players[0].score > 0;
    if (!kept) lost.push({ delay, savedGame: d.savedGame });
    await context.close();
  }
  assert.deepEqual(lost, []);
});
