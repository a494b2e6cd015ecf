"""Faces (96x96, shown in messages and status windows) and standing
pictures (shown beside messages), drawn from the same Look as the sprite so
that a person is recognisable everywhere."""

import zlib

from canvas import Canvas, rgb, shade, mix
import palette as P

EYES = [rgb(0x3060C0), rgb(0x40A060), rgb(0x8A5028), rgb(0xA03040), rgb(0x6040A0), rgb(0x309090)]


class Brush:
    """Drawing in a 96-unit portrait grid, scaled and placed."""

    def __init__(self, c, scale, ox, oy):
        self.c, self.k, self.ox, self.oy = c, scale, ox, oy

    def pt(self, x, y):
        return (self.ox + x * self.k, self.oy + y * self.k)

    def ellipse(self, x, y, rx, ry, col):
        X, Y = self.pt(x, y)
        self.c.ellipse(X, Y, rx * self.k, ry * self.k, col)

    def poly(self, pts, col):
        self.c.polygon([self.pt(x, y) for x, y in pts], col)

    def line(self, x0, y0, x1, y1, col, w=1.5):
        a, b = self.pt(x0, y0)
        d, e = self.pt(x1, y1)
        self.c.line(a, b, d, e, col, max(1, w * self.k))


def _eye_colour(name):
    return EYES[zlib.crc32(name.encode()) % len(EYES)]


def person(c, b, look, name, female):
    skin = rgb(0xC8D0D8) if look.pale else look.skin
    skin_dark = shade(skin, 0.85)
    hair = look.hair
    body = look.armor if look.armor else look.cloth
    # Shoulders and chest.
    b.poly([(6, 96), (12, 74), (30, 66), (66, 66), (84, 74), (90, 96)], body)
    if look.cape:
        b.poly([(6, 96), (10, 78), (20, 70), (24, 96)], look.cape)
        b.poly([(90, 96), (86, 78), (76, 70), (72, 96)], look.cape)
    if look.armor:
        b.poly([(14, 80), (30, 68), (34, 82)], shade(body, 1.3))
        b.poly([(82, 80), (66, 68), (62, 82)], shade(body, 1.3))
    b.poly([(36, 66), (60, 66), (52, 80), (44, 80)], look.trim)
    b.poly([(40, 66), (56, 66), (48, 76)], skin_dark)
    # Long hair behind the head.
    if look.hair_style == "long" and look.head not in ("helmet", "hood"):
        b.poly([(24, 36), (72, 36), (76, 78), (62, 74), (34, 74), (20, 78)], shade(hair, 0.85))
    if look.head == "hood":
        b.poly([(20, 70), (22, 30), (48, 10), (74, 30), (76, 70)], shade(look.cloth, 0.8))
    # Neck, ears and head.
    b.poly([(41, 52), (55, 52), (55, 68), (41, 68)], skin_dark)
    if look.ears == "elf":
        b.poly([(27, 42), (10, 28), (28, 52)], skin)
        b.poly([(69, 42), (86, 28), (68, 52)], skin)
    else:
        b.ellipse(27, 46, 4, 6, skin_dark)
        b.ellipse(69, 46, 4, 6, skin_dark)
    jaw = 26 if female else 27
    b.ellipse(48, 42, 21, jaw, skin)
    b.poly([(30, 52), (66, 52), (56, 66), (40, 66)], skin)
    # Eyes.
    eye = _eye_colour(name)
    if look.pale:
        eye = rgb(0xE04040)
    ey = 45
    for ex in (39, 57):
        b.ellipse(ex, ey, 5.5 if female else 5, 4 if female else 3.2, (250, 250, 250, 255))
        b.ellipse(ex, ey + 0.3, 3.2, 3.4 if female else 3.0, eye)
        b.ellipse(ex, ey + 0.3, 1.5, 1.7, P.INK)
        b.ellipse(ex - 1.2, ey - 1.2, 0.9, 0.9, (255, 255, 255, 255))
        if female:
            b.line(ex - 6, ey - 3.5, ex + 5, ey - 4.5, P.INK, 1.4)
    brow = shade(hair, 0.6)
    b.line(33, 37.5, 44, 36.5 if not look.beard else 38, brow, 1.6)
    b.line(52, 36.5 if not look.beard else 38, 63, 37.5, brow, 1.6)
    # Nose and mouth.
    b.line(48, 49, 46.5, 54, skin_dark, 1.2)
    if look.beard:
        b.poly([(30, 54), (66, 54), (62, 66), (48, 72), (34, 66)], hair)
        b.line(42, 60, 54, 60, shade(hair, 0.5), 1.4)
    else:
        b.line(43.5, 60, 52.5, 60, rgb(0xB05050), 1.4)
    # Hair in front and headgear.
    _hair_front(b, look, hair)


