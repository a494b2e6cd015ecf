"""The shared colours of every generated picture, so that they read as one set."""

from canvas import rgb

INK = rgb(0x181820)
PAPER = rgb(0xF4EEDC)
SKIN = rgb(0xF0C8A0)
SKIN_DARK = rgb(0xC89870)
GRASS = rgb(0x6A9A48)
GRASS_DARK = rgb(0x4E7A36)
DIRT = rgb(0xA08058)
SAND = rgb(0xD8C088)
WATER = rgb(0x3C70B0)
WATER_LIGHT = rgb(0x6090D0)
STONE = rgb(0x8A8A90)
STONE_DARK = rgb(0x5A5A62)
WOOD = rgb(0x7A5030)
SNOW = rgb(0xE8F0F8)
STEEL = rgb(0xC0C8D0)
GOLD = rgb(0xE0B040)

# One colour per power; flags, unit trims and map rings use them.
POWER = {
    "red": rgb(0xC83828),
    "blue": rgb(0x2858C0),
    "green": rgb(0x389838),
    "yellow": rgb(0xD8B020),
    "purple": rgb(0x8040B0),
    "grey": rgb(0x707070),
}
