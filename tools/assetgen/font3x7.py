"""A narrow pixel font, three pixels wide and seven tall (M, N and W
wider), for captions of buttons too small for the 5x7 font: a picture
shown at its own size or stretched never loses a stroke when each word
fits it at one pixel per pixel (upper-case letters only)."""

GLYPHS = {
    "A": ["010", "101", "101", "111", "101", "101", "101"],
    "B": ["110", "101", "101", "110", "101", "101", "110"],
    "C": ["011", "100", "100", "100", "100", "100", "011"],
    "D": ["110", "101", "101", "101", "101", "101", "110"],
    "E": ["111", "100", "100", "110", "100", "100", "111"],
    "F": ["111", "100", "100", "110", "100", "100", "100"],
    "G": ["011", "100", "100", "101", "101", "101", "011"],
    "H": ["101", "101", "101", "111", "101", "101", "101"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "J": ["001", "001", "001", "001", "001", "101", "010"],
    "K": ["101", "101", "110", "100", "110", "101", "101"],
    "L": ["100", "100", "100", "100", "100", "100", "111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["1001", "1001", "1101", "1011", "1001", "1001", "1001"],
    "O": ["010", "101", "101", "101", "101", "101", "010"],
    "P": ["110", "101", "101", "110", "100", "100", "100"],
    "Q": ["010", "101", "101", "101", "101", "010", "001"],
    "R": ["110", "101", "101", "110", "101", "101", "101"],
    "S": ["011", "100", "100", "010", "001", "001", "110"],
    "T": ["111", "010", "010", "010", "010", "010", "010"],
    "U": ["101", "101", "101", "101", "101", "101", "111"],
    "V": ["101", "101", "101", "101", "101", "101", "010"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["101", "101", "101", "010", "101", "101", "101"],
    "Y": ["101", "101", "101", "010", "010", "010", "010"],
    "Z": ["111", "001", "001", "010", "100", "100", "111"],
    " ": ["00"] * 7,
}

HEIGHT = 7


def text_width(text):
    """Glyphs side by side with one blank column between them."""
    glyphs = [GLYPHS.get(ch, GLYPHS[" "]) for ch in text.upper()]
    return sum(len(g[0]) for g in glyphs) + max(len(glyphs) - 1, 0)


def draw_text(canvas, x, y, text, colour):
    """Draws text with its top-left at (x, y); unknown characters are blank."""
    for ch in text.upper():
        rows = GLYPHS.get(ch, GLYPHS[" "])
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    canvas.put(x + gx, y + gy, colour)
        x += len(rows[0]) + 1


def draw_text_centered(canvas, cx, y, text, colour):
    draw_text(canvas, cx - text_width(text) // 2, y, text, colour)
