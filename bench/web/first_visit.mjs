// A phone's first visit and its repeat visit on the mobile profile that page-speed tools use for
// phones: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, the CPU slowed 4x, phone-emulated
// Chromium, a fresh browser context (a cold cache) each time. For each run it takes, inside the
// page (a busy main thread delays what is polled from outside):
//   paint    the first paint of the page's own loading screen (first-contentful-paint)
//   menu     the start menu drawn and answering touches: the first frame presented after the
//            game runs its start menu
//   bytes    what came over the wire before that moment (compressed, headers included), and in
//            all by the time the rest of the game is in the service worker's cache
//   repeat   the same page opened again from the service worker's copy: its start menu
// and, for the first visit, when zwquiz.js, the start pack and the module were in, and when the
// game ran (with the machine's load average: on a busy machine the times are longer),
// and prints the medians. ZW_BENCH_RUNS sets the runs (default 3).
//   bench/web/run.sh   (builds nothing: run tools/web/build-site.sh first)
import os from "node:os";

import { launchBrowser, phone, startServer } from "../../tests/browser/phone.mjs";

const runs = Number(process.env.ZW_BENCH_RUNS || 3);
const profile = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// Runs in the page before its own scripts: marks the start menu's first presented frame.
function markMenu() {
  performance.setResourceTimingBufferSize(2000);
  const wait = () => {
    if (!window.zwquiz) return setTimeout(wait, 5);
    window.zwquiz.ready.then(async () => {
      window.zwRunningAt = performance.now();
      await window.zwquiz.command("frames 1");
      window.zwMenuAt = performance.now();
    });
  };
  document.addEventListener("DOMContentLoaded", wait);
}

// Sends the profile to a page's or a worker's network, so that what the service worker fetches
// on its own is slowed as the page's own requests are.
async function throttle(session) {
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", profile);
}

async function visit(context, url) {
  const page = await context.newPage();
  await page.emulate(phone);
  const cdp = await page.createCDPSession();
  await throttle(cdp);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.evaluateOnNewDocument(markMenu);
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.zwMenuAt !== undefined, { timeout: 120000, polling: 200 });
  return page;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const browser = await launchBrowser();
const server = await startServer();
browser.on("targetcreated", async (target) => {
  if (target.type() !== "service_worker") return;
  try { await throttle(await target.createCDPSession()); } catch (e) { /* gone already */ }
});
try {
  const first = { paint: [], menu: [], before: [], all: [], wasm: [], script: [], pack: [], running: [] };
  const repeat = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext();
    const sentBefore = server.sent;
    const page = await visit(context, server.url);
    const seen = await page.evaluate(() => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0];
      const nav = performance.getEntriesByType("navigation")[0];
      let before = nav.transferSize;
      for (const r of performance.getEntriesByType("resource"))
        if (r.responseEnd <= window.zwMenuAt) before += r.transferSize;
      const end = (file) => {
        const r = performance.getEntriesByType("resource").find((e) => e.name.endsWith("/" + file));
        return r ? r.responseEnd : NaN;
      };
      return { paint: paint ? paint.startTime : NaN, menu: window.zwMenuAt, before,
               wasm: end("zwquiz.wasm"), script: end("zwquiz.js"), pack: end("packs/start.bin"), running: window.zwRunningAt };
    });
    // Then the rest of the game comes in the background; the visit is complete once the
    // service worker holds every file of the build.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (window.zwquiz.complete) await window.zwquiz.complete;
    });
    for (const k of ["wasm", "script", "pack", "running"]) first[k].push(seen[k]);
    first.paint.push(seen.paint);
    first.menu.push(seen.menu);
    first.before.push(seen.before);
    first.all.push(server.sent - sentBefore);
    await page.close();
    const again = await visit(context, server.url);
    repeat.push(await again.evaluate(() => window.zwMenuAt));
    await context.close();
  }
  const ms = (xs) => `${median(xs).toFixed(0)} ms`;
  const kb = (xs) => `${(median(xs) / 1000).toFixed(0)} KB`;
  console.log(`phone profile (150 ms RTT, 1.6/0.75 Mbit/s, cpu x4), median of ${runs}: ` +
              `loading screen painted ${ms(first.paint)}, start menu ${ms(first.menu)} after navigation, ` +
              `${kb(first.before)} before it (${kb(first.all)} for the whole game); repeat visit: start menu ${ms(repeat)}`);
  // Where the first visit's time goes: the files the start needs, in, then the game running
  // (the module compiled and started, the start pack in its files), then its first frame.
  console.log(`  first visit: zwquiz.js in ${ms(first.script)}, start pack ${ms(first.pack)}, module ${ms(first.wasm)}, ` +
              `game running ${ms(first.running)}, start menu drawn ${ms(first.menu)}; load average ${os.loadavg()[0].toFixed(1)}`);
} finally {
  await browser.close();
  await server.stop();
}
