// Playing a quiz scene of the web build to its end by touch, as the browser tests do.
import assert from "node:assert/strict";
import fs from "node:fs";

import { dump, shown, tap, waitFor } from "./phone.mjs";

// The correct answers of a question list, by question.
export function answersOf(file) {
  const xml = fs.readFileSync(file, "utf8");
  const correct = {};
  for (const rec of xml.split("<record>").slice(1)) {
    const q = rec.match(/<Question>([^<]*)<\/Question>/)[1];
    correct[q] = [...rec.matchAll(/<Answer correct="True">([^<]*)<\/Answer>/gi)].map((m) => m[1]);
  }
  return correct;
}

// Plays the quiz scene on `page` to its end by touch, answering from `correct`; returns the last dump.
export async function playToTheEnd(page, correct, prefix = "QuizLevel/") {
  const at = (d, p) => d.at[prefix + p];
  const isShown = (d, p) => shown(d, prefix + p);
  let d = await waitFor(page, (x) => isShown(x, "Canvas/StartScreen/ButtonStart"), "the start screen");
  await tap(page, prefix + "Canvas/StartScreen/ButtonStart");
  const asked = [];
  for (let steps = 0; ; steps++) {
    assert.ok(steps < 2000, `no end after ${asked.length} answers`);
    d = await dump(page);
    if (isShown(d, "Canvas/VictoryScreen") || isShown(d, "Canvas/GameOverScreen")) return { d, asked };
    const question = at(d, "Canvas/QuestionPanel/Text");
    if (at(d, "Canvas/TimerIcon/Text")?.text && question && asked.at(-1) !== question.text) {
      assert.ok(question.text in correct, `a question that is not in the list: ${question.text}`);
      const right = [0, 1, 2, 3].find((i) => isShown(d, `Canvas/Answer${i}`) &&
                                             correct[question.text].includes(at(d, `Canvas/Answer${i}/Text`).text));
      assert.notEqual(right, undefined, `no correct answer shown for ${question.text}`);
      await tap(page, `${prefix}Canvas/Answer${right}`);
      asked.push(question.text);
    } else if (isShown(d, "Canvas/QuestionPanel/ButtonContinue") && at(d, "Canvas/QuestionPanel/ButtonContinue").interactable) {
      await tap(page, prefix + "Canvas/QuestionPanel/ButtonContinue");
      // A slow page may still show it a moment after the tap: tapped twice, it would be gone.
      await waitFor(page, (x) => !isShown(x, "Canvas/QuestionPanel/ButtonContinue"), "the next question");
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}
