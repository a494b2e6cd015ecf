#!/usr/bin/env python3
"""Writes the small standard MIDI files used by the sound tests.

Usage: make_midi.py <output folder>

Every file has one track, 480 ticks per quarter note and the default tempo
(120 beats a minute), so one quarter note lasts 0.5 seconds.
"""

import os
import struct
import sys

DIVISION = 480


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def midi_file(events):
    """events: list of (absolute tick, bytes of the event without delta)."""
    track = b""
    last = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        track += var_len(tick - last) + data
        last = tick
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, DIVISION)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track


END = b"\xFF\x2F\x00"
ORGAN = b"\xC0\x13"  # program 20 (church organ): a steady tone while held


def note(start, length, key=69, velocity=110):
    return [(start, bytes([0x90, key, velocity])), (start + length, bytes([0x80, key, 0]))]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        # One held note for one beat.
        "note.mid": [(0, ORGAN)] + note(0, DIVISION) + [(DIVISION, END)],
        # A silent beat, then a held note for one beat: played from the start
        # it has a gap each time round; played from the second beat it does not.
        "rest_then_note.mid": [(0, ORGAN)] + note(DIVISION, DIVISION) + [(2 * DIVISION, END)],
        # Sets the volume of the first MIDI channel to zero and ends.
        "reset_mutes.mid": [(0, b"\xB0\x07\x00"), (1, END)],
    }
    for name, events in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(midi_file(events))


if __name__ == "__main__":
    main()
