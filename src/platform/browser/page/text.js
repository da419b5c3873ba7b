// The game's text in the browser: labels drawn with Canvas 2D in the device's own CJK face
// (every phone has one), for the module's text raster (platform/browser/text_raster_canvas.cpp).
// A device without any CJK face (found by drawing two different characters: without a face both
// come out as the same box) gets the game's font instead, cut into slices by characters, each a
// face of its own for just its characters: the browser fetches only the slices that the texts
// drawn so far need. A text drawn before its slice is in is drawn again once it is.
"use strict";

window.zwText = (() => {
  const DEVICE_FACES = '"PingFang TC", "Noto Sans CJK TC", "Noto Sans TC", "Microsoft JhengHei", "Heiti TC", "Source Han Sans TC", sans-serif';
  const FALLBACK = "ZW Fallback";
  let families = DEVICE_FACES;

  const canvas = document.createElement("canvas");
  const g = canvas.getContext("2d", { willReadFrequently: true });
  const font = (px, bold) => `${bold ? "bold " : ""}${px}px ${families}`;

  // The pixels of one character drawn in the device's faces.
  function shot(ch) {
    canvas.width = canvas.height = 40;
    g.font = `32px ${DEVICE_FACES}`;
    g.fillStyle = "#fff";
    g.textBaseline = "alphabetic";
    g.fillText(ch, 2, 32);
    return g.getImageData(0, 0, 40, 40).data;
  }
  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
  const ink = (a) => a.some((v, i) => i % 4 === 3 && v > 0);
  const hasCjkFace = (() => {
    const a = shot("問"), b = shot("答");
    return ink(a) && !same(a, b);
  })();

  const state = {
    hasCjkFace,
    generation: 0,  // moves on whenever a slice of the fallback font arrives
    slicesLoaded: 0,
    waiting: new Set(),  // fonts and texts being loaded
  };

  // The fallback font: slices.json lists the slices, each with its weight and its characters
  // as unicode ranges; registering them fetches nothing yet.
  const fallbackReady = hasCjkFace ? Promise.resolve() : fetch("fonts/slices.json").then((r) => {
    if (!r.ok) throw new Error(`fonts/slices.json: ${r.status}`);
    return r.json();
  }).then((slices) => {
    const ranges = [];
    for (const s of slices) {
      for (const r of s.ranges.split(",")) {
        const [a, b] = r.trim().slice(2).split("-").map((x) => parseInt(x, 16));
        ranges.push([a, b ?? a]);
      }
      // A slice for several weights ("400 700") is a face of each: a browser picks a family's
      // faces by weight first, and would find none of its characters for another weight.
      for (const weight of String(s.weight).split(" ")) {
        const face = new FontFace(FALLBACK, `url(fonts/${s.file}) format("woff2")`, { weight, unicodeRange: s.ranges });
        face.loaded.then(() => { state.slicesLoaded++; }, () => {});
        document.fonts.add(face);
      }
    }
    state.covers = (ch) => ranges.some(([a, b]) => ch.codePointAt(0) >= a && ch.codePointAt(0) <= b);
    families = `${DEVICE_FACES}, "${FALLBACK}"`;
    state.generation++;
  }).catch((e) => console.warn("The fallback font cannot be had:", e.message));
  state.fallbackReady = fallbackReady;
  if (!hasCjkFace) console.warn("This device has no CJK face: the game's own font is fetched as its texts need it");

  // Whether the faces that `text` needs are in; if not, they are asked for, and the generation
  // moves on when they come.
  function ready(f, text) {
    if (hasCjkFace) return true;
    if (families === DEVICE_FACES) {  // the slice list itself is still on its way
      const key = "list";
      if (!state.waiting.has(key)) {
        state.waiting.add(key);
        fallbackReady.then(() => state.waiting.delete(key));
      }
      return false;
    }
    if (document.fonts.check(f, text)) return true;
    const key = f + "\u0000" + text;
    if (!state.waiting.has(key)) {
      state.waiting.add(key);
      document.fonts.load(f, text).then(() => {
        state.waiting.delete(key);
        state.generation++;
      }, () => state.waiting.delete(key));
    }
    return false;
  }

  const metricsCache = new Map();
  function metrics(px, bold) {
    const f = font(px, bold);
    let m = metricsCache.get(f);
    if (!m) {
      g.font = f;
      const t = g.measureText("問Ag");
      const ascent = t.fontBoundingBoxAscent ?? t.actualBoundingBoxAscent ?? px * 0.88;
      const descent = t.fontBoundingBoxDescent ?? t.actualBoundingBoxDescent ?? px * 0.25;
      m = { ascent: Math.ceil(ascent), descent: Math.ceil(descent) };
      metricsCache.set(f, m);
    }
    return m;
  }

  return Object.assign(state, {
    // The width of a text on one line, in pixels.
    width(text, px, bold) {
      g.font = font(px, bold);
      return g.measureText(text).width;
    },
    // The height of a line and the distance between lines, in pixels.
    lineHeight(px, bold) {
      const m = metrics(px, bold);
      return m.ascent + m.descent;
    },
    // Draws `lines` (one text, "\n" between lines) white on transparent into a block of
    // width x height pixels, one line every `skip` pixels, each aligned 'L', 'C' or 'R', and
    // writes the block's coverage (one byte a pixel) to `out`. False when a face it needs is
    // still on its way.
    draw(lines, px, bold, width, height, skip, align, out) {
      const f = font(px, bold);
      const complete = ready(f, lines);
      const m = metrics(px, bold);
      canvas.width = width;
      canvas.height = height;
      g.font = f;
      g.fillStyle = "#fff";
      g.textBaseline = "alphabetic";
      lines.split("\n").forEach((line, i) => {
        if (!line) return;
        const w = Math.ceil(g.measureText(line).width);
        const x = align === "L" ? 0 : align === "R" ? width - w : Math.floor((width - w) / 2);
        g.fillText(line, x, i * skip + m.ascent);
      });
      const pixels = g.getImageData(0, 0, width, height).data;
      for (let i = 0, n = width * height; i < n; i++) out[i] = pixels[4 * i + 3];
      return complete;
    },
    // Whether a character can be drawn as itself: the device's faces or a fallback slice have it.
    canDraw(ch) {
      if (!state.missing) state.missing = shot("\u{10FFFD}");
      return !same(shot(ch), state.missing) || (!hasCjkFace && !!state.covers && state.covers(ch));
    },
  });
})();
