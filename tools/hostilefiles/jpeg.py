#!/usr/bin/env python3
"""Hostile-but-valid JPEG writer for the attack cases.

Every Huffman table used gives 255 codes of 8 bits and one of 9 (256
symbols, the most a table may hold); every DC symbol is 0 (no difference),
every AC symbol is 0x00 (end of block), so a block's data is 0x00 (DC) then
0x00 (AC EOB) in a sequential scan.
"""
import struct, sys, argparse

def seg(code, body):
    return bytes([0xFF, code]) + struct.pack(">H", len(body) + 2) + body

def dht(cls, ident, nsym, values=None):
    bits = [0] * 16
    if nsym <= 255:
        bits[7] = nsym
    else:
        bits[7] = 255; bits[8] = nsym - 255
    vals = values if values is not None else [0] * nsym
    return bytes([(cls << 4) | ident]) + bytes(bits) + bytes(vals)

def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--w", type=int, default=8)
    p.add_argument("--h", type=int, default=8)
    p.add_argument("--comps", type=int, default=4)
    p.add_argument("--sof", type=int, default=0xC0)
    p.add_argument("--nsym", type=int, default=256)
    p.add_argument("--scans", type=int, default=1000)
    p.add_argument("--tables", type=int, default=1, help="distinct DC/AC table ids used (1..4)")
    p.add_argument("--dri", type=int, default=0)
    p.add_argument("--nodata", action="store_true")
    a = p.parse_args()
    out = bytearray(b"\xFF\xD8")
    out += seg(0xDB, b"\x00" + bytes([1] * 64))
    body = bytes([8]) + struct.pack(">HH", a.h, a.w) + bytes([a.comps])
    for i in range(a.comps):
        body += bytes([i + 1, 0x11, 0])
    out += seg(a.sof, body)
    t = b""
    for k in range(a.tables):
        t += dht(0, k, a.nsym) + dht(1, k, a.nsym)
    out += seg(0xC4, t)
    if a.dri:
        out += seg(0xDD, struct.pack(">H", a.dri))
    bw = (a.w + 7) // 8; bh = (a.h + 7) // 8
    mcus = bw * bh
    def sos(comps):
        b = bytes([len(comps)])
        for c in comps:
            tid = c % a.tables
            b += bytes([c + 1, (tid << 4) | tid])
        b += bytes([0, 63, 0])
        return seg(0xDA, b)
    def data(ncomp):
        if a.nodata: return b""
        if a.dri == 0:
            return bytes(2 * ncomp * mcus)
        d = bytearray()
        for m in range(mcus):
            d += bytes(2 * ncomp)
            if (m + 1) % a.dri == 0 and m + 1 < mcus:
                d += bytes([0xFF, 0xD0 + ((m + 1) // a.dri - 1) % 8])
        return bytes(d)
    # sequential: first scan not of every component, so that the decoder
    # keeps the whole picture's coefficients and takes any number of scans
    first = list(range(a.comps - 1)) if a.comps > 1 else [0]
    allc = list(range(a.comps))
    out += sos(first) + data(len(first))
    one = sos(allc) + data(len(allc))
    for _ in range(a.scans - 1):
        out += one
    out += b"\xFF\xD9"
    open(a.out, "wb").write(out)

main()
