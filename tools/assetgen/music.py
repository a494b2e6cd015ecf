"""The default scenario's music. Each piece is a short looping score
(melody, bass, chords, drums) composed from a chord progression with a
seeded random melody, except the victory fanfare, whose few bars are written
out with a clear end; the same score is written as a General MIDI file or
rendered by a small synthesiser and encoded to Ogg Vorbis (oggenc) or MP3
(lame). The MIDI reset file of the system folder is written here as well."""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
import smf  # noqa: E402

RATE = 22050

# Chord roots as MIDI notes, qualities "maj" or "min".
PIECES = {
    # name: (format, tempo bpm, key root, progression, bars per chord, seed, programs, mood)
    "title": ("ogg", 84, 62, [(0, "maj"), (7, "maj"), (9, "min"), (5, "maj")] * 2, 1, 5,
              (48, 33, 49), "calm"),
    "world1": ("ogg", 100, 60, [(0, "maj"), (5, "maj"), (7, "maj"), (0, "maj"),
                                (9, "min"), (5, "maj"), (7, "maj"), (7, "maj")], 1, 7,
               (73, 33, 48), "march"),
    "world2": ("mp3", 92, 57, [(0, "min"), (5, "min"), (3, "maj"), (10, "maj"),
                               (8, "maj"), (3, "maj"), (7, "maj"), (7, "maj")], 1, 11,
               (71, 32, 89), "calm"),
    "event": ("ogg", 72, 64, [(0, "min"), (8, "maj"), (3, "maj"), (10, "maj")] * 2, 1, 13,
              (46, 42, 89), "calm"),
    "battle1": ("mid", 144, 57, [(0, "min"), (0, "min"), (8, "maj"), (10, "maj"),
                                 (0, "min"), (5, "min"), (7, "maj"), (7, "maj")], 1, 17,
                (30, 33, 61), "battle"),
    "battle2": ("mid", 156, 62, [(0, "min"), (10, "maj"), (8, "maj"), (7, "maj")] * 2, 1, 19,
                (56, 38, 48), "battle"),
    "dungeon": ("mid", 96, 52, [(0, "min"), (1, "maj"), (0, "min"), (11, "min")] * 2, 1, 23,
                (19, 43, 95), "dark"),
    # The victory show's piece: a written-out score (FANFARE), not a looping
    # progression; the engine plays it by this name.
    "_fanfare": ("ogg", 112, 60, [], 1, 29, (56, 57, 61), "fanfare"),
}

# The fanfare: four bars in C, a triplet call, a rise, a cadence over F and
# G, and a tonic chord held to a stop, so that the piece ends where it ends
# instead of running into itself. (start beat, length beats, midi note,
# velocity, voice) as compose returns them.
FANFARE_BEATS = 16.0
FANFARE = (
    # Melody.
    [(0.0, 0.3, 67, 100, 0), (1 / 3, 0.3, 67, 100, 0), (2 / 3, 0.3, 67, 100, 0),
     (1.0, 1.4, 72, 112, 0), (2.5, 0.45, 67, 100, 0), (3.0, 0.45, 72, 104, 0),
     (3.5, 0.45, 76, 108, 0), (4.0, 1.9, 79, 118, 0), (6.0, 0.45, 76, 100, 0),
     (6.5, 0.45, 72, 100, 0), (7.0, 0.45, 76, 104, 0), (7.5, 0.45, 79, 108, 0),
     (8.0, 0.9, 77, 110, 0), (9.0, 0.9, 81, 114, 0), (10.0, 0.9, 79, 110, 0),
     (11.0, 0.45, 74, 104, 0), (11.5, 0.45, 71, 104, 0), (12.0, 3.5, 72, 120, 0)]
    # Chords: C, C, F then G, C held.
    + [(start, length, note, 70, 2)
       for start, length, chord in ((1.0, 3.0, (60, 64, 67)), (4.0, 4.0, (60, 64, 67)),
                                    (8.0, 2.0, (65, 69, 72)), (10.0, 2.0, (67, 71, 74)),
                                    (12.0, 3.5, (60, 64, 67, 72)))
       for note in chord]
    # Bass.
    + [(1.0, 1.0, 48, 96, 1), (2.0, 1.0, 55, 88, 1), (3.0, 1.0, 48, 88, 1),
       (4.0, 2.0, 48, 96, 1), (6.0, 2.0, 43, 90, 1), (8.0, 2.0, 41, 96, 1),
       (10.0, 2.0, 43, 96, 1), (12.0, 3.5, 36, 110, 1)]
    # Drums: snare under the call, kicks on the strong beats, a last stroke.
    + [(0.0, 0.2, 38, 90, 3), (1 / 3, 0.2, 38, 90, 3), (2 / 3, 0.2, 38, 90, 3)]
    + [(float(b), 0.25, 36, 110, 3) for b in (1, 3, 4, 6, 8, 10, 11)]
    + [(12.0, 0.25, 36, 127, 3), (12.0, 0.25, 38, 110, 3)]
)

