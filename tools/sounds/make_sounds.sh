#!/usr/bin/env bash
# Makes every sound clip of Bake Shop into assets/sounds/NAME.ogg and writes
# assets/sounds/catalog.json.
#
#   tools/sounds/make_sounds.sh [OUTPUT_DIR]
#
# OUTPUT_DIR defaults to assets/sounds at the top of the repository.
# Needs: festival + festvox-us-slt-hts (voices), sox + libsox-fmt-all
# (effects, music, measuring) and vorbis-tools (oggenc).
#
# Everything is rebuilt from nothing on every run. sox runs with -R so its
# noise generators and dither are repeatable, and oggenc gets a fixed stream
# serial per clip, so the same tool versions give byte-identical files.

# $(envl ...) below is left unquoted on purpose: it is a list of sox words.
# shellcheck disable=SC2046
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${1:-$ROOT/assets/sounds}

RATE=44100        # every clip is mono 44.1 kHz (the music is stereo)
FX_PEAK=-3        # peak level of the effects, dBFS
VOICE_PEAK=-1.5   # peak level of the spoken praise, dBFS
FX_QUALITY=2      # oggenc -q for effects and voices (small files)

for tool in sox soxi oggenc text2wave awk cksum; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bakeshop-sounds.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# sox with repeatable randomness (-R); warnings (e.g. clipping) still show.
# synth makes full-scale waves, so recipes put "gain -8" before any filter
# to leave headroom; every clip is normalised at the end anyway.
sx() { sox -R "$@"; }

# A null input of our rate and channel count, for `synth`.
NUL=(-r "$RATE" -c 1 -n)

# calc EXPR: evaluate a floating point expression.
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# envl LEN RISE_PCT RANGE_DB: sox arguments for a percussive envelope that
# rises for RISE_PCT % of LEN and then falls exponentially by RANGE_DB.
# It is a second `synth` stage whose "exp" wave amplitude-modulates the
# first one, one cycle over the whole clip.
# It ends with a short fade to true silence, so nothing is cut off mid-wave.
envl() {
  local len=$1 rise=$2 range=$3
  echo "synth $len exp amod $(calc "1/$len") 0 0 $rise $(calc "$range/2")" \
    "fade h 0 $len $(calc "($len * 0.3 < 0.02) ? $len * 0.3 : 0.02")"
}

# silence FILE LEN
silence() { sx "${NUL[@]}" "$1" trim 0 "$2"; }

