#!/usr/bin/env python3
import argparse, struct, os
p = argparse.ArgumentParser()
p.add_argument("out"); p.add_argument("--kind", default="bf16")
p.add_argument("--w", type=int, default=4096); p.add_argument("--h", type=int, default=4096)
a = p.parse_args()
w, h = a.w, a.h
masks = None; comp = 0; bits = 24; pal = b""; data = b""
if a.kind == "bf16":
    bits = 16; comp = 3; masks = (0x8421, 0x4210, 0x2108)  # scattered bits
    row = os.urandom(w * 2); pad = (-len(row)) % 4; data = (row + bytes(pad)) * h
elif a.kind == "bf32":
    bits = 32; comp = 3; masks = (0x80402010, 0x08040201, 0x40201008)
    row = os.urandom(w * 4); data = row * h
elif a.kind == "bf32a":
    bits = 32; comp = 3; masks = (0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000)
    row = bytes(w * 4); data = row * h
elif a.kind == "rle8delta":
    bits = 8; comp = 1; pal = bytes(range(256)) * 4
    # every pixel: a delta of (1,0) then... codes: 00 02 01 00 (move right 1)
    d = bytearray()
    for y in range(h):
        d += b"\x00\x02\xff\x00" * (w // 255)
        d += b"\x00\x00"
    d += b"\x00\x01"; data = bytes(d)
elif a.kind == "rle8abs":
    bits = 8; comp = 1; pal = bytes(range(256)) * 4
    d = bytearray()
    for y in range(h):
        for x in range(0, w, 254):
            n = min(254, w - x)
            if n < 3: d += bytes([n, 7]); continue
            d += bytes([0, n]) + os.urandom(n) + (b"\x00" if n % 2 else b"")
        d += b"\x00\x00"
    d += b"\x00\x01"; data = bytes(d)
elif a.kind == "p8":
    bits = 8; pal = os.urandom(1024); row = os.urandom(w); data = row * h
hdr_size = 40 if masks is None or len(masks) == 3 else 56
if masks is not None and len(masks) == 3: extra = struct.pack("<III", *masks)
elif masks is not None: extra = b""; 
else: extra = b""
if masks is not None and len(masks) == 4:
    info = struct.pack("<IiiHHIIiiII", 56, w, h, 1, bits, comp, len(data), 2835, 2835, 0, 0) + struct.pack("<IIII", *masks)
else:
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, comp, len(data), 2835, 2835, len(pal) // 4, 0) + extra
off = 14 + len(info) + len(pal)
open(a.out, "wb").write(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + info + pal + data)
