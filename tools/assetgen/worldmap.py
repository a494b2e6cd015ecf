"""The strategy map picture (1600x1200): sea in the west, a lake in the
south, forests in the north, mountains in the north-east, ash fields in the
south-east and the misty land round the tower. Drawn at half size and
doubled, which keeps the file small and gives a painted, blocky look."""

import math

from canvas import Canvas, rgb, mix, shade
import palette as P

W, H = 800, 600  # half size
SEED = 1701


def _hash(x, y):
    n = (x * 374761393 + y * 668265263 + SEED * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def _noise(x, y):
    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = _hash(xi, yi)
    b = _hash(xi + 1, yi)
    c = _hash(xi, yi + 1)
    d = _hash(xi + 1, yi + 1)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def fbm(x, y):
    return (_noise(x / 64.0, y / 64.0) * 0.55 + _noise(x / 24.0, y / 24.0) * 0.3 +
            _noise(x / 9.0, y / 9.0) * 0.15)


# Regions in full-size map coordinates: (centre x, centre y, radius).
LAKE = (860, 820, 115)
FOREST = (620, 260, 260)
MOUNTAINS = [(900, 150, 170), (1150, 260, 190), (1450, 300, 150)]
ASH = (1330, 930, 240)
MIST = (1000, 400, 150)
RIVER = [(980, 330), (940, 420), (900, 520), (930, 620), (880, 710)]
SPOTS = [(300, 700), (210, 930), (150, 480), (500, 560), (600, 250), (920, 140), (1350, 480),
         (1110, 680), (1320, 920), (1000, 400), (760, 960), (720, 660), (1040, 1060)]


def _near(x, y, region):
    cx, cy, r = region
    return math.hypot(x - cx, y - cy) / r


def _seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def terrain(x2, y2):
    """Colour of the half-size pixel (x2, y2)."""
    x, y = x2 * 2, y2 * 2
    n = fbm(x2, y2)
    south = max(0.0, min(1.0, (y - 900) / 250.0))
    coast = 70 + 90 * _noise(y2 / 40.0, 3.0) + 90 * south * south * (3 - 2 * south)
    if x < coast:
        depth = (coast - x) / 120.0
        return mix(P.WATER_LIGHT, shade(P.WATER, 0.7), min(1, depth + n * 0.3))
    if x < coast + 10:
        return P.SAND
    lake = _near(x, y, LAKE) + (n - 0.5) * 0.35
    if lake < 1:
        return mix(P.WATER_LIGHT, P.WATER, min(1, (1 - lake) * 2))
    if lake < 1.08:
        return P.SAND
    river = min(_seg_dist(x, y, a, b) for a, b in zip(RIVER, RIVER[1:]))
    if river < 7 + n * 4:
        return P.WATER_LIGHT
    mountain = min(_near(x, y, m) for m in MOUNTAINS) - n * 0.35
    if mountain < 0.75:
        if mountain < 0.35:
            return P.SNOW
        return mix(rgb(0x9A9080), rgb(0x6A6258), n)
    base = mix(P.GRASS, rgb(0x8AAA58), n)
    forest = _near(x, y, FOREST) - n * 0.4
    if forest < 0.85:
        tree = _hash(x2 // 3, y2 // 3) > 0.45
        base = rgb(0x2E5A2A) if tree else rgb(0x3E6E34)
    ash = _near(x, y, ASH) - n * 0.3
    if ash < 0.9:
        base = mix(rgb(0x8A7A6A), rgb(0xA89880), n)
    mist = _near(x, y, MIST)
    if mist < 1:
        base = mix(base, rgb(0x8A70A8), (1 - mist) * 0.6)
    if n > 0.72 and forest >= 0.85:
        base = shade(base, 0.88)
    return base


def _decorate(half):
    """Mountain peaks and tree clumps drawn over the ground, back to front."""
    marks = []
    for gy in range(0, H, 9):
        for gx in range(0, W, 11):
            jx = gx + int(_hash(gx, gy + 7) * 8)
            jy = gy + int(_hash(gx + 3, gy) * 6)
            x, y = jx * 2, jy * 2
            if any(math.hypot(x - sx, y - sy) < 70 for sx, sy in SPOTS):
                continue
            m = min(_near(x, y, r) for r in MOUNTAINS) - fbm(jx, jy) * 0.35
            f = _near(x, y, FOREST) - fbm(jx, jy) * 0.4
            if m < 0.6:
                marks.append((jy, "peak", jx, m))
            elif f < 0.75 and _hash(jx, jy) > 0.2:
                marks.append((jy, "tree", jx, f))
            elif terrain(jx, jy) not in (P.SAND,) and _hash(jx + 11, jy) > 0.93 and \
                    terrain(jx, jy)[2] < 120:
                marks.append((jy, "tree", jx, 1))
    for y, kind, x, v in sorted(marks):
        if kind == "peak":
            size = 9 + int(_hash(x, y + 1) * 5)
            half.polygon([(x - size, y + 4), (x, y - size), (x + size, y + 4)], rgb(0x7A7064))
            half.polygon([(x, y - size), (x + size, y + 4), (x + 2, y + 4)], rgb(0x5A5248))
            if v < 0.35:
                half.polygon([(x - size * 0.35, y - size * 0.6), (x, y - size),
                              (x + size * 0.35, y - size * 0.6)], P.SNOW)
        else:
            half.rect(x - 1, y, x + 1, y + 4, P.WOOD)
            half.circle(x, y - 2, 4, rgb(0x2A5226))
            half.circle(x - 1, y - 3, 2, rgb(0x3E7236))


def world_map():
    half = Canvas(W, H)
    for y2 in range(H):
        row = bytearray(W * 4)
        for x2 in range(W):
            r, g, b, _a = terrain(x2, y2)
            row[x2 * 4:x2 * 4 + 4] = bytes((r, g, b, 255))
        half.px[y2 * W * 4:(y2 + 1) * W * 4] = row
    _decorate(half)
    # Clearings under the territories, so that their icons stand out.
    for (x, y) in SPOTS:
        half.ellipse(x / 2, y / 2 + 4, 26, 16, (230, 220, 180, 90))
    half.frame(0, 0, W, H, rgb(0x3A2A18), 3)
    full = Canvas(W * 2, H * 2)
    for y2 in range(H):
        src = half.px[y2 * W * 4:(y2 + 1) * W * 4]
        row = bytearray(W * 8)
        for x2 in range(W):
            px = src[x2 * 4:x2 * 4 + 4]
            row[x2 * 8:x2 * 8 + 4] = px
            row[x2 * 8 + 4:x2 * 8 + 8] = px
        for k in (0, 1):
            i = (y2 * 2 + k) * W * 8
            full.px[i:i + W * 8] = row
    return full
