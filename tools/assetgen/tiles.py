"""Battle ground tiles, field objects, territory icons and road bands.
Every function returns a Canvas; the caller names it in the atlas."""

import math
import random

from canvas import Canvas, rgb, shade, mix
import palette as P


def _rng(name):
    return random.Random(sum(ord(ch) * 131 ** i for i, ch in enumerate(name)) & 0xFFFFFFFF)


def _ground(base, seed, amount=10):
    c = Canvas(32, 32, base)
    c.noise(seed, amount)
    return c


def grass(variant=0):
    c = _ground(P.GRASS, 11 + variant, 9)
    r = _rng("grass%d" % variant)
    for _ in range(10):
        x, y = r.randrange(2, 30), r.randrange(3, 30)
        c.line(x, y, x + r.choice((-1, 1)), y - 3, P.GRASS_DARK)
    if variant == 1:
        for _ in range(4):
            x, y = r.randrange(3, 29), r.randrange(3, 29)
            col = r.choice((rgb(0xF0E060), rgb(0xF0F0F0), rgb(0xE080A0)))
            c.rect(x, y, x + 2, y + 2, col)
    if variant == 2:
        c.noise(5, 6)
        for _ in range(6):
            x, y = r.randrange(2, 30), r.randrange(3, 30)
            c.rect(x, y, x + 3, y + 1, shade(P.GRASS_DARK, 0.8))
    return c


def dirt():
    c = _ground(P.DIRT, 21, 12)
    r = _rng("dirt")
    for _ in range(6):
        x, y = r.randrange(2, 29), r.randrange(2, 29)
        c.rect(x, y, x + 2, y + 1, shade(P.DIRT, 0.75))
    return c


def road():
    c = _ground(rgb(0xB8A070), 31, 6)
    for row in range(4):
        off = 4 if row % 2 else 0
        for col in range(-1, 4):
            x = col * 10 + off
            c.frame(x, row * 8, x + 10, row * 8 + 8, shade(rgb(0xB8A070), 0.75))
    return c


def sand():
    c = _ground(P.SAND, 41, 8)
    r = _rng("sand")
    for _ in range(5):
        x, y = r.randrange(2, 26), r.randrange(2, 30)
        c.line(x, y, x + 5, y, shade(P.SAND, 0.9))
    return c


def snow():
    c = _ground(P.SNOW, 51, 5)
    r = _rng("snow")
    for _ in range(5):
        x, y = r.randrange(2, 29), r.randrange(2, 29)
        c.rect(x, y, x + 2, y + 1, rgb(0xC8D8E8))
    return c


def forest_floor():
    c = _ground(rgb(0x3E6A32), 61, 10)
    r = _rng("forest")
    for _ in range(8):
        x, y = r.randrange(2, 29), r.randrange(2, 29)
        c.rect(x, y, x + 2, y + 2, r.choice((rgb(0x7A6030), rgb(0x5A8A3A))))
    return c