SCALE_MAJ = [0, 2, 4, 5, 7, 9, 11]
SCALE_MIN = [0, 2, 3, 5, 7, 8, 10]


def compose(name):
    """Returns (tempo, notes) with notes as (start beat, length beats, midi note,
    velocity, voice) where voice is 0 melody, 1 bass, 2 chords, 3 drums."""
    _fmt, tempo, root, prog, bars, seed, _programs, mood = PIECES[name]
    if mood == "fanfare":
        return tempo, list(FANFARE), FANFARE_BEATS
    r = random.Random(seed)
    notes = []
    beat = 0.0
    scale = SCALE_MIN if prog[0][1] == "min" else SCALE_MAJ
    pitches = [root + 12 + o + s for o in (0, 12) for s in scale]
    last = len(pitches) // 2
    for degree, quality in prog:
        for _bar in range(bars):
            chord_root = root + degree
            third = 3 if quality == "min" else 4
            chord = [chord_root, chord_root + third, chord_root + 7]
            # Chords: held for the bar (calm) or struck on beats (march, battle).
            if mood in ("calm", "dark"):
                for n in chord:
                    notes.append((beat, 4.0, n, 56, 2))
            else:
                for b in range(4):
                    for n in chord:
                        notes.append((beat + b, 0.9, n, 60 if b % 2 == 0 else 48, 2))
            # Bass.
            if mood == "battle":
                for b in range(8):
                    notes.append((beat + b * 0.5, 0.45, chord_root - 12 + (12 if b % 4 == 3 else 0),
                                  90, 1))
            elif mood == "march":
                for b in range(4):
                    notes.append((beat + b, 0.8, chord_root - 12 + (7 if b % 2 else 0), 80, 1))
            else:
                notes.append((beat, 2.0, chord_root - 12, 72, 1))
                notes.append((beat + 2, 2.0, chord_root - 12 + 7, 66, 1))
            # Melody: steps through the scale, leaning on chord tones.
            t = 0.0
            while t < 4.0:
                choices = [0.5, 1.0, 1.0, 1.5, 2.0] if mood != "battle" else [0.5, 0.5, 1.0]
                length = min(r.choice(choices), 4.0 - t)
                step = r.choice((-2, -1, -1, 0, 1, 1, 2))
                last = max(0, min(len(pitches) - 1, last + step))
                pitch = pitches[last]
                if t == 0.0:
                    # Land on a chord tone at the start of the bar.
                    pitch = min((p for p in pitches if (p - chord_root) % 12 in (0, third, 7)),
                                key=lambda p: abs(p - pitch))
                    last = pitches.index(pitch)
                if r.random() > 0.12 or t == 0.0:
                    notes.append((beat + t, length * 0.92, pitch, 96, 0))
                t += length
            # Drums.
            if mood in ("battle", "march"):
                for b in range(4):
                    notes.append((beat + b, 0.25, 36 if b % 2 == 0 else 38, 100, 3))
                    notes.append((beat + b + 0.5, 0.25, 42, 70, 3))
            elif mood == "dark":
                notes.append((beat, 0.5, 41, 70, 3))
            beat += 4.0
    return tempo, notes, beat


# -- MIDI ---------------------------------------------------------------------

