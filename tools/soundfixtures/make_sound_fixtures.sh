#!/usr/bin/env bash
# Makes the small sound files the audio tests play (tests/fixtures/sound/).
# Run once by hand when a fixture changes; the outputs are committed, so the
# build needs none of these tools. Needs sox, oggenc (vorbis-tools), lame and
# python3. The damaged_*.ogg files beside them are not made here: they are
# inputs a fuzzer found, kept as they came.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../tests/fixtures/sound}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

tone() {  # tone <name> <rate> <channels> <seconds> <frequency>
  sox -n -r "$2" -c "$3" -b 16 "$tmp/$1.wav" synth "$4" sine "$5" vol 0.5
}

# Ogg Vorbis music at the mixer's rate (44100), so that positions in the
# tests map one to one onto output frames.
for tone_args in "tone_300ms 0.3 440" "tone_1300ms 1.3 550" "tone_1800ms 1.8 660"; do
  set -- $tone_args
  tone "$1" 44100 1 "$2" "$3"
  oggenc -Q -q 0 -o "$out/$1.ogg" "$tmp/$1.wav"
done

# Another format: stereo at 22050 samples a second.
tone stereo_22k 22050 2 0.4 330
oggenc -Q -q 0 -o "$out/stereo_22k.ogg" "$tmp/stereo_22k.wav"

# Mono at 11025: half a second of it is an odd number of bytes.
tone mono_11k 11025 1 1.5 440
oggenc -Q -q 0 -o "$out/mono_11k.ogg" "$tmp/mono_11k.wav"

# A valid Ogg Vorbis file without a single sample.
sox -n -r 44100 -c 1 -b 16 "$tmp/empty.wav" trim 0 0
oggenc -Q -o "$out/empty.ogg" "$tmp/empty.wav"

# A piece of a single frame: looping, it repeats that frame without end.
sox -n -r 44100 -c 1 -b 16 "$tmp/one_frame.wav" synth 1s square 440 vol 0.5
oggenc -Q -q 0 -o "$out/one_frame.ogg" "$tmp/one_frame.wav"

# Two seconds of noise: several audio pages, so that a test can take one
# out of the middle.
sox -n -r 44100 -c 1 -b 16 "$tmp/noise.wav" synth 2.0 whitenoise vol 0.3
oggenc -Q -q 0 -o "$out/noise_2s.ogg" "$tmp/noise.wav"

# MP3 music.
tone tone_500ms 44100 1 0.5 440
lame --quiet -b 32 "$tmp/tone_500ms.wav" "$out/tone_500ms.mp3"

# A short sound effect: 2205 frames of 16-bit mono PCM.
sox -n -r 44100 -c 1 -b 16 "$out/beep.wav" synth 0.05 sine 880 vol 0.5

python3 "$here/make_midi.py" "$out"
