// The page around the game's module: the loading screen and the pages for what goes wrong
// before the game runs (a browser without WebAssembly, a download that breaks off), the Module
// settings (the module compiled while it downloads, the start pack of page/stream.js in its
// files before it starts), the history trap that turns the back gesture into the game's back
// key, the game told when the page goes out of sight, leaving the page when the game quits, the
// service worker, and window.zwquiz, through which tests (and the curious) talk to the game.
"use strict";

const zwBuild = "@BUILD@";  // this page's build (tools/web/make-site.py writes it)
const zwWasmSize = "@WASM_SIZE@";  // the module's bytes, for the loading screen's progress

var Module = (() => {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");
  const bar = document.querySelector("#bar div");
  // A message on the loading screen that stays: the game cannot go on.
  const fail = (text) => {
    loading.classList.add("failed");
    loading.style.display = "";
    status.textContent = text;
  };
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    fail("畫面已中斷，請重新載入頁面");
  });

  // The context that the game's renderer asks for (a WebGL 1 context of these attributes), and
  // the extensions that the module's WebGL layer enables on it.
  const webgl = () => {
    try {
      const gl = canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: false });
      for (const name of (gl && gl.getSupportedExtensions()) || [])
        if (!name.includes("lose_context") && !name.includes("debug")) gl.getExtension(name);
      return gl || undefined;
    } catch (e) {
      return undefined;  // the module tries for itself, and says so if it cannot
    }
  };

  // The loading screen's progress: the module and the start pack, as they come.
  let wasmReceived = 0;
  const showProgress = () => {
    if (loading.classList.contains("failed")) return;
    const total = zwWasmSize + zwStream.start.size;
    const done = Math.min(total, wasmReceived + zwStream.start.received);
    bar.style.width = `${Math.round((100 * done) / total)}%`;
    status.textContent = zwStream.reconnecting ? "網路中斷，重新連線中…" : "載入中…";
  };
  zwStream.onchange = showProgress;

  let readyResolve;
  const ready = new Promise((resolve) => (readyResolve = resolve));
  const waiting = new Map();

  window.zwquiz = {
    // Resolves once the game runs.
    ready,
    // Resolves once every file of the game is in (the rest comes after the start menu).
    complete: zwStream.complete,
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
    // Once every file of the game is in: a first visit's worker then gets them from the
    // browser's cache rather than loading them all again. Every visit asks for the worker at
    // once (a browser may put that off after a navigation).
    zwStream.complete.then(() => {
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

  // The module compiles while it downloads; a download that breaks off is tried again.
  const instantiateWasm = (imports, done) => {
    (async () => {
      for (let attempt = 0; ; attempt++) {
        let taken = 0;
        try {
          const response = await fetch("zwquiz.wasm");
          if (!response.ok) throw new Error(`zwquiz.wasm: HTTP ${response.status}`);
          const reader = response.body.getReader();
          const counted = new ReadableStream({
            async pull(controller) {
              const { done: end, value } = await reader.read();
              if (end) return controller.close();
              taken += value.length;
              wasmReceived += value.length;
              showProgress();
              controller.enqueue(value);
            },
          });
          const result = WebAssembly.instantiateStreaming
            ? await WebAssembly.instantiateStreaming(new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports)
            : await WebAssembly.instantiate(await new Response(counted).arrayBuffer(), imports);
          zwStream.reconnecting = false;
          showProgress();
          return done(result.instance, result.module);
        } catch (e) {
          wasmReceived -= taken;
          if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError) {
            console.error("The game's module cannot run here:", e.message);
            return fail(NO_WASM);
          }
          console.warn("The module's download broke off; trying again:", e.message);
          zwStream.reconnecting = true;
          showProgress();
          await new Promise((r) => setTimeout(r, Math.min(5000, 1000 * 2 ** attempt)));
        }
      }
    })();
    return {};
  };

  return {
    canvas,
    arguments: args,
    instantiateWasm,
    print: (text) => console.log(text),
    // The game's log: its errors are the console's errors, the rest its warnings.
    printErr: (text) => (text.startsWith("[error]") ? console.error(text) : console.warn(text)),
    onAbort: (what) => fail("遊戲無法啟動，請重新載入頁面"),
    onRuntimeInitialized: () => {
      loading.style.display = "none";
      readyResolve();
      // The rest of the game comes once the start menu's first frame is drawn (main() asks for
      // the game's frames after this, so they come after this frame's callback), so that
      // nothing else competes with that frame.
      requestAnimationFrame(() => setTimeout(() => zwStream.run(), 0));
    },
    // The start pack's pictures decoded as soon as the module's script has run, while the module
    // itself may still be on its way; main() waits for the pack in its files (stream.js).
    preInit: [() => zwStream.install(Module, Module.addRunDependency, Module.removeRunDependency)],
    // The canvas's WebGL context, made while the module downloads (the page has nothing else to
    // do then), with its extensions enabled, which takes a phone a moment: the game's renderer
    // then starts on it at once.
    preinitializedWebGLContext: webgl(),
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

// Which browsers run the game, for one that cannot.
const NO_WASM = "這個瀏覽器無法執行 ZW 問答（它不支援 WebAssembly，或版本太舊）。" +
  "請用最新版的 Chrome、Safari（iOS 15.2 以上）、Firefox、Edge 或 Samsung Internet 開啟。";

// The module, where the browser can run it.
if (typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function") {
  const load = (attempt) => {
    const script = document.createElement("script");
    script.src = "zwquiz.js";
    script.onerror = () => {  // tried again, as the packs and the module are
      script.remove();
      zwStream.reconnecting = true;
      zwStream.onchange();
      setTimeout(() => load(attempt + 1), Math.min(5000, 1000 * 2 ** attempt));
    };
    document.body.appendChild(script);
  };
  load(0);
} else {
  console.error("No WebAssembly in this browser");
  document.getElementById("loading").classList.add("failed");
  document.getElementById("status").textContent = NO_WASM;
}