def midi_bytes(name):
    tempo, notes, _length = compose(name)
    programs = PIECES[name][6]
    tpq = 480
    conductor = [(0, b"\xff\x51\x03" + struct.pack(">I", int(60000000 / tempo))[1:]),
                 (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    tracks = [smf.track(conductor)]
    for voice in range(4):
        ch = 9 if voice == 3 else voice
        ev = []
        if voice < 3:
            ev.append((0, bytes((0xC0 | ch, programs[voice]))))
            ev.append((0, bytes((0xB0 | ch, 7, (100, 90, 70)[voice]))))
        for start, length, pitch, vel, v in notes:
            if v != voice:
                continue
            on = int(round(start * tpq))
            off = int(round((start + length) * tpq))
            ev.append((on, bytes((0x90 | ch, pitch, vel))))
            ev.append((off, bytes((0x80 | ch, pitch, 0))))
        tracks.append(smf.track(ev))
    return smf.header(1, len(tracks), tpq) + b"".join(tracks)


def reset_midi_bytes():
    """A General MIDI system reset, then all notes off and controllers reset
    on every channel."""
    ev = [(0, b"\xf0\x05\x7e\x7f\x09\x01\xf7")]
    for ch in range(16):
        ev.append((10, bytes((0xB0 | ch, 123, 0))))
        ev.append((10, bytes((0xB0 | ch, 121, 0))))
    ev.append((240, bytes((0xB0, 7, 100))))
    return smf.header(0, 1, 480) + smf.track(ev)


# -- synthesiser ----------------------------------------------------------------

def _freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def render(name):
    """Mono 16-bit samples of the whole score."""
    tempo, notes, length = compose(name)
    spb = 60.0 / tempo
    total = int((length * spb + 1.0) * RATE)
    buf = [0.0] * total
    noise = random.Random(99)
    for start, dur, pitch, vel, voice in notes:
        s0 = int(start * spb * RATE)
        n = int(dur * spb * RATE)
        amp = vel / 127.0 * (0.22, 0.26, 0.07, 0.3)[voice]
        if voice == 3:
            n = int(0.15 * RATE)
            for i in range(n):
                if s0 + i >= total:
                    break
                env = math.exp(-i / (0.03 * RATE))
                if pitch == 36:
                    v = math.sin(2 * math.pi * (60 - 30 * i / n) * i / RATE) * env
                else:
                    v = (noise.random() * 2 - 1) * env * (0.6 if pitch == 38 else 0.25)
                buf[s0 + i] += v * amp
            continue
        f = _freq(pitch)
        w = 2 * math.pi * f / RATE
        attack = int(0.01 * RATE)
        release = int(0.08 * RATE)
        for i in range(n + release):
            j = s0 + i
            if j >= total:
                break
            if i < attack:
                env = i / attack
            elif i < n:
                env = 1.0 - 0.3 * (i - attack) / max(1, n - attack) if voice != 2 else 1.0
            else:
                env = (1.0 - (i - n) / release) * 0.7
            ph = w * i
            if voice == 0:
                v = math.sin(ph) + 0.3 * math.sin(2 * ph) + 0.1 * math.sin(3 * ph)
            elif voice == 1:
                v = math.sin(ph) + 0.5 * math.sin(2 * ph)
            else:
                v = math.sin(ph) + 0.2 * math.sin(3 * ph)
            buf[j] += v * env * amp
    peak = max(1e-6, max(abs(x) for x in buf))
    scale = 0.85 / peak
    return [int(max(-1.0, min(1.0, x * scale)) * 32767) for x in buf]


def write_wav(path, samples, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def encode(samples, dest, fmt, serial=1):
    """Encodes with a fixed stream serial, so that the output repeats."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "piece.wav")
        write_wav(src, samples)
        if fmt == "ogg":
            subprocess.run(["oggenc", "-Q", "-q", "0", "-s", str(serial), "--resample", str(RATE),
                            "-o", dest, src],
                           check=True)
        else:
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "40", src, dest], check=True)


def write_all(root):
    out = os.path.join(root, "a_default", "bgm")
    os.makedirs(out, exist_ok=True)
    for name, spec in PIECES.items():
        fmt = spec[0]
        dest = os.path.join(out, "%s.%s" % (name, fmt))
        if fmt == "mid":
            with open(dest, "wb") as f:
                f.write(midi_bytes(name))
        else:
            encode(render(name), dest, fmt, PIECES[name][5])
    system = os.path.join(root, "a_system")
    os.makedirs(system, exist_ok=True)
    with open(os.path.join(system, "reset.mid"), "wb") as f:
        f.write(reset_midi_bytes())
