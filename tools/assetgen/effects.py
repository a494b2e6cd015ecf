"""Skill pictures for the skill atlas: missiles and effect animations.
Animated effects return a list of frames; the atlas names them with the
frame number appended (name0, name1, ...)."""

import math

from canvas import Canvas, rgb, shade, mix


def glow(c, cx, cy, r, col, strength=1.0):
    """Adds a soft round light: full at the centre, fading to nothing at r."""
    if r <= 0:
        return
    for y in range(max(0, int(cy - r) - 1), min(c.h, int(cy + r) + 2)):
        for x in range(max(0, int(cx - r) - 1), min(c.w, int(cx + r) + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                a = int(col[3] * strength * (1 - d) ** 1.5)
                if a > 0:
                    c.put(x, y, (col[0], col[1], col[2], min(255, a)))


def ring(c, cx, cy, r, width, col):
    for y in range(max(0, int(cy - r - width) - 1), min(c.h, int(cy + r + width) + 2)):
        for x in range(max(0, int(cx - r - width) - 1), min(c.w, int(cx + r + width) + 2)):
            d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
            if d < width:
                a = int(col[3] * (1 - d / width))
                if a > 0:
                    c.put(x, y, (col[0], col[1], col[2], a))


def slash(n=4, size=48, col=(255, 255, 255, 255)):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        cx, cy, r = size * 0.5, size * 0.62, size * 0.42
        a0 = math.pi * (1.15 - 0.9 * t)
        a1 = math.pi * 1.15
        steps = 24
        for k in range(steps):
            a = a0 + (a1 - a0) * k / steps
            w = 1 + 3.5 * math.sin(math.pi * k / steps)
            x, y = cx + r * math.cos(a), cy - r * math.sin(a)
            alpha = int(255 * (1 - 0.5 * (i / n)))
            c.circle(x, y, w * size / 48, (col[0], col[1], col[2], alpha))
        frames.append(c)
    return frames


def burst(n, size, inner, outer):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        fade = 1 - max(0, t - 0.5) * 1.6
        glow(c, size / 2, size / 2, size * 0.5 * (0.3 + 0.7 * t), (outer[0], outer[1], outer[2],
                                                                    int(255 * fade)), 1.2)
        glow(c, size / 2, size / 2, size * 0.3 * (0.4 + 0.6 * t), (inner[0], inner[1], inner[2],
                                                                   int(255 * fade)), 1.4)
        frames.append(c)
    return frames


def hit(n=4, size=32):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            r0, r1 = size * 0.1 * t * 2, size * 0.45 * t
            c.line(size / 2 + r0 * math.cos(a), size / 2 + r0 * math.sin(a),
                   size / 2 + r1 * math.cos(a), size / 2 + r1 * math.sin(a),
                   (255, 240, 160, int(255 * (1 - t * 0.6))), 2)
        glow(c, size / 2, size / 2, size * 0.25 * (1.2 - t), (255, 255, 255, 255))
        frames.append(c)
    return frames


def arrow(diagonal=False):
    """An arrow pointing up (or up-left for the diagonal frame)."""
    c = Canvas(32, 32)
    if diagonal:
        c.line(24, 24, 9, 9, rgb(0x8A6A40), 2)
        c.polygon([(6, 6), (14, 8), (8, 14)], rgb(0xD0D0D8))
        c.polygon([(24, 24), (29, 23), (27, 27)], rgb(0xE0E0E0))
        c.polygon([(24, 24), (23, 29), (27, 27)], rgb(0xE0E0E0))
    else:
        c.rect(15, 8, 17, 28, rgb(0x8A6A40))
        c.polygon([(16, 2), (20, 10), (12, 10)], rgb(0xD0D0D8))
        c.polygon([(15, 24), (11, 30), (15, 28)], rgb(0xE0E0E0))
        c.polygon([(17, 24), (21, 30), (17, 28)], rgb(0xE0E0E0))
    return c


def ice(diagonal=False):
    c = Canvas(32, 32)
    if diagonal:
        c.polygon([(5, 5), (16, 10), (27, 25), (25, 27), (10, 16)], (170, 220, 255, 230))
        c.line(8, 8, 24, 24, (240, 250, 255, 255), 1)
    else:
        c.polygon([(16, 1), (20, 10), (18, 30), (14, 30), (12, 10)], (170, 220, 255, 230))
        c.line(16, 3, 16, 28, (240, 250, 255, 255), 1)
    glow(c, 16, 16, 16, (120, 180, 255, 120))
    return c


def fireball(n=4):
    frames = []
    for i in range(n):
        c = Canvas(32, 32)
        wob = math.sin(i * math.pi / 2) * 2
        glow(c, 16, 16 + wob * 0.3, 15, (255, 90, 20, 220))
        glow(c, 16, 15, 10 + wob, (255, 180, 60, 255), 1.3)
        glow(c, 15, 14, 5, (255, 255, 220, 255), 1.5)
        frames.append(c)
    return frames


def dark_orb(n=4):
    frames = []
    for i in range(n):
        c = Canvas(24, 24)
        glow(c, 12, 12, 12, (140, 60, 220, 230))
        glow(c, 12, 12, 6, (40, 0, 60, 255), 1.5)
        a = i * math.pi / 2
        c.circle(12 + 7 * math.cos(a), 12 + 7 * math.sin(a), 1.5, (230, 200, 255, 255))
        frames.append(c)
    return frames


def thunder(n=4):
    frames = []
    for i in range(n):
        c = Canvas(32, 96)
        pts = [(16, 0)]
        x = 16
        for k in range(1, 9):
            x = 16 + ((k * 7 + i * 5) % 13 - 6)
            pts.append((x, k * 12))
        fade = 255 if i < 3 else 120
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            c.line(x0, y0, x1, y1, (180, 200, 255, fade // 2), 5)
            c.line(x0, y0, x1, y1, (255, 255, 255, fade), 2)
        glow(c, 16, 88, 14, (200, 220, 255, fade))
        frames.append(c)
    return frames


def sparkles(n, size, col, rising=True):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = i / max(1, n - 1)
        glow(c, size / 2, size * 0.6, size * 0.4 * (1 - t * 0.5), (col[0], col[1], col[2], 120))
        for k in range(6):
            x = size * (0.2 + 0.6 * ((k * 37) % 10) / 10.0)
            y = size * (0.85 - 0.6 * ((t + k / 6.0) % 1.0)) if rising else size / 2
            s = 1.5 + (k % 3)
            c.line(x - s, y, x + s, y, (255, 255, 255, 230), 1)
            c.line(x, y - s, x, y + s, (255, 255, 255, 230), 1)
            glow(c, x, y, s + 2, (col[0], col[1], col[2], 200))
        frames.append(c)
    return frames


def magic_circle(n=6, size=64):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        rr = size * 0.45 * min(1, t * 1.5)
        ring(c, size / 2, size / 2, rr, 2.2, (160, 220, 255, 230))
        ring(c, size / 2, size / 2, rr * 0.7, 1.5, (200, 240, 255, 200))
        for k in range(6):
            a = k * math.pi / 3 + t
            c.line(size / 2 + rr * math.cos(a), size / 2 + rr * math.sin(a),
                   size / 2 + rr * math.cos(a + 2.09), size / 2 + rr * math.sin(a + 2.09),
                   (180, 230, 255, 160), 1)
        glow(c, size / 2, size / 2, rr * 0.6, (220, 250, 255, int(200 * t)))
        frames.append(c)
    return frames


def rock():
    c = Canvas(24, 24)
    c.polygon([(4, 16), (6, 6), (14, 3), (21, 8), (20, 18), (11, 21)], rgb(0x8A7A68))
    c.polygon([(7, 8), (13, 5), (15, 10), (9, 12)], rgb(0xB0A090))
    c.outline((40, 30, 20, 255))
    return c


def bite(n=3):
    frames = []
    for i in range(n):
        c = Canvas(32, 32)
        gap = 10 - i * 4
        for k in range(4):
            x = 6 + k * 6
            c.polygon([(x, 6), (x + 5, 6), (x + 2.5, 6 + 8 + (3 - gap / 4))], (255, 255, 255, 240))
            c.polygon([(x, 26), (x + 5, 26), (x + 2.5, 26 - 8 - (3 - gap / 4))], (255, 255, 255, 240))
        glow(c, 16, 16, 10, (255, 80, 80, 120 + i * 40))
        frames.append(c)
    return frames


def breath(n=4):
    frames = []
    for i in range(n):
        c = Canvas(48, 48)
        for k in range(5):
            r = 6 + k * 2.5 + i
            glow(c, 24 + (k - 2) * 3, 24 - k * 2, r, (255, 120 + k * 20, 30, 200))
        glow(c, 24, 26, 8, (255, 240, 180, 255), 1.3)
        frames.append(c)
    return frames


def aura(n=4, size=48):
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        ring(c, size / 2, size * 0.7, size * 0.35 * t + 4, 3, (255, 200, 80, int(230 * (1.2 - t))))
        for k in range(5):
            x = size * (0.2 + 0.15 * k)
            y = size * (0.8 - 0.5 * t) - (k % 2) * 4
            c.polygon([(x - 3, y + 3), (x, y - 3), (x + 3, y + 3)], (255, 230, 120, 220))
        frames.append(c)
    return frames


def flash(n=8, size=64):
    """The built-in flash shown when a missile is cancelled."""
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        glow(c, size / 2, size / 2, size * 0.5 * (0.4 + 0.6 * t), (255, 255, 255, int(255 * (1 - t))),
             1.2)
        ring(c, size / 2, size / 2, size * 0.45 * t, 2, (255, 255, 255, int(200 * (1 - t))))
        frames.append(c)
    return frames


def charge(n=8, size=64):
    """The built-in flash when a breakable object bursts."""
    frames = []
    for i in range(n):
        c = Canvas(size, size)
        t = (i + 1) / n
        ring(c, size / 2, size / 2, size * 0.45 * t, 4 * (1 - t) + 1, (255, 255, 255, 230))
        for k in range(8):
            a = k * math.pi / 4
            r = size * 0.4 * t
            c.circle(size / 2 + r * math.cos(a), size / 2 + r * math.sin(a), 2, (255, 255, 220, 220))
        frames.append(c)
    return frames
