// The game's pictures in the browser, for the module's image decoder
// (platform/browser/image_decode_browser.cpp): each PNG of the module's files decoded once by the
// browser (createImageBitmap) into RGBA pixels, kept until the module takes them.
"use strict";

window.zwImages = (() => {
  const images = new Map();  // file -> { state: 0 decoding, 1 decoded, -1 failed, width, height, data }
  const canvas = document.createElement("canvas");
  const g = canvas.getContext("2d", { willReadFrequently: true });

  // Decodes the file's picture from `bytes`, or from the module's files.
  function decode(file, bytes) {
    const entry = { state: 0 };
    images.set(file, entry);
    if (!bytes) {
      try { bytes = Module.FS.readFile(file); } catch (e) { bytes = null; }
    }
    if (!bytes || !bytes.length) {
      entry.state = -1;
      entry.done = Promise.resolve();
      return entry;
    }
    entry.done = createImageBitmap(new Blob([bytes], { type: "image/png" }), { premultiplyAlpha: "none", colorSpaceConversion: "none" })
      .then((bitmap) => {
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        g.clearRect(0, 0, bitmap.width, bitmap.height);
        g.drawImage(bitmap, 0, 0);
        Object.assign(entry, { state: 1, width: bitmap.width, height: bitmap.height,
                               data: g.getImageData(0, 0, bitmap.width, bitmap.height).data });
        bitmap.close();
      }, (e) => {
        console.warn(`The picture ${file} cannot be decoded:`, e && e.message);
        entry.state = -1;
      });
    return entry;
  }

  return {
    state(file) {
      const entry = images.get(file);
      if (!entry) { decode(file); return images.get(file).state; }
      return entry.state;
    },
    get: (file) => images.get(file),
    // The module has the pixels now; asked again, the file is decoded again.
    forget(file) { images.delete(file); },
    // Decodes files ahead of their first use (from their bytes where `bytesOf(file)` gives them,
    // else from the module's files); resolves when they all are, those already decoding too.
    prepare(files, bytesOf = () => null) {
      return Promise.all(files.map((f) => (images.get(f) || decode(f, bytesOf(f))).done));
    },
  };
})();
