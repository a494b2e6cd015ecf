#!/usr/bin/env bash
# Writes the hostile (and a few valid) files the cases of case.sh use into
# $HOSTILE_WORK/files (default /tmp/hostilefiles/files): several GB, never
# to be committed. Valid files come from Debian's encoders (sox, oggenc,
# lame, cjpeg: apt-get install sox vorbis-tools lame libjpeg-turbo-progs).
set -eu
T="$(cd "$(dirname "$0")" && pwd)"; R="$(cd "$T/../.." && pwd)"
F="${HOSTILE_WORK:-/tmp/hostilefiles}/files"; mkdir -p "$F"; cd "$F"
# PNG: a picture's rows after ~80 MB of empty dynamic-Huffman deflate blocks
python3 "$T/png.py" flag_dyn.png --w 64 --h 32 --bytes 83800000
python3 "$T/png.py" face_dyn.png --w 96 --h 96 --bytes 83800000
python3 "$T/png.py" pic_dyn.png --w 240 --h 320 --bytes 83500000
python3 "$T/png.py" map_dyn.png --w 1600 --h 1200 --bytes 75000000
# JPEG: 8x8 CMYK sequential, 1.79 million scans over tables of 256 symbols
python3 "$T/jpeg.py" pic8_seq.jpg --scans 1790000 --nsym 256
for n in face_seq flag_seq pic_seq; do ln -f pic8_seq.jpg $n.jpg; done
# BMP, GIF under a .png name
python3 "$T/bmp.py" world_rle.bmp --kind rle8abs --w 1600 --h 1200
printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;' >gif.png
# valid JPEGs of the map picture by cjpeg
python3 "$T/png2ppm.py" "$R/a_default/image/world.png" world.ppm
cjpeg -progressive -quality 90 world.ppm >world_prog.jpg
cjpeg -quality 85 -restart 1 -optimize world.ppm >world_rst.jpg
# Ogg Vorbis: setup headers of huge 'ordered' codebooks
python3 "$T/ogg.py" crash.ogg --books 1 --entries 4194304 --packets 2000
python3 "$T/ogg.py" books.ogg --books 255 --entries 400000 --packets 2000
python3 "$T/ogg.py" chain2big.ogg --books 255 --entries 400000 --packets 3 --parts 2
python3 "$T/ogg.py" chain100.ogg --books 255 --entries 200000 --packets 3 --parts 100
sox -n -r 192000 -c 8 -b 16 noise8.wav synth 20 whitenoise
oggenc -Q -q 10 noise8.wav -o noise8_192k.ogg
# MIDI (1 MiB): system-on messages, held notes
python3 "$T/midi.py" reset_sysex.mid --kind sysex
python3 "$T/midi.py" reset_sysex500k.mid --kind sysex --bytes 520000
python3 "$T/midi.py" reset_notes.mid --kind notes
# MP3: 2.5 GB of empty ID3v2 tags before a valid lame file; valid files
sox -n -r 8000 -c 1 tone8k.wav synth 30 sine 440
lame --quiet -b 8 --resample 8 tone8k.wav valid8k.mp3
sox -n -r 48000 -c 2 noise48.wav synth 30 whitenoise vol 0.5
lame --quiet -b 320 noise48.wav valid320.mp3
python3 - <<'PY'
tag = b'ID3\x03\x00\x00\x00\x00\x00\x00'
block = tag * 100_000
with open('tags2500M.mp3', 'wb') as f:
    for _ in range(2500): f.write(block)
    f.write(open('valid8k.mp3', 'rb').read())
with open('tags100M.mp3', 'wb') as f:
    for _ in range(100): f.write(block)
    f.write(open('valid8k.mp3', 'rb').read())
PY
# WAV: valid 16 MiB (sox), 6 channels (sox writes the extensible layout),
# and 100,000 empty chunks before fmt
sox -n -r 192000 -c 2 -b 16 -e signed big16.wav synth 21.8 whitenoise vol 0.3
sox -n -r 44100 -c 6 -b 16 -e signed ext6.wav synth 0.5 sine 440 vol 0.5
python3 - <<'PY'
import struct
fmt = struct.pack('<HHIIHH', 1, 2, 44100, 44100*4, 4, 16); data = bytes(44100 * 4)
body = b'WAVE' + (b'junk' + struct.pack('<I', 0)) * 100000 + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + data
open('chunks.wav', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
# WOFF: DejaVu Sans plus a table of 120 MiB whose stream is empty blocks
for s in 0 4 8; do python3 "$T/woff.py" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf zz_font$s.woff --salt $s; done
