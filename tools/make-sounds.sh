#!/usr/bin/env bash
# Makes the game's sounds into assets/sounds/ (22050 Hz, mono, 16-bit WAV):
#   question, correct, wrong, timeup, gameover, victory, click   short quiz effects (< 1.5 s)
#   music                                                        an 8-second loop of a gentle tune
#   words/<name>.wav                                             the spoken word of every matching
#                                                                pair in assets/pairs/pairs.json
# Effects and music are synthesised with sox; the words are spoken by espeak-ng's Mandarin voice.
# The outputs are committed; run this again only after changing it or the pair list.
#
# Usage: tools/make-sounds.sh            (needs sox, espeak-ng and python3)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in sox espeak-ng python3; do
    command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (apt-get install $tool)" >&2; exit 1; }
done

out=assets/sounds
mkdir -p "$out/words"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
FMT=(-r 22050 -c 1 -b 16)
# Repeatable output (fixed random seed, no dither), so a re-run changes no committed file.
export SOX_OPTS="-R -D"
n=0

# tone FILE SECONDS KIND NOTE [VOLUME]: one note with a short attack and a smooth decay, so
# that notes put end to end never click.
tone() {
    local file=$1 len=$2 kind=$3 note=$4 vol=${5:-0.6}
    sox -n "${FMT[@]}" "$file" synth "$len" "$kind" "$note" vol "$vol" \
        fade q 0.005 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.8 }')"
}

# seq OUT KIND NOTE:SECONDS...: the notes one after the other.
seq_notes() {
    local outfile=$1 kind=$2; shift 2
    local parts=()
    for step in "$@"; do
        n=$((n + 1))
        local f="$tmp/n$n.wav"
        if [ "${step%%:*}" = rest ]; then
            sox -n "${FMT[@]}" "$f" trim 0 "${step##*:}"
        else
            tone "$f" "${step##*:}" "$kind" "${step%%:*}"
        fi
        parts+=("$f")
    done
    sox "${parts[@]}" "$outfile"
}

# chord OUT KIND SECONDS NOTE...: the notes sounding together.
chord() {
    local outfile=$1 kind=$2 len=$3; shift 3
    local parts=()
    for note in "$@"; do
        n=$((n + 1))
        tone "$tmp/c$n.wav" "$len" "$kind" "$note"
        parts+=("$tmp/c$n.wav")
    done
    sox -m "${parts[@]}" "$outfile"
}

# finish IN OUT PEAK_DB: normalise to a peak level and write the final file.
finish() {
    sox "$1" "${FMT[@]}" "$2" gain -n "$3"
}

# Button / loader click: a short soft tick.
sox -n "${FMT[@]}" "$tmp/click.wav" synth 0.05 sine 1400 vol 0.7 fade q 0.002 0.05 0.045
finish "$tmp/click.wav" "$out/click.wav" -6

# A new question: a light rising two-note chime.
seq_notes "$tmp/q1.wav" pluck E5:0.14 A5:0.36
sox -n "${FMT[@]}" "$tmp/q2.wav" synth 0.5 sine 1760 vol 0.12 fade q 0.005 0.5 0.45
sox -m "$tmp/q1.wav" "$tmp/q2.wav" "$tmp/question.wav"
finish "$tmp/question.wav" "$out/question.wav" -4

# Correct answer: a quick bright major arpeggio.
seq_notes "$tmp/correct.wav" pluck C5:0.08 E5:0.08 G5:0.08 C6:0.4
finish "$tmp/correct.wav" "$out/correct.wav" -3

# Wrong answer: two soft low falling notes.
seq_notes "$tmp/w1.wav" triangle A3:0.16 F3:0.34
sox "$tmp/w1.wav" "$tmp/wrong.wav" lowpass 1200
finish "$tmp/wrong.wav" "$out/wrong.wav" -3

# Time is up: three quick ticks, then a low tone.
seq_notes "$tmp/timeup.wav" sine A5:0.08 rest:0.08 A5:0.08 rest:0.08 A5:0.08 rest:0.06 A4:0.5
finish "$tmp/timeup.wav" "$out/timeup.wav" -4

# Game over: a slow falling line that settles low.
seq_notes "$tmp/g1.wav" pluck G4:0.22 E4:0.22 C4:0.22 G3:0.6
seq_notes "$tmp/g2.wav" sine G3:0.66 C3:0.6
sox -m -v 0.65 "$tmp/g1.wav" -v 0.35 "$tmp/g2.wav" "$tmp/gameover.wav"
finish "$tmp/gameover.wav" "$out/gameover.wav" -3

# Victory: a rising fanfare ending on a full major chord.
seq_notes "$tmp/v1.wav" pluck C5:0.11 E5:0.11 G5:0.11
chord "$tmp/v2.wav" pluck 0.85 C5 E5 G5 C6
sox "$tmp/v1.wav" "$tmp/v2.wav" "$tmp/victory.wav"
finish "$tmp/victory.wav" "$out/victory.wav" -3

# Music: four bars at 120 beats a minute (8 s). The tune ends on D so that it leads back into
# the E that starts it; every note fades out inside its own slot, so the loop joins cleanly.
seq_notes "$tmp/melody.wav" pluck \
    E5:0.5 G5:0.5 A5:0.5 G5:0.5 \
    E5:0.5 D5:0.5 C5:1.0 \
    D5:0.5 E5:0.5 G5:0.5 E5:0.5 \
    D5:0.5 C5:0.5 D5:1.0
seq_notes "$tmp/bass.wav" sine C3:2 A2:2 F2:2 G2:2
seq_notes "$tmp/pad.wav" sine E4:2 C4:2 A3:2 B3:2
sox -m -v 0.6 "$tmp/melody.wav" -v 0.3 "$tmp/bass.wav" -v 0.12 "$tmp/pad.wav" "$tmp/music.wav" \
    lowpass 2500
finish "$tmp/music.wav" "$out/music.wav" -8

# Spoken words of the matching pairs: "name<TAB>word" lines from the pair list. The Mandarin
# voice that reads Latin letters as pinyin is used: the plain cmn voice turns a character into
# pinyin and then spells that in English ("mao one").
python3 - > "$tmp/words.tsv" <<'EOF'
import json
with open("assets/pairs/pairs.json", encoding="utf-8") as f:
    for p in json.load(f)["pairs"]:
        print(f"{p['name']}\t{p['word']}")
EOF
count=0
while IFS=$'\t' read -r name word; do
    espeak-ng -v cmn-latn-pinyin -s 120 -w "$tmp/raw.wav" "$word"
    # Trim the silence around the word, keep a short breath at each end.
    sox "$tmp/raw.wav" "${FMT[@]}" "$tmp/word.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.05 0.1 gain -n -3
    cp "$tmp/word.wav" "$out/words/$name.wav"
    count=$((count + 1))
done < "$tmp/words.tsv"

echo "sounds: 7 effects, music and $count spoken words in $out/"
