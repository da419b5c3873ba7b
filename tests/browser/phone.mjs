// What the browser tests share: a server for the built page, Debian's Chromium with a phone's
// screen, and the game seen through zwquiz.command ("dump -") and tapped with real touch events.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";
import readline from "node:readline";

const require = createRequire(path.join(process.env.ZW_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");

const root = process.env.ZW_ROOT;
const site = process.env.ZW_SITE;

// A phone in portrait: 412 x 915 CSS pixels at a device pixel ratio of 2.6, with touch.
export const phone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
};

// Serves the built page on a free port of 127.0.0.1; `mounts` maps a path prefix to a folder.
// The server's `sent` counts the bytes of the bodies it has sent (as compressed on the wire).
export async function startServer(mounts = {}) {
  const args = [path.join(root, "tools/web/serve.py"), site, "--port", "0"];
  for (const [prefix, folder] of Object.entries(mounts)) args.push("--mount", `${prefix}=${folder}`);
  const child = spawn("python3", args, { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ZW_SERVE_LOG: "1" } });
  const server = { sent: 0 };
  readline.createInterface({ input: child.stderr }).on("line", (l) => {
    const answer = l.match(/" \d{3} (\d+)$/);
    if (answer) server.sent += Number(answer[1]);
    else if (!/^127\.0\.0\.1 - - /.test(l)) process.stderr.write(l + "\n");  // not a request's log line
  });
  const line = await new Promise((resolve, reject) => {
    readline.createInterface({ input: child.stdout }).once("line", resolve);
    child.once("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
  const url = line.match(/http:\/\/\S+/)[0];
  let stopped = null;
  return Object.assign(server, {
    url,
    stop: () => stopped || (stopped = new Promise((resolve) => { child.once("exit", resolve); child.kill(); })),
  });
}

// `userDataDir`: a profile folder of the caller's, which outlives the browser (else a new one).
export async function launchBrowser({ userDataDir } = {}) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox cannot start as root; only then is it switched off.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.ZW_CHROMIUM || "/usr/bin/chromium", headless: true, args, userDataDir });
}

// Opens the page in a phone-sized tab and waits until the game runs. `problems` collects console
// errors and uncaught page errors.
export async function openGame(context, url) {
  const page = await context.newPage();
  await page.emulate(phone);
  page.problems = [];
  page.on("console", (m) => { if (m.type() === "error") page.problems.push(m.text()); });
  page.on("pageerror", (e) => page.problems.push(e.message));
  await page.goto(url, { waitUntil: "load" });
  await page.evaluate(() => zwquiz.ready);
  return page;
}

export async function command(page, line) {
  return page.evaluate((l) => zwquiz.command(l), line);
}

// The state dump, with objects by path.
export async function dump(page) {
  const d = JSON.parse(await command(page, "dump -"));
  d.at = Object.fromEntries(d.objects.map((o) => [o.path, o]));
  return d;
}

export const shown = (d, p) => !!(d.at[p] && d.at[p].shown);

// Dumps every few frames until `ok(dump)` holds; fails after `seconds`.
export async function waitFor(page, ok, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    let d;
    try { d = await dump(page); } catch (e) { d = null; }  // the page may be loading a new one
    if (d && ok(d)) return d;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}` + (d ? ` (scene ${d.scene})` : ""));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Plays a quiz level to its victory from inside the page, tapping the answer that reads `right`
// to every question, and returns in the animation frame whose game frame first shows the victory screen (a cheap look
// every animation frame, while the play goes on by dumps and taps): a caller can end the visit
// the moment this returns.
export async function winAtTheVictoryFrame(page, right) {
  return page.evaluate(async (right) => {
    // Looked for only once an answer has been given: in the frame in which a scene has just been
    // made (the level opened from the waiting card), its end screens are not hidden yet.
    let answeredOnce = false;
    const victory = new Promise((resolve) => {
      const look = () =>
        (answeredOnce && zwquiz.tapPoint("QuizLevel/Canvas/VictoryScreen") ? resolve() : requestAnimationFrame(look));
      requestAnimationFrame(look);
    });
    let won = false;
    const play = (async () => {
      const run = (line) => zwquiz.command(line);
      let answered = "";
      for (let frame = 0; !won; frame++) {
        if (frame > 2000) throw new Error("no victory after 2000 frames");
        const d = JSON.parse(await run("dump -"));
        const at = (p) => d.objects.find((o) => o.path === "QuizLevel/Canvas/" + p && o.shown);
        const usable = (p) => at(p) && at(p).interactable;
        const question = at("QuestionPanel/Text");
        const answer = [0, 1, 2, 3].find((i) => usable(`Answer${i}`) && at(`Answer${i}/Text`)?.text === right);
        if (usable("StartScreen/ButtonStart")) await run("tap QuizLevel/Canvas/StartScreen/ButtonStart");
        else if (question && answer !== undefined && answered !== question.text) {
          await run(`tap QuizLevel/Canvas/Answer${answer}`);
          answered = question.text;
          answeredOnce = true;
        } else if (usable("QuestionPanel/ButtonContinue")) await run("tap QuizLevel/Canvas/QuestionPanel/ButtonContinue");
      }
    })();
    await Promise.race([victory, play]);
    won = true;
  }, right);
}

// A finger tap at the centre of a shown object, through the browser's touch events, once the
// object stands still (a menu's buttons slide in: on a slow machine a tap aimed at one while it
// moves lands where it has left). One that never stops moving is tapped after two seconds.
export async function tap(page, objectPath) {
  const at = () => page.evaluate((o) => zwquiz.tapPoint(o), objectPath);
  let p = await at();
  for (const end = Date.now() + 2000; p && Date.now() < end;) {
    await page.evaluate(() => zwquiz.command("frames 2"));
    const q = await at();
    if (!q || (Math.abs(q.x - p.x) < 0.5 && Math.abs(q.y - p.y) < 0.5)) { p = q; break; }
    p = q;
  }
  if (!p) throw new Error(`no shown object at ${objectPath}`);
  await page.touchscreen.tap(p.x, p.y);
}

// The page's sound: the state of its audio context ("running", "suspended") and how many of its
// voices sound (page/audio.js).
export async function sound(page) {
  return page.evaluate(() => ({ state: zwAudio.context.state, playing: zwAudio.sounding() }));
}

// The first shown object whose label reads `text` (its path).
export function labelled(d, text) {
  const o = d.objects.find((x) => x.shown && x.text === text);
  return o && o.path;
}
