"""Writes every picture of the default scenario: the unit and skill atlases
with their indexes, loose chips, faces, standing pictures, flags, skill
icons, window skins, and the pictures of the title, selection and map."""

import copy
import math
import os

from atlas import Atlas
from canvas import Canvas, rgb, shade, mix
import cast
import effects
import faces
import figures
import font3x7
import font5x7
import palette as P
import tiles
import uichips
import weapons
import worldmap

ATLAS_WIDTH = 512


def _sprite(name):
    kind, look, size = cast.CAST[name]
    c = Canvas(size, size)
    if kind == "person":
        figures.humanoid(c, 0, 0, size, look)
    elif look is None:
        getattr(figures, kind)(c, 0, 0, size)
    else:
        getattr(figures, kind)(c, 0, 0, size, look)
    return figures.finish(c)


def unit_atlas():
    a = Atlas(ATLAS_WIDTH)
    for name in cast.CAST:
        a.add(name, _sprite(name))
    for name in cast.walking():
        # The walking frames hold no weapon: the engine draws it apart.
        look = copy.copy(cast.CAST[name][1])
        look.weapon = "none"
        size = cast.CAST[name][2]
        for facing in "NWS":
            for step in (0, 1, 2):
                a.add("%s%s%d" % (name, facing, step), figures.person_sprite(size, look, facing, step))
    for name, c in weapons.all_chips():
        a.add(name, c)
    ground = [("grass", tiles.grass(0)), ("grass2", tiles.grass(1)), ("grass3", tiles.grass(2)),
              ("dirt", tiles.dirt()), ("road", tiles.road()), ("sand", tiles.sand()),
              ("snow", tiles.snow()), ("forest_floor", tiles.forest_floor()),
              ("water", tiles.water()), ("bridge", tiles.bridge()),
              ("stone_floor", tiles.stone_floor()), ("dungeon_floor", tiles.dungeon_floor())]
    for edge in ("N", "W", "S", "E", "NW", "NE", "SW", "SE"):
        ground.append(("water" + edge, tiles.water(edge)))
    objects = [("tree", tiles.tree()), ("pine", tiles.pine()), ("bush", tiles.bush()),
               ("rock", tiles.rock()), ("wall", tiles.wall()), ("gate", tiles.gate()),
               ("gate_broken", tiles.gate(True)), ("crate", tiles.crate()),
               ("crate_broken", tiles.crate(True)), ("house", tiles.house()),
               ("torch", tiles.torch()), ("stairs_down", tiles.stairs(True)),
               ("stairs_up", tiles.stairs(False)), ("box", tiles.box()),
               ("box_open", tiles.box(True)), ("dungeon_wall", tiles.dungeon_wall())]
    icons = [("spot_" + k, tiles.spot_icon(k)) for k in ("castle", "castle2", "castle3", "village",
                                                         "port", "town", "camp", "fort", "tower",
                                                         "ruins")]
    roads = [("route", tiles.route_band(rgb(0xC8A868))), ("route_esc", tiles.route_band(rgb(0x9090A0)))]
    for name, c in ground + objects + icons + roads + uichips.all_chips():
        a.add(name, c)
    return a


def skill_atlas():
    a = Atlas(ATLAS_WIDTH)

    def frames(name, seq):
        for i, c in enumerate(seq):
            a.add("%s%d" % (name, i), c)
    frames("e_slash", effects.slash(4, 48))
    frames("e_heavy", effects.slash(4, 64, (255, 230, 200, 255)))
    frames("e_hit", effects.hit(4, 32))
    frames("e_bite", effects.bite(3))
    a.add("m_arrowN", effects.arrow(False))
    a.add("m_arrowNW", effects.arrow(True))
    a.add("m_iceN", effects.ice(False))
    a.add("m_iceNW", effects.ice(True))
    frames("m_fire", effects.fireball(4))
    frames("e_burst", effects.burst(6, 64, (255, 250, 200), (255, 110, 30)))
    frames("e_thunder", effects.thunder(4))
    frames("m_dark", effects.dark_orb(4))
    frames("e_holy", effects.sparkles(4, 40, (255, 240, 160), rising=False))
    frames("e_heal", effects.sparkles(6, 48, (120, 255, 160)))
    frames("e_summon", effects.magic_circle(6, 64))
    a.add("m_rock", effects.rock())
    frames("e_breath", effects.breath(4))
    frames("o_flash", effects.flash(8, 48))
    frames("o_charge", effects.charge(8, 48))
    return a