# mix_at OUT LEN  FILE TIME GAIN  [FILE TIME GAIN ...]
# Lays each FILE in at TIME seconds with linear GAIN, over LEN seconds.
MIXN=0
mix_at() {
  local out=$1 len=$2; shift 2
  local bed="$WORK/_bed$MIXN.wav" args=()
  silence "$bed" "$len"
  args+=(-v 1 "$bed")
  while (($#)); do
    local f=$1 t=$2 g=$3 p="$WORK/_mix$MIXN.wav"
    shift 3
    MIXN=$((MIXN + 1))
    sx "$f" "$p" pad "$t"
    args+=(-v "$(calc "$g * 0.5")" "$p")   # half, for headroom
  done
  MIXN=$((MIXN + 1))
  sx -m "${args[@]}" "$out" trim 0 "$len"
}

# A tiny repeatable pseudo-random source (LCG) so "random" scatter such as
# crackles is the same on every run and machine.
SEED=1
rnd() { # rnd MIN MAX -> sets R to a float in [MIN, MAX)
  SEED=$(( (SEED * 1103515245 + 12345) & 0x7fffffff ))
  R=$(awk -v s="$SEED" -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a + (b - a) * s / 2147483648 }')
}

# encode NAME WAV QUALITY: WAV -> OUT/NAME.ogg with a fixed serial number.
encode() {
  local name=$1 wav=$2 q=$3 serial
  serial=$(printf '%s' "$name" | cksum | awk '{ print $1 % 2147483647 }')
  oggenc -Q -q "$q" --serial "$serial" -o "$OUT/$name.ogg" "$wav"
}

# finish NAME RAW PEAK: mono, our rate, DC removed, peak at PEAK dBFS,
# 16 bit with (repeatable) dither, then Vorbis.
finish() {
  local name=$1 raw=$2 peak=$3
  local wav="$WORK/$name.final.wav"
  sox -R "$raw" -r "$RATE" -c 1 -b 16 "$wav" gain -6 highpass 20 gain -n "$peak"
  encode "$name" "$wav" "$FX_QUALITY"
  echo "  $name: $(soxi -D "$OUT/$name.ogg") s"
}

# ---------------------------------------------------------------------------
# Praise voices
#
# Tool: festival's text2wave with the HTS voice cmu_us_slt_arctic_hts (a
# clear, friendly female US voice; the most natural one Debian ships).
# Her natural pace is brisk and clipped for a child, so the HTS engine's own
# speed option (-r, 0.6-0.85 per phrase below; one-word phrases need it most)
# draws the words out: clearer and warmer, and it sounds better than
# stretching the audio afterwards.
# Then sox:
#   gain -6              headroom for the boosts below
#   silence 1 0.01 -60d, reverse, silence ..., reverse
#                        trim the pauses festival puts round the phrase
#                        (a low threshold keeps soft breathy onsets)
#   fade q 0.008         smooth the very start of the trimmed speech
#   highpass 90          clear low rumble
#   pitch 180            1.8 semitones up: brighter and younger, still natural
#   equalizer 3000 1q +3 presence, so it is clear on small speakers
#   bass +2 200          a little warmth back after the pitch shift
#   compand 0.001,0.08 -60,-60,-40,-36,-20,-12,0,-6
#                        gentle speech compression: evens out the syllables
#                        and lets the voice sit a few dB above the music
#   pad 0.02 0.3         room for the reverb tail
#   reverb 18 60 20 100 8 -7   a small, soft room: warm, not echoey
#   reverse silence ... reverse   trim the quiet end of the tail
#   fade q 0.005 -0 0.12 gentle fade out (normalising is done by finish)
# ---------------------------------------------------------------------------
voice() { # voice NAME "Text to say" SPEED
  local name=$1 text=$2 speed=$3
  local raw="$WORK/$name.tts.wav" shaped="$WORK/$name.shaped.wav"
  printf '%s\n' "$text" >"$WORK/$name.txt"
  text2wave -eval '(voice_cmu_us_slt_arctic_hts)' \
    -eval '(set! hts_engine_params (append hts_engine_params (list (list "-r" '"$speed"'))))' \
    "$WORK/$name.txt" -o "$raw"
  # text2wave exits 0 even when the voice is missing, so check its output
  [[ -s "$raw" ]] || { echo "festival made no audio for $name (is festvox-us-slt-hts installed?)" >&2; exit 1; }
  sx "$raw" -r "$RATE" "$shaped" \
    gain -6 \
    silence 1 0.01 -60d reverse silence 1 0.01 -60d reverse \
    fade q 0.008 \
    highpass 90 \
    pitch 180 \
    equalizer 3000 1q +3 \
    bass +2 200 \
    compand 0.001,0.08 -60,-60,-40,-36,-20,-12,0,-6 \
    pad 0.02 0.3 \
    reverb 18 60 20 100 8 -7 \
    reverse silence 1 0.005 -60d reverse
  # (silence leaves the length unknown, so the fade is a second pass)
  sx "$shaped" "$shaped.f.wav" fade q 0.005 -0 0.12
  finish "$name" "$shaped.f.wav" "$VOICE_PEAK"
}

make_voices() {
  #     name     text                 HTS speed
  voice hurrah   "Hurrah!"            0.60
  voice amazing  "Amazing!"           0.75
  voice rbest    "You are the best!"  0.85
  voice nicework "Nice work!"         0.80
  voice didit    "You did it!"        0.75
  voice letsplay "Let's play!"        0.82
}

# ---------------------------------------------------------------------------
# Effects, all synthesised with sox
# ---------------------------------------------------------------------------

# touch (0.1 s): soft pluck when a finger picks something up.
# A plucked A5 plus a quiet sine gliding 1320->990 Hz (the "tap"), both
# under a fast exponential decay; low-passed at 4 kHz so it stays soft.
make_touch() {
  local w="$WORK/touch.wav"
  sx "${NUL[@]}" "$w" synth 0.1 pluck A5 synth 0.1 sine mix 1320/990 \
    $(envl 0.1 2 44) gain -8 lowpass 4000 fade h 0.002 -0 0.02
  finish touch "$w" "$FX_PEAK"
}

# chun (0.2 s): soft plop when something is let go.
# A sine falling 300->110 Hz (the "dunk") mixed with a short low-passed
# noise puff for the contact; decays by 36 dB, low-passed at 1.8 kHz.
make_chun() {
  local tone="$WORK/chun_tone.wav" puff="$WORK/chun_puff.wav" w="$WORK/chun.wav"
  sx "${NUL[@]}" "$tone" synth 0.2 sine 300/110 $(envl 0.2 4 36)
  sx "${NUL[@]}" "$puff" synth 0.04 brownnoise $(envl 0.04 5 30) gain -8 lowpass 700
  mix_at "$w" 0.2 "$tone" 0 1 "$puff" 0 0.5
  sx "$w" "$w.l.wav" lowpass 1800 fade h 0.002 -0 0.03
  finish chun "$w.l.wav" "$FX_PEAK"
}

# click (0.08 s): crisp button click.
# A 4 ms band-limited noise snap, a 2.2 kHz tick decaying in 30 ms and a
# quieter 1.1 kHz body; high-passed at 400 Hz to keep it light.
make_click() {
  local snap="$WORK/click_snap.wav" tick="$WORK/click_tick.wav" body="$WORK/click_body.wav" w="$WORK/click.wav"
  sx "${NUL[@]}" "$snap" synth 0.004 whitenoise $(envl 0.004 5 20) gain -8 highpass 2000 lowpass 9000
  sx "${NUL[@]}" "$tick" synth 0.03 sine 2200 $(envl 0.03 2 40)
  sx "${NUL[@]}" "$body" synth 0.05 sine 1100 $(envl 0.05 2 40)
  mix_at "$w" 0.08 "$snap" 0 0.6 "$tick" 0 0.8 "$body" 0.001 0.5
  sx "$w" "$w.h.wav" highpass 400
  finish click "$w.h.wav" "$FX_PEAK"
}

# popup (0.25 s): bubbly pop for things appearing.
# Two quick rising sine "bloops" (330->1250 Hz, then 700->1700 Hz a moment
# later and quieter) with a light 40 Hz tremolo for the bubbly wobble.
make_popup() {
  local a="$WORK/popup_a.wav" b="$WORK/popup_b.wav" w="$WORK/popup.wav"
  sx "${NUL[@]}" "$a" synth 0.12 sine 330/1250 $(envl 0.12 10 26)
  sx "${NUL[@]}" "$b" synth 0.12 sine 700/1700 $(envl 0.12 10 30)
  mix_at "$w" 0.25 "$a" 0 1 "$b" 0.085 0.55
  sx "$w" "$w.t.wav" tremolo 40 25 lowpass 6000 fade h 0.003 -0 0.05
  finish popup "$w.t.wav" "$FX_PEAK"
}

# saltsound (0.8 s): shaking a salt shaker.
# Five quick noise bursts (90 ms each, soft attack, 24 dB decay), each put
# through a steep band-pass (sinc) from 3.0-4.0 kHz up to 11 kHz, a little
# different each time, and given a fast 90 Hz tremolo so it sounds grainy;
# spaced 0.15 s apart, the last one lighter.
make_saltsound() {
  local w="$WORK/saltsound.wav" parts=() i
  local hp=(3000 3600 3300 3900 3400) gain=(0.8 1.0 0.85 0.95 0.65)
  for i in 0 1 2 3 4; do
    sx "${NUL[@]}" "$WORK/salt$i.wav" synth 0.09 whitenoise $(envl 0.09 20 24) \
      gain -8 sinc "${hp[$i]}-11000" tremolo 90 60
    parts+=("$WORK/salt$i.wav" "$(calc "0.02 + $i * 0.15")" "${gain[$i]}")
  done
  mix_at "$w" 0.8 "${parts[@]}"
  finish saltsound "$w" "$FX_PEAK"
}

# pouring (2.5 s): liquid pouring.
# What makes a sound "wet" is lots of tiny bubbles, each ringing as a short
# sine that glides upward. So: 120 such blips (20-50 ms, gliding up by half
# an octave, 30 dB decay) at repeatable random times and levels, their pitch
# rising through the clip (about 450 -> 900 Hz, scattered 0.7-1.6x) like a
# cup filling up. Under them the stream: pink noise kept to 250-2500 Hz
# (sinc), low-passed and given a gentle 5 Hz tremolo for movement.
# Soft 0.15 s fade in, 0.5 s fade out.
make_pouring() {
  local stream="$WORK/pour_stream.wav" w="$WORK/pouring.wav" parts=() i t f l g
  sx "${NUL[@]}" "$stream" synth 2.5 pinknoise gain -8 sinc 250-2500 lowpass 1800 tremolo 5 20
  parts+=("$stream" 0 0.5)
  SEED=41
  for i in $(seq 0 119); do
    rnd 0.03 2.42; t=$R
    rnd 0.7 1.6; f=$(calc "(450 + 450 * $t / 2.5) * $R")
    rnd 0.02 0.05; l=$R
    rnd 0.08 0.3; g=$R
    sx "${NUL[@]}" "$WORK/pour_b$i.wav" synth "$l" sine "$f/$(calc "$f * 1.5")" $(envl "$l" 15 30)
    parts+=("$WORK/pour_b$i.wav" "$t" "$g")
  done
  mix_at "$w" 2.5 "${parts[@]}"
  sx "$w" "$w.f.wav" lowpass 5000 fade q 0.15 -0 0.5
  finish pouring "$w.f.wav" "$FX_PEAK"
}

# eggsound (0.4 s): an egg cracking on the bowl's edge.
# A woody 420 Hz knock with a sharp 12 ms band-passed noise crack, three
# smaller crackles after it, then a soft low-passed "splosh" and a falling
# sine drip as the egg drops in.
make_eggsound() {
  local w="$WORK/eggsound.wav"
  sx "${NUL[@]}" "$WORK/egg_knock.wav" synth 0.04 sine 420 $(envl 0.04 3 36)
  sx "${NUL[@]}" "$WORK/egg_crack.wav" synth 0.012 whitenoise $(envl 0.012 3 30) gain -8 bandpass 2600 1.2q
  sx "${NUL[@]}" "$WORK/egg_bit.wav" synth 0.008 whitenoise $(envl 0.008 5 24) gain -8 highpass 1500 lowpass 8000
  sx "${NUL[@]}" "$WORK/egg_splosh.wav" synth 0.15 brownnoise $(envl 0.15 12 24) gain -8 lowpass 900
  sx "${NUL[@]}" "$WORK/egg_drip.wav" synth 0.1 sine 520/240 $(envl 0.1 5 30)
  mix_at "$w" 0.4 \
    "$WORK/egg_knock.wav" 0 0.7 \
    "$WORK/egg_crack.wav" 0 1 \
    "$WORK/egg_bit.wav" 0.035 0.6 \
    "$WORK/egg_bit.wav" 0.062 0.45 \
    "$WORK/egg_bit.wav" 0.09 0.3 \
    "$WORK/egg_splosh.wav" 0.17 0.45 \
    "$WORK/egg_drip.wav" 0.2 0.3
  sx "$w" "$w.f.wav" fade h 0 -0 0.05
  finish eggsound "$w.f.wav" "$FX_PEAK"
}

# beatersound (3 s, loops): an electric whisk.
# Motor: two sawtooths at 160 and 161 Hz (a slow 1 Hz beat), low-passed
# twice at 1.5 kHz so the buzz is warm, not harsh. A quiet 1280 Hz gear
# whine. Beater whoosh: pink noise band-passed at 1.2 kHz, pulsed at 16 Hz
# (the beaters going round). All with a 6 Hz tremolo for wobble.
# Every periodic part makes a whole number of cycles in 3 s, and the first
# 0.5 s (filters settling) is cut off, so the clip loops without a seam.
make_beatersound() {
  local motor="$WORK/beat_motor.wav" whine="$WORK/beat_whine.wav" whoosh="$WORK/beat_whoosh.wav" w="$WORK/beatersound.wav"
  sx "${NUL[@]}" "$motor" synth 4 sawtooth 160 synth 4 sawtooth mix 161 gain -8 lowpass 1500 lowpass 1500
  sx "${NUL[@]}" "$whine" synth 4 sine 1280 gain -8 tremolo 4 30
  sx "${NUL[@]}" "$whoosh" synth 4 pinknoise gain -8 bandpass 1200 1q tremolo 16 60
  mix_at "$w" 4 "$motor" 0 0.6 "$whine" 0 0.08 "$whoosh" 0 0.35
  sx "$w" "$w.t.wav" tremolo 6 15 trim 0.5 3
  finish beatersound "$w.t.wav" "$FX_PEAK"
}

# clocksound (4 s, loops): tick-tock, two per second.
# tick: a 3 ms noise snap band-passed at 3 kHz, a 2.8 kHz ping, a faint
# 5.2 kHz overtone and a short 900 Hz wooden body. tock: the same built
# lower (1.9 kHz snap, 1.3 kHz ping, 3.4 kHz, 700 Hz body) and a little
# quieter. Eight beats, 0.5 s apart, starting 10 ms in; the last one has
# died away well before 4 s, so the loop is even.
make_clocksound() {
  local w="$WORK/clocksound.wav" parts=() i
  clock_beat() { # clock_beat OUT SNAP_HZ PING_HZ HIGH_HZ BODY_HZ
    sx "${NUL[@]}" "$1.snap.wav" synth 0.003 whitenoise gain -8 bandpass "$2" 3q
    sx "${NUL[@]}" "$1.ping.wav" synth 0.03 sine "$3" $(envl 0.03 2 40)
    sx "${NUL[@]}" "$1.high.wav" synth 0.015 sine "$4" $(envl 0.015 2 40)
    sx "${NUL[@]}" "$1.body.wav" synth 0.025 sine "$5" $(envl 0.025 4 36)
    mix_at "$1" 0.05 "$1.snap.wav" 0 0.5 "$1.ping.wav" 0 0.6 "$1.high.wav" 0 0.15 "$1.body.wav" 0 0.3
  }
  clock_beat "$WORK/tick.wav" 3000 2800 5200 900
  clock_beat "$WORK/tock.wav" 1900 1300 3400 700
  for i in 0 1 2 3 4 5 6 7; do
    if ((i % 2 == 0)); then
      parts+=("$WORK/tick.wav" "$(calc "0.01 + $i * 0.5")" 1)
    else
      parts+=("$WORK/tock.wav" "$(calc "0.01 + $i * 0.5")" 0.85)
    fi
  done
  mix_at "$w" 4 "${parts[@]}"
  sx "$w" "$w.l.wav" lowpass 9000
  finish clocksound "$w.l.wav" "$FX_PEAK"
}

# coins (0.7 s): coins jingling into a cash register.
# A soft register bell (B6 with an octave, 0.6 s ring) under nine small
# metallic pings. Each ping is three inharmonic sines (1, 1.48, 2.09 x f,
# like a small metal disc) at 2.8-4.4 kHz that decay 36 dB in 0.22 s.
make_coins() {
  local w="$WORK/coins.wav" parts=() i f
  local times=(0.03 0.075 0.12 0.19 0.24 0.30 0.36 0.43 0.50)
  local freqs=(3150 4020 2790 3620 4400 3010 3880 3350 4150)
  local gains=(1.0 0.9 0.85 0.8 0.7 0.65 0.55 0.45 0.35)
  sx "${NUL[@]}" "$WORK/coin_bell.wav" synth 0.6 sine 1976 synth 0.6 sine mix 3951 $(envl 0.6 1 40)
  parts+=("$WORK/coin_bell.wav" 0 0.35)
  for i in "${!times[@]}"; do
    f=${freqs[$i]}
    sx "${NUL[@]}" "$WORK/coin$i.wav" synth 0.22 sine "$f" synth 0.22 sine mix "$(calc "$f * 1.48")" \
      synth 0.22 sine mix "$(calc "$f * 2.09")" $(envl 0.22 1 36)
    parts+=("$WORK/coin$i.wav" "${times[$i]}" "$(calc "${gains[$i]} * 0.5")")
  done
  mix_at "$w" 0.7 "${parts[@]}"
  sx "$w" "$w.f.wav" lowpass 10000 fade h 0 -0 0.1
  finish coins "$w.f.wav" "$FX_PEAK"
}

# bubbles (1.5 s): oil frying and sizzling.
# A quiet hiss bed of white noise kept to 2.5-8 kHz (sinc) with a wavering
# 13 Hz tremolo, plus 70 tiny crackles at repeatable random times (2-8 ms
# noise bursts band-passed at 2-7 kHz, random levels) and 8 softer, lower
# "spits" (15 ms, low-passed at 3 kHz). The crackles carry the sound, so the
# hiss can stay low and it is not harsh. 0.1 s fade in, 0.3 s fade out.
make_bubbles() {
  local w="$WORK/bubbles.wav" parts=() i t c l g
  sx "${NUL[@]}" "$WORK/fry_hiss.wav" synth 1.5 whitenoise gain -8 sinc 2500-8000 tremolo 13 40
  parts+=("$WORK/fry_hiss.wav" 0 0.06)
  SEED=7
  for i in $(seq 0 69); do
    rnd 0 1.45; t=$R
    rnd 2000 7000; c=$R
    rnd 0.002 0.008; l=$R
    rnd 0.2 1.0; g=$R
    sx "${NUL[@]}" "$WORK/fry$i.wav" synth "$l" whitenoise $(envl "$l" 5 30) gain -8 bandpass "$c" 1.5q
    parts+=("$WORK/fry$i.wav" "$t" "$g")
  done
  sx "${NUL[@]}" "$WORK/fry_spit.wav" synth 0.015 whitenoise $(envl 0.015 5 30) gain -8 lowpass 3000
  for i in $(seq 0 7); do
    rnd 0.05 1.4; t=$R
    rnd 0.3 0.6; g=$R
    parts+=("$WORK/fry_spit.wav" "$t" "$g")
  done
  mix_at "$w" 1.5 "${parts[@]}"
  sx "$w" "$w.f.wav" lowpass 9000 fade q 0.1 -0 0.3
  finish bubbles "$w.f.wav" "$FX_PEAK"
}

# music: see make_music.sh for the recipe.
make_music() {
  bash "$HERE/make_music.sh" "$WORK/music.wav"
  encode music "$WORK/music.wav" 2
  echo "  music: $(soxi -D "$OUT/music.ogg") s"
}

# catalog.json: measured length of each clip, keys sorted.
write_catalog() {
  local f name first=1
  {
    echo '{'
    echo '  "clips": {'
    for name in $(printf '%s\n' "${ALL_CLIPS[@]}" | LC_ALL=C sort); do
      f=$name.ogg
      ((first)) || echo ','
      first=0
      printf '    "%s": { "file": "%s", "seconds": %s }' "$name" "$f" \
        "$(awk -v s="$(soxi -D "$OUT/$f")" 'BEGIN { printf "%.3f", s }')"
    done
    echo
    echo '  }'
    echo '}'
  } >"$OUT/catalog.json"
}

ALL_CLIPS=(hurrah amazing rbest nicework didit letsplay
  touch chun click popup saltsound pouring eggsound beatersound clocksound
  coins bubbles music)

echo "making sounds into $OUT"
for name in "${ALL_CLIPS[@]}"; do rm -f "$OUT/$name.ogg"; done
rm -f "$OUT/catalog.json"
echo "voices:"
make_voices
echo "effects:"
make_touch
make_chun
make_click
make_popup
make_saltsound
make_pouring
make_eggsound
make_beatersound
make_clocksound
make_coins
make_bubbles
echo "music:"
make_music

for name in "${ALL_CLIPS[@]}"; do
  [[ -s "$OUT/$name.ogg" ]] || { echo "clip not made: $name" >&2; exit 1; }
done
write_catalog
echo "wrote $OUT/catalog.json"
