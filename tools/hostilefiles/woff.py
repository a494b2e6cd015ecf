#!/usr/bin/env python3
"""A WOFF of a real TrueType font's tables, each deflated, plus a table
'zzzz' of --zeros bytes whose zlib stream starts with empty dynamic-Huffman
deflate blocks up to as many bytes as the table holds (packed == length)."""
import sys, struct, zlib, argparse
import os
p = argparse.ArgumentParser(); p.add_argument("ttf"); p.add_argument("out")
p.add_argument("--zeros", type=int, default=120 << 20); p.add_argument("--salt", type=int, default=0)
a = p.parse_args()
exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'png.py')).read().split("def main")[0])  # Bits, empty_dynamic
d = open(a.ttf, 'rb').read()
flavor, num = struct.unpack('>IH', d[:6])
tables = []
for i in range(num):
    tag, cs, off, ln = struct.unpack('>4sIII', d[12 + 16*i: 28 + 16*i])
    tables.append((tag, cs, d[off:off+ln]))
Z = a.zeros + a.salt
zero = bytes(Z)
raw = zlib.compressobj(9, zlib.DEFLATED, -15); tailz = raw.compress(zero) + raw.flush()
unit = Bits()
for _ in range(8): empty_dynamic(unit)
ub = bytes(unit.out)
room = Z - 2 - len(tailz) - 4
body = ub * (room // len(ub))
zz = b"\x78\x01" + body + tailz + struct.pack(">I", zlib.adler32(zero))
assert len(zz) <= Z
assert zlib.decompress(zz) == zero
tables.append((b'zzzz', 0, zero))
tables.sort(key=lambda t: t[0])
entries = []; blobs = []
off = 44 + 20 * len(tables)
total_sfnt = 12 + 16 * len(tables)
for tag, cs, data in tables:
    if tag == b'zzzz': packed = zz
    else:
        c = zlib.compress(data, 9); packed = c if len(c) < len(data) else data
    entries.append(struct.pack('>4sIIII', tag, off, len(packed), len(data), cs))
    pad = (-len(packed)) % 4
    blobs.append(packed + bytes(pad)); off += len(packed) + pad
    total_sfnt += len(data) + ((-len(data)) % 4)
hdr = struct.pack('>4sIIHHIHHIIIII', b'wOFF', flavor, off, len(tables), 0, total_sfnt, 1, 0, 0, 0, 0, 0, 0)
open(a.out, 'wb').write(hdr + b''.join(entries) + b''.join(blobs))
print(a.out, off)
