// The web build played as a screen reader's user plays it, in Debian's Chromium with a phone's
// screen: only the browser's accessibility tree is read (the DevTools protocol's full tree, as
// assistive technology gets it) and only its nodes are activated (their default action, as a
// screen reader's double tap does), with no coordinates and no state dumps. Level 1 to victory,
// the right answers announced in the live region; the easy matching board to its end; the page
// title following the screen; and the page letting two fingers zoom it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openGame, startServer } from "./phone.mjs";
import { answersOf } from "./quiz_play.mjs";

const root = process.env.ZW_ROOT;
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

// The page's accessibility tree: its buttons and sliders (name, state, DOM node) and the text
// of its live region.
async function axTree(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value?.value;
  const widgets = nodes
    .filter((n) => !n.ignored && ["button", "slider"].includes(n.role?.value))
    .map((n) => ({ role: n.role.value, name: n.name?.value ?? "", disabled: !!prop(n, "disabled"),
                   focused: !!prop(n, "focused"), node: n.backendDOMNodeId }));
  const text = (n) => (n.role?.value === "StaticText" ? [n.name?.value ?? ""] : []).concat(
    ...(n.childIds ?? []).map((c) => (byId.has(c) ? text(byId.get(c)) : [])));
  const live = nodes.find((n) => n.role?.value === "status");
  return { widgets, said: live ? text(live).filter((t) => t) : [] };
}

// The screen reader's activation of a node: its element's default action.
async function activate(cdp, widget) {
  const { object } = await cdp.send("DOM.resolveNode", { backendNodeId: widget.node });
  await cdp.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: "function () { this.click(); }" });
}

async function until(cdp, ok, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const t = await axTree(cdp);
    const found = ok(t);
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(t.widgets.map((w) => w.name))} / ${JSON.stringify(t.said)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
const named = (name) => (t) => t.widgets.find((w) => !w.disabled && (typeof name === "string" ? w.name === name : name.test(w.name)));

test("level 1 played to victory from the start menu through the accessibility tree alone, each right answer announced", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url);
  const cdp = await page.createCDPSession();
  assert.equal(await page.title(), "ZW 問答");
  await activate(cdp, await until(cdp, named("開始問答"), "the start menu's 開始問答"));
  await activate(cdp, await until(cdp, named(/生活常識/), "level 1 in the level list"));
  await activate(cdp, await until(cdp, named("開始"), "the quiz's start button"));

  const correct = answersOf(path.join(root, "assets/questions/ZW_Game1.xml"));
  const asked = [];
  for (let steps = 0; ; steps++) {
    assert.ok(steps < 600, `no victory after ${asked.length} answers`);
    const t = await axTree(cdp);
    // The end: the results (with one player, its title 恭喜過關; with more, their table 成績).
    if (t.said.some((s) => /^(恭喜過關|成績)，/.test(s))) break;
    const question = [...t.said].reverse().find((s) => /^第 \d+ 題：/.test(s));
    const q = question && question.replace(/^第 \d+ 題：/, "");
    const answers = t.widgets.filter((w) => /^[ABCD]，/.test(w.name) && !w.disabled);
    if (q && !asked.includes(question) && answers.length > 0) {
      assert.ok(q in correct, `a question not in the list: ${q}`);
      const right = answers.find((w) => correct[q].includes(w.name.slice(2)));
      assert.ok(right, `no right answer among ${answers.map((w) => w.name)} for ${q}`);
      asked.push(question);
      await activate(cdp, right);
      // The live region says it was right, with the player's score.
      await until(cdp, (x) => x.said.slice(x.said.lastIndexOf(question) + 1).some((s) => s.startsWith("答對了。玩家1 ")),
                  `答對了 announced after ${question}`);
      assert.match(await page.title(), /^ZW 問答：生活常識 第 \d+ 題$/);
    } else {
      const next = named("繼續 ▶")(t);
      if (next) await activate(cdp, next);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(asked.length, 10);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("the easy matching board finished through the accessibility tree alone: cards named by place and picture", async () => {
  const pairs = JSON.parse(fs.readFileSync(path.join(root, "assets/pairs/pairs.json"), "utf8")).pairs;
  const partner = new Map(pairs.map((p) => [p.word, p.secondWord]));
  const context = await browser.createBrowserContext();
  // A clock long enough for a loaded machine: the time is not what this test is about.
  const page = await openGame(context, server.url + "?set=ELKGameController.time=600");
  const cdp = await page.createCDPSession();
  await activate(cdp, await until(cdp, named("配對遊戲"), "the start menu's 配對遊戲"));
  await activate(cdp, await until(cdp, named(/^簡單/), "the easy board"));
  let matched = 0;
  for (let steps = 0; ; steps++) {
    assert.ok(steps < 2000, `no end after ${matched} pairs`);
    const t = await axTree(cdp);
    if (t.said.some((s) => s.includes("全部配對完成"))) break;
    assert.ok(!t.said.some((s) => s.includes("時間到")), "the clock ran out");
    const cards = t.widgets.filter((w) => /^第 \d+ 張，/.test(w.name) && !w.name.endsWith("，已配對"));
    const shows = (w) => w.name.replace(/^第 \d+ 張，/, "").replace(/，已選$/, "");
    const first = cards.find((w) => partner.has(shows(w)) && cards.some((c) => shows(c) === partner.get(shows(w))));
    if (first) {
      const second = cards.find((c) => shows(c) === partner.get(shows(first)));
      await activate(cdp, first);
      await until(cdp, (x) => x.widgets.some((w) => w.name === first.name + "，已選"), "the first card picked");
      const before = t.said.join("\n");
      await activate(cdp, second);
      await until(cdp, (x) => x.said.join("\n") !== before && x.said.at(-1)?.match(/^配對成功|全部配對完成/), "配對成功");
      matched++;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(matched >= 4, `${matched} pairs`);
  // The longer clock is set for every scene; the menus, which have none, say so.
  assert.deepEqual(page.problems.filter((p) => !p.includes("override ELKGameController.time: no ELKGameController")), []);
  await context.close();
});

test("the page does not forbid zooming: no user-scalable=no or maximum-scale", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url);
  const viewport = await page.$eval('meta[name="viewport"]', (m) => m.content);
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
  await context.close();
});
