"""Packs named chips into one atlas picture and writes the engine's atlas
pair: the index "imagedata<set>.dat" and the bitmap "image<set>.dat".

Index layout (little-endian): two header words that the engine skips (here
the chip count and the atlas width, for the tools), the colour key as
0x00RRGGBB, then one record per chip: the name bytes in code page 932 and a
zero byte, then left, top, right, bottom; the list ends with the name
"________"."""

import struct

from bmp import bmp_bytes
from canvas import Canvas

END_MARKER = "________"
KEY = (1, 0, 0)  # red 1, green 0, blue 0


class Atlas:
    def __init__(self, width):
        self.width = width
        self.chips = []  # (name, canvas)

    def add(self, name, canvas):
        if any(n == name for n, _ in self.chips):
            raise ValueError("chip %s added twice" % name)
        if len(name.encode("cp932")) > 103:
            raise ValueError("chip name too long: %s" % name)
        self.chips.append((name, canvas))

    def names(self):
        return [n for n, _ in self.chips]

    def pack(self):
        """Shelf packing, tallest first; returns (picture, {name: rect})."""
        order = sorted(self.chips, key=lambda c: (-c[1].h, -c[1].w, c[0]))
        rects = {}
        x = y = shelf = 0
        for name, c in order:
            if c.w > self.width:
                raise ValueError("chip %s wider than the atlas" % name)
            if x + c.w > self.width:
                x, y, shelf = 0, y + shelf, 0
            rects[name] = (x, y, x + c.w, y + c.h)
            x += c.w
            shelf = max(shelf, c.h)
        height = y + shelf
        if height > 2048:
            raise ValueError("atlas taller than 2048 rows")
        pic = Canvas(self.width, height)
        for name, c in self.chips:
            l, t, _r, _b = rects[name]
            _copy(pic, c, l, t)
        return pic, rects

    def write(self, index_path, bitmap_path):
        pic, rects = self.pack()
        data = bytearray(struct.pack("<iiI", len(rects), self.width,
                                     (KEY[0] << 16) | (KEY[1] << 8) | KEY[2]))
        for name, _c in self.chips:
            l, t, r, b = rects[name]
            data += name.encode("cp932") + b"\0" + struct.pack("<iiii", l, t, r, b)
        data += END_MARKER.encode("ascii") + b"\0"
        with open(index_path, "wb") as f:
            f.write(bytes(data))
        with open(bitmap_path, "wb") as f:
            f.write(bmp_bytes(pic, KEY))
        return pic, rects


def _copy(dst, src, left, top):
    for y in range(src.h):
        i = ((top + y) * dst.w + left) * 4
        j = y * src.w * 4
        dst.px[i:i + src.w * 4] = src.px[j:j + src.w * 4]
