"""Battle and map sprites of people and monsters, drawn from a few shapes on
a 32-unit grid and scaled to the sprite's size. A person is described by a
Look (colours, hair, headgear, weapon, traits)."""

import math

from canvas import Canvas, rgb, shade, mix
import palette as P


class Look:
    def __init__(self, skin=P.SKIN, hair=rgb(0x503020), cloth=rgb(0x3060A0), trim=P.GOLD,
                 armor=None, hair_style="short", head=None, weapon="sword", shield=False,
                 robe=False, cape=None, ears=None, beard=False, pale=False, boots=rgb(0x402818)):
        self.skin = skin
        self.hair = hair
        self.cloth = cloth
        self.trim = trim
        self.armor = armor
        self.hair_style = hair_style  # short, long, spiky, tied, bald
        self.head = head  # None, helmet, crown, hood, witch, horns, circlet, bandana
        self.weapon = weapon  # sword, spear, bow, staff, axe, dagger, none
        self.shield = shield
        self.robe = robe
        self.cape = cape
        self.ears = ears  # None, elf, beast
        self.beard = beard
        self.pale = pale
        self.boots = boots


class Pen:
    """Draws on a canvas in 32-unit grid coordinates."""

    def __init__(self, canvas, size, ox=0, oy=0, mirror=False):
        self.c = canvas
        self.s = size / 32.0
        self.ox = ox
        self.oy = oy
        self.mirror = mirror

    def X(self, x):
        if self.mirror:
            x = 32 - x
        return self.ox + x * self.s

    def Y(self, y):
        return self.oy + y * self.s

    def rect(self, x0, y0, x1, y1, col):
        if self.mirror:
            x0, x1 = 32 - x1, 32 - x0
        self.c.polygon([(self.ox + x0 * self.s, self.Y(y0)), (self.ox + x1 * self.s, self.Y(y0)),
                        (self.ox + x1 * self.s, self.Y(y1)), (self.ox + x0 * self.s, self.Y(y1))],
                       col)

    def poly(self, pts, col):
        self.c.polygon([(self.X(x), self.Y(y)) for x, y in pts], col)

    def ellipse(self, x, y, rx, ry, col):
        self.c.ellipse(self.X(x), self.Y(y), rx * self.s, ry * self.s, col)

    def circle(self, x, y, r, col):
        self.ellipse(x, y, r, r, col)

    def line(self, x0, y0, x1, y1, col, width=1.0):
        self.c.line(self.X(x0), self.Y(y0), self.X(x1), self.Y(y1), col, max(1, width * self.s))


def _weapon(p, look, hx, hy, facing):
    """The weapon held at the hand point (hx, hy)."""
    metal = P.STEEL
    wood = P.WOOD
    w = look.weapon
    if w == "sword":
        p.poly([(hx - 0.9, hy + 0.5), (hx + 0.9, hy + 0.5), (hx + 0.9, hy - 10), (hx, hy - 11.5),
                (hx - 0.9, hy - 10)], metal)
        p.rect(hx - 2.5, hy - 0.5, hx + 2.5, hy + 0.8, look.trim)
        p.rect(hx - 0.6, hy + 0.8, hx + 0.6, hy + 3, wood)
    elif w == "dagger":
        p.poly([(hx - 0.7, hy), (hx + 0.7, hy), (hx, hy - 5)], metal)
        p.rect(hx - 1.5, hy - 0.3, hx + 1.5, hy + 0.6, look.trim)
    elif w == "spear":
        p.line(hx, hy + 6, hx, hy - 14, wood, 1.2)
        p.poly([(hx - 1.3, hy - 13), (hx + 1.3, hy - 13), (hx, hy - 18)], metal)
    elif w == "axe":
        p.line(hx, hy + 3, hx, hy - 10, wood, 1.3)
        p.poly([(hx, hy - 10), (hx + 5, hy - 12), (hx + 5.5, hy - 6), (hx, hy - 7)], metal)
    elif w == "staff":
        p.line(hx, hy + 6, hx, hy - 12, wood, 1.3)
        p.circle(hx, hy - 13, 2.2, look.trim)
        p.circle(hx - 0.6, hy - 13.6, 0.8, (255, 255, 255, 220))
    elif w == "bow":
        bx = hx + 1
        for i in range(12):
            a0 = math.pi * (0.5 + i / 12.0)
            a1 = math.pi * (0.5 + (i + 1) / 12.0)
            p.line(bx - 8 * math.cos(a0) * 0.45 + 2, hy - 8 * math.sin(a0) + 4,
                   bx - 8 * math.cos(a1) * 0.45 + 2, hy - 8 * math.sin(a1) + 4, wood, 1.2)
        p.line(bx + 2, hy - 4, bx + 2, hy + 12, rgb(0xE0E0D0), 0.5)