def _hair_front(b, look, hair):
    head = look.head
    if head == "helmet":
        metal = look.armor if look.armor else P.STEEL
        b.poly([(24, 44), (24, 26), (36, 14), (60, 14), (72, 26), (72, 44), (66, 36), (30, 36)],
               metal)
        b.poly([(24, 40), (30, 40), (30, 58), (24, 52)], shade(metal, 0.8))
        b.poly([(72, 40), (66, 40), (66, 58), (72, 52)], shade(metal, 0.8))
        b.poly([(45, 14), (51, 14), (51, 34), (45, 34)], shade(metal, 1.3))
        return
    if head == "hood":
        b.poly([(25, 44), (30, 24), (48, 16), (66, 24), (71, 44), (62, 30), (34, 30)],
               shade(look.cloth, 0.95))
        return
    if look.hair_style != "bald":
        b.poly([(26, 46), (26, 30), (36, 18), (48, 15), (60, 18), (70, 30), (70, 46), (64, 34),
                (54, 30), (44, 34), (32, 36)], hair)
        b.poly([(40, 20), (52, 18), (46, 26)], shade(hair, 1.3))
        if look.hair_style == "spiky":
            for x in (28, 38, 48, 58, 68):
                b.poly([(x - 6, 24), (x, 8), (x + 6, 24)], hair)
        if look.hair_style == "tied":
            b.ellipse(48, 14, 7, 6, hair)
    if look.ears == "beast":
        b.poly([(26, 28), (22, 6), (38, 20)], hair)
        b.poly([(70, 28), (74, 6), (58, 20)], hair)
        b.poly([(27, 24), (25, 12), (33, 20)], rgb(0xE0A0A0))
        b.poly([(69, 24), (71, 12), (63, 20)], rgb(0xE0A0A0))
    if head == "crown":
        b.poly([(34, 22), (34, 10), (40, 16), (48, 6), (56, 16), (62, 10), (62, 22)], P.GOLD)
        b.ellipse(48, 16, 2.2, 2.2, rgb(0xE03040))
    elif head == "circlet":
        b.poly([(27, 30), (69, 30), (69, 34), (27, 34)], look.trim)
        b.ellipse(48, 32, 2.5, 2.5, rgb(0x80E0FF))
    elif head == "bandana":
        b.poly([(26, 26), (70, 26), (70, 33), (26, 33)], look.trim)
        b.poly([(70, 28), (80, 34), (76, 38), (68, 32)], look.trim)
    elif head == "witch":
        b.poly([(8, 28), (88, 28), (74, 20), (58, 0), (44, -6), (34, 20)],
               shade(look.cloth, 0.6))
        b.poly([(32, 20), (66, 20), (68, 26), (30, 26)], look.trim)
    elif head == "horns":
        b.poly([(30, 24), (14, 2), (22, 26)], rgb(0xE8E0C8))
        b.poly([(66, 24), (82, 2), (74, 26)], rgb(0xE8E0C8))