def water(edge=""):
    c = _ground(P.WATER, 71, 5)
    for y in (7, 19):
        for x in range(0, 32, 12):
            c.line(x + 2, y + (x // 12) % 3, x + 7, y + (x // 12) % 3, P.WATER_LIGHT)
    shore = P.SAND
    if "N" in edge:
        c.rect(0, 0, 32, 6, shore)
        c.rect(0, 6, 32, 7, P.WATER_LIGHT)
    if "S" in edge:
        c.rect(0, 26, 32, 32, shore)
        c.rect(0, 25, 32, 26, P.WATER_LIGHT)
    if "W" in edge:
        c.rect(0, 0, 6, 32, shore)
        c.rect(6, 0, 7, 32, P.WATER_LIGHT)
    if "E" in edge:
        c.rect(26, 0, 32, 32, shore)
        c.rect(25, 0, 26, 32, P.WATER_LIGHT)
    return c


def bridge():
    c = Canvas(32, 32, P.WATER)
    c.rect(0, 3, 32, 29, P.WOOD)
    for x in range(0, 32, 6):
        c.rect(x, 3, x + 1, 29, shade(P.WOOD, 0.7))
    c.rect(0, 3, 32, 5, shade(P.WOOD, 0.6))
    c.rect(0, 27, 32, 29, shade(P.WOOD, 0.6))
    c.noise(81, 5, 0, 5, 32, 27)
    return c


def stone_floor(base=P.STONE, seed=91):
    c = _ground(base, seed, 6)
    for row in range(2):
        for col in range(2):
            c.frame(col * 16, row * 16, col * 16 + 16, row * 16 + 16, shade(base, 0.7))
            c.line(col * 16 + 2, row * 16 + 2, col * 16 + 13, row * 16 + 2, shade(base, 1.15))
    return c


def dungeon_floor():
    return stone_floor(rgb(0x6A6258), 101)


# -- field objects ------------------------------------------------------------

def tree():
    c = Canvas(40, 56)
    c.ellipse(20, 53, 12, 3, (0, 0, 0, 90))
    c.rect(17, 34, 23, 54, P.WOOD)
    for (x, y, r, col) in ((20, 22, 16, rgb(0x2E6A2A)), (13, 26, 10, rgb(0x3A7A32)),
                           (27, 26, 10, rgb(0x3A7A32)), (20, 14, 11, rgb(0x4A8A3A)),
                           (16, 12, 4, rgb(0x6AAA50))):
        c.circle(x, y, r, col)
    c.outline(P.INK)
    return c


def pine():
    c = Canvas(36, 60)
    c.ellipse(18, 57, 11, 3, (0, 0, 0, 90))
    c.rect(15, 44, 21, 58, P.WOOD)
    for i, (w, y) in enumerate(((16, 46), (13, 34), (10, 22), (7, 12))):
        col = shade(rgb(0x2A5A3A), 1 + i * 0.06)
        c.polygon([(18 - w, y), (18 + w, y), (18, y - 16)], col)
    c.outline(P.INK)
    return c


def bush():
    c = Canvas(32, 24)
    c.ellipse(16, 21, 12, 3, (0, 0, 0, 80))
    for x, r in ((10, 8), (22, 8), (16, 10)):
        c.circle(x, 14, r, rgb(0x4A8A3A))
    c.circle(13, 10, 3, rgb(0x6AAA50))
    c.outline(P.INK)
    return c


def rock():
    c = Canvas(32, 32)
    c.ellipse(16, 28, 13, 3, (0, 0, 0, 90))
    c.polygon([(3, 27), (6, 14), (13, 7), (22, 8), (29, 17), (28, 27)], P.STONE)
    c.polygon([(8, 14), (13, 9), (20, 10), (15, 16)], shade(P.STONE, 1.25))
    c.polygon([(18, 27), (28, 27), (29, 18), (24, 20)], P.STONE_DARK)
    c.outline(P.INK)
    return c


def wall(base=rgb(0x9A9488)):
    c = Canvas(32, 48, base)
    for row in range(6):
        off = 8 if row % 2 else 0
        for col in range(-1, 3):
            x = col * 16 + off
            c.frame(x, row * 8, x + 16, row * 8 + 8, shade(base, 0.7))
    c.rect(0, 0, 32, 3, shade(base, 1.2))
    c.noise(111, 6)
    return c


def gate(broken=False):
    c = Canvas(48, 56)
    c.rect(0, 6, 48, 56, rgb(0x8A8478))
    c.noise(121, 5)
    c.rect(0, 0, 10, 8, rgb(0x8A8478))
    c.rect(19, 0, 29, 8, rgb(0x8A8478))
    c.rect(38, 0, 48, 8, rgb(0x8A8478))
    if broken:
        c.polygon([(10, 56), (12, 30), (20, 22), (26, 26), (34, 20), (38, 56)], rgb(0x201810))
        c.polygon([(12, 56), (16, 44), (22, 50), (18, 56)], P.WOOD)
    else:
        c.polygon([(10, 56), (10, 26), (24, 16), (38, 26), (38, 56)], P.WOOD)
        for x in (16, 24, 32):
            c.rect(x, 22, x + 1, 56, shade(P.WOOD, 0.6))
        c.rect(10, 34, 38, 36, rgb(0x404048))
        c.rect(10, 46, 38, 48, rgb(0x404048))
    c.outline(P.INK)
    return c


def crate(broken=False):
    c = Canvas(28, 28)
    if broken:
        for (x0, y0, x1, y1) in ((2, 20, 14, 24), (14, 22, 26, 26), (6, 16, 20, 19)):
            c.rect(x0, y0, x1, y1, P.WOOD)
    else:
        c.rect(2, 4, 26, 26, P.WOOD)
        c.frame(2, 4, 26, 26, shade(P.WOOD, 0.6), 2)
        c.line(4, 6, 24, 24, shade(P.WOOD, 0.6), 2)
    c.outline(P.INK)
    return c


def house():
    c = Canvas(64, 64)
    c.ellipse(32, 60, 28, 4, (0, 0, 0, 80))
    c.rect(8, 30, 56, 60, rgb(0xD8C8A0))
    c.polygon([(2, 32), (32, 6), (62, 32)], rgb(0xA04030))
    c.polygon([(8, 32), (32, 12), (56, 32)], rgb(0xB85040))
    c.rect(27, 42, 37, 60, P.WOOD)
    c.rect(13, 38, 22, 46, rgb(0x6090C0))
    c.rect(42, 38, 51, 46, rgb(0x6090C0))
    c.outline(P.INK)
    return c


def torch():
    c = Canvas(16, 32)
    c.rect(7, 12, 9, 31, P.WOOD)
    c.circle(8, 9, 5, (255, 140, 40, 220))
    c.circle(8, 10, 3, (255, 230, 140, 255))
    return c


def stairs(down=True):
    c = Canvas(32, 32)
    c.rect(1, 1, 31, 31, rgb(0x504840))
    for i in range(5):
        shadeval = 1.3 - i * 0.15 if down else 0.6 + i * 0.15
        c.rect(4 + i * 2, 4 + i * 5, 28 - i * 2, 9 + i * 5, shade(rgb(0xA09888), shadeval))
    c.frame(1, 1, 31, 31, P.INK, 1)
    return c


def box(opened=False):
    c = Canvas(28, 24)
    c.ellipse(14, 22, 12, 2, (0, 0, 0, 80))
    c.rect(3, 10, 25, 22, rgb(0x9A5A28))
    c.frame(3, 10, 25, 22, P.GOLD, 1)
    if opened:
        c.polygon([(3, 10), (25, 10), (22, 2), (6, 2)], rgb(0x7A4A20))
        c.rect(6, 10, 22, 13, rgb(0x201008))
    else:
        c.polygon([(3, 11), (25, 11), (24, 5), (4, 5)], rgb(0xB86A30))
        c.rect(12, 9, 16, 14, P.GOLD)
    c.outline(P.INK)
    return c


def dungeon_wall():
    return wall(rgb(0x5A5048))


# -- strategy map ------------------------------------------------------------

def _castle(c, s, wall_col, roof_col, flag_col):
    k = s / 64.0

    def R(x0, y0, x1, y1, col):
        c.rect(int(x0 * k), int(y0 * k), int(x1 * k), int(y1 * k), col)

    def T(pts, col):
        c.polygon([(x * k, y * k) for x, y in pts], col)
    c.ellipse(32 * k, 60 * k, 28 * k, 4 * k, (0, 0, 0, 90))
    R(10, 30, 54, 60, wall_col)
    for x in (10, 22, 34, 46):
        R(x, 26, x + 6, 31, wall_col)
    R(4, 20, 16, 60, shade(wall_col, 0.9))
    R(48, 20, 60, 60, shade(wall_col, 0.9))
    T([(2, 21), (10, 6), (18, 21)], roof_col)
    T([(46, 21), (54, 6), (62, 21)], roof_col)
    R(24, 14, 40, 40, shade(wall_col, 1.1))
    T([(21, 15), (32, 0), (43, 15)], roof_col)
    R(28, 46, 36, 60, rgb(0x302820))
    R(30, 22, 34, 28, rgb(0x302820))
    R(31, 0, 32, 6, P.INK)
    R(32, 0, 38, 4, flag_col)


def spot_icon(kind, flag_col=rgb(0xE0E0E0)):
    if kind in ("castle", "castle2", "castle3"):
        s = 64
        c = Canvas(s, s)
        walls = {"castle": rgb(0xE0D8C8), "castle2": rgb(0x8A8494), "castle3": rgb(0xD0E0F0)}[kind]
        roofs = {"castle": rgb(0xC04030), "castle2": rgb(0x503070), "castle3": rgb(0x3060C0)}[kind]
        _castle(c, s, walls, roofs, flag_col)
    else:
        s = 48
        c = Canvas(s, s)
        c.ellipse(24, 44, 20, 3.5, (0, 0, 0, 90))
        if kind == "village":
            for (x, y, roof) in ((6, 22, rgb(0xA05030)), (24, 16, rgb(0xB86A30)), (16, 30, rgb(0x905028))):
                c.rect(x + 2, y + 8, x + 18, y + 18, rgb(0xD8C8A0))
                c.polygon([(x, y + 9), (x + 10, y), (x + 20, y + 9)], roof)
                c.rect(x + 8, y + 12, x + 12, y + 18, P.WOOD)
        elif kind == "town":
            for (x, y, w, h, roof) in ((4, 18, 16, 22, rgb(0x4060A0)), (18, 10, 14, 30, rgb(0xB04030)),
                                       (30, 20, 14, 20, rgb(0x508040))):
                c.rect(x, y + 6, x + w, y + h + 6, rgb(0xE0D8C0))
                c.polygon([(x - 2, y + 7), (x + w // 2, y - 2), (x + w + 2, y + 7)], roof)
                c.rect(x + w // 2 - 2, y + h, x + w // 2 + 2, y + h + 6, P.WOOD)
        elif kind == "port":
            c.rect(2, 32, 46, 44, P.WATER)
            c.rect(4, 28, 30, 32, P.WOOD)
            c.polygon([(30, 36), (44, 36), (40, 42), (32, 42)], P.WOOD)
            c.line(37, 16, 37, 36, P.WOOD, 2)
            c.polygon([(38, 16), (46, 30), (38, 30)], rgb(0xF0F0F0))
            c.rect(6, 14, 24, 28, rgb(0xE0D8C0))
            c.polygon([(4, 15), (15, 6), (26, 15)], rgb(0x3070B0))
        elif kind == "camp":
            for (x, col) in ((4, rgb(0x8A6A40)), (24, rgb(0x6A8A40))):
                c.polygon([(x, 40), (x + 10, 14), (x + 20, 40)], col)
                c.polygon([(x + 8, 40), (x + 10, 30), (x + 12, 40)], rgb(0x302010))
            c.circle(24, 40, 3, rgb(0xF08030))
        elif kind == "fort":
            c.rect(6, 18, 42, 42, rgb(0x8A8070))
            for x in (6, 14, 22, 30, 38):
                c.rect(x, 13, x + 4, 19, rgb(0x8A8070))
            c.rect(20, 30, 28, 42, rgb(0x302820))
            c.noise(3, 6, 6, 13, 42, 42)
        elif kind == "tower":
            c.rect(16, 10, 32, 44, rgb(0x605870))
            c.polygon([(13, 11), (24, -2), (35, 11)], rgb(0x402850))
            c.rect(21, 20, 27, 26, rgb(0xC080F0))
            c.rect(21, 34, 27, 44, rgb(0x201828))
            for i in range(4):
                c.circle(10 + i * 9, 36 - (i % 2) * 6, 6, (200, 200, 220, 90))
        elif kind == "ruins":
            for (x, h) in ((6, 26), (16, 18), (30, 30), (40, 14)):
                c.rect(x, 42 - h, x + 6, 42, rgb(0xA8A090))
                c.rect(x - 1, 42 - h, x + 7, 42 - h + 3, rgb(0xC0B8A8))
            c.rect(4, 40, 46, 44, rgb(0x8A8070))
            c.rect(20, 34, 28, 42, rgb(0x201810))
    c.outline(P.INK)
    return c


def route_band(colour):
    """A road image stretched along a road; the middle column is the centre."""
    c = Canvas(16, 32, colour)
    for y in range(0, 32, 8):
        c.rect(6, y, 10, y + 4, shade(colour, 1.25))
    c.noise(7, 5)
    return c
