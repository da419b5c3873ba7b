#!/usr/bin/python3
"""Makes the web build's sounds: every .wav under ASSETS_DIR as MP3, which the browser decodes
(decodeAudioData) on every phone, so the module links no sound decoder and none is sent. The
clips are mono at 22050 Hz; each is encoded at a constant bit rate (48 kbit/s, 64 for music
that loops, whose every repeat is heard) with the encoder's delay and padding written into its
header, which browsers use to give back exactly the clip's samples, so a loop stays seamless.
Every result is decoded again (lame --decode), which checks that it reads and measures how far
it is from the clip, in dB below the signal.

  pack-sounds.py ASSETS_DIR OUT_DIR REPORT

writes each clip to OUT_DIR under its path below ASSETS_DIR with the suffix .mp3, and one line
per clip (its form, error and sizes) to REPORT. Clips that loop are those of an AudioSource with
"loop": true in the scenes and prefabs of ASSETS_DIR.
"""
import json
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np

RATE = 22050
KBPS = 48
LOOP_KBPS = 64


def samples(path):
    with wave.open(str(path)) as w:
        if w.getsampwidth() != 2:
            sys.exit(f"pack-sounds: {path} is not 16-bit PCM")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        return data.reshape(-1, w.getnchannels()).mean(axis=1), w.getframerate()


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"pack-sounds: {' '.join(command)} failed: {result.stderr.strip() or result.stdout.strip()}")


def looped_clips(assets):
    clips = set()

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "AudioSource" and node.get("loop") is True and isinstance(node.get("clip"), str):
                clips.add(node["clip"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for folder in ("scenes", "prefabs"):
        for f in (assets / folder).rglob("*.json"):
            walk(json.loads(f.read_text(encoding="utf-8")))
    return clips


def encode(source, out, kbps, scratch):
    """Writes `source` as MP3 and returns the error of the result read back, in dB below the signal."""
    run("lame", "--quiet", "--noreplaygain", "-m", "m", "--resample", str(RATE / 1000),
        "-b", str(kbps), "--cbr", "-q", "2", str(source), str(out))
    back = scratch / (out.stem + ".back.wav")
    run("lame", "--quiet", "--decode", str(out), str(back))
    x, rate = samples(source)
    y, back_rate = samples(back)
    if back_rate != rate or len(y) < len(x):
        return None  # another rate: the length and error are not compared sample by sample
    # The decoder here keeps the codec's delay at the start (a browser takes it off by the
    # header): the clip is compared where it lines up best.
    lag = max(range(0, min(2048, len(y) - len(x) + 1)), key=lambda k: float(np.dot(x, y[k:k + len(x)])))
    error = np.sum((x - y[lag:lag + len(x)]) ** 2)
    return float("inf") if error == 0 else 10 * np.log10(np.sum(x ** 2) / error)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, out_dir, report = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    loops = looped_clips(assets)
    with tempfile.TemporaryDirectory() as tmp:
        scratch = Path(tmp)

        def pack(source):
            name = source.relative_to(assets).with_suffix("").as_posix()
            out = (out_dir / source.relative_to(assets)).with_suffix(".mp3")
            out.parent.mkdir(parents=True, exist_ok=True)
            kbps = LOOP_KBPS if name in loops else KBPS
            snr = encode(source, out, kbps, scratch)
            error = "" if snr is None else f", {snr:.0f} dB"
            return f"{name}: MP3 {kbps} kbit/s{error}, {source.stat().st_size} -> {out.stat().st_size} bytes"

        with ThreadPoolExecutor(8) as pool:  # each encoding is a process of its own
            lines = list(pool.map(pack, sorted(assets.rglob("*.wav"))))
    report.write_text("\n".join(lines) + "\n", encoding="utf-8")
    total = sum(int(line.rsplit("-> ", 1)[1].split()[0]) for line in lines)
    print(f"pack-sounds: {len(lines)} clips, {total} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
