// A question list from ?list= on a slow phone network: the card says how much has come, and a
// list that does not come in time says that it was too slow.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openGame, shown, startServer, tap, waitFor } from "./phone.mjs";

let browser;
let server;
let folder;

before(async () => {
  browser = await launchBrowser();
  // A list that compression cannot make small: questions of characters drawn at random.
  folder = fs.mkdtempSync(path.join(os.tmpdir(), "zwquiz-lists-"));
  let seed = 1;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const records = [];
  for (let i = 0; i < 600; i++) {
    let q = "";
    for (let k = 0; k < 80; k++) q += String.fromCodePoint(0x4e00 + (next() % 6000));
    records.push(`<record><Question>${q}</Question><Bonus>100</Bonus><Time>10</Time>` +
                 `<Answers><Answer c="True">是</Answer><Answer c="False">否</Answer></Answers></record>`);
  }
  fs.writeFileSync(path.join(folder, "big.xml"), `<quiz>${records.join("\n")}</quiz>\n`);
  server = await startServer({ "/slow/": folder });
});
after(async () => {
  await browser?.close();
  await server?.stop();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

test("a ?list= list on a slow network shows how much has come, and one that takes too long says it was too slow", async () => {
  const context = await browser.createBrowserContext();
  // The list's own limit is 20 s; 4 s here keeps the test short.
  const page = await openGame(context, `${server.url}?list=slow/big.xml&set=OWLGameController.xmlLoadTimeout=4`);
  await waitFor(page, (x) => shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "the start screen");
  // The phone's network, slowed down in the browser itself (for the page's own requests, not
  // through the service worker, whose fetches the throttle would not see).
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setBypassServiceWorker", { bypass: true });
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 100, downloadThroughput: 16000, uploadThroughput: 16000 });
  await tap(page, "QuizLevel/Canvas/StartScreen/ButtonStart");
  const hint = "QuizLevel/Canvas/QuestionPanel/Loading/Hint";
  const d = await waitFor(page, (x) => shown(x, hint) && /^已收到 \d+ KB/.test(x.at[hint].text), "the list's progress on the card");
  assert.equal(d.at["QuizLevel/Canvas/QuestionPanel/Loading/Text"].text, "題目載入中…");
  await waitFor(page, (x) => x.objects.some((o) => o.shown && o.text === "題目下載太慢，請稍後再試"), "the too-slow screen");
  // The game logs why, and nothing else goes wrong.
  assert.ok(page.problems.some((p) => p.includes("Failed to fetch: not complete within 4 s")), page.problems.join("\n"));
  assert.deepEqual(page.problems.filter((p) => !/Failed to fetch: not complete within 4 s|could not be read/.test(p)), []);
  await context.close();
});
