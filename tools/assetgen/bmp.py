"""Windows bitmap files: 32 bits a pixel, bottom-up rows, alpha in the
fourth byte. Pixels that are fully transparent carry the colour key as
their colour, so a reader that ignores alpha still finds them."""

import struct


def bmp_bytes(canvas, key=(1, 0, 0)):
    w, h = canvas.w, canvas.h
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        row = canvas.px[y * w * 4:(y + 1) * w * 4]
        out = bytearray(w * 4)
        for x in range(w):
            r, g, b, a = row[x * 4:x * 4 + 4]
            if a == 0:
                r, g, b = key
            out[x * 4:x * 4 + 4] = bytes((b, g, r, a))
        rows += out
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + bytes(rows)
