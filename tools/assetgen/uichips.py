"""The engine's own chips in the unit atlas: life bars, hit-point gauges,
digits, floating words, status marks, retreat cries and destination marks.
Returns a list of (name, canvas)."""

from canvas import Canvas, rgb, shade
import font5x7
import palette as P

WORD_UP = rgb(0x60E0FF)
WORD_DOWN = rgb(0xFF7070)


def word(text, colour, scale=1):
    w = font5x7.text_width(text, scale) + 4
    h = 7 * scale + 4
    c = Canvas(w, h)
    font5x7.draw_text(c, 2, 2, text, colour, scale)
    c.outline(P.INK)
    c.outline((0, 0, 0, 120))
    return c


def bar(n, fill, width=24, height=4):
    c = Canvas(width, height, rgb(0x202020))
    inner = (width - 2) * n // 20
    c.rect(1, 1, 1 + inner, height - 1, fill)
    c.rect(1, 1, 1 + inner, 2, shade(fill, 1.4))
    return c


def life_chip(n, fill):
    """A life list chip 10x20: a dark frame filled from the bottom by n/20."""
    c = Canvas(10, 20, rgb(0x202020))
    inner = 18 * n // 20
    c.rect(1, 19 - inner, 9, 19, fill)
    c.rect(1, 19 - inner, 3, 19, shade(fill, 1.4))
    return c


def digit(d):
    """A white digit 8x16: the 5x7 glyph with doubled rows, outlined."""
    c = Canvas(8, 16)
    for gy, row in enumerate(font5x7.GLYPHS[str(d)]):
        for gx, bit in enumerate(row):
            if bit == "1":
                c.rect(gx + 1, gy * 2 + 1, gx + 2, gy * 2 + 3, rgb(0xFFFFFF))
    c.outline(P.INK)
    return c


def bubble(text, female):
    c = Canvas(40, 20)
    col = rgb(0xFFE0F0) if female else rgb(0xFFFFFF)
    c.ellipse(20, 8, 18, 7, col)
    c.polygon([(14, 12), (22, 13), (12, 19)], col)
    font5x7.draw_text_centered(c, 20, 5, text, P.INK)
    c.outline(P.INK)
    return c


def dest_mark(style):
    c = Canvas(20, 20)
    col = rgb(0x60FF60) if style == 1 else rgb(0xFFD040)
    c.polygon([(10, 1), (17, 12), (12, 12), (12, 19), (8, 19), (8, 12), (3, 12)], col)
    c.outline(P.INK)
    return c


def stone_unit():
    c = Canvas(32, 32)
    c.ellipse(16, 29, 8, 2, (0, 0, 0, 90))
    c.rect(11, 12, 21, 28, rgb(0x8A8A8A))
    c.circle(16, 8.5, 5.5, rgb(0x9A9A9A))
    c.rect(9, 26, 23, 30, rgb(0x707070))
    c.noise(17, 10, 9, 3, 23, 30)
    c.outline(P.INK)
    return c


STAT_WORDS = [("hp", "HP"), ("mp", "MP"), ("attack", "ATK"), ("defense", "DEF"),
              ("magic", "MAG"), ("magdef", "MDF"), ("speed", "SPD"), ("dext", "DEX"),
              ("move", "MOVE"), ("hprec", "HP REC"), ("mprec", "MP REC")]
STATUS_WORDS = [("poison", "POISON", rgb(0xC060F0)), ("paralysis", "PARALYZE", rgb(0xF0E040)),
                ("silence", "SILENCE", rgb(0xA0A0FF)), ("confusion", "CONFUSE", rgb(0xF0A040)),
                ("illusion", "ILLUSION", rgb(0xF080C0)), ("stone", "STONE", rgb(0xC0C0C0)),
                ("fear", "FEAR", rgb(0x80A0FF))]
FLY_WORDS = [("t_retreat", "RETREAT", rgb(0xFFD060)), ("t_levelup", "LEVEL UP", rgb(0xFFF060)),
             ("t_chgskill", "SKILL", rgb(0x80FF80)), ("t_defskill", "AUTO", rgb(0x80FFFF)),
             ("t_stopskill", "STOP", rgb(0xFF8080)), ("t_spmiss", "MISS", rgb(0xC0C0C0)),
             ("t_sphas", "READY", rgb(0xFFF060)), ("t_pfront", "FORWARD", rgb(0x80FF80)),
             ("t_pback", "BACK", rgb(0x80C0FF)), ("t_pmove", "MANUAL", rgb(0xFFFFFF)),
             ("t_pfix", "HOLD", rgb(0xFFC080)), ("t_cept", "BLOCKED", rgb(0xFF8080)),
             ("t_disskill", "OFF", rgb(0xC0C0C0)), ("t_suck", "DRAIN", rgb(0xFF6060)),
             ("t_magsuck", "MP DRAIN", rgb(0x8080FF)), ("t_drain", "EXP DRAIN", rgb(0xC080FF)),
             ("t_death", "DEATH", rgb(0xFF4040)), ("t_allUp", "CURE", WORD_UP),
             ("t_allDown", "CURSE", WORD_DOWN)]
RETREAT_CRIES = ["!", "!!", "?", "...", "HELP", "NO!", "RUN", "OW", "GO!", "OH"]


def all_chips():
    chips = [("t_circle", Canvas(64, 64, (255, 255, 255, 0)))]
    for n in range(21):
        chips.append(("t_life%d" % n, bar(n, rgb(0x40A0FF))))
        chips.append(("t_lifeE%d" % n, bar(n, rgb(0xFF5040))))
        chips.append(("t_lifeN%d" % n, bar(n, rgb(0xE0C040))))
        chips.append(("t_hp%d" % n, life_chip(n, rgb(0x40E060) if n > 6 else rgb(0xF0A030))))
    # The dead: a dark red chip with a cross; those who left the field: grey.
    dead = Canvas(10, 20, rgb(0x601010))
    for i in range(2, 8):
        dead.rect(i, 6 + i, i + 1, 7 + i, rgb(0xE04040))
        dead.rect(9 - i, 6 + i, 10 - i, 7 + i, rgb(0xE04040))
    left = Canvas(10, 20, rgb(0x404048))
    chips += [("t_hpD", dead), ("t_hpL", left)]
    for d in range(10):
        chips.append(("t_num_w%d" % d, digit(d)))
    for key, label in STAT_WORDS:
        chips.append(("t_%sUp" % key, word(label + " UP", WORD_UP)))
        chips.append(("t_%sDown" % key, word(label + " DOWN", WORD_DOWN)))
    for key, label, col in STATUS_WORDS:
        chips.append(("t_" + key, word(label, col)))
        chips.append(("t_%sUp" % key, word(label + " GUARD", WORD_UP)))
    for name, label, col in FLY_WORDS:
        chips.append((name, word(label, col)))
    for i, cry in enumerate(RETREAT_CRIES):
        chips.append(("t_retmsg%d" % i, bubble(cry, False)))
        chips.append(("t_retmsgf%d" % i, bubble(cry, True)))
    chips.append(("o_dest1", dest_mark(1)))
    chips.append(("o_dest2", dest_mark(2)))
    chips.append(("o_stone_unit", stone_unit()))
    return chips
