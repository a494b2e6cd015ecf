#!/usr/bin/env python3
"""Writes the small standard MIDI files used by the sound tests.

Usage: make_midi.py <output folder>

Every file has one track, 480 ticks per quarter note and the default tempo
(120 beats a minute), so one quarter note lasts 0.5 seconds.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
import smf  # noqa: E402

DIVISION = 480


def midi_file(events, end):
    """events: list of (absolute tick, bytes of the event without delta); the
    track ends at tick end."""
    return smf.header(0, 1, DIVISION) + smf.track(events, end)


ORGAN = b"\xC0\x13"  # program 20 (church organ): a steady tone while held


def note(start, length, key=69, velocity=110):
    return [(start, bytes([0x90, key, velocity])), (start + length, bytes([0x80, key, 0]))]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {  # name: (events, tick of the end of the track)
        # One held note for one beat.
        "note.mid": ([(0, ORGAN)] + note(0, DIVISION), DIVISION),
        # A silent beat, then a held note for one beat: played from the start
        # it has a gap each time round; played from the second beat it does not.
        "rest_then_note.mid": ([(0, ORGAN)] + note(DIVISION, DIVISION), 2 * DIVISION),
        # Sets the volume of the first MIDI channel to zero and ends.
        "reset_mutes.mid": ([(0, b"\xB0\x07\x00")], 1),
    }
    for name, (events, end) in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(midi_file(events, end))


if __name__ == "__main__":
    main()
