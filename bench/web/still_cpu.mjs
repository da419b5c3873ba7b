// What a still screen costs a phone's battery: the CPU time of the tab's renderer process over
// 20 s of the level list left untouched, against the same tab running an empty
// requestAnimationFrame loop (a page that asks for every frame and does nothing in it), one after
// the other in one phone-emulated Chromium, without CPU throttling. With one tab open, the tab's
// renderer is the renderer process that used the most CPU meanwhile (the others, the browser's
// own pages and a spare, idle); its CPU time is user plus system time from /proc. Also reported:
// every renderer together, the GPU process, and the frames the game ran.
import { execFileSync } from "node:child_process";
import fs from "node:fs";

import { launchBrowser, phone, startServer } from "../../tests/browser/phone.mjs";

const seconds = Number(process.env.ZW_STILL_SECONDS || 20);
const tick = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

// The browser's processes by type (renderer, gpu-process, ...): the descendants of its main one.
function processes(root) {
  const all = [];
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // (Chromium rewrites its children's command lines into one text.)
      const type = (fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([\w-]+)/) || [, "browser"])[1];
      all.push({ pid: Number(pid), parent: Number(fields[1]), type, cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch (e) { /* gone meanwhile */ }
  }
  const mine = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (!mine.has(p.pid) && mine.has(p.parent)) { mine.add(p.pid); grew = true; }
  }
  return all.filter((p) => mine.has(p.pid));
}
const cpuByPid = (root, type) => new Map(processes(root).filter((p) => p.type === type).map((p) => [p.pid, p.cpu]));
const sum = (values) => [...values].reduce((s, v) => s + v, 0);

// Opens `url` on a fresh phone-sized tab, lets `settle` run, then measures `seconds` of it.
async function measure(browser, url, settle) {
  const root = browser.process().pid;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  await page.goto(url, { waitUntil: "load" });
  await settle(page);
  const frames = () => page.evaluate(() => (window.Module && Module._zw_frames_run ? Module._zw_frames_run() : 0));
  const [r0, g0, f0] = [cpuByPid(root, "renderer"), cpuByPid(root, "gpu-process"), await frames()];
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const [r1, g1, f1] = [cpuByPid(root, "renderer"), cpuByPid(root, "gpu-process"), await frames()];
  await context.close();
  const used = [...r1].filter(([pid]) => r0.has(pid)).map(([pid, cpu]) => cpu - r0.get(pid));
  return { renderer: Math.max(0, ...used), renderers: sum(used), gpu: sum(g1.values()) - sum(g0.values()), frames: f1 - f0 };
}

const browser = await launchBrowser();
const server = await startServer();
try {
  const blank = await measure(browser, "data:text/html,<body><script>const f = () => requestAnimationFrame(f); f();</script>",
                              () => new Promise((r) => setTimeout(r, 2000)));
  const game = await measure(browser, `${server.url}?scene=ZW_LevelSelect`, async (page) => {
    await page.evaluate(() => zwquiz.ready);
    await page.evaluate(() => zwquiz.command("wait 1"));
    await new Promise((r) => setTimeout(r, 4000));  // the list settles, the service worker keeps the files
  });
  const line = (what, m) =>
    `${what}: the tab's renderer ${m.renderer.toFixed(2)} s of CPU in ${seconds} s (every renderer ${m.renderers.toFixed(2)} s), ` +
    `GPU process ${m.gpu.toFixed(2)} s`;
  console.log(line("empty requestAnimationFrame loop", blank));
  console.log(line("still level list", game) + `, ${game.frames} game frames`);
  console.log(`still level list / empty loop: renderer ${(game.renderer / blank.renderer).toFixed(2)}x`);
} finally {
  await browser.close();
  await server.stop();
}
