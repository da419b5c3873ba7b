// The level list's frames with the CPU throttled 4x, phone-emulated Chromium: the main loop's
// time per frame (the game's step and drawing) while the list stands still, with a game frame
// asked for in every animation frame as if nothing slept, and while a finger drags it up and
// down, which redraws it every frame. Medians and 95th percentiles.
import { launchBrowser, phone, startServer } from "../../tests/browser/phone.mjs";

const stats = (ms) => {
  ms.sort((a, b) => a - b);
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  return `${at(0.5).toFixed(2)} ms per frame (median), ${at(0.95).toFixed(2)} ms (95th percentile), ${ms.length} frames`;
};
const framesSince = (page, from) => page.evaluate((f) => {
  const n = Math.min(1024, Module._zw_frames_run() - f);
  return Array.from({ length: n }, (_, i) => Module._zw_frame_ms(i));
}, from);

const browser = await launchBrowser();
const server = await startServer();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(`${server.url}?scene=ZW_LevelSelect`, { waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  await page.evaluate(() => zwquiz.command("wait 1.5"));
  await new Promise((r) => setTimeout(r, 2000));

  // Still: every animation frame wakes the game for a frame.
  await page.evaluate(() => {
    window.zwBenchWake = true;
    const f = () => { if (!window.zwBenchWake) return; Module.zwFrames.ask(); requestAnimationFrame(f); };
    requestAnimationFrame(f);
  });
  let from = await page.evaluate(() => Module._zw_frames_run());
  await new Promise((r) => setTimeout(r, 5000));
  console.log(`cpu x4, ZW_LevelSelect still, a frame every animation frame: main loop ${stats(await framesSince(page, from))}`);
  await page.evaluate(() => { window.zwBenchWake = false; });

  // Dragged: a finger moves the list up and down, a step every 30 ms.
  from = await page.evaluate(() => Module._zw_frames_run());
  for (let round = 0; round < 4; round++) {
    await page.touchscreen.touchStart(200, 650);
    for (let i = 1; i <= 20; i++) {
      await page.touchscreen.touchMove(200, 650 + (round % 2 ? 1 : -1) * i * 12);
      await new Promise((r) => setTimeout(r, 30));
    }
    await page.touchscreen.touchEnd();
  }
  console.log(`cpu x4, ZW_LevelSelect dragged: main loop ${stats(await framesSince(page, from))}`);
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
