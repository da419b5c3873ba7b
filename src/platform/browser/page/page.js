// The page around the game's module: the Module settings, the history trap that turns the
// back gesture into the game's back key, the game told when the page goes out of sight, leaving
// the page when the game quits, the service worker, and window.zwquiz, through which tests (and
// the curious) talk to the game.
"use strict";

const zwBuild = "@BUILD@";  // this page's build (tools/web/make-site.py writes it)

var Module = (() => {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    status.textContent = "畫面已中斷，請重新載入頁面";
    status.style.display = "";
  });

  let readyResolve;
  const ready = new Promise((resolve) => (readyResolve = resolve));
  const waiting = new Map();

  window.zwquiz = {
    // Resolves once the game runs.
    ready,
    // Runs one line of the runner's script (README, "Black-box runner") and resolves to what
    // it printed ("dump -": the dump as a JSON text); rejects with the script error.
    command(line) {
      return ready.then(() => new Promise((resolve, reject) => {
        const id = Module.ccall("zw_command", "number", ["string"], [String(line)]);
        waiting.set(id, { resolve, reject });
      }));
    },
    // Where a tap on a shown object lands, in CSS pixels of the page, or null.
    tapPoint(path) {
      const answer = Module.ccall("zw_tap_point", "string", ["string"], [String(path)]);
      if (!answer) return null;
      const [x, y] = answer.split(" ").map(Number);
      return { x, y };
    },
  };

  // The back gesture: an extra history entry above the page, put there at the player's first
  // touch, click or key (browsers skip entries that a page adds without one). Going back takes
  // it off; the game gets a back key, and the entry goes back at the next touch.
  let trapped = history.state && history.state.zwTrap;
  let leaving = false;
  const arm = () => {
    if (trapped || leaving) return;
    history.pushState({ zwTrap: true }, "");
    trapped = true;
  };
  for (const type of ["pointerdown", "touchstart", "keydown"]) window.addEventListener(type, arm, true);
  window.addEventListener("popstate", (e) => {
    if (leaving || (e.state && e.state.zwTrap)) return;
    trapped = false;
    if (Module._zw_back_key) Module._zw_back_key();
  });
  // Out of sight (another tab or app in front, the phone locked, the page left for another) the
  // game pauses and its sound stops; back in sight the sound goes on, the pause stays open.
  const hidden = (yes) => { if (Module._zw_page_hidden) Module._zw_page_hidden(yes ? 1 : 0); };
  document.addEventListener("visibilitychange", () => hidden(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => hidden(true));
  // A page that the browser brings back from its back-forward cache after the game quit starts
  // afresh, rather than showing a game that has stopped.
  window.addEventListener("pageshow", (e) => {
    if (e.persisted && leaving) location.reload();
    else if (e.persisted) hidden(document.visibilityState === "hidden");
  });

  // Offline play: the service worker (sw.js) keeps the game, and brings in a new build. A page
  // that a worker of another build controls (a new build found on this visit) reloads into it,
  // once per build.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    const sameBuild = () => {
      const worker = navigator.serviceWorker.controller;
      if (!worker) return;
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => {
        const theirs = e.data;
        if (theirs === zwBuild || leaving || sessionStorage.getItem("zwquiz-reloaded-for") === theirs) return;
        sessionStorage.setItem("zwquiz-reloaded-for", theirs);
        location.reload();
      };
      worker.postMessage("build", [channel.port2]);
    };
    navigator.serviceWorker.addEventListener("controllerchange", sameBuild);
    sameBuild();
    // Once the game runs, when the page has loaded its files: a first visit's worker then gets
    // them from the browser's cache rather than loading them all again. Every visit asks for
    // the worker at once (a browser may put that off after a navigation).
    ready.then(() => {
      navigator.serviceWorker.register("sw.js").then(
        (registration) => registration.update().catch(() => {}),  // offline: the cached build it is
        (e) => console.warn("No offline play:", e.message));
    });
  }

  // Runner options from the address (?scene=ZW_Game1&set=...): see src/app/browser_main.cpp. A
  // question list's address may be relative to the page (?list=lists/mine.xml).
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (["scene", "set", "pref", "seed"].includes(key)) args.push("--" + key, value);
    else if (key === "list") args.push("--list", new URL(value, location.href).href);
  }

  return {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    // The game's log: its errors are the console's errors, the rest its warnings.
    printErr: (text) => (text.startsWith("[error]") ? console.error(text) : console.warn(text)),
    setStatus: (text) => {
      if (text) status.textContent = "載入中… " + (text.match(/\d+\/\d+/) ? text.replace(/^.*\((\d+)\/(\d+)\).*$/, (m, a, b) => Math.round((100 * a) / b) + "%") : "");
    },
    onRuntimeInitialized: () => {
      status.style.display = "none";
      readyResolve();
    },
    // A page opened out of sight (a tab in the background) starts with the game hidden.
    postRun: [() => { if (document.visibilityState === "hidden") hidden(true); }],
    zwCommandDone: (id, ok, reply) => {
      const w = waiting.get(id);
      if (!w) return;
      waiting.delete(id);
      if (ok) w.resolve(reply);
      else w.reject(new Error(reply));
    },
    // Quitting in a browser: close the window where the browser allows it (an installed app),
    // else go back to the page before the game, else to an empty page. Never a frozen page.
    zwLeave: () => {
      leaving = true;
      window.close();
      setTimeout(() => {
        if (history.length > (trapped ? 2 : 1)) history.go(trapped ? -2 : -1);
        else location.replace("about:blank");
      }, 100);
    },
  };
})();