def humanoid(c, x0, y0, size, look, facing="S", step=0):
    """Draws a person into canvas c with its 32-grid box at (x0, y0)."""
    mirror = False
    if facing == "E":
        facing, mirror = "W", True
    p = Pen(c, size, x0, y0, mirror)
    skin = rgb(0xD8DCD0) if look.pale else look.skin
    body = look.armor if look.armor else look.cloth
    dark = shade(body, 0.7)
    # Shadow on the ground.
    c.ellipse(p.X(16), p.Y(29.5), 8 * p.s, 2.2 * p.s, (0, 0, 0, 90))
    # Cape behind the body.
    if look.cape and facing != "N":
        p.poly([(9.5, 13), (22.5, 13), (24, 27), (8, 27)], look.cape)
    lift_l = {0: 0, 1: -1.5, 2: 0.8}[step]
    lift_r = {0: 0, 1: 0.8, 2: -1.5}[step]
    if facing == "W":
        # Legs in stride.
        stride = {0: 0, 1: 2.5, 2: -2.5}[step]
        p.poly([(14, 21), (17, 21), (17 + stride * 0.3, 27), (14 + stride, 27)], shade(dark, 0.8))
        p.poly([(15, 21), (18, 21), (18 - stride * 0.3, 27), (15 - stride, 27)], dark)
        p.rect(12.5 + stride, 26, 17 + stride, 28.5, look.boots)
        p.rect(13.5 - stride, 26, 18 - stride, 28.5, look.boots)
        if look.robe:
            p.poly([(12, 13), (20, 13), (22, 27.5), (10, 27.5)], look.cloth)
        p.poly([(12, 12.5), (20, 12.5), (20, 22), (12.5, 22)], body)
        p.rect(12.3, 19, 20, 20.3, look.trim)
        # Arm swinging.
        swing = {0: 0, 1: -2, 2: 2}[step]
        p.poly([(14.5, 13.5), (17.5, 13.5), (17 + swing, 21), (14 + swing, 21)], shade(body, 0.85))
        p.circle(15.5 + swing, 21.5, 1.6, skin)
        _weapon(p, look, 14.5 + swing, 21.5, facing)
        # Head.
        p.circle(15.5, 8.5, 5.3, skin)
        _hair(p, look, "W")
        p.rect(11.2, 8.6, 12.4, 10.0, P.INK)
        if look.ears == "elf":
            p.poly([(18, 8), (22.5, 5.5), (19, 10)], skin)
        return
    # Legs (front or back view).
    p.rect(12, 21 + lift_l, 15.3, 27 + lift_l, dark)
    p.rect(16.7, 21 + lift_r, 20, 27 + lift_r, dark)
    p.rect(11.5, 26 + lift_l, 15.5, 28.5 + lift_l, look.boots)
    p.rect(16.5, 26 + lift_r, 20.5, 28.5 + lift_r, look.boots)
    if look.robe:
        p.poly([(10.5, 13), (21.5, 13), (24, 27.5), (8, 27.5)], look.cloth)
        p.poly([(15, 14), (17, 14), (17.5, 27.5), (14.5, 27.5)], look.trim)
    p.poly([(10, 12.5), (22, 12.5), (21, 22), (11, 22)], body)
    if look.armor:
        p.rect(12.5, 14, 19.5, 17, shade(body, 1.25))
    p.rect(11, 19.2, 21, 20.5, look.trim)
    # Arms.
    arm = shade(body, 0.85)
    p.poly([(7.8, 13.5), (10.5, 13), (10.5, 20.5), (8, 20.5)], arm)
    p.poly([(21.5, 13), (24.2, 13.5), (24, 20.5), (21.5, 20.5)], arm)
    p.circle(9.2, 21.3, 1.6, skin)
    p.circle(22.8, 21.3, 1.6, skin)
    if facing == "S":
        if look.shield:
            p.ellipse(8.5, 19, 3.3, 4.2, look.trim)
            p.ellipse(8.5, 19, 2.3, 3.2, shade(look.cloth, 1.1))
        _weapon(p, look, 23, 21.5, facing)
    else:
        _weapon(p, look, 9, 21.5, facing)
        if look.cape:
            p.poly([(9.5, 13), (22.5, 13), (24, 27), (8, 27)], look.cape)
    # Head.
    if look.ears == "elf":
        p.poly([(10.5, 8), (7, 5.5), (11, 10.5)], skin)
        p.poly([(21.5, 8), (25, 5.5), (21, 10.5)], skin)
    p.circle(16, 8.5, 5.4, skin)
    _hair(p, look, facing)
    if facing == "S":
        p.rect(13.3, 8.8, 14.6, 10.3, P.INK)
        p.rect(17.4, 8.8, 18.7, 10.3, P.INK)
        if look.beard:
            p.poly([(12.5, 11), (19.5, 11), (16, 15)], look.hair)


