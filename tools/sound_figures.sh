#!/usr/bin/env bash
# Records what the game plays and reads it with sox: SDL's disk audio driver writes the mixed
# output (44.1 kHz, 16-bit stereo) while a script plays in a virtual display, then sox gives each
# recording's peak, RMS and count of samples at full scale, and a spectrogram picture.
#   tools/sound_figures.sh [BUILD_DIR] [OUT_DIR] [ASSETS_DIR]
# Takes: the main menu (the theme, the consent and menu buttons), level 1's drive with the
# on-screen buttons (engine, music, ambient bed, stand-up and sit-down, clicks), and every clip
# file alone. A scripted run is not paced to real time, so the recordings are what the device
# was fed while the game ran as fast as it could; the figures are levels, not timings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/images/sound}
assets=${3:-assets}
mkdir -p "$out"
take() {  # NAME SCRIPT [TOP_HZ]: the spectrogram up to TOP_HZ (default the whole band)
  local data raw
  data=$(mktemp -d)
  raw="$out/$1.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" xvfb-run -a -s "-screen 0 1400x900x24" \
    "$build/straddle" --size 1280x720 --assets "$assets" --data-dir "$data" --script "$2" >/dev/null 2>&1 || true
  rm -rf "$data"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" "$out/$1.wav"
  rm -f "$raw"
  figures "$1" "$out/$1.wav"
  if [ -n "${3:-}" ]; then
    sox "$out/$1.wav" -n remix 1,2 rate $(($3 * 2)) spectrogram -x 1200 -y 400 -z 80 -t "$1 (to $3 Hz)" -o "$out/$1.png"
  else
    sox "$out/$1.wav" -n remix 1,2 spectrogram -x 1200 -y 400 -z 90 -t "$1" -o "$out/$1.png"
  fi
  rm -f "$out/$1.wav"
}
figures() {  # NAME FILE: peak dBFS, RMS dBFS, samples at full scale, seconds
  local clipped
  clipped=$(sox "$2" -t raw -e signed -b 16 - | python3 -c '
import array, sys
a = array.array("h"); a.frombytes(sys.stdin.buffer.read())
print(a.count(32767) + a.count(-32768) + a.count(-32767))')
  sox "$2" -n stats 2>&1 | awk -v n="$1" -v c="$clipped" '
    /^Pk lev dB/ {pk=$4} /^RMS lev dB/ {rms=$4} /^Length s/ {len=$3}
    END {printf "%-22s peak %6s dBFS  RMS %6s dBFS  at full scale %7s  %6.1f s\n", n, pk, rms, c, len}'
}
menu=$(mktemp)
printf 'seconds 3.5\nseconds 2\nclick Agree\nseconds 4\nclick Options\nframes 30\nclick "Options Done"\nseconds 2\nquit\n' > "$menu"
take menu "$menu"
rm -f "$menu"
take level1_drive tests/scenarios/level_00_drive.txt 1000
# the engine alone: the same drive with the music volume at 0
engine=$(mktemp)
{ echo "set-float straddle.music_volume 0"; cat tests/scenarios/level_00_drive.txt; } > "$engine"
take level1_engine "$engine" 500
rm -f "$engine"
for f in "$assets"/audio/*.wav; do
  figures "clip $(basename "$f" .wav)" "$f"
done
