// Main-loop time per frame (the game's step and drawing, not the browser's compositing) on the
// busiest scenes, phone-emulated Chromium with the CPU throttled 4x: the median and the 95th
// percentile of 5 seconds of frames after the scene has settled.
import { launchBrowser, phone, startServer, tap } from "../../tests/browser/phone.mjs";

const scenes = [
  { scene: "ZW_Game1", start: "QuizLevel/Canvas/StartScreen/ButtonStart" },  // a question with its timer running
  { scene: "ZW_GameImageImageH" },                                          // the hard matching board
  { scene: "ZW_LevelSelect" },                                              // 43 level rows
];
const browser = await launchBrowser();
const server = await startServer();
try {
  for (const { scene, start } of scenes) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(`${server.url}?scene=${scene}`, { waitUntil: "load" });
    await page.evaluate(() => zwquiz.ready);
    await page.evaluate(() => zwquiz.command("wait 1.5"));
    if (start) {
      await tap(page, start);
      await page.evaluate(() => zwquiz.command("wait 1.5"));
    }
    const before = await page.evaluate(() => Module._zw_frames_run());
    await new Promise((r) => setTimeout(r, 5000));
    const ms = await page.evaluate((from) => {
      const n = Math.min(1024, Module._zw_frames_run() - from);
      return Array.from({ length: n }, (_, i) => Module._zw_frame_ms(i));
    }, before);
    ms.sort((a, b) => a - b);
    const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
    console.log(`cpu x4, ${scene}: main loop ${at(0.5).toFixed(2)} ms per frame (median), ${at(0.95).toFixed(2)} ms (95th percentile), ${ms.length} frames in 5 s`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