def _hair(p, look, facing):
    h = look.hair
    style = look.hair_style
    if look.head in ("helmet",):
        metal = look.armor if look.armor else P.STEEL
        p.poly([(10.2, 9), (10.8, 4.5), (16, 2.2), (21.2, 4.5), (21.8, 9)], metal)
        if facing == "S":
            p.rect(15.3, 4, 16.7, 11, shade(metal, 0.7))
        p.rect(10, 8.5, 22, 9.6, shade(metal, 0.8))
        if facing == "N":
            p.circle(16, 8, 5.7, metal)
        return
    if look.head == "hood":
        p.poly([(9.8, 11), (10.5, 5), (16, 2), (21.5, 5), (22.2, 11), (20, 7), (12, 7)],
               look.cloth if not look.cape else look.cape)
        if facing == "N":
            p.circle(16, 7.5, 5.8, look.cloth if not look.cape else look.cape)
        return
    if style != "bald":
        if facing == "N":
            p.circle(16, 8, 5.7, h)
            if style == "long":
                p.rect(10.5, 8, 21.5, 15, h)
        elif facing == "W":
            p.poly([(10.5, 7), (12, 3.5), (17, 2.8), (21, 6), (21, 11), (18.5, 10), (17, 6)], h)
            if style == "long":
                p.poly([(17, 6), (21, 7), (21.5, 15), (18, 14)], h)
            if style == "tied":
                p.circle(21.5, 9, 1.8, h)
        else:
            p.poly([(10.5, 9), (11, 4.5), (16, 2.6), (21, 4.5), (21.5, 9), (19, 6.3), (13, 6.3)], h)
            if style == "long":
                p.rect(10.2, 7, 12, 15, h)
                p.rect(20, 7, 21.8, 15, h)
            if style == "spiky":
                for sx in (11, 14, 17, 20):
                    p.poly([(sx - 1.5, 5), (sx, 0.8), (sx + 1.5, 5)], h)
            if style == "tied":
                p.circle(16, 2.6, 1.8, h)
    if look.ears == "beast":
        p.poly([(10.5, 5), (10, 0.5), (13.5, 3.5)], h)
        p.poly([(21.5, 5), (22, 0.5), (18.5, 3.5)], h)
    if look.head == "crown":
        p.poly([(12, 4.2), (12, 1.5), (13.5, 3), (16, 0.8), (18.5, 3), (20, 1.5), (20, 4.2)], P.GOLD)
    elif look.head == "circlet":
        p.rect(10.8, 4.5, 21.2, 5.5, look.trim)
    elif look.head == "bandana":
        p.rect(10.6, 4.2, 21.4, 6, look.trim)
    elif look.head == "witch":
        p.poly([(7.5, 5.2), (24.5, 5.2), (21, 3.5), (17, -3.5), (12, 3.5)], shade(look.cloth, 0.6))
        p.rect(11.8, 3.2, 20.5, 4.4, look.trim)
    elif look.head == "horns":
        p.poly([(11, 5), (7.5, 0.5), (9, 5.5)], rgb(0xE0D8C0))
        p.poly([(21, 5), (24.5, 0.5), (23, 5.5)], rgb(0xE0D8C0))


# -- monsters ---------------------------------------------------------------

def slime(c, x0, y0, size, colour=rgb(0x50B8F0)):
    p = Pen(c, size, x0, y0)
    c.ellipse(p.X(16), p.Y(29), 9 * p.s, 2 * p.s, (0, 0, 0, 80))
    p.poly([(5, 28), (7, 19), (12, 12), (16, 9), (20, 12), (25, 19), (27, 28)], colour)
    p.ellipse(12, 17, 2.5, 2.0, shade(colour, 1.5))
    p.rect(12, 20, 14, 23, P.INK)
    p.rect(18, 20, 20, 23, P.INK)
    p.rect(14, 25, 18, 26, shade(colour, 0.5))


def skeleton_look():
    bone = rgb(0xE8E4D4)
    return Look(skin=bone, hair=bone, cloth=rgb(0x6A6258), armor=rgb(0x7A746A), trim=rgb(0x5A4A3A),
                hair_style="bald", weapon="sword", shield=True, pale=False, boots=bone)