def monster(c, b, kind, colour):
    if kind == "slime":
        b.poly([(8, 92), (14, 56), (32, 32), (48, 24), (64, 32), (82, 56), (88, 92)], colour)
        b.ellipse(34, 46, 8, 6, shade(colour, 1.5))
        b.ellipse(38, 60, 5, 7, P.INK)
        b.ellipse(58, 60, 5, 7, P.INK)
        b.ellipse(36.5, 57, 1.6, 2, (255, 255, 255, 255))
        b.ellipse(56.5, 57, 1.6, 2, (255, 255, 255, 255))
        b.line(42, 76, 54, 76, shade(colour, 0.5), 2)
    elif kind == "skeleton":
        bone = rgb(0xE8E4D4)
        b.poly([(20, 96), (30, 74), (66, 74), (76, 96)], rgb(0x6A6258))
        b.ellipse(48, 42, 24, 26, bone)
        b.poly([(34, 60), (62, 60), (58, 78), (38, 78)], bone)
        b.ellipse(38, 44, 7, 8, P.INK)
        b.ellipse(58, 44, 7, 8, P.INK)
        b.ellipse(38, 45, 2, 2, rgb(0xFF4040))
        b.ellipse(58, 45, 2, 2, rgb(0xFF4040))
        b.poly([(45, 54), (51, 54), (48, 60)], P.INK)
        for x in range(38, 60, 4):
            b.line(x, 66, x, 74, shade(bone, 0.6), 1)
    elif kind == "wolf":
        dark = shade(colour, 0.7)
        b.poly([(10, 96), (24, 60), (72, 60), (86, 96)], dark)
        b.poly([(20, 40), (14, 6), (38, 28)], dark)
        b.poly([(76, 40), (82, 6), (58, 28)], dark)
        b.ellipse(48, 46, 28, 26, colour)
        b.poly([(34, 56), (62, 56), (56, 84), (40, 84)], shade(colour, 1.2))
        b.ellipse(48, 78, 6, 4, P.INK)
        b.poly([(30, 40), (42, 44), (30, 48)], rgb(0xF0D040))
        b.poly([(66, 40), (54, 44), (66, 48)], rgb(0xF0D040))
    elif kind == "golem":
        dark = shade(colour, 0.7)
        b.poly([(4, 96), (12, 70), (84, 70), (92, 96)], dark)
        b.poly([(22, 16), (74, 16), (78, 72), (18, 72)], colour)
        b.poly([(28, 40), (44, 40), (44, 48), (28, 48)], rgb(0x70E0FF))
        b.poly([(52, 40), (68, 40), (68, 48), (52, 48)], rgb(0x70E0FF))
        b.line(30, 28, 50, 32, dark, 2)
        b.line(36, 60, 60, 60, dark, 3)
    elif kind == "wisp":
        for r, col in ((40, (255, 120, 40, 160)), (32, (255, 170, 60, 230)), (22, (255, 230, 140, 255))):
            b.poly([(48 - r, 70), (48 - r * 0.6, 40), (48 - r * 0.2, 48), (48, 14 + (40 - r)),
                    (48 + r * 0.3, 44), (48 + r * 0.7, 34), (48 + r, 70), (48, 70 + r * 0.5)], col)
        b.ellipse(40, 58, 3, 5, P.INK)
        b.ellipse(56, 58, 3, 5, P.INK)
    elif kind == "dragon":
        dark = shade(colour, 0.65)
        b.poly([(28, 26), (14, 0), (36, 20)], rgb(0xE8C070))
        b.poly([(68, 26), (82, 0), (60, 20)], rgb(0xE8C070))
        b.ellipse(48, 40, 28, 24, colour)
        b.poly([(24, 48), (72, 48), (66, 90), (30, 90)], colour)
        b.poly([(30, 66), (66, 66), (62, 90), (34, 90)], rgb(0xE8C070))
        b.poly([(30, 38), (44, 42), (30, 46)], rgb(0xFFE040))
        b.poly([(66, 38), (52, 42), (66, 46)], rgb(0xFFE040))
        b.line(38, 58, 58, 58, dark, 2)
        b.ellipse(40, 52, 2, 1.5, P.INK)
        b.ellipse(56, 52, 2, 1.5, P.INK)


def background(c, colour):
    top = mix(colour, (255, 255, 255, 255), 0.35)
    bottom = shade(colour, 0.45)
    c.vgradient(0, 0, c.w, c.h, top, bottom)
    c.frame(0, 0, c.w, c.h, shade(colour, 0.3), 2)


def face(name, entry, backdrop):
    """A 96x96 face for a CAST entry on an opaque backdrop colour."""
    kind, look, _size = entry
    c = Canvas(96, 96)
    background(c, backdrop)
    b = Brush(c, 1.0, 0, 0)
    if kind == "person":
        female = look.robe and look.hair_style == "long" or look.hair_style in ("long", "tied")
        if look.pale or look.hair == rgb(0xE8E4D4):
            female = False
        if name == "skeleton":
            monster(c, b, "skeleton", None)
        else:
            person(c, b, look, name, female)
    else:
        monster(c, b, kind, look if look is not None else rgb(0xFFA040))
    c.frame(0, 0, 96, 96, P.INK, 1)
    return c


def standing_picture(name, entry):
    """A 240x320 upper-body picture with a transparent background."""
    kind, look, _size = entry
    c = Canvas(240, 320)
    b = Brush(c, 2.5, 0, 30)
    female = look.hair_style in ("long", "tied")
    # A longer body below the portrait grid.
    body = look.armor if look.armor else look.cloth
    c.polygon([(15, 320), (20, 262), (220, 262), (225, 320)], body)
    if look.cape:
        c.polygon([(8, 320), (16, 262), (50, 262), (56, 320)], look.cape)
        c.polygon([(232, 320), (224, 262), (190, 262), (184, 320)], look.cape)
    c.rect(110, 262, 130, 320, look.trim)
    person(c, b, look, name, female)
    c.outline((20, 20, 28, 200))
    return c