def loose_chips(root):
    """Chips kept as single files: the engine packs them below the atlas."""
    unit_dir = os.path.join(root, "a_default", "chip")
    skill_dir = os.path.join(root, "a_default", "chip2")
    os.makedirs(unit_dir, exist_ok=True)
    os.makedirs(skill_dir, exist_ok=True)
    statue = Canvas(32, 56)
    statue.ellipse(16, 53, 12, 3, (0, 0, 0, 90))
    statue.rect(6, 40, 26, 54, P.STONE_DARK)
    figures.humanoid(statue, 0, 6, 32, figures.Look(skin=P.STONE, hair=P.STONE, cloth=P.STONE,
                                                     trim=P.STONE_DARK, boots=P.STONE,
                                                     weapon="spear"))
    statue.outline(P.INK)
    statue.save_png(os.path.join(unit_dir, "statue.png"))
    for i, c in enumerate(effects.aura(4, 48)):
        c.save_png(os.path.join(skill_dir, "e_aura%d.png" % i))


def flag(colour, emblem):
    """64x32: two 32x32 frames of a waving banner; black is transparent."""
    c = Canvas(64, 32, (0, 0, 0, 255))
    for frame in range(2):
        ox = frame * 32
        c.rect(ox + 3, 2, ox + 5, 31, rgb(0xD0C8B0))
        for x in range(5, 30):
            wave = math.sin((x / 25.0) * math.pi * 2 + frame * math.pi) * 1.5
            c.rect(ox + x, int(4 + wave), ox + x + 1, int(22 + wave), colour)
        cx, cy = ox + 17, 13
        e = rgb(0xF8F0D8)
        if emblem == "circle":
            c.circle(cx, cy, 5, e)
        elif emblem == "star":
            pts = []
            for k in range(10):
                r = 6 if k % 2 == 0 else 2.5
                a = -math.pi / 2 + k * math.pi / 5
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            c.polygon(pts, e)
        elif emblem == "diamond":
            c.polygon([(cx, cy - 6), (cx + 5, cy), (cx, cy + 6), (cx - 5, cy)], e)
        elif emblem == "fang":
            c.polygon([(cx - 5, cy - 4), (cx + 5, cy - 4), (cx, cy + 6)], e)
        elif emblem == "moon":
            c.circle(cx, cy, 5.5, e)
            c.circle(cx + 2.5, cy - 1, 4.5, colour)
        elif emblem == "cross":
            c.rect(cx - 1, cy - 6, cx + 2, cy + 7, e)
            c.rect(cx - 5, cy - 2, cx + 6, cy + 1, e)
    return c


FLAGS = {"altea": (cast.RED, "star"), "gald": (cast.PURPLE, "diamond"),
         "selen": (cast.BLUE, "circle"), "tribes": (cast.GREEN, "fang"),
         "mist": (cast.GREY, "moon"), "free1": (rgb(0xD09020), "cross"),
         "free2": (rgb(0x20A0A0), "circle"), "free3": (rgb(0xA05020), "star")}


