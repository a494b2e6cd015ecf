"""How every person and monster of the default scenario looks: the sprite
(atlas chip named after the unit or class), its size, and the colours that
the face and the standing picture share."""

from canvas import rgb
from figures import Look, skeleton_look
import palette as P

RED, BLUE, GREEN, PURPLE, GREY = (P.POWER[k] for k in ("red", "blue", "green", "purple", "grey"))
BLONDE = rgb(0xE8C860)
BROWN = rgb(0x6A4028)
BLACK = rgb(0x282830)
SILVER = rgb(0xC8C8D8)
WHITE_HAIR = rgb(0xE8E8F0)
GINGER = rgb(0xC86830)
DARK_SKIN = rgb(0xB88058)
FUR = rgb(0x9A7A58)
STEEL_DARK = rgb(0x4A4A58)

# name -> (kind, look or colour, sprite size)
CAST = {
    # Altea
    "lisette": ("person", Look(hair=BLONDE, cloth=RED, trim=P.GOLD, hair_style="long", head="crown",
                               weapon="sword", cape=rgb(0xF0F0F8)), 40),
    "alnos": ("person", Look(hair=BROWN, cloth=RED, armor=P.STEEL, head="helmet", weapon="spear",
                             shield=True, beard=True), 40),
    "mina": ("person", Look(hair=GINGER, cloth=rgb(0xF0F0F0), trim=RED, hair_style="tied",
                            robe=True, weapon="staff"), 40),
    "kyle": ("person", Look(hair=BLONDE, cloth=rgb(0x4A8040), trim=RED, hair_style="spiky",
                            weapon="bow", ears="elf"), 40),
    # Gald
    "varkas": ("person", Look(hair=BLACK, cloth=PURPLE, armor=STEEL_DARK, trim=P.GOLD, head="horns",
                              weapon="sword", cape=rgb(0x501830), beard=True), 48),
    "zeon": ("person", Look(hair=SILVER, cloth=PURPLE, trim=P.GOLD, robe=True, weapon="staff",
                            hair_style="long"), 40),
    "rhea": ("person", Look(hair=rgb(0xA02838), cloth=PURPLE, armor=rgb(0x9090A8), hair_style="tied",
                            weapon="spear"), 40),
    "gorm": ("person", Look(hair=BROWN, cloth=PURPLE, armor=STEEL_DARK, head="helmet", weapon="axe",
                            shield=True, beard=True, skin=DARK_SKIN), 44),
    # Selen
    "orlen": ("person", Look(hair=WHITE_HAIR, cloth=BLUE, trim=rgb(0xA0D0FF), robe=True,
                             weapon="staff", ears="elf", hair_style="long", beard=True), 40),
    "sera": ("person", Look(hair=rgb(0x90C0F0), cloth=rgb(0xF0F0FF), trim=BLUE, robe=True,
                            weapon="staff", ears="elf", hair_style="long", head="circlet"), 40),
    "tobias": ("person", Look(hair=BROWN, cloth=BLUE, armor=P.STEEL, weapon="sword", shield=True),
               40),
    # Tribes
    "bruga": ("person", Look(hair=rgb(0x5A3A20), cloth=GREEN, skin=DARK_SKIN, weapon="axe",
                             ears="beast", hair_style="spiky", beard=True, cape=FUR), 48),
    "fang": ("person", Look(hair=rgb(0x707078), cloth=GREEN, weapon="bow", ears="beast",
                            hair_style="spiky", head="bandana", trim=rgb(0xE0C040)), 40),
    "yuna": ("person", Look(hair=rgb(0xE0E0D0), cloth=rgb(0x6A9A48), trim=rgb(0xE06060), robe=True,
                            weapon="staff", ears="beast", hair_style="long"), 40),
    # Mist
    "nephira": ("person", Look(hair=rgb(0x6030A0), cloth=rgb(0x302840), trim=rgb(0xB060F0),
                               robe=True, weapon="staff", head="witch", hair_style="long"), 44),
    "dorath": ("person", Look(hair=BLACK, cloth=rgb(0x303038), armor=rgb(0x404050), head="helmet",
                              weapon="sword", shield=True, pale=True, trim=rgb(0x8050C0)), 44),
    # Roamers and others
    "rou": ("person", Look(hair=BLACK, cloth=rgb(0x806850), trim=rgb(0xC0A070), hair_style="tied",
                           weapon="sword", cape=rgb(0x5A4A3A)), 40),
    "shion": ("person", Look(hair=rgb(0x40A0A0), cloth=rgb(0x306878), trim=rgb(0xE0E0A0), robe=True,
                             weapon="staff", ears="elf", hair_style="long"), 40),
    "bandit_chief": ("person", Look(hair=GINGER, cloth=rgb(0x7A5A3A), trim=rgb(0x3A2A1A),
                                    weapon="axe", head="bandana", beard=True, skin=DARK_SKIN), 44),
    # Classes
    "soldier": ("person", Look(hair=BROWN, cloth=rgb(0x4070B0), armor=rgb(0xA8B0B8), head="helmet",
                               weapon="sword", shield=True), 32),
    "swordsman": ("person", Look(hair=BROWN, cloth=rgb(0x5A7AB0), weapon="sword"), 32),
    "knight": ("person", Look(hair=BROWN, cloth=rgb(0x305090), armor=P.STEEL, head="helmet",
                              weapon="spear", shield=True), 36),
    "archer": ("person", Look(hair=rgb(0x8A5A30), cloth=rgb(0x4A7A3A), weapon="bow",
                              head="bandana", trim=rgb(0xC0A060)), 32),
    "mage": ("person", Look(hair=BROWN, cloth=rgb(0x7040A0), trim=P.GOLD, robe=True, weapon="staff",
                            head="hood"), 32),
    "priest": ("person", Look(hair=BLONDE, cloth=rgb(0xF0F0F0), trim=rgb(0x4080D0), robe=True,
                              weapon="staff", hair_style="long"), 32),
    "summoner": ("person", Look(hair=rgb(0x40A060), cloth=rgb(0x205060), trim=rgb(0x80E0C0),
                                robe=True, weapon="staff", head="hood"), 32),
    "lancer": ("person", Look(hair=BROWN, cloth=rgb(0x806030), armor=rgb(0xA8A8A8), weapon="spear",
                              head="helmet"), 32),
    "scout": ("person", Look(hair=rgb(0x606060), cloth=rgb(0x5A6A3A), weapon="dagger", ears="beast",
                             hair_style="spiky"), 32),
    "warrior": ("person", Look(hair=rgb(0x4A3020), cloth=rgb(0x7A4A2A), weapon="axe", ears="beast",
                               skin=DARK_SKIN, hair_style="spiky"), 36),
    "shaman": ("person", Look(hair=rgb(0xD0D0C0), cloth=rgb(0x5A8A40), trim=rgb(0xE0A040),
                              robe=True, weapon="staff", ears="beast", hair_style="long"), 32),
    "darkknight": ("person", Look(hair=BLACK, cloth=rgb(0x302838), armor=rgb(0x484858),
                                  head="helmet", weapon="sword", trim=rgb(0x9050D0)), 36),
    "witch": ("person", Look(hair=rgb(0x402060), cloth=rgb(0x382848), trim=rgb(0xA050E0),
                             robe=True, weapon="staff", head="witch", hair_style="long"), 32),
    "bandit": ("person", Look(hair=rgb(0x5A3A20), cloth=rgb(0x6A5A40), trim=rgb(0x3A2A1A),
                              weapon="dagger", head="bandana"), 32),
    # Monsters
    "slime": ("slime", rgb(0x50B8F0), 32),
    "skeleton": ("person", skeleton_look(), 32),
    "wolf": ("wolf", rgb(0x8A8A98), 36),
    "golem": ("golem", rgb(0x9A8E7A), 56),
    "wisp": ("wisp", None, 32),
    "dragon": ("dragon", rgb(0xB03828), 80),
}

def walking():
    """Everybody who walks on two feet is drawn from a walking sheet (tkool =
    on): eight directions of three steps, the weapon apart."""
    return [name for name, (kind, _look, _size) in CAST.items() if kind == "person"]

# Power colours used by flags and by the map.
POWER_COLOURS = {"altea": RED, "gald": PURPLE, "selen": BLUE, "tribes": GREEN, "mist": GREY}
