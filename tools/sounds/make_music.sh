#!/usr/bin/env bash
# Makes Bake Shop's background tune as a stereo 44.1 kHz WAV.
#
#   tools/sounds/make_music.sh OUTPUT.wav
#
# Called by make_sounds.sh, which encodes the result to music.ogg.
#
# The tune: C major, 120 BPM, 4/4, 32 bars = exactly 64 s, form A A' B A''.
# Every note is made on its own with `sox -n ... synth`, each part (melody,
# bass, pad chords, arpeggio, shaker) is the notes laid end to end, and the
# parts are mixed into stereo with a little panning.
#
#   melody   triangle + a little sox pluck + a quiet octave sine: a soft
#            music-box / marimba-ish voice, plucked decay per note
#   bass     sine + half triangle, bouncing root-fifth in quarters, low-passed
#   pad      triangle triads, slow swell in and out each bar, low-passed: warm
#   arpeggio soft sine + octave plucks in eighths from bar 9, under the melody
#   shaker   very quiet high-passed noise on the off-beats in the second half
#
# Seamless loop: the last bar is a G chord with a pick-up back into bar 1,
# no note rings past its own slot, and the reverb is run over two copies
# of the loop back to back with the second copy kept, so the reverb tail
# of the ending is already inside the start.
# Loudness: the mix is brought to about -15 LUFS (K-weighting approximated
# with sox filters, see `loudness` below) with the peak held under -1.5 dBFS.

# $(envl ...) below is left unquoted on purpose: it is a list of sox words.
# shellcheck disable=SC2046
set -euo pipefail

OUTWAV=${1:?usage: make_music.sh OUTPUT.wav}
RATE=44100
EIGHTH=0.25          # 120 BPM: a beat is 0.5 s, an eighth 0.25 s
BARS=32
TARGET_LUFS=-15
MAX_PEAK=-1.5

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bakeshop-music.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

sx() { sox -R "$@"; }
NUL=(-r "$RATE" -c 1 -n)
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# freq NOTE -> Hz (C4 = middle C, A4 = 440 Hz, equal temperament)
freq() {
  awk -v n="$1" 'BEGIN {
    split("C D E F G A B", L, " "); split("0 2 4 5 7 9 11", S, " ")
    for (i = 1; i <= 7; i++) semi[L[i]] = S[i]
    s = semi[substr(n, 1, 1)]; rest = substr(n, 2)
    if (substr(rest, 1, 1) == "#") { s++; rest = substr(rest, 2) }
    else if (substr(rest, 1, 1) == "b") { s--; rest = substr(rest, 2) }
    m = s + 12 * (rest + 1)               # MIDI number
    printf "%.4f", 440 * exp(log(2) * (m - 69) / 12)
  }'
}

# envl LEN RISE_PCT RANGE_DB: percussive envelope stage (see make_sounds.sh)
envl() {
  echo "synth $1 exp amod $(calc "1/$1") 0 0 $2 $(calc "$3/2")" \
    "fade h 0 $1 $(calc "($1 * 0.3 < 0.02) ? $1 * 0.3 : 0.02")"
}

# ---- instruments: each makes one note of LEN seconds into OUT -------------

melody_note() { # OUT NOTE LEN
  local f len=$3 rise range
  f=$(freq "$2"); rise=$(calc "0.004/$len*100"); range=$(calc "8 + 14*$len")
  sx "${NUL[@]}" "$1.a.wav" synth "$len" triangle "$f" $(envl "$len" "$rise" "$range")
  sx "${NUL[@]}" "$1.b.wav" synth "$len" pluck "$f" $(envl "$len" "$rise" "$(calc "$range+10")")
  sx "${NUL[@]}" "$1.c.wav" synth "$len" sine "$(calc "$f*2")" $(envl "$len" "$rise" "$(calc "$range+12")")
  sx -m -v 0.42 "$1.a.wav" -v 0.18 "$1.b.wav" -v 0.09 "$1.c.wav" "$1" \
    lowpass 5000 fade t 0 -0 0.015
}

bass_note() { # OUT NOTE LEN
  local f len=$3 rise range
  f=$(freq "$2"); rise=$(calc "0.008/$len*100"); range=$(calc "6 + 10*$len")
  sx "${NUL[@]}" "$1" synth "$len" sine "$f" synth "$len" triangle mix "$f" \
    $(envl "$len" "$rise" "$range") gain -8 lowpass 900 fade t 0 -0 0.02
}

