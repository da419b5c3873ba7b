// The web page's load on a phone-emulated Chromium, on 127.0.0.1: what a first visit transfers
// (compressed, as the local server sends it): what the page loads, and with the service
// worker's offline copy, which asks the server again for every file; and the time from
// navigation to the first frame of the start menu, at normal speed and with the CPU throttled
// 4x. Prints one line per case.
//   bench/web/run.sh   (builds nothing: run tools/web/build-site.sh first)
import { launchBrowser, phone, startServer } from "../../tests/browser/phone.mjs";

const runs = Number(process.env.ZW_BENCH_RUNS || 5);
const browser = await launchBrowser();
const server = await startServer();
try {
  for (const rate of [1, 4]) {
    const times = [];
    let bytes = 0;
    let visit = 0;
    for (let i = 0; i < runs; i++) {
      const context = await browser.createBrowserContext();  // a first visit every time
      const page = await context.newPage();
      await page.emulate(phone);
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await cdp.send("Network.enable");
      let sum = 0;
      cdp.on("Network.loadingFinished", (e) => { sum += e.encodedDataLength; });
      const sentBefore = server.sent;
      await page.goto(server.url, { waitUntil: "load" });
      // One frame stepped and presented after the game started: the first drawn start menu.
      times.push(await page.evaluate(async () => {
        await zwquiz.ready;
        await zwquiz.command("frames 1");
        return performance.now();
      }));
      // The worker is active once its install has put every file of the build in its cache.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.close();
      bytes = sum;
      visit = server.sent - sentBefore;
      await context.close();
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`cpu x${rate}: first frame after navigation ${median.toFixed(0)} ms (median of ${runs}, ` +
                `${times[0].toFixed(0)} to ${times.at(-1).toFixed(0)}), first visit transferred ${(bytes / 1e6).toFixed(2)} MB, ` +
                `${(visit / 1e6).toFixed(2)} MB with the offline copy`);
  }
} finally {
  await browser.close();
  await server.stop();
}
