#!/usr/bin/env python3
"""PNGs whose zlib stream is mostly empty deflate blocks (no output), then
the picture's rows: a valid picture whose image data inflates to exactly its
rows. --kind dynamic: empty dynamic-Huffman blocks (each makes inflate build
its code tables); fixed: empty fixed-Huffman blocks (10 bits each); stored:
empty stored blocks."""
import argparse, struct, zlib

class Bits:
    def __init__(s): s.out = bytearray(); s.acc = 0; s.n = 0
    def put(s, v, n):  # LSB first, as deflate
        s.acc |= v << s.n; s.n += n
        while s.n >= 8:
            s.out.append(s.acc & 0xFF); s.acc >>= 8; s.n -= 8
    def putrev(s, code, n):  # Huffman codes MSB first
        r = 0
        for i in range(n):
            r = (r << 1) | ((code >> i) & 1)
        s.put(r, n)
    def align(s):
        if s.n: s.put(0, 8 - s.n)

def empty_dynamic(b):
    b.put(0, 1); b.put(2, 2)
    b.put(0, 5)   # HLIT 257
    b.put(0, 5)   # HDIST 1
    b.put(14, 4)  # HCLEN 18
    order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1]
    lens = {18: 1, 0: 2, 1: 2}
    for sym in order:
        b.put(lens.get(sym, 0), 3)
    # canonical codes: 18 -> '0'; 0 -> '10'; 1 -> '11'
    def sym18(rep):
        b.putrev(0, 1); b.put(rep - 11, 7)
    sym18(138); sym18(118)        # 256 zero lengths
    b.putrev(3, 2)                # length 1 for symbol 256
    b.putrev(2, 2)                # distance code: length 0
    b.putrev(0, 1)                # end of block (code '0')

def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--w", type=int, default=1)
    p.add_argument("--h", type=int, default=1)
    p.add_argument("--kind", default="dynamic")
    p.add_argument("--bytes", type=int, default=1 << 20, help="approximate bytes of empty blocks")
    p.add_argument("--chunk", type=int, default=4 << 20)
    a = p.parse_args()
    b = Bits()
    unit = Bits()
    if a.kind == "dynamic":
        # one block is 92 bits; write 8 of them to get a whole number of bytes
        for _ in range(8): empty_dynamic(unit)
    elif a.kind == "fixed":
        for _ in range(8):
            unit.put(0, 1); unit.put(1, 2); unit.putrev(0, 7)
    elif a.kind == "stored":
        unit.put(0, 1); unit.put(0, 2); unit.align(); unit.put(0, 16); unit.put(0xFFFF, 16)
    assert unit.n == 0
    reps = max(1, a.bytes // len(unit.out))
    body = bytes(unit.out) * reps
    raw = b"".join(b"\x00" + bytes([0x80, 0x40, 0x20, 0xFF]) * a.w for _ in range(a.h))
    # the rows in one final stored block (or several of 65535)
    tail = Bits()
    pos = 0
    while True:
        piece = raw[pos:pos + 65535]; pos += len(piece)
        final = 1 if pos >= len(raw) else 0
        tail.put(final, 1); tail.put(0, 2); tail.align()
        tail.put(len(piece), 16); tail.put(len(piece) ^ 0xFFFF, 16)
        tail.out += piece
        if final: break
    z = b"\x78\x01" + body + bytes(tail.out) + struct.pack(">I", zlib.adler32(raw))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", a.w, a.h, 8, 6, 0, 0, 0))
    for i in range(0, len(z), a.chunk):
        out += chunk(b"IDAT", z[i:i + a.chunk])
    out += chunk(b"IEND", b"")
    open(a.out, "wb").write(out)
    # check with zlib itself
    assert zlib.decompress(z) == raw

main()
