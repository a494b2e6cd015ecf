"""Battle maps for the stage folder. A map is W x H cells of 32 pixels; each
cell is the byte 0xFF alone, or records of a kind byte, a name in code page
932 and a separator (0xFE: another record of the cell follows, 0xFF: the
cell ends). Kind 0 is a floor chip, 1 an object, anything else a marker
whose low nibble is the facing + 2 and whose high nibble says whether the
facing (1), the gathered flag (2) or both (3) apply."""

import os
import random

FLOOR, OBJECT = 0, 1
# Directions counted counter-clockwise from up.
UP, UP_LEFT, LEFT, DOWN_LEFT, DOWN, DOWN_RIGHT, RIGHT, UP_RIGHT = range(8)


def marker_kind(facing=None, gathered=False):
    flags = (1 if facing is not None else 0) | (2 if gathered else 0)
    return (flags << 4) | ((facing if facing is not None else 0) + 2)


class BattleMap:
    def __init__(self, width, height, floor="grass"):
        if not (1 <= width <= 255 and 1 <= height <= 255):
            raise ValueError("map size out of range")
        self.w = width
        self.h = height
        self.floor = [[floor] * width for _ in range(height)]
        self.extra = [[[] for _ in range(width)] for _ in range(height)]

    def set_floor(self, x, y, name):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.floor[y][x] = name

    def fill(self, x0, y0, x1, y1, name):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set_floor(x, y, name)

    def obj(self, x, y, name):
        self.extra[y][x].append((OBJECT, name))

    def mark(self, x, y, name, facing=None, gathered=False):
        self.extra[y][x].append((marker_kind(facing, gathered), name))

    def cell_objects(self, x, y):
        return [n for k, n in self.extra[y][x] if k == OBJECT]

    def to_bytes(self):
        out = bytearray((self.w, self.h))
        for y in range(self.h):
            for x in range(self.w):
                records = []
                if self.floor[y][x]:
                    records.append((FLOOR, self.floor[y][x]))
                records += self.extra[y][x]
                if not records:
                    out.append(0xFF)
                    continue
                for i, (kind, name) in enumerate(records):
                    raw = name.encode("cp932")
                    if b"\xfe" in raw or b"\xff" in raw or len(raw) > 255:
                        raise ValueError("name not storable in a map: %r" % name)
                    out.append(kind)
                    out += raw
                    out.append(0xFF if i == len(records) - 1 else 0xFE)
        return bytes(out)


def _scatter(m, rnd, names, count, area, avoid):
    x0, y0, x1, y1 = area
    placed = 0
    tries = 0
    while placed < count and tries < count * 20:
        tries += 1
        x, y = rnd.randrange(x0, x1), rnd.randrange(y0, y1)
        if (x, y) in avoid or m.extra[y][x] or m.floor[y][x] in ("water", "road", "bridge"):
            continue
        m.obj(x, y, rnd.choice(names))
        placed += 1


def _keep_clear(cx, cy, r):
    return {(x, y) for x in range(cx - r, cx + r + 1) for y in range(cy - r, cy + r + 1)}