def icon(kind):
    """24x24 skill and item icons; black is treated as transparent when layered."""
    c = Canvas(24, 24, (0, 0, 0, 255))
    white = rgb(0xF0F0F0)
    if kind == "sword":
        c.line(5, 19, 18, 6, P.STEEL, 3)
        c.line(4, 15, 9, 20, P.GOLD, 2)
        c.line(3, 21, 6, 18, P.WOOD, 2)
    elif kind == "heavy":
        c.polygon([(12, 3), (20, 12), (12, 21), (4, 12)], rgb(0xE06030))
        c.polygon([(12, 7), (16, 12), (12, 17), (8, 12)], rgb(0xFFD060))
    elif kind == "holy":
        c.circle(12, 12, 8, rgb(0xFFF0A0))
        c.rect(11, 4, 13, 20, white)
        c.rect(6, 9, 18, 11, white)
    elif kind == "dark":
        c.circle(12, 12, 8, rgb(0x7030B0))
        c.circle(14, 10, 6, rgb(0x200830))
    elif kind == "lance":
        c.line(4, 20, 18, 6, P.WOOD, 2)
        c.polygon([(17, 3), (21, 7), (15, 9)], P.STEEL)
    elif kind == "beast":
        for x, y in ((7, 9), (12, 6), (17, 9)):
            c.circle(x, y, 2.5, rgb(0xD0B090))
        c.circle(12, 15, 5, rgb(0xD0B090))
    elif kind == "charge":
        c.polygon([(3, 8), (15, 8), (15, 4), (22, 12), (15, 20), (15, 16), (3, 16)], rgb(0xF0C040))
    elif kind == "bow":
        for k in range(10):
            a0 = math.pi * (0.25 + 0.5 * k / 10)
            a1 = math.pi * (0.25 + 0.5 * (k + 1) / 10)
            c.line(20 - 16 * math.cos(a0), 20 - 16 * math.sin(a0), 20 - 16 * math.cos(a1),
                   20 - 16 * math.sin(a1), P.WOOD, 2)
        c.line(4, 8, 8, 4, white, 1)
        c.line(6, 18, 18, 6, white, 1)
    elif kind == "_rapid":
        for y in (6, 12, 18):
            c.line(4, y, 18, y, white, 1)
            c.polygon([(18, y - 2), (21, y), (18, y + 2)], white)
    elif kind == "fire":
        c.polygon([(12, 2), (18, 10), (19, 16), (12, 22), (5, 16), (7, 10), (9, 13)], rgb(0xF06020))
        c.polygon([(12, 9), (15, 14), (12, 20), (9, 15)], rgb(0xFFD060))
    elif kind == "ice":
        for a in range(3):
            t = a * math.pi / 3
            c.line(12 - 9 * math.cos(t), 12 - 9 * math.sin(t), 12 + 9 * math.cos(t),
                   12 + 9 * math.sin(t), rgb(0xA0E0FF), 2)
    elif kind == "thunder":
        c.polygon([(14, 2), (6, 13), (11, 13), (8, 22), (18, 9), (13, 9), (16, 2)], rgb(0xFFF060))
    elif kind == "earth":
        c.polygon([(3, 18), (8, 8), (14, 12), (18, 5), (21, 18)], rgb(0x9A8060))
    elif kind == "dragon":
        c.polygon([(4, 18), (10, 6), (12, 12), (14, 6), (20, 18)], rgb(0xC04030))
        c.rect(9, 12, 11, 14, rgb(0xFFE040))
    elif kind == "heal":
        c.circle(12, 12, 8, rgb(0x40C060))
        c.rect(10, 6, 14, 18, white)
        c.rect(6, 10, 18, 14, white)
    elif kind == "_all":
        c.rect(1, 1, 23, 4, rgb(0xF0E040))
        font5x7.draw_text(c, 3, 15, "ALL", rgb(0xF0E040))
    elif kind == "summon":
        effects.ring(c, 12, 12, 8, 1.5, (160, 220, 255, 255))
        c.polygon([(12, 5), (18, 17), (6, 17)], (0, 0, 0, 0))
        c.line(12, 5, 18, 17, rgb(0xA0E0FF), 1)
        c.line(18, 17, 6, 17, rgb(0xA0E0FF), 1)
        c.line(6, 17, 12, 5, rgb(0xA0E0FF), 1)
    elif kind == "war":
        c.polygon([(4, 20), (4, 6), (14, 9), (14, 20)], rgb(0xD04030))
        c.rect(3, 4, 5, 22, P.WOOD)
        c.line(16, 10, 21, 6, white, 1)
        c.line(16, 14, 22, 14, white, 1)
    elif kind == "shield":
        c.polygon([(5, 4), (19, 4), (19, 12), (12, 21), (5, 12)], rgb(0x4070C0))
        c.polygon([(8, 7), (16, 7), (16, 12), (12, 17), (8, 12)], P.STEEL)
    elif kind == "ring":
        effects.ring(c, 12, 14, 6, 2, (230, 190, 60, 255))
        c.polygon([(12, 3), (15, 7), (12, 10), (9, 7)], rgb(0x60E0FF))
    elif kind == "herb":
        c.line(12, 21, 12, 8, rgb(0x408030), 2)
        c.ellipse(8, 10, 4, 2.5, rgb(0x60B040))
        c.ellipse(16, 8, 4, 2.5, rgb(0x60B040))
        c.ellipse(9, 16, 3.5, 2, rgb(0x60B040))
    elif kind == "book":
        c.rect(5, 4, 19, 20, rgb(0xA03030))
        c.rect(7, 6, 17, 18, rgb(0xC04040))
        c.polygon([(12, 8), (15, 13), (12, 16), (9, 13)], rgb(0xFFB040))
    elif kind == "scale":
        c.polygon([(12, 3), (20, 10), (17, 20), (7, 20), (4, 10)], rgb(0xC04030))
        c.polygon([(12, 7), (16, 11), (12, 16), (8, 11)], rgb(0xE8A070))
    elif kind == "_item_back":
        c = Canvas(24, 24, (0, 0, 0, 0))
        c.rect(0, 0, 24, 24, (60, 50, 30, 255))
        c.frame(0, 0, 24, 24, P.GOLD, 1)
    elif kind in ("_leader", "_assist", "_item", "_add"):
        col = {"_leader": rgb(0xF0C040), "_assist": rgb(0x60C0F0), "_item": rgb(0x60E080),
               "_add": rgb(0xF08080)}[kind]
        letter = {"_leader": "L", "_assist": "A", "_item": "I", "_add": "+"}[kind]
        c.rect(15, 15, 24, 24, col)
        font5x7.draw_text(c, 17, 16, letter, P.INK)
    elif kind == "_unique":
        pts = []
        for k in range(10):
            r = 5 if k % 2 == 0 else 2
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((18 + r * math.cos(a), 6 + r * math.sin(a)))
        c.polygon(pts, rgb(0xFFE040))
    return c


