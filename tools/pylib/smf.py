"""Writing Standard MIDI Files: the header chunk, track chunks and the
variable-length numbers they are made of. Shared by the asset generator and
the sound test fixtures."""

import struct

END_OF_TRACK = b"\xff\x2f\x00"


def var_len(value):
    """A non-negative number as a MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def header(fmt, tracks, division):
    """The MThd chunk: file format 0 or 1, track count, ticks per quarter note."""
    return b"MThd" + struct.pack(">IHHH", 6, fmt, tracks, division)


def track(events, end=None):
    """An MTrk chunk of events (tick, bytes without the delta) given in any
    order. At the same tick note-offs come first; other events keep their
    order. The end-of-track event stands at tick end, or with the last event
    when end is None or earlier."""
    data = bytearray()
    now = 0
    for tick, message in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        data += var_len(tick - now) + message
        now = tick
    data += var_len(max(now, end if end is not None else now) - now) + END_OF_TRACK
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)