def plain():
    """Open grassland with a road, low hills and a few trees."""
    rnd = random.Random(11)
    m = BattleMap(40, 30)
    for x in range(40):
        m.set_floor(x, 14 + (x // 9) % 2, "road")
    m.fill(24, 3, 31, 8, "hill")
    m.fill(6, 21, 12, 26, "hill")
    avoid = _keep_clear(10, 15, 4) | _keep_clear(30, 15, 4)
    _scatter(m, rnd, ["tree", "tree", "bush", "rock"], 28, (0, 0, 40, 30), avoid)
    m.mark(10, 15, "@", RIGHT)
    return m


def forest():
    """Woodland: clumps of forest floor (each cell carries a tree) and paths."""
    rnd = random.Random(23)
    m = BattleMap(40, 32)
    clumps = [(6, 6, 4), (30, 5, 5), (18, 24, 4), (34, 25, 3), (5, 26, 3), (20, 10, 2)]
    for cx, cy, r in clumps:
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < 40 and 0 <= y < 32:
                    m.set_floor(x, y, "forest")
    for y in range(32):
        m.set_floor(19 + (y // 6) % 3 - 1, y, "dirt")
    avoid = _keep_clear(20, 16, 3)
    _scatter(m, rnd, ["bush", "rock"], 14, (0, 0, 40, 32), avoid)
    m.mark(20, 16, "@", DOWN, gathered=True)
    return m


def castle():
    """A walled castle: stone floor inside, a breakable gate in the south wall,
    three castle points and the attackers' home below the gate."""
    rnd = random.Random(37)
    m = BattleMap(40, 36)
    x0, y0, x1, y1 = 8, 5, 32, 24
    m.fill(x0, y0, x1, y1, "stone")
    for x in range(x0, x1):
        for y in (y0, y1 - 1):
            if y == y1 - 1 and x in (19, 20):
                continue
            m.obj(x, y, "wall")
    for y in range(y0 + 1, y1 - 1):
        m.obj(x0, y, "wall")
        m.obj(x1 - 1, y, "wall")
    m.obj(19, y1 - 1, "gate")
    m.obj(20, y1 - 1, "wall2")
    for x in range(19, 21):
        for y in range(y1, 36):
            m.set_floor(x, y, "road")
    m.obj(14, 9, "house")
    m.obj(26, 9, "house")
    m.obj(12, 19, "crate")
    m.obj(27, 19, "crate")
    m.obj(16, 14, "torch")
    m.obj(23, 14, "torch")
    m.obj(20, 8, "statue")
    m.mark(20, 12, "@", DOWN)
    m.mark(13, 15, "@0", DOWN)
    m.mark(27, 15, "@1", DOWN)
    m.mark(20, 20, "@2", DOWN)
    m.mark(20, 31, "@@", UP, gathered=False)
    _scatter(m, rnd, ["tree", "pine", "bush"], 26, (0, 0, 40, 36),
             _keep_clear(20, 30, 4) | {(x, y) for x in range(x0 - 1, x1 + 1)
                                       for y in range(y0 - 1, y1 + 1)})
    return m


def bridge():
    """The scripted battle: a river with one bridge, knights on the west bank
    and the bandits on the east bank."""
    rnd = random.Random(41)
    m = BattleMap(36, 24)
    for y in range(24):
        bend = (y // 8) % 2
        for x in range(16 + bend, 20 + bend):
            m.set_floor(x, y, "water")
    for x in range(14, 23):
        for y in (11, 12):
            m.set_floor(x, y, "bridge")
    for x in list(range(0, 14)) + list(range(23, 36)):
        m.set_floor(x, 11, "road")
        m.set_floor(x, 12, "road")
    avoid = _keep_clear(7, 11, 4) | _keep_clear(28, 11, 4)
    _scatter(m, rnd, ["tree", "pine", "bush", "rock"], 24, (0, 0, 36, 24), avoid)
    m.mark(6, 11, "@", RIGHT)
    m.mark(9, 10, "alnos", RIGHT)
    m.mark(7, 14, "kyle", RIGHT)
    m.mark(5, 8, "lisette", RIGHT)
    m.mark(29, 11, "bandit_chief", LEFT)
    m.mark(26, 8, "bandit", LEFT)
    m.mark(26, 15, "bandit", LEFT)
    return m


def ruins_floor():
    """The first floor of the ancient ruins: rooms joined by corridors."""
    m = BattleMap(30, 30, None)
    rooms = [(2, 2, 10, 9), (14, 3, 27, 10), (3, 14, 12, 27), (16, 16, 27, 27)]
    halls = [(9, 5, 15, 7), (6, 8, 8, 15), (20, 9, 22, 17), (11, 20, 17, 22)]
    for x0, y0, x1, y1 in rooms + halls:
        m.fill(x0, y0, x1, y1, "floor")
    open_cells = {(x, y) for y in range(30) for x in range(30) if m.floor[y][x]}
    for y in range(30):
        for x in range(30):
            if (x, y) not in open_cells:
                near = any((x + dx, y + dy) in open_cells for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                if near:
                    m.set_floor(x, y, "floor")
                    m.obj(x, y, "dungeon_wall")
    m.obj(4, 4, "stairs_up")
    m.mark(5, 5, "@", DOWN_RIGHT, gathered=True)
    m.obj(24, 24, "stairs_down")
    m.obj(25, 5, "box")
    m.obj(5, 25, "dragon_box")
    m.obj(18, 25, "box")
    m.mark(20, 6, "slime", LEFT)
    m.mark(7, 20, "skeleton", UP)
    m.mark(21, 20, "golem", UP_LEFT)
    m.mark(24, 18, "slime", LEFT)
    m.obj(16, 4, "torch")
    m.obj(8, 16, "torch")
    return m


def highland():
    """Uplands: rolling hills, a plateau with a ramp of hills up to it, a
    pond, and a ravine that units cannot cross (its cells marked "#")
    bridged by a road."""
    rnd = random.Random(53)
    m = BattleMap(40, 30)
    m.fill(2, 2, 14, 12, "hill")
    m.fill(24, 6, 36, 16, "plateau")
    m.fill(20, 9, 24, 13, "hill")
    m.fill(6, 19, 13, 25, "water")
    for y in range(30):
        x = 17 + (y // 5) % 2
        if y in (21, 22):
            m.set_floor(x, y, "bridge")
            continue
        m.set_floor(x, y, "dirt")
        m.mark(x, y, "#")
    for x in range(40):
        if m.floor[21][x] == "grass":
            m.set_floor(x, 21, "road")
    avoid = _keep_clear(8, 21, 5) | _keep_clear(30, 22, 4) | _keep_clear(4, 8, 3)
    _scatter(m, rnd, ["tree", "pine", "bush", "rock"], 30, (0, 0, 40, 30), avoid)
    m.mark(30, 22, "@", LEFT)
    m.mark(4, 8, "@@", RIGHT, gathered=True)
    return m


MAPS = {"highland": highland, "plain": plain, "forest": forest, "castle": castle, "bridge": bridge, "ruins1": ruins_floor}


def write_all(root):
    out = os.path.join(root, "a_default", "stage")
    os.makedirs(out, exist_ok=True)
    for name, build in MAPS.items():
        with open(os.path.join(out, name + ".map"), "wb") as f:
            f.write(build().to_bytes())