ICONS = ["sword", "heavy", "holy", "dark", "lance", "beast", "charge", "bow", "_rapid", "fire",
         "ice", "thunder", "earth", "dragon", "heal", "_all", "summon", "war", "shield", "ring",
         "herb", "book", "scale", "_item_back", "_leader", "_assist", "_item", "_add", "_unique"]


SKINS = [(rgb(0x203858), rgb(0x0C1828), rgb(0xC8B070)),   # deep blue, gold rim
         (rgb(0x3A2A48), rgb(0x140C1C), rgb(0xB0A0D0)),   # violet
         (rgb(0x284030), rgb(0x0C180E), rgb(0xA0C080)),   # green
         (rgb(0x4A3020), rgb(0x1C100A), rgb(0xE0B070)),   # brown parchment
         (rgb(0x303038), rgb(0x101014), rgb(0xC0C0C8)),   # grey steel
         (rgb(0x502020), rgb(0x1C0808), rgb(0xF0C060)),   # red
         (rgb(0x184850), rgb(0x08181C), rgb(0x90E0E0)),   # teal
         (rgb(0x404858), rgb(0x181C24), rgb(0xE0E0F0)),   # slate
         (rgb(0x584828), rgb(0x201808), rgb(0xF8E0A0)),   # ochre
         (rgb(0x282838), rgb(0x0A0A12), rgb(0xD0A0F0))]   # night


