// The accessibility layer over the canvas: the game's widgets as real HTML for the browser's
// screen reader (TalkBack, VoiceOver, NVDA). The game hands over its accessibility tree after
// every frame in which it changed (Module.zwA11y, platform/browser/accessibility_page.h):
//   - every widget a finger can reach, as a <button> (a slider as <input type=range>) with its
//     label and state, placed over the widget on the canvas, so that exploring the screen by
//     touch finds it where the eye does; the layer takes no pointer events, so that taps still
//     reach the canvas, while a screen reader's activation goes to the element
//   - the page's title
//   - the sentences the game announces, said by a polite live region
//   - the texts to read aloud (朗讀題目), spoken by the browser's speechSynthesis in a Chinese
//     voice (zh-TW first); the game is told whether the browser has one, and hides the setting
//     where it has none
// Activating a button taps the widget, through the same path as a finger's tap; focus follows
// the game's selection, and a widget the screen reader moves to becomes the game's selection.
// A second finger on the screen is the browser's zoom: it is kept from the game, which lets go
// of the press under way instead of taking it for a tap.
"use strict";

(() => {
  const layer = document.createElement("div");
  layer.id = "a11y";
  const live = document.createElement("div");
  live.id = "a11y-live";
  live.setAttribute("aria-live", "polite");
  live.setAttribute("role", "status");
  const style = document.createElement("style");
  style.textContent = `
    #a11y { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; height: 100dvh;
            pointer-events: none; overflow: hidden; z-index: 1; }
    #a11y > * { position: absolute; margin: 0; padding: 0; border: 0; background: transparent;
                color: transparent; font-size: 1px; opacity: 0.01; pointer-events: none; }
    #a11y > *:focus-visible { opacity: 1; outline: 3px solid #ffc93c; outline-offset: 2px; }
    #a11y-live { position: fixed; left: 0; top: 0; width: 1px; height: 1px; overflow: hidden;
                 clip-path: inset(50%); white-space: nowrap; }`;

  const elements = new Map();  // widget path -> its element
  let focusedByGame = null;

  const call = (name, types, args) => {
    if (typeof Module !== "undefined" && Module["_" + name]) Module.ccall(name, null, types, args);
  };

  const make = (node) => {
    let el;
    if (node.role === "slider") {
      el = document.createElement("input");
      el.type = "range";
      el.addEventListener("input", () => call("zw_a11y_set_value", ["string", "number"], [el.dataset.id, Number(el.value)]));
    } else {
      el = document.createElement("button");
      el.type = "button";
      el.addEventListener("click", () => call("zw_a11y_activate", ["string"], [el.dataset.id]));
      // Enter and Space reach the game as keys, which press its selection (this widget): the
      // button does not click as well.
      el.addEventListener("keydown", (e) => {
        if (e.key === "Enter" || e.key === " ") e.preventDefault();
      });
    }
    el.dataset.id = node.id;
    el.addEventListener("focus", () => {
      if (el.dataset.id !== focusedByGame) call("zw_a11y_focus", ["string"], [el.dataset.id]);
    });
    return el;
  };

  const place = (el, node) => {
    const [x, y, w, h] = node.rect;
    el.style.left = x + "px";
    el.style.top = y + "px";
    el.style.width = w + "px";
    el.style.height = h + "px";
    if (node.role === "slider") {
      el.min = node.min;
      el.max = node.max;
      el.step = node.step > 0 ? node.step : "any";
      el.value = node.value;
      el.setAttribute("aria-label", node.label);
    } else if (el.textContent !== node.label) {
      el.textContent = node.label;
    }
    el.disabled = node.disabled;
    el.setAttribute("aria-disabled", node.disabled ? "true" : "false");
  };

  // Speech: a Chinese voice, Taiwan's first.
  let voice = null;
  const findVoice = () => {
    if (!("speechSynthesis" in window)) return;
    const voices = speechSynthesis.getVoices();
    const lang = (v) => (v.lang || "").replace("_", "-").toLowerCase();
    voice = voices.find((v) => lang(v) === "zh-tw") || voices.find((v) => lang(v).startsWith("zh-hant")) ||
            voices.find((v) => lang(v).startsWith("zh")) || null;
    call("zw_a11y_speech_available", ["number"], [voice ? 1 : 0]);
  };
  const speak = (text) => {
    if (!voice) return;
    const u = new SpeechSynthesisUtterance(text);
    u.voice = voice;
    u.lang = voice.lang;
    speechSynthesis.speak(u);
  };

  const update = (json) => {
    const tree = JSON.parse(json);
    if (tree.title && document.title !== tree.title) document.title = tree.title;
    const seen = new Set();
    let previous = null;
    for (const node of tree.nodes) {
      seen.add(node.id);
      let el = elements.get(node.id);
      if (el && (el.tagName === "INPUT") !== (node.role === "slider")) {
        el.remove();
        el = null;
      }
      if (!el) {
        el = make(node);
        elements.set(node.id, el);
      }
      place(el, node);
      // In the game's drawing order, which is the reading order of its screens.
      const next = previous ? previous.nextSibling : layer.firstChild;
      if (next !== el) layer.insertBefore(el, next);
      previous = el;
    }
    for (const [id, el] of elements)
      if (!seen.has(id)) {
        el.remove();
        elements.delete(id);
      }
    const focused = tree.nodes.find((n) => n.focused);
    focusedByGame = focused ? focused.id : null;
    if (focused) {
      const el = elements.get(focused.id);
      if (el && document.activeElement !== el) el.focus({ preventScroll: true });
    }
    for (const text of tree.say || []) {
      const line = document.createElement("p");
      line.textContent = text;
      live.appendChild(line);
      while (live.childNodes.length > 6) live.removeChild(live.firstChild);
    }
    for (const text of tree.speak || []) speak(text);
  };

  // Two fingers: kept from the game's touch handling (which would stop the browser zooming), and
  // the game told, once per gesture.
  let gesture = false;
  const twoFingers = (e) => {
    if (e.touches.length < 2) {
      if (e.touches.length === 0) gesture = false;
      return;
    }
    e.stopPropagation();
    if (!gesture) call("zw_a11y_gesture", [], []);
    gesture = true;
  };
  for (const type of ["touchstart", "touchmove"]) window.addEventListener(type, twoFingers, { capture: true, passive: true });
  window.addEventListener("touchend", (e) => { if (e.touches.length === 0) gesture = false; }, { capture: true, passive: true });

  const start = () => {
    document.head.appendChild(style);
    document.body.appendChild(layer);
    document.body.appendChild(live);
  };
  if (document.body) start();
  else document.addEventListener("DOMContentLoaded", start);

  // The module is page.js's (this script comes after it): the game calls Module.zwA11y with its
  // tree, and once it runs, the voices are looked for.
  Module.zwA11y = update;
  const lookForVoices = () => {
    findVoice();
    if ("speechSynthesis" in window) speechSynthesis.addEventListener("voiceschanged", findVoice);
  };
  Module.postRun = [].concat(Module.postRun || [], [lookForVoices]);
})();
