// The web build on a phone's screen: the picture fills a tall phone from edge to edge, and a phone
// turned on its side shows the hint to turn it back over the paused quiz, which waits for 繼續
// once the phone is upright again.
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { after, before, test } from "node:test";

import { launchBrowser, openGame, shown, startServer, tap, waitFor } from "./phone.mjs";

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

// A PNG screenshot's pixels: { w, h, at(x, y) -> [r, g, b] }.
function pixels(png) {
  let pos = 8, idat = [], w = 0, h = 0, type = 0;
  while (pos < png.length) {
    const n = png.readUInt32BE(pos), kind = png.toString("latin1", pos + 4, pos + 8);
    if (kind === "IHDR") [w, h, type] = [png.readUInt32BE(pos + 8), png.readUInt32BE(pos + 12), png[pos + 17]];
    if (kind === "IDAT") idat.push(png.subarray(pos + 8, pos + 8 + n));
    pos += 12 + n;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), bpp = type === 6 ? 4 : 3, stride = w * bpp;
  const out = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? out[y * stride + i - bpp] : 0, b = y ? out[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y ? out[(y - 1) * stride + i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + i] = (line[i] + pred) & 255;
    }
  }
  return { w, h, at: (x, y) => [...out.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

const turnedAway = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const tall = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false };

test("the picture fills a tall phone; on its side the phone shows the hint over the paused quiz", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url + "?scene=ZW_Game1");
  await page.setViewport(tall);
  await waitFor(page, (x) => x.screen.width === 390 && shown(x, "QuizLevel/Canvas/StartScreen/ButtonStart"), "the start screen");
  await tap(page, "QuizLevel/Canvas/StartScreen/ButtonStart");
  let d = await waitFor(page, (x) => x.at["QuizLevel/Canvas/TimerIcon/Text"]?.text, "the first question");
  assert.equal(d.screen.handheld, true, "a page with a finger for a pointer is a phone's");
  let shot = pixels(await page.screenshot({ type: "png" }));
  for (const y of [0, shot.h - 1]) {
    const [r, g, b] = shot.at(shot.w >> 1, y);
    assert.ok(r + g + b > 60, `row ${y} is a black bar: ${[r, g, b]}`);
  }

  await page.setViewport(turnedAway);
  d = await waitFor(page, (x) => x.screen.turnHint, "the hint to turn the phone");
  assert.equal(d.timeScale, 0);
  shot = pixels(await page.screenshot({ type: "png" }));
  const ground = shot.at(2, 2);
  for (const [x, y] of [[shot.w - 3, 2], [2, shot.h - 3], [shot.w - 3, shot.h - 3], [shot.w >> 2, shot.h >> 1]])
    assert.deepEqual(shot.at(x, y), ground, `the hint does not cover ${x}, ${y}`);

  await page.setViewport(tall);
  d = await waitFor(page, (x) => !x.screen.turnHint && shown(x, "QuizOverlays/PauseScreen"), "the pause after turning back");
  assert.equal(d.timeScale, 0);
  await tap(page, "QuizOverlays/PauseScreen/ButtonContinue");
  await waitFor(page, (x) => x.timeScale === 1 && !shown(x, "QuizOverlays/PauseScreen"), "the quiz going on");
  assert.deepEqual(page.problems, []);
  await context.close();
});
