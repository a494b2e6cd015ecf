"""The weapon images a walking battle unit swings, shoots or thrusts. A
swung weapon lies along the diagonal from its grip at the bottom right (the
engine turns it about the point 90 % across and down) to its tip at the top
left; the spear ("spire") is thrust from the same grip; the bow lies across,
its arc bulging up, held at its middle."""

from canvas import Canvas, rgb, shade
import palette as P

# The weapon of a look -> (chip name, size); the engine knows "spire" and
# "bow" by these names.
CHIPS = {"sword": "w_sword", "axe": "w_axe", "dagger": "w_dagger", "staff": "w_staff",
         "spear": "spire", "bow": "bow"}


def _diagonal(size, width, colour, start=0.0):
    """A straight shaft from the grip (bottom right) toward the top left."""
    c = Canvas(size, size)
    g = size - 2.5
    tip = 1.5 + start * (size - 4)
    c.line(g, g, tip, tip, colour, width)
    return c


def sword():
    c = Canvas(24, 24)
    # Blade, guard and grip.
    c.polygon([(17.5, 19.5), (19.5, 17.5), (4, 2), (2, 2), (2, 4)], P.STEEL)
    c.line(5, 5, 16.5, 16.5, shade(P.STEEL, 1.2), 1)
    c.line(14.5, 20.5, 20.5, 14.5, P.GOLD, 2)
    c.line(19, 19, 22.5, 22.5, P.WOOD, 2)
    c.outline(P.INK)
    return c


def dagger():
    c = Canvas(16, 16)
    c.polygon([(11.5, 13.5), (13.5, 11.5), (3, 2), (2, 3)], P.STEEL)
    c.line(9.5, 13.5, 13.5, 9.5, P.GOLD, 1.5)
    c.line(12.5, 12.5, 15, 15, P.WOOD, 1.5)
    c.outline(P.INK)
    return c


def axe():
    c = Canvas(24, 24)
    c.line(22.5, 22.5, 4, 4, P.WOOD, 2)
    c.polygon([(4, 10), (2, 4), (6, 1.5), (11, 4), (9, 8)], P.STEEL)
    c.line(3.5, 8.5, 9.5, 2.5, shade(P.STEEL, 0.7), 1)
    c.outline(P.INK)
    return c


def staff():
    c = Canvas(28, 28)
    c.line(26.5, 26.5, 5, 5, P.WOOD, 2)
    c.circle(4.5, 4.5, 3.5, P.GOLD)
    c.circle(3.8, 3.8, 1.4, (255, 255, 255, 230))
    c.outline(P.INK)
    return c


def spear():
    c = Canvas(32, 32)
    c.line(30.5, 30.5, 6, 6, P.WOOD, 2)
    c.polygon([(8.5, 4.5), (4.5, 8.5), (1, 1)], P.STEEL)
    c.outline(P.INK)
    return c


def bow():
    c = Canvas(28, 12)
    import math
    for i in range(16):
        a0 = math.pi * i / 16.0
        a1 = math.pi * (i + 1) / 16.0
        c.line(14 - 12 * math.cos(a0), 10 - 8 * math.sin(a0),
               14 - 12 * math.cos(a1), 10 - 8 * math.sin(a1), P.WOOD, 2)
    c.line(2, 10, 26, 10, rgb(0xE0E0D0), 1)
    c.outline(P.INK)
    return c


MAKERS = {"w_sword": sword, "w_axe": axe, "w_dagger": dagger, "w_staff": staff,
          "spire": spear, "bow": bow}


def all_chips():
    return [(name, make()) for name, make in MAKERS.items()]


def script_value(weapon):
    """The "weapon" value of a definition: the image twice (the second is
    shown facing up), and for the bow its middle as the pivot."""
    chip = CHIPS.get(weapon)
    if chip is None:
        return None
    if chip == "bow":
        return "bow, bow, 50"
    return "%s, %s" % (chip, chip)
