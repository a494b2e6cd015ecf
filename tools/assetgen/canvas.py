"""A small RGBA raster with the drawing operations the asset pictures need,
and a PNG writer built on zlib. Python standard library only."""

import math
import struct
import zlib


def rgb(value, alpha=255):
    """0xRRGGBB -> (r, g, b, a)."""
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, alpha)


def mix(c1, c2, t):
    """Linear blend of two colours, t in 0..1 (0 gives c1)."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def shade(c, factor):
    """Darken (factor < 1) or lighten (factor > 1) a colour, keeping alpha."""
    if factor <= 1:
        return (int(c[0] * factor), int(c[1] * factor), int(c[2] * factor), c[3])
    t = min(1.0, factor - 1.0)
    return (int(c[0] + (255 - c[0]) * t), int(c[1] + (255 - c[1]) * t),
            int(c[2] + (255 - c[2]) * t), c[3])


class Canvas:
    """Pixels are stored row by row, top row first, 4 bytes RGBA each."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w = width
        self.h = height
        self.px = bytearray(bytes(fill) * (width * height))

    # -- single pixels -----------------------------------------------------
    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            if c[3] == 255 or self.px[i + 3] == 0:
                self.px[i:i + 4] = bytes(c)
            elif c[3] > 0:
                self._blend(i, c)

    def _blend(self, i, c):
        a = c[3] / 255.0
        da = self.px[i + 3] / 255.0
        oa = a + da * (1 - a)
        for k in range(3):
            v = (c[k] * a + self.px[i + k] * da * (1 - a)) / oa
            self.px[i + k] = int(v + 0.5)
        self.px[i + 3] = int(oa * 255 + 0.5)

    # -- shapes -------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, right and bottom exclusive."""
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.w, x1), min(self.h, y1)
        if x0 >= x1 or y0 >= y1:
            return
        if c[3] == 255:
            row = bytes(c) * (x1 - x0)
            for y in range(y0, y1):
                i = (y * self.w + x0) * 4
                self.px[i:i + len(row)] = row
        else:
            for y in range(y0, y1):
                for x in range(x0, x1):
                    self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c, width=1):
        self.rect(x0, y0, x1, y0 + width, c)
        self.rect(x0, y1 - width, x1, y1, c)
        self.rect(x0, y0, x0 + width, y1, c)
        self.rect(x1 - width, y0, x1, y1, c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.rect(x0, y, x1, y + 1, mix(top, bottom, t))

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy), radii in pixels (floats allowed)."""
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            dy = (y + 0.5 - cy) / ry
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            xa = int(math.floor(cx - half + 0.5))
            xb = int(math.floor(cx + half + 0.5))
            if c[3] == 255:
                self.rect(xa, y, xb, y + 1, c)
            else:
                for x in range(xa, xb):
                    self.put(x, y, c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r, width, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - width <= d <= r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        """Filled polygon by even-odd scan lines through pixel centres."""
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(max(0, int(math.floor(min(ys)))), min(self.h, int(math.ceil(max(ys))) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(n):
                xa, ya = points[i]
                xb, yb = points[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                xa = int(math.floor(xs[k] + 0.5))
                xb = int(math.floor(xs[k + 1] + 0.5))
                if c[3] == 255:
                    self.rect(xa, y, xb, y + 1, c)
                else:
                    for x in range(xa, xb):
                        self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        """A thick line drawn as a chain of discs."""
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        r = width / 2.0
        for s in range(steps + 1):
            t = s / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if width <= 1:
                self.put(int(x), int(y), c)
            else:
                self.circle(x, y, r, c)

    def blit(self, src, dx, dy, sx=0, sy=0, w=None, h=None):
        """Copies src (alpha-blended) with its top-left at (dx, dy)."""
        w = src.w if w is None else w
        h = src.h if h is None else h
        for y in range(h):
            for x in range(w):
                p = src.get(sx + x, sy + y)
                if p[3]:
                    self.put(dx + x, dy + y, p)

    def outline(self, c):
        """Adds a one-pixel outline of colour c around every opaque shape."""
        solid = [self.px[(i * 4) + 3] > 0 for i in range(self.w * self.h)]
        for y in range(self.h):
            for x in range(self.w):
                if solid[y * self.w + x]:
                    continue
                for ddx, ddy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + ddx, y + ddy
                    if 0 <= nx < self.w and 0 <= ny < self.h and solid[ny * self.w + nx]:
                        self.put(x, y, c)
                        break

    def flipped(self):
        """A left-right mirror image."""
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                i = (y * self.w + x) * 4
                j = (y * self.w + (self.w - 1 - x)) * 4
                out.px[j:j + 4] = self.px[i:i + 4]
        return out

    def noise(self, seed, amount, x0=0, y0=0, x1=None, y1=None):
        """Deterministic speckle that makes flat ground look less plain."""
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        state = seed & 0x7FFFFFFF or 1
        for y in range(y0, y1):
            for x in range(x0, x1):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                d = ((state >> 16) % (2 * amount + 1)) - amount
                i = (y * self.w + x) * 4
                for k in range(3):
                    self.px[i + k] = max(0, min(255, self.px[i + k] + d))

    # -- output -------------------------------------------------------------
    def png_bytes(self, opaque=False):
        """The picture as PNG bytes (RGBA, or RGB when opaque is set)."""
        raw = bytearray()
        if opaque:
            for y in range(self.h):
                raw.append(0)
                row = self.px[y * self.w * 4:(y + 1) * self.w * 4]
                rgb_row = bytearray(self.w * 3)
                rgb_row[0::3] = row[0::4]
                rgb_row[1::3] = row[1::4]
                rgb_row[2::3] = row[2::4]
                raw += rgb_row
        else:
            stride = self.w * 4
            for y in range(self.h):
                raw.append(0)
                raw += self.px[y * stride:(y + 1) * stride]

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        colour_type = 2 if opaque else 6
        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, colour_type, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

    def save_png(self, path, opaque=False):
        with open(path, "wb") as f:
            f.write(self.png_bytes(opaque))