def wolf(c, x0, y0, size, fur=rgb(0x8A8A98)):
    p = Pen(c, size, x0, y0)
    c.ellipse(p.X(16), p.Y(29), 11 * p.s, 2 * p.s, (0, 0, 0, 80))
    dark = shade(fur, 0.7)
    for lx in (7, 10, 20, 23):
        p.rect(lx, 20, lx + 2.2, 28, dark)
    p.ellipse(16, 18, 10, 5, fur)
    p.poly([(25, 16), (30, 13), (29, 18)], fur)  # tail
    p.ellipse(7, 13, 5, 4, fur)
    p.poly([(3, 13), (0.5, 15), (4, 16.5)], fur)  # snout
    p.poly([(5, 10), (6, 5), (8.5, 9)], dark)
    p.poly([(8.5, 9.5), (10, 5), (11, 10)], dark)
    p.rect(5.5, 12, 7, 13.3, rgb(0xF0D040))
    p.ellipse(16, 21, 6, 1.6, shade(fur, 1.3))


def golem(c, x0, y0, size, stone=rgb(0x9A8E7A)):
    p = Pen(c, size, x0, y0)
    c.ellipse(p.X(16), p.Y(29.5), 11 * p.s, 2.2 * p.s, (0, 0, 0, 90))
    dark = shade(stone, 0.7)
    p.rect(9, 21, 14, 29, dark)
    p.rect(18, 21, 23, 29, dark)
    p.poly([(6, 10), (26, 10), (25, 22), (7, 22)], stone)
    p.rect(2, 11, 7, 24, dark)
    p.rect(25, 11, 30, 24, dark)
    p.rect(1.5, 22, 7.5, 26.5, stone)
    p.rect(24.5, 22, 30.5, 26.5, stone)
    p.rect(11, 3, 21, 11, stone)
    p.rect(12.5, 6, 15, 8, rgb(0x70E0FF))
    p.rect(17, 6, 19.5, 8, rgb(0x70E0FF))
    for (a, b, d, e) in ((9, 14, 14, 15), (18, 17, 23, 18), (12, 19, 16, 20)):
        p.rect(a, b, d, e, dark)


def wisp(c, x0, y0, size):
    p = Pen(c, size, x0, y0)
    for i, (r, col) in enumerate(((10, (255, 120, 40, 120)), (8, (255, 160, 60, 200)),
                                  (5.5, (255, 220, 120, 255)))):
        p.poly([(16 - r, 20), (16 - r * 0.6, 12 - i), (16 - r * 0.2, 14 - i), (16, 4 + i * 2),
                (16 + r * 0.3, 13 - i), (16 + r * 0.7, 10 - i), (16 + r, 20), (16, 20 + r * 0.9)],
               col)
    p.rect(13, 16, 14.5, 18.5, P.INK)
    p.rect(17.5, 16, 19, 18.5, P.INK)


def dragon(c, x0, y0, size, scale=rgb(0xB03828)):
    p = Pen(c, size, x0, y0)
    c.ellipse(p.X(16), p.Y(29.5), 13 * p.s, 2.4 * p.s, (0, 0, 0, 100))
    dark = shade(scale, 0.65)
    belly = rgb(0xE8C070)
    # Wings.
    p.poly([(13, 12), (1, 3), (3, 9), (0.5, 12), (4, 14), (2, 18), (13, 17)], dark)
    p.poly([(19, 12), (31, 3), (29, 9), (31.5, 12), (28, 14), (30, 18), (19, 17)], dark)
    # Tail and body.
    p.poly([(20, 24), (29, 26), (31, 22), (27, 27), (18, 28)], scale)
    p.ellipse(16, 19, 8, 8, scale)
    p.ellipse(16, 21, 5, 6, belly)
    p.rect(9.5, 24, 13, 29, dark)
    p.rect(19, 24, 22.5, 29, dark)
    # Neck and head.
    p.poly([(13, 14), (19, 14), (18, 7), (14, 7)], scale)
    p.ellipse(16, 6, 5, 4, scale)
    p.poly([(12, 7), (20, 7), (18, 11), (14, 11)], scale)
    p.poly([(12, 3.5), (10, -0.5), (13.5, 3)], belly)
    p.poly([(20, 3.5), (22, -0.5), (18.5, 3)], belly)
    p.rect(13, 5, 14.5, 6.5, rgb(0xFFE040))
    p.rect(17.5, 5, 19, 6.5, rgb(0xFFE040))


def finish(sprite, outline=P.INK):
    """Adds the dark outline that keeps sprites readable on any ground."""
    sprite.outline(outline)
    return sprite


def person_sprite(size, look, facing="S", step=0):
    c = Canvas(size, size)
    humanoid(c, 0, 0, size, look, facing, step)
    return finish(c)
