// The game's sound in the browser, for the module's audio output (platform/browser/web_audio.cpp):
// each clip decoded once by the browser (decodeAudioData) from the module's files, each play a
// voice of its own (a buffer source through a gain), pitch as the playback rate. The page's audio
// starts at the player's first touch, as phones require; pausing suspends it all.
"use strict";

window.zwAudio = (() => {
  let context = null;
  let paused = false;
  const buffers = new Map();  // file -> AudioBuffer, or a promise while it decodes, or null
  const voices = new Map();   // id -> { file, volume, pitch, loop, source, gain, ended, waiting }
  let next = 1;

  const audio = {
    get context() {
      if (!context) context = new (window.AudioContext || window.webkitAudioContext)();
      return context;
    },
  };
  const resume = () => { if (context && context.state !== "running" && !paused) context.resume().catch(() => {}); };
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, resume, true);

  // The clip's buffer: an AudioBuffer, a promise of one, null for a clip that does not decode,
  // or undefined while its file is still empty (its pack has not come).
  function bufferOf(file) {
    if (buffers.has(file)) return buffers.get(file);
    let bytes;
    try { bytes = Module.FS.readFile(file); } catch (e) { bytes = new Uint8Array(0); }
    if (!bytes.length) return undefined;
    const decoding = audio.context.decodeAudioData(bytes.slice().buffer).then((b) => {
      buffers.set(file, b);
      startWaiting();
      return b;
    }, (e) => {
      console.warn(`The sound ${file} cannot be decoded:`, e && e.message);
      buffers.set(file, null);
      for (const v of voices.values()) if (v.file === file) v.ended = true;
    });
    buffers.set(file, decoding);
    return decoding;
  }

  function start(v) {
    const b = bufferOf(v.file);
    if (b === null) { v.ended = true; return; }
    if (!(b instanceof AudioBuffer)) {
      // Decoding takes a moment, and a loop waits for its file too; a one-shot without its file is left out.
      if (b === undefined && !v.loop) v.ended = true;
      else v.waiting = true;
      return;
    }
    v.waiting = false;
    const c = audio.context;
    v.gain = c.createGain();
    v.gain.gain.value = v.volume;
    v.gain.connect(c.destination);
    v.source = c.createBufferSource();
    v.source.buffer = b;
    v.source.loop = v.loop;
    v.source.playbackRate.value = v.pitch;
    v.source.connect(v.gain);
    v.source.onended = () => { v.ended = true; };
    v.source.start();
  }

  function startWaiting() {
    for (const v of voices.values()) if (v.waiting && !v.ended) start(v);
  }

  function forget(id) {
    const v = voices.get(id);
    if (!v) return;
    if (v.source) { v.source.onended = null; try { v.source.stop(); } catch (e) { /* not started */ } v.source.disconnect(); }
    if (v.gain) v.gain.disconnect();
    voices.delete(id);
  }

  return Object.assign(audio, {
    play(file, volume, pitch, loop) {
      for (const [id, v] of voices) if (v.ended) forget(id);
      const id = next++;
      const v = { file, volume: Math.max(0, volume), pitch: Math.min(8, Math.max(0.01, pitch)), loop, ended: false, waiting: false };
      voices.set(id, v);
      start(v);
      return v.ended ? 0 : id;
    },
    stop: forget,
    set(id, volume, pitch) {
      const v = voices.get(id);
      if (!v) return;
      v.volume = Math.max(0, volume);
      v.pitch = Math.min(8, Math.max(0.01, pitch));
      if (v.gain) v.gain.gain.value = v.volume;
      if (v.source) v.source.playbackRate.value = v.pitch;
    },
    playing(id) {
      const v = voices.get(id);
      return !!v && !v.ended;
    },
    pause(on) {
      paused = on;
      if (!context) return;
      if (on) context.suspend().catch(() => {});
      else context.resume().catch(() => {});
    },
    // A pack came: the voices that waited for its files start.
    filesArrived() { startWaiting(); },
    // For tests: how many voices sound now.
    sounding() { return [...voices.values()].filter((v) => v.source && !v.ended).length; },
  });
})();
