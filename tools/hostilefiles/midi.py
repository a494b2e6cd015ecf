#!/usr/bin/env python3
"""Dense standard MIDI files of one track. --kind notes: note-ons at delta 0
by running status, 3 bytes each, keys and channels cycling (notes held);
onoff: a note on then off; tempo: tempo meta events; sysex: GM system-on
messages; --spread D: each event's delta D ticks (0: all at once)."""
import argparse, struct
p = argparse.ArgumentParser()
p.add_argument("out"); p.add_argument("--kind", default="notes")
p.add_argument("--bytes", type=int, default=(1 << 20) - 64)
p.add_argument("--delta", type=int, default=0)
p.add_argument("--division", type=int, default=96)
a = p.parse_args()
def vlq(v):
    b = [v & 0x7F]; v >>= 7
    while v: b.append(0x80 | (v & 0x7F)); v >>= 7
    return bytes(reversed(b))
d = vlq(a.delta)
t = bytearray()
i = 0
if a.kind in ("notes", "onoff"):
    # per channel running status: switch channel every 128 events
    while len(t) < a.bytes - 16:
        ch = (i // 128) % 16
        if ch == 9: ch = 0
        key = i % 128
        if i % 128 == 0:
            t += d + bytes([0x90 | ch, key, 100])
        else:
            t += d + bytes([key, 100])
        if a.kind == "onoff":
            t += d + bytes([key, 0])
        i += 1
elif a.kind == "tempo":
    while len(t) < a.bytes - 16:
        t += d + b"\xFF\x51\x03" + struct.pack(">I", 1 + (i % 1000))[1:]; i += 1
elif a.kind == "sysex":
    while len(t) < a.bytes - 16:
        t += d + b"\xF0\x05\x7E\x7F\x09\x01\xF7"; i += 1
t += b"\x00\xFF\x2F\x00"
out = b"MThd" + struct.pack(">IHHH", 6, 0, 1, a.division) + b"MTrk" + struct.pack(">I", len(t)) + t
open(a.out, "wb").write(out)
print(a.out, len(out), "events", i)