pad_chord() { # OUT NOTE+NOTE+NOTE LEN
  local len=$3 n args=()
  for n in ${2//+/ }; do args+=(triangle "$(freq "$n")"); done
  # three channels, one per chord tone, mixed down to one
  sx -r "$RATE" -c 3 -n "$1.c.wav" synth "$len" "${args[@]}"
  sx "$1.c.wav" "$1" remix - lowpass 1800 fade q 0.15 -0 0.4
}

arp_note() { # OUT NOTE LEN
  local f len=$3
  f=$(freq "$2")
  sx "${NUL[@]}" "$1" synth "$len" sine "$f" synth "$len" pluck mix "$(calc "$f*2")" \
    $(envl "$len" 2 30) gain -8 lowpass 4000 fade t 0 -0 0.01
}

shaker_hit() { # OUT LEN
  sx "${NUL[@]}" "$1.n.wav" synth 0.05 whitenoise $(envl 0.05 30 30) gain -8 highpass 6000 lowpass 12000
  sx "$1.n.wav" "$1" pad 0 "$(calc "$2 - 0.05")"
}

# ---- building a part --------------------------------------------------------
# part NAME INSTRUMENT TOKENS...   each token is NOTE:EIGHTHS, R:EIGHTHS for
# a rest, or for the pad NOTE+NOTE+NOTE:EIGHTHS. Same notes are made once.
declare -A CACHE=()
part() {
  local name=$1 inst=$2 files=() tok note n len key f total=0
  shift 2
  for tok in "$@"; do
    note=${tok%%:*}; n=${tok##*:}
    total=$((total + n))
    len=$(calc "$n*$EIGHTH")
    key="$inst|$note|$n"
    if [[ -z "${CACHE[$key]:-}" ]]; then
      f="$WORK/n${#CACHE[@]}.wav"
      if [[ $note == R ]]; then
        sx "${NUL[@]}" "$f" trim 0 "$len"
      elif [[ $note == S ]]; then
        shaker_hit "$f" "$len"
      else
        "$inst" "$f" "$note" "$len"
      fi
      CACHE[$key]=$f
    fi
    files+=("${CACHE[$key]}")
  done
  if ((total != BARS * 8)); then
    echo "part $name has $total eighths, not $((BARS * 8))" >&2
    exit 1
  fi
  sx "${files[@]}" "$WORK/$name.wav"
}

# ---- the score --------------------------------------------------------------
# Chords, one per bar:
#   A   C  Am F  G  | C  Am Dm G
#   A'  C  Am F  G  | F  G  C  C
#   B   F  G  Em Am | Dm G  C  G
#   A'' C  Am F  G  | F  G  C  G      (G leads back into bar 1)
CHORDS=(C Am F G C Am Dm G
  C Am F G F G C C
  F G Em Am Dm G C G
  C Am F G F G C G)

declare -A TRIAD=([C]="C4+E4+G4" [Am]="A3+C4+E4" [F]="F3+A3+C4" [G]="G3+B3+D4"
  [Dm]="D4+F4+A4" [Em]="E3+G3+B3")
declare -A ROOT=([C]=C2 [Am]=A2 [F]=F2 [G]=G2 [Dm]=D2 [Em]=E2)
declare -A FIFTH=([C]=G2 [Am]=E3 [F]=C3 [G]=D3 [Dm]=A2 [Em]=B2)
declare -A ARP=([C]="C4 E4 G4 C5 G4 E4 C4 E4" [Am]="A3 C4 E4 A4 E4 C4 A3 C4"
  [F]="F3 A3 C4 F4 C4 A3 F3 A3" [G]="G3 B3 D4 G4 D4 B3 G3 B3"
  [Dm]="D4 F4 A4 D5 A4 F4 D4 F4" [Em]="E3 G3 B3 E4 B3 G3 E3 G3")

MELODY=(
  # A
  E5:2 G5:2 E5:1 D5:1 C5:2      A4:2 C5:2 E5:3 D5:1
  C5:2 F5:2 A5:2 G5:1 F5:1      G5:3 F5:1 E5:2 D5:2
  E5:2 G5:2 C6:2 G5:2           A5:2 E5:2 C5:3 E5:1
  F5:2 D5:2 A5:2 F5:2           G5:2 F5:1 E5:1 D5:4
  # A'
  E5:2 G5:2 E5:1 D5:1 C5:2      A4:2 C5:2 E5:3 D5:1
  C5:2 F5:2 A5:2 G5:1 F5:1      G5:2 A5:1 G5:1 F5:2 D5:2
  C5:2 F5:2 A5:3 G5:1           B4:2 D5:2 G5:3 F5:1
  E5:2 D5:1 C5:1 D5:2 E5:2      C5:6 R:2
  # B
  C6:3 A5:1 F5:2 A5:2           B5:3 G5:1 D5:2 G5:2
  G5:3 E5:1 B4:2 E5:2           A5:3 E5:1 C5:2 E5:2
  F5:2 E5:2 D5:2 F5:2           B4:2 D5:2 G5:2 F5:2
  E5:4 G5:2 E5:2                D5:2 B4:2 G4:2 R:2
  # A''
  E5:2 G5:2 C6:2 G5:2           A5:2 E5:2 C5:3 E5:1
  A5:2 C6:2 A5:2 F5:2           G5:3 F5:1 E5:2 D5:2
  C5:2 F5:2 A5:3 G5:1           B4:2 D5:2 G5:3 F5:1
  E5:2 D5:1 C5:1 D5:2 E5:2      D5:2 R:2 B4:1 C5:1 D5:2
)

BASS=() PAD=() ARPS=() SHAKER=()
for bar in $(seq 0 $((BARS - 1))); do
  c=${CHORDS[$bar]}
  BASS+=("${ROOT[$c]}:2" "${FIFTH[$c]}:2" "${ROOT[$c]}:2" "${FIFTH[$c]}:2")
  PAD+=("${TRIAD[$c]}:8")
  if ((bar < 8)); then
    ARPS+=(R:8)
  else
    for n in ${ARP[$c]}; do ARPS+=("$n:1"); done
  fi
  if ((bar < 16)); then
    SHAKER+=(R:8)
  else
    SHAKER+=(R:1 S:1 R:1 S:1 R:1 S:1 R:1 S:1)
  fi
done

part melody melody_note "${MELODY[@]}"
part bass bass_note "${BASS[@]}"
part pad pad_chord "${PAD[@]}"
part arp arp_note "${ARPS[@]}"
part shaker shaker_hit "${SHAKER[@]}"

# ---- mix -------------------------------------------------------------------
# Channels after -M: 1 melody, 2 bass, 3 pad, 4 arp, 5 shaker.
# Melody a touch left of centre, arpeggio a touch right, bass and pad in the
# middle; the reverb below gives the width.
sx -M "$WORK/melody.wav" "$WORK/bass.wav" "$WORK/pad.wav" "$WORK/arp.wav" "$WORK/shaker.wav" \
  "$WORK/dry.wav" \
  remix 1v0.58,2v0.55,3v0.2,4v0.12,5v0.05 1v0.48,2v0.55,3v0.2,4v0.2,5v0.06

# Reverb over two copies back to back; keep the second, which already has
# the tail of the ending running into its start. reverb: 40 % reverberance,
# 60 % HF damping, medium room, wet a little under dry: a soft, cosy space.
LOOP=$(soxi -D "$WORK/dry.wav")
sx "$WORK/dry.wav" "$WORK/dry.wav" "$WORK/twice.wav"
sx "$WORK/twice.wav" "$WORK/wet.wav" reverb 40 60 60 100 12 -4 trim "$LOOP" "$LOOP"

# loudness FILE -> approximate integrated LUFS (ungated): K-weighting as a
# 38 Hz high-pass and a +4 dB shelf above ~1.7 kHz, then mean square summed
# over both channels. (Measured 10 dB down so the shelf cannot clip.)
loudness() {
  local l r
  l=$(sox "$1" -n remix 1 gain -10 highpass 38 treble 4 1700 0.7q stats 2>&1 | awk '/^RMS lev dB/ { print $4 + 10 }')
  r=$(sox "$1" -n remix 2 gain -10 highpass 38 treble 4 1700 0.7q stats 2>&1 | awk '/^RMS lev dB/ { print $4 + 10 }')
  awk -v l="$l" -v r="$r" 'BEGIN { printf "%.2f", -0.691 + 10 * log(10^(l/10) + 10^(r/10)) / log(10) }'
}
peak() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'; }

now=$(loudness "$WORK/wet.wav"); pk=$(peak "$WORK/wet.wav")
gain=$(awk -v t="$TARGET_LUFS" -v n="$now" -v p="$pk" -v m="$MAX_PEAK" \
  'BEGIN { g = t - n; if (p + g > m) g = m - p; printf "%.2f", g }')
sox -R "$WORK/wet.wav" -b 16 "$OUTWAV" gain "$gain"
echo "  music: $(loudness "$OUTWAV") LUFS (approx), peak $(peak "$OUTWAV") dBFS" >&2
