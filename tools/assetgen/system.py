"""The engine's own assets in a_system/: cursor, loading picture, markers."""

import math
import os

from canvas import Canvas, rgb, mix, shade
from cursor import cur_bytes
import font5x7
import palette as P


def arrow_cursor():
    """A 32x32 arrow pointing up-left, hot spot at its tip."""
    c = Canvas(32, 32)
    outline = [(0, 0), (0, 21), (5, 16), (9, 25), (13, 23), (9, 15), (16, 15)]
    c.polygon([(x + 0.5, y + 0.5) for x, y in outline], rgb(0x101010))
    inner = [(1.5, 2.5), (1.5, 18.5), (5.5, 14.2), (9.6, 23.0), (11.6, 22.0), (7.6, 13.5),
             (13.0, 13.5)]
    c.polygon(inner, rgb(0xF4F0E0))
    return c


def loading_picture():
    """640x480: a dusk sky over hills with a castle, the title in Latin letters."""
    w, h = 640, 480
    c = Canvas(w, h, rgb(0))
    c.vgradient(0, 0, w, 300, rgb(0x1A2040), rgb(0xC07850))
    c.circle(470, 250, 46, rgb(0xF8D890))
    # Far and near hills.
    far = [(0, 300)] + [(x, 270 - 25 * math.sin(x / 90.0)) for x in range(0, w + 1, 8)] + [(w, 300)]
    c.polygon(far + [(w, h), (0, h)], rgb(0x3A3050))
    near = [(x, 330 - 18 * math.sin(x / 60.0 + 1)) for x in range(0, w + 1, 8)]
    c.polygon(near + [(w, h), (0, h)], rgb(0x202A30))
    # A castle silhouette on the hill.
    base = 300
    c.rect(120, base - 60, 240, base + 10, rgb(0x141820))
    for tx in (110, 230):
        c.rect(tx, base - 95, tx + 20, base + 10, rgb(0x141820))
        c.polygon([(tx - 4, base - 95), (tx + 10, base - 120), (tx + 24, base - 95)], rgb(0x141820))
    c.rect(165, base - 110, 195, base - 60, rgb(0x141820))
    c.polygon([(160, base - 110), (180, base - 140), (200, base - 110)], rgb(0x141820))
    for wx in (140, 175, 210):
        c.rect(wx, base - 40, wx + 6, base - 30, rgb(0xF8C060))
    c.rect(176, base - 95, 184, base - 85, rgb(0xF8C060))
    # Title plate.
    c.rect(0, 380, w, 440, (0, 0, 0, 140))
    font5x7.draw_text_centered(c, w // 2, 392, "NOW LOADING", rgb(0xF0E8D0), 5, rgb(0x302010))
    return c


def next_message_mark():
    """16x16 down-pointing triangle shown when a message continues."""
    c = Canvas(16, 16)
    c.polygon([(2, 4), (14, 4), (8, 13)], rgb(0xF8E8A0))
    c.outline(rgb(0x403010))
    return c


def lock_on_mark():
    """48x48 targeting ring with four ticks."""
    c = Canvas(48, 48)
    c.ring(24, 24, 20, 3, rgb(0xFF4030))
    for x0, y0, x1, y1 in ((24, 0, 24, 12), (24, 36, 24, 47), (0, 24, 12, 24), (36, 24, 47, 24)):
        c.line(x0, y0, x1, y1, rgb(0xFF4030), 3)
    return c


def all_troops_button():
    """64x32 button face: three small banners side by side."""
    c = Canvas(64, 32, rgb(0x304060))
    c.vgradient(0, 0, 64, 32, rgb(0x5070A0), rgb(0x203050))
    for i, col in enumerate((0xE04030, 0x3070E0, 0xE0C030)):
        x = 10 + i * 17
        c.rect(x, 6, x + 2, 27, rgb(0xD0D0D0))
        c.rect(x + 2, 6, x + 12, 15, rgb(col))
    return c


def write_all(root):
    out = os.path.join(root, "a_system")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "mouse.cur"), "wb") as f:
        f.write(cur_bytes(arrow_cursor(), 0, 0))
    loading_picture().save_png(os.path.join(out, "load.png"), opaque=True)
    next_message_mark().save_png(os.path.join(out, "nextmsg.png"))
    lock_on_mark().save_png(os.path.join(out, "lockon.png"))
    all_troops_button().save_png(os.path.join(out, "alltp.png"), opaque=True)