def window_skin(top, bottom, rim):
    """192x128: a 128x128 background and a 64x64 block of border tiles."""
    c = Canvas(192, 128)
    bg = Canvas(128, 128)
    bg.vgradient(0, 0, 128, 128, top, bottom)
    bg.noise(5, 4)
    c.blit(bg, 0, 0)
    # Border block: a rounded frame 7 pixels wide, transparent inside.
    blk = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            dx = min(x, 63 - x)
            dy = min(y, 63 - y)
            corner = dx < 6 and dy < 6 and math.hypot(6 - dx, 6 - dy) > 6.5
            if corner:
                continue
            d = min(dx, dy)
            if d < 7:
                if d in (0, 6):
                    blk.put(x, y, shade(rim, 0.45))
                elif d in (1, 2):
                    blk.put(x, y, shade(rim, 1.2))
                else:
                    blk.put(x, y, rim)
    for (x, y) in ((3, 3), (60, 3), (3, 60), (60, 60)):
        blk.circle(x + 0.5, y + 0.5, 2.2, shade(rim, 1.4))
    c.blit(blk, 128, 0)
    return c


def menu_plate(text):
    w = font5x7.text_width(text, 3) + 40
    c = Canvas(w, 34)
    c.rect(4, 4, w - 4, 30, (10, 16, 32, 170))
    c.frame(4, 4, w - 4, 30, (200, 180, 120, 230), 1)
    font5x7.draw_text_centered(c, w // 2, 7, text, rgb(0xF4ECD0), 3, rgb(0x302010))
    return c


def title_picture():
    w, h = 800, 600
    c = Canvas(w, h)
    c.vgradient(0, 0, w, 380, rgb(0x0E1838), rgb(0x4A70A8))
    c.vgradient(0, 380, w, h, rgb(0x2A4A3A), rgb(0x101C18))
    for i in range(80):
        x = (i * 7919) % w
        y = (i * 104729) % 300
        c.put(x, y, (255, 255, 255, 120 + (i * 37) % 135))
    far = [(0, 380)] + [(x, 330 - 60 * abs(math.sin(x / 130.0)) - 20 * math.sin(x / 37.0))
                        for x in range(0, w + 1, 10)] + [(w, 380)]
    c.polygon(far + [(w, h), (0, h)], rgb(0x2A3A60))
    for x in range(0, w, 10):
        top = 330 - 60 * abs(math.sin(x / 130.0)) - 20 * math.sin(x / 37.0)
        if top < 290:
            c.polygon([(x - 6, top + 12), (x + 5, top - 1), (x + 16, top + 12)], rgb(0xD8E0F0))
    near = [(x, 420 - 25 * math.sin(x / 80.0 + 2)) for x in range(0, w + 1, 8)]
    c.polygon(near + [(w, h), (0, h)], rgb(0x1E3A2C))
    castle = tiles.spot_icon("castle")
    big = Canvas(192, 192)
    for y in range(64):
        for x in range(64):
            p = castle.get(x, y)
            if p[3]:
                big.rect(x * 3, y * 3, x * 3 + 3, y * 3 + 3, p)
    c.blit(big, 560, 220)
    c.rect(0, 60, w, 190, (0, 0, 0, 90))
    font5x7.draw_text_centered(c, w // 2, 78, "BLUE FRONTIER", rgb(0xF4ECD0), 9, rgb(0x203050))
    font5x7.draw_text_centered(c, w // 2, 156, "CHRONICLE OF FIVE REALMS", rgb(0xC8D8F0), 3,
                               rgb(0x203050))
    return c


def selection_picture(variant):
    w, h = 800, 600
    c = Canvas(w, h)
    if variant == 0:
        c.vgradient(0, 0, w, h, rgb(0xE8D8B0), rgb(0xB89868))
        for i in range(14):
            y = 40 + i * 40
            c.line(30, y, w - 30, y + (i % 3) * 4, (120, 90, 50, 60), 1)
        c.frame(20, 20, w - 20, h - 20, rgb(0x6A4A28), 4)
    else:
        c.vgradient(0, 0, w, h, rgb(0x2A3048), rgb(0x0C1018))
        for k in range(5):
            col = list(cast.POWER_COLOURS.values())[k]
            fl = flag(col, ("star", "diamond", "circle", "fang", "moon")[k])
            big = Canvas(96, 96)
            for y in range(32):
                for x in range(32):
                    p = fl.get(x, y)
                    if p[:3] != (0, 0, 0):
                        big.rect(x * 3, y * 3, x * 3 + 3, y * 3 + 3, p)
            c.blit(big, 60 + k * 145, 420)
    return c


def world_back():
    """128x128 tile that fills the screen beside a small strategy map: deep sea."""
    c = Canvas(128, 128, P.WATER)
    c.vgradient(0, 0, 128, 128, shade(P.WATER, 0.8), shade(P.WATER, 0.6))
    for y in range(8, 128, 16):
        for x in range((y // 16) % 2 * 16, 128, 32):
            c.line(x, y, x + 10, y, (120, 160, 220, 160))
    return c


def edge_frame(base, dark, line, line_end, shade_alpha, boss):
    """128x128 whose upper right quarter is an edge panel's frame: 24x24
    corners and 16-pixel bands, the outer edge dark, a line of the second
    colour inside it up to line_end, a half-dark strip beyond."""
    c = Canvas(128, 128)
    q = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            d = min(x, y, 63 - x, 63 - y)
            if d < 16:
                col = shade(base, dark) if d < 2 else (line if 12 <= d < line_end else base)
                q.put(x, y, col if d < line_end else (0, 0, 0, shade_alpha))
    for (x, y) in ((0, 0), (40, 0), (0, 40), (40, 40)):
        q.rect(x + 4, y + 4, x + 20, y + 20, shade(base, boss))
        q.circle(x + 12, y + 12, 4, line)
    c.blit(q, 64, 0)
    return c


def world_edge():
    """The frame round the strategy map: wood with a gilt inner line."""
    return edge_frame(rgb(0x5A3A1E), 0.6, P.GOLD, 15, 120, 1.2)


def button_face():
    """96x28 plain picture stretched under every window button (frame image 10):
    a bronze plate, lighter at the top, with a dark rim."""
    c = Canvas(96, 28)
    c.vgradient(0, 0, 96, 28, rgb(0x7A5A30), rgb(0x3A2810))
    c.rect(2, 2, 94, 10, (255, 240, 200, 40))
    c.frame(0, 0, 96, 28, rgb(0x1C1208), 1)
    c.frame(1, 1, 95, 27, rgb(0xC8A060), 1)
    return c


def select_back():
    """128x128 tile under the selection screens' panel: dark slate with faint
    diagonal lines (neighbouring cells are drawn mirrored)."""
    c = Canvas(128, 128)
    c.vgradient(0, 0, 128, 128, rgb(0x28303C), rgb(0x181C24))
    for k in range(-128, 128, 16):
        c.line(k, 0, k + 128, 128, (160, 180, 210, 36))
    c.noise(11, 3)
    return c


def select_edge():
    """The frame round the selection panel: steel with a silver inner line."""
    return edge_frame(rgb(0x404858), 0.55, rgb(0xD8DCE8), 14, 110, 1.3)


def discus_picture():
    """200x200 scenario disc: a round bronze plate with rings and a star of
    eight rays, transparent outside the circle."""
    c = Canvas(200, 200)
    c.circle(100, 100, 96, rgb(0x3A2C1C))
    c.circle(100, 100, 92, rgb(0x8A6A3A))
    c.ring(100, 100, 80, 3, rgb(0xD8B878))
    c.ring(100, 100, 56, 2, rgb(0x5A4428))
    for k in range(8):
        a = k * math.pi / 4
        c.line(100, 100, int(100 + 78 * math.cos(a)), int(100 + 78 * math.sin(a)),
               rgb(0xC8A060), 2)
    c.circle(100, 100, 44, rgb(0x2A2018))
    return c


# The battle's corps bar stretches its front and back buttons' pictures to
# 32 x 16 and 32 x 15 pixels, the group panel its buttons' to 28 x 24, each
# cell with a 2-pixel raised edge drawn over it. The pictures are scaled by
# taking the nearest pixel, so a picture larger than a cell loses rows or
# columns there (a "B" without its middle bar reads "D"); one no larger than
# the smallest cell only repeats some. At 28 x 15 every cell shows each
# pixel at least once, and the caption, one pixel per pixel in the narrow
# font, stays clear of the edges in all of them.
TROOP_BUTTON_SIZE = (28, 15)


def troop_button(colour, mark):
    w, h = TROOP_BUTTON_SIZE
    c = Canvas(w, h)
    c.vgradient(0, 0, w, h, shade(colour, 1.3), shade(colour, 0.7))
    font3x7.draw_text_centered(c, w // 2, (h - font3x7.HEIGHT) // 2, mark, rgb(0xF4ECD0))
    return c


def write_all(root):
    d = os.path.join(root, "a_default")
    folders = {k: os.path.join(d, k) for k in ("image", "face", "picture", "flag", "icon")}
    for f in folders.values():
        os.makedirs(f, exist_ok=True)
    unit_atlas().write(os.path.join(folders["image"], "imagedata.dat"),
                       os.path.join(folders["image"], "image.dat"))
    skill_atlas().write(os.path.join(folders["image"], "imagedata2.dat"),
                        os.path.join(folders["image"], "image2.dat"))
    loose_chips(root)
    for name, entry in cast.CAST.items():
        backdrop = rgb(0x607890)
        faces.face(name, entry, backdrop).save_png(os.path.join(folders["face"], name + ".png"),
                                                   opaque=True)
    for name in ("lisette", "alnos", "varkas", "orlen", "bruga", "nephira"):
        faces.standing_picture(name, cast.CAST[name]).save_png(
            os.path.join(folders["picture"], name + ".png"))
    for name, (colour, emblem) in FLAGS.items():
        flag(colour, emblem).save_png(os.path.join(folders["flag"], name + ".png"), opaque=True)
    for kind in ICONS:
        c = icon(kind)
        c.save_png(os.path.join(folders["icon"], kind + ".png"), opaque=(kind != "_item_back"))
    for i, (top, bottom, rim) in enumerate(SKINS):
        window_skin(top, bottom, rim).save_png(os.path.join(folders["image"], "wnd%d.png" % i))
    for name, text in (("easy", "EASY"), ("normal", "NORMAL"), ("hard", "HARD"),
                       ("luna", "LUNATIC"), ("continue", "CONTINUE"), ("tool", "SETTINGS")):
        menu_plate(text).save_png(os.path.join(folders["image"], name + ".png"))
    title_picture().save_png(os.path.join(folders["image"], "title.png"), opaque=True)
    world_back().save_png(os.path.join(folders["image"], "world_back.png"), opaque=True)
    world_edge().save_png(os.path.join(folders["image"], "world_edge.png"))
    button_face().save_png(os.path.join(folders["image"], "wnd10.png"), opaque=True)
    select_back().save_png(os.path.join(folders["image"], "select_back.png"), opaque=True)
    select_edge().save_png(os.path.join(folders["image"], "select_edge.png"))
    discus_picture().save_png(os.path.join(folders["image"], "discus.png"))
    for name, colour, mark in (("alltp_f", rgb(0x902020), "FRONT"), ("alltp_b", rgb(0x203090), "BACK"),
                               ("alltp_g", rgb(0x306030), "GROUP")):
        troop_button(colour, mark).save_png(os.path.join(folders["image"], name + ".png"), opaque=True)
    for i in range(2):
        selection_picture(i).save_png(os.path.join(folders["image"], "pre%d.png" % i), opaque=True)
    worldmap.world_map().save_png(os.path.join(folders["image"], "world.png"), opaque=True)
