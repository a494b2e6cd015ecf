"""Writes Windows cursor files (.cur): one 32-bit image with an AND mask."""

import struct


def cur_bytes(canvas, hot_x, hot_y):
    """The cursor file for an RGBA canvas (at most 256x256) and its hot spot."""
    w, h = canvas.w, canvas.h
    # Colour rows bottom-up, BGRA.
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = canvas.get(x, y)
            xor += bytes((b, g, r, a))
    # AND mask: 1 bit a pixel, 1 = transparent, rows padded to 32 bits.
    row_bytes = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            if canvas.get(x, y)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image
