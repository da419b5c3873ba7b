#!/usr/bin/python3
"""Makes the web build's sounds: every .wav under ASSETS_DIR in a smaller form that the game's
sound reader (libsndfile without external codecs, which reads WAV and its built-in encodings)
still reads, chosen for each clip by what can be heard:

  1. a clip that no scene loops becomes 4-bit IMA ADPCM, a quarter of its size, when the error
     that adds stays 25 dB below the clip (speech and plain tones do); ADPCM pads the end to a
     whole block with up to 1017 samples of silence, which a one-shot does not show but a loop
     would;
  2. else a clip with next to nothing in its highest frequencies is resampled to the lowest rate
     of 11025 and 16000 Hz that keeps all but 1/10000 of its energy (what lies above the
     resampler's passband, 95% of half the new rate, is lost) and stays 16-bit PCM: what it
     loses is inaudible, and a loop stays seamless;
  3. the rest becomes 8-bit mu-law, half its size, about 37 dB below the clip.

Every result is decoded again by libsndfile (sndfile-convert), which is what checks it reads and
measures its error. Clips that loop are those of an AudioSource with "loop": true in the scenes
and prefabs of ASSETS_DIR.

  pack-sounds.py ASSETS_DIR OUT_DIR REPORT

writes each clip to OUT_DIR under its path below ASSETS_DIR, and one line per clip (its form and
sizes) to REPORT.
"""
import json
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

LOW_RATES = (11025, 16000)
PASSBAND = 0.95           # sox's rate effect keeps this share of the band below half the new rate
LOST_SHARE = 1e-4
ADPCM_SNR_DB = 25


def samples(path):
    with wave.open(str(path)) as w:
        if w.getsampwidth() != 2:
            sys.exit(f"pack-sounds: {path} is not 16-bit PCM")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        return data.reshape(-1, w.getnchannels()).mean(axis=1), w.getframerate()


def lower_rate(x, rate):
    """The lowest of LOW_RATES below `rate` that keeps all but LOST_SHARE of the clip's energy, or None."""
    power = np.abs(np.fft.rfft(x)) ** 2
    total = power.sum()
    frequencies = np.fft.rfftfreq(len(x), 1 / rate)
    for low in LOW_RATES:
        if low < rate and (total == 0 or power[frequencies > PASSBAND * low / 2].sum() / total < LOST_SHARE):
            return low
    return None


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"pack-sounds: {' '.join(command)} failed: {result.stderr.strip() or result.stdout.strip()}")


def encode(source, out, encoding, scratch):
    """Writes `source` in the libsndfile encoding given (sndfile-convert's option) and returns the
    error of the result read back, in dB below the signal."""
    run("sndfile-convert", encoding, str(source), str(out))
    back = scratch / "back.wav"
    run("sndfile-convert", "-pcm16", str(out), str(back))
    x, _ = samples(source)
    y, _ = samples(back)
    if len(y) < len(x):
        sys.exit(f"pack-sounds: {out} reads back shorter than {source}")
    error = np.sum((x - y[: len(x)]) ** 2)
    return float("inf") if error == 0 else 10 * np.log10(np.sum(x ** 2) / error)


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


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, out_dir, report = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    loops = looped_clips(assets)
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        scratch = Path(tmp)
        for source in sorted(assets.rglob("*.wav")):
            name = source.relative_to(assets).with_suffix("").as_posix()
            out = out_dir / source.relative_to(assets)
            out.parent.mkdir(parents=True, exist_ok=True)
            form = None
            if name not in loops:
                snr = encode(source, out, "-ima-adpcm", scratch)
                if snr >= ADPCM_SNR_DB:
                    form = f"IMA ADPCM, {snr:.0f} dB"
            if form is None:
                low = lower_rate(*samples(source))
                if low:
                    run("sox", str(source), "-b", "16", "-e", "signed-integer", str(out), "rate", "-v", str(low))
                    run("sndfile-convert", "-pcm16", str(out), str(scratch / "back.wav"))
                    form = f"PCM {low} Hz"
            if form is None:
                snr = encode(source, out, "-ulaw", scratch)
                form = f"mu-law, {snr:.0f} dB"
            lines.append(f"{name}: {form}, {source.stat().st_size} -> {out.stat().st_size} bytes")
    report.write_text("\n".join(lines) + "\n", encoding="utf-8")
    total = sum(int(l.rsplit("-> ", 1)[1].split()[0]) for l in lines)
    print(f"pack-sounds: {len(lines)} clips, {total} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
