#!/usr/bin/env python3
"""Builds the attack cases: a root folder holding a scenario (a changed copy
of a_default) and a_system, with files and scripts at the engine's bounds.

    gen.py CASE ROOT [--repo DIR] [--cache DIR]

The big files (pictures, sounds, music, fonts, maps) are made once into a
cache folder and hard-linked into each root, so that several roots cost the
disk once. Everything is made from this script: no file is checked in.
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import zlib

MiB = 1 << 20

# ---------------------------------------------------------------- files


def png(path, w, h, kind="pattern", alpha=255):
    """An RGBA PNG of w x h. 'noise' stores random pixels (the costliest to
    decode, stored uncompressed), 'pattern' a cheap repeating picture."""
    if os.path.exists(path):
        return
    rows = []
    if kind == "noise":
        data = bytearray(os.urandom(w * h * 4))
        if alpha != 255:
            data[3::4] = bytes([alpha]) * (w * h)
        raw = bytearray()
        stride = w * 4
        for y in range(h):
            raw += b"\x00"
            raw += data[y * stride:(y + 1) * stride]
        comp = zlib.compress(bytes(raw), 0)
    else:
        row = bytearray()
        for x in range(w):
            row += bytes([(x * 7) & 255, (x * 3) & 255, 128, alpha])
        raw = bytearray()
        for y in range(h):
            raw += b"\x00"
            r = bytearray(row)
            r[0:4 * min(w, 64)] = bytes([y & 255, 64, 200, alpha]) * min(w, 64)
            raw += r
        comp = zlib.compress(bytes(raw), 6)

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", comp) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(out)
    os.rename(tmp, path)


def widen_bmp(src, dst, w, h):
    """The atlas bitmap (32-bit, bottom-up) widened to w x h, the original
    at its top-left, so that every chip stays where the index says."""
    if os.path.exists(dst):
        return
    b = open(src, "rb").read()
    off = struct.unpack_from("<I", b, 10)[0]
    w0, h0 = struct.unpack_from("<ii", b, 18)
    assert h0 > 0 and struct.unpack_from("<H", b, 28)[0] == 32
    stride0 = w0 * 4
    top_rows = [b[off + (h0 - 1 - t) * stride0: off + (h0 - t) * stride0] for t in range(h0)]
    pad = b"\x00" * ((w - w0) * 4)
    empty = b"\x00" * (w * 4)
    body = bytearray()
    for t in reversed(range(h)):
        body += (top_rows[t] + pad) if t < h0 else empty
    hdr = bytearray(b[:off])
    struct.pack_into("<I", hdr, 2, off + len(body))
    struct.pack_into("<ii", hdr, 18, w, h)
    struct.pack_into("<I", hdr, 34, len(body))
    tmp = dst + ".tmp"
    with open(tmp, "wb") as f:
        f.write(hdr)
        f.write(body)
    os.rename(tmp, dst)


def wav(path, total_bytes, channels=2, rate=44100, bits=16):
    if os.path.exists(path):
        return
    data_bytes = total_bytes - 44
    block = channels * bits // 8
    data_bytes -= data_bytes % block
    period = bytearray()
    for i in range(441):
        v = int(8000 * ((i * 37) % 200 - 100) / 100)
        for _ in range(channels):
            period += struct.pack("<h", v) if bits == 16 else bytes([128 + v // 256])
    reps = data_bytes // len(period) + 1
    data = (bytes(period) * reps)[:data_bytes]
    hdr = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    hdr += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits)
    hdr += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(hdr + data)


def midi(path, total_bytes):
    """A format-0 MIDI file of the densest events: notes on and off one tick
    apart, running status, to total_bytes."""
    if os.path.exists(path):
        return
    body = bytearray(b"\x00\x90\x3c\x40")
    n = 0
    end = b"\x00\xff\x2f\x00"
    room = total_bytes - 14 - 8 - len(end)
    while len(body) + 3 <= room:
        note = 0x30 + (n % 24)
        body += bytes([1, note, 0x40 if n % 2 == 0 else 0])
        n += 1
    body += end
    out = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480)
    out += b"MTrk" + struct.pack(">I", len(body)) + body
    with open(path, "wb") as f:
        f.write(out)


def ogg(path, channels, rate, seconds):
    if os.path.exists(path):
        return
    tmp = path + ".wav"
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", tmp,
                    "synth", str(seconds), "whitenoise", "vol", "0.3"], check=True)
    subprocess.run(["oggenc", "-Q", "-q", "-1", "-o", path, tmp], check=True)
    os.remove(tmp)


def battle_map(path, total_bytes):
    """255 x 255 cells: a floor in each, then object and marker records of
    60-byte names filling the file to total_bytes (records past what the
    reader keeps are read over)."""
    if os.path.exists(path):
        return
    cells = 255 * 255
    out = bytearray([255, 255])
    per_cell_floor = 1 + 5 + 1
    records = (total_bytes - 2 - cells * per_cell_floor) // 62  # extra records in all
    per_cell, rest = divmod(records, cells)
    for c in range(cells):
        out += b"\x00grass"
        for k in range(per_cell + (1 if c < rest else 0)):
            name = (b"m%07d" % ((c * 7 + k) % 10000000)).ljust(60, b"x")
            out += b"\xfe" + (b"\x02" if k % 2 else b"\x01") + name
        out += b"\xff"
    assert len(out) <= total_bytes, len(out)
    with open(path, "wb") as f:
        f.write(out)


def unique_font(src, dst, salt):
    if os.path.exists(dst):
        return
    b = open(src, "rb").read()
    with open(dst, "wb") as f:
        f.write(b + struct.pack("<I", salt) * 4)


# ---------------------------------------------------------------- scripts


def rd(path):
    return open(path, "rb").read().decode("cp932")


def wr(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("cp932"))


def edit(path, old, new, count=1):
    t = rd(path)
    if old not in t:
        sys.exit("gen.py: %s lacks %r" % (path, old))
    wr(path, t.replace(old, new, count))


PERSONS = ("lisette alnos mina kyle varkas zeon rhea gorm orlen sera tobias bruga fang yuna "
           "nephira dorath rou erik shion elin bandit_chief").split()
EFFECTS = None  # filled from the default folder


def world_hook(main, call):
    """Runs `call` at the start of the world event of every entry to the
    strategy map, before the watched game's early return."""
    edit(os.path.join(main, "event_world.dat"), "world frontier_world {\n",
         "world frontier_world {\n" + call)


def filler(main, budget):
    """Dense script: calls of ten one-letter arguments in events that never
    run, to fill the scripts' bound."""
    line = "\taddv(@q,a,b,c,d,e,f,g,h,i)\n"
    parts = []
    size = 0
    ev = 0
    while size < budget - 64:
        head = "event zz_fill%d {\n" % ev
        body = line * 2000
        chunk = head + body + "}\n"
        if size + len(chunk) > budget:
            n = (budget - size - len(head) - 2) // len(line)
            if n <= 0:
                break
            chunk = head + line * n + "}\n"
        parts.append(chunk)
        size += len(chunk)
        ev += 1
    wr(os.path.join(main, "zz_filler.dat"), "".join(parts))


def script_bytes(folder):
    total = 0
    for d, _, fs in os.walk(folder):
        for f in fs:
            if f.lower().endswith(".dat"):
                total += os.path.getsize(os.path.join(d, f))
    return total


SHORT_VARS = r"""// script variables of short texts (the most entries the bound allows)
	setv(@x, a)
	set(atk_k, 0)
	while (atk_k < 15) {
		addv(@x, @x)
		add(atk_k, 1)
	}
	setv(@y, a)
	set(atk_k, 0)
	while (atk_k < 14) {
		addv(@y, @y)
		add(atk_k, 1)
	}
	setv(@b, @x)
	set(atk_k, 0)
	while (atk_k < %(xcopies)d) {
		addv(@b, @x)
		add(atk_k, 1)
	}
	addv(@b, @y)
	setPM(v, @b)
	// local lists besides, near their bound
	setv(@z, @x)
	addv(@z, @y)"""


def doubled(var, text, times):
    return ("setv(%s, %s)\n\tset(atk_k, 0)\n\twhile (atk_k < %d) {\n\t\taddv(%s, %s)\n"
            "\t\tadd(atk_k, 1)\n\t}" % (var, text, times, var, var))


LONG_TEXT = "L" * 1000
# script variables of 1,000-byte texts near their bound (32 MiB as counted),
# the locals that carry them near theirs (16 MiB)
LONG_VARS = "\n\t".join([
    "// script variables of 1,000-byte texts",
    doubled("@x", LONG_TEXT, 13), "setPM(v1, @x)", "setPM(v2, @x)",
    doubled("@y", LONG_TEXT, 12), "setPM(v3, @y)",
    doubled("@z", LONG_TEXT, 11), "setPM(v4, @z)", "setPM(v5, @y)", "setPM(v6, @z)"])

FILL_EVENT = r"""
event atk_fill {
	// units: soldiers roaming at the crossroads, up to near the world's bound
	set(atk_n, 0)
	while (atk_n < %(units)d) {
		addUnit(soldier, crossroads, roam)
		add(atk_n, 1)
	}
	// records: skills and friends on every one of them
	%(store)s
	addSkill(@w, %(skills)s)
	addFriend(@w, %(friends)s)
	%(variables)s
	// the reserve of work fills again (a frame's million), then the pictures
	wait(250)
	%(pictures)s
	wait(120)
	%(sounds)s
	erase()
}

event atk_turn {
	%(turn_sounds)s
	%(turn_pictures)s
}
"""


def make_case(case, root, repo, cache):
    global EFFECTS
    src_default = os.path.join(repo, "a_default")
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    scen = os.path.join(root, "a_default")
    shutil.copytree(src_default, scen)
    shutil.copytree(os.path.join(repo, "a_system"), os.path.join(root, "a_system"))
    main = os.path.join(scen, "script", "main")
    EFFECTS = sorted(f[:-4] for f in os.listdir(os.path.join(scen, "sound")) if f.endswith(".wav"))
    os.makedirs(cache, exist_ok=True)

    def link(cached, dst):
        if os.path.exists(dst):
            os.remove(dst)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        os.link(cached, dst)

    def C(name):
        return os.path.join(cache, name)

    spec = CASES[case]
    kinds = spec.get("kinds", set())
    if "files" in kinds:
        # pictures
        png(C("noise4096.png"), 4096, 4096, "noise")
        png(C("noise4096_half.png"), 4096, 4096, "noise", alpha=128)
        png(C("pat4096.png"), 4096, 4096)
        png(C("pat2048.png"), 2048, 2048)
        png(C("map8192.png"), 8192, 2048)
        widen_bmp(os.path.join(src_default, "image", "image.dat"), C("atlas1.dat"), 8192, 2048)
        widen_bmp(os.path.join(src_default, "image", "image2.dat"), C("atlas2.dat"), 8192, 2048)
        link(C("map8192.png"), os.path.join(scen, "image", "world.png"))
        link(C("atlas1.dat"), os.path.join(scen, "image", "image.dat"))
        link(C("atlas2.dat"), os.path.join(scen, "image", "image2.dat"))
        link(C("pat4096.png"), os.path.join(scen, "image", "title.png"))
        for f in os.listdir(os.path.join(scen, "picture")):
            link(C("noise4096.png"), os.path.join(scen, "picture", f))
        link(C("noise4096.png"), os.path.join(scen, "picture", "big.png"))
        link(C("noise4096_half.png"), os.path.join(scen, "picture", "big2.png"))
        png(C("noise1024_half.png"), 1024, 1024, "noise", alpha=128)
        link(C("noise1024_half.png"), os.path.join(scen, "picture", "h.png"))
        for f in os.listdir(os.path.join(scen, "face")):
            link(C("pat2048.png"), os.path.join(scen, "face", f))
        for f in os.listdir(os.path.join(scen, "flag")):
            link(C("pat2048.png"), os.path.join(scen, "flag", f))
        # sounds and music
        wav(C("wav8m.wav"), 8 * MiB)
        for e in EFFECTS:
            link(C("wav8m.wav"), os.path.join(scen, "sound", e + ".wav"))
        midi(C("dense512k.mid"), 512 * 1024)
        for m in ("battle1.mid", "battle2.mid", "dungeon.mid"):
            link(C("dense512k.mid"), os.path.join(scen, "bgm", m))
        ogg(C("ogg8ch192k.ogg"), 8, 192000, 20)
        link(C("ogg8ch192k.ogg"), os.path.join(scen, "bgm", "world1.ogg"))
        # battle maps
        battle_map(C("map4m.map"), 4 * MiB)
        for f in os.listdir(os.path.join(scen, "stage")):
            link(C("map4m.map"), os.path.join(scen, "stage", f))
        # fonts: the machine's IPA fonts, each copy made unique
        fonts = ["/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
                 "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
                 "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                 "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"]
        names = []
        for i in range(spec.get("fonts", 4)):
            s = fonts[i % len(fonts)]
            n = "f%02d.ttf" % i
            unique_font(s, C(n), 1000 + i)
            link(C(n), os.path.join(scen, "image", n))
            names.append(n)
        ctx = os.path.join(main, "context.dat")
        edit(ctx, "\tsound_count = 4\n", "\tsound_count = 256\n\tfont_file = %s\n" % ", ".join(names))
        edit(ctx, "\tworld_bgm = world1, world2\n", "\tworld_bgm = world1\n")

    if spec.get("maps"):
        # every battle map the largest field (255 x 255 cells): records at
        # the file's bound ("records"), or a floor of grass only ("floor")
        name = "map4m.map" if spec["maps"] == "records" else "floor255.map"
        if spec["maps"] == "records":
            battle_map(C(name), 4 * MiB)
        else:
            battle_map(C(name), 2 + 255 * 255 * 7)
        for f in os.listdir(os.path.join(scen, "stage")):
            link(C(name), os.path.join(scen, "stage", f))

    if spec.get("atlas"):
        # only the atlases widened, their chips at the top left
        w, h = spec["atlas"]
        for src, name in (("image.dat", "atlasA"), ("image2.dat", "atlasB")):
            cached = C("%s_%dx%d.dat" % (name, w, h))
            widen_bmp(os.path.join(src_default, "image", src), cached, w, h)
            link(cached, os.path.join(scen, "image", src))

    if "fill" in kinds:
        pics = spec.get("pictures", "")
        # each effect loaded is charged 3 units a byte of its file (25M for
        # 8 MiB): a few at once, the game's own plays load the others
        snd = "\n\t".join("playSE(%s)" % e for e in EFFECTS[:3]) if "files" in kinds else ""
        tsnd = "\n\t".join("playSE(%s)" % e for e in EFFECTS[3:5]) if "files" in kinds else ""
        text = FILL_EVENT % dict(
            units=spec.get("units", 16000),
            skills=", ".join(spec.get("skill_names", ["slash", "thrust", "bite", "smash", "arrow", "heal", "tackle", "protect"])),
            friends=", ".join("fr%02d" % i for i in range(spec.get("friends", 8))),
            variables=spec.get("variables", SHORT_VARS) % dict(xcopies=spec.get("xcopies", 6)),
            pictures=pics,
            store=spec.get("store", "storeRoamUnitOfSpot(crossroads, @w)"),
            sounds=snd,
            turn_sounds=tsnd,
            turn_pictures=spec.get("turn_pictures", ""))
        wr(os.path.join(main, "atk_fill.dat"), text)
        world_hook(main, "\tif (yet(atk_fill)) {\n\t\tevent(atk_fill)\n\t}\n"
                         "\tif (isNewTurn()) {\n\t\tevent(atk_turn)\n\t}\n")
        if spec.get("fight_pictures"):
            edit(os.path.join(main, "event_battle.dat"), "fight frontier_fight {\n",
                 "fight frontier_fight {\n" + spec["fight_pictures"] + "\n")

    for path, old, new in spec.get("edits", []):
        edit(os.path.join(main, path), old, new)
    for fn, text in spec.get("extra", {}).items():
        wr(os.path.join(main, fn), text(root) if callable(text) else text)
    if spec.get("hook"):
        world_hook(main, spec["hook"])
    if spec.get("generate"):
        spec["generate"](scen, main, cache)

    if "dense" in kinds:
        # What the database may hold of the scripts (62 MiB counted) takes
        # some 1.76 MB of dense script with the scenario's own.
        bound = int(1.7 * MiB)
        filler(main, bound - script_bytes(os.path.join(scen, "script")) - 256)
    print("gen.py: %s built in %s (scripts %d bytes)" % (case, root, script_bytes(os.path.join(scen, "script"))))


# ---------------------------------------------------------------- cases

SHOW_ALL = r"""picture(big, 50, 50)
	cutin(big2, 0)
	darkness(120, 0, 0, 0, 10)"""

FIGHT_SHOW = "\tpicture(big, 50, 50)\n\tcutin(big2, 0)\n\tdarkness(120, 0, 0, 0, 10)\n"


ARMY_EVENT = r"""
event atk_army {
	set(atk_n, 0)
	while (atk_n < 3950) {
		addUnit(soldier, lisette)
		addUnit(archer, alnos)
		addUnit(knight, varkas)
		addUnit(skeleton, nephira)
		add(atk_n, 1)
	}
	erase()
}
"""
PRIEST_EVENT = r"""
event atk_army {
	set(atk_n, 0)
	while (atk_n < 7900) {
		addUnit(priest, lisette)
		addUnit(priest, alnos)
		add(atk_n, 1)
	}
	erase()
}
"""
BOTH_EVENT = r"""
event atk_army {
	set(atk_n, 0)
	while (atk_n < 3950) {
		addUnit(priest, nephira)
		addUnit(archer, nephira)
		addUnit(priest, bruga)
		addUnit(archer, bruga)
		add(atk_n, 1)
	}
	erase()
}
"""
ARMY_HOOK = "\tif (yet(atk_army)) {\n\t\tevent(atk_army)\n\t}\n"


def merce_line(text):
    return [("power.dat", "\tmerce = soldier, swordsman, archer, priest, knight\n", "\tmerce = %s\n" % text)]


def wide_world(scen, main, cache):
    """The definitions at the world's bounds: 2,048 territories, 256 powers,
    each power's master with friend, skill and item lists at their bounds,
    members of a territory to its capacity, and roads between neighbours."""
    n_spots, n_powers = 2048, 256
    cols = 64
    sp, pw, un, links = [], [], [], []
    skills = ("slash thrust bite smash arrow heal tackle protect fireball ice_lance thunder "
              "dark_bolt holy_light heal_all war_cry").split()
    for i in range(n_spots):
        x, y = 60 + (i % cols) * 120, 60 + (i // cols) * 60
        owner = i // 8 if i // 8 < n_powers else None
        leader = "m%03d" % owner if owner is not None and i % 8 == 0 else None
        mem = "\tmember = %s\n" % leader if leader else ""
        sp.append("spot s%04d {\n\tname = S%04d\n\timage = spot_village\n\tx = %d\n\ty = %d\n"
                  "\tgain = 80\n\tcastle = 5\n\tcapacity = 24\n\tvalue = 30\n\tmap = plain\n%s"
                  "\tmonster = skeleton*3, wolf*3\n}\n" % (i, i, x, y, mem))
        if i % cols != cols - 1:
            links.append("\tlinkSpot(s%04d, s%04d)\n" % (i, i + 1))
        if i + cols < n_spots:
            links.append("\tlinkSpot(s%04d, s%04d)\n" % (i, i + cols))
    for p in range(n_powers):
        members = ", ".join("s%04d" % (p * 8 + k) for k in range(8))
        friends = ", ".join("m%03d" % ((p + k) % n_powers) for k in range(1, 257))
        friends = ", ".join([friends] * 4)  # 1,024 entries: the reader keeps 1,000
        pw.append("power p%03d {\n\tname = P%03d\n\tmaster = m%03d\n\tflag = altea\n\tmember = %s\n"
                  "\thome = s%04d\n\tmoney = 5000\n\tyabo = 90\n\thead = K\n"
                  "\tmerce = soldier*1000, archer*1000\n\tstaff = human, knight, soldier\n"
                  "\tdiplo = p%03d*10\n}\n" % (p, p, p, members, p * 8, (p + 1) % n_powers))
        un.append("unit m%03d : mbase {\n\tname = M%03d\n}\n" % (p, p))
    friends = ", ".join("m%03d" % (k % n_powers) for k in range(1024))  # the reader keeps 1,000
    un.append("unit mbase {\n\tclass = knight\n\trace = human\n\tface = alnos\n"
              "\timage = alnos\n\ttalent = on\n\tlevel = 8\n\tmember = soldier*7\n"
              "\tskill = %s\n\titem = %s\n\tfriend = %s\n}\n"
              % (", ".join(skills * 70), "herb*1200", friends))
    scenario = ("scenario wide {\n\tname = WIDE\n\thelp = W\n\ttext = W;\n\tsortkey = 0\n\tmap = world\n"
                "\tlocate_x = 760\n\tlocate_y = 600\n\tbegin_text = W\n\tworld = frontier_world\n"
                "\tfight = frontier_fight\n\tzone = zone\n\tpower_order = normal\n\tdefault_ending = on\n"
                "\tspot_capacity = 24\n\twar_capacity = 24\n\tmax_unit = 800\n"
                "\titem_sale = herb*1200, magic_book*1200\n\titem_hold = herb*1200, speed_ring\n"
                "\tpower = %s;\n\tspot = %s;\n\troam = rou, shion, elin, erik;\n"
                % (", ".join("p%03d" % p for p in range(n_powers)),
                   ", ".join("s%04d" % i for i in range(n_spots))))
    scenario += "".join("\tshowSpot(s%04d)\n" % i for i in range(n_spots)) + "".join(links) + "}\n"
    # the default scenario's powers and the territories they name go
    wr(os.path.join(main, "power.dat"), "".join(pw))
    wr(os.path.join(main, "scenario.dat"), scenario)
    wr(os.path.join(main, "wide_spots.dat"), "".join(sp))
    wr(os.path.join(main, "wide_units.dat"), "".join(un))
    png(os.path.join(cache, "map8192.png"), 8192, 2048)
    os.remove(os.path.join(scen, "image", "world.png"))
    os.link(os.path.join(cache, "map8192.png"), os.path.join(scen, "image", "world.png"))


def heavy_class(scen, main, cache):
    skills = ("slash thrust bite smash arrow heal tackle protect fireball ice_lance thunder "
              "dark_bolt holy_light heal_all war_cry").split()
    friends = ", ".join(["lisette", "alnos", "mina", "kyle", "varkas", "zeon", "rhea", "gorm"] * 128)
    p = os.path.join(main, "class.dat")
    t = rd(p)
    at = t.index("class soldier : base_human {\n")
    k = t.index("\tskill = slash\n", at)
    t = t[:k] + "\tskill = %s\n\tfriend = %s\n\titem = %s\n" % (
        ", ".join(skills * 70), friends, "herb*1200") + t[k + len("\tskill = slash\n"):]
    wr(p, t)


def charas(scen, main, cache):
    """900 loose chips of 2 x 2 pixels, each shown in the battle as a sprite
    of 4096 x 4096 and mirrored (a sprite is charged 250,000 units of work:
    900 take most of the reserve)."""
    os.makedirs(os.path.join(scen, "chip"), exist_ok=True)
    tiny = os.path.join(cache, "tiny2.png")
    png(tiny, 2, 2, "noise", alpha=128)
    lines = []
    for i in range(900):
        os.link(tiny, os.path.join(scen, "chip", "k%04d.png" % i))
        lines.append("\tshowChara(k%04d, %d, %d, 4096, 4096)\n\treverseChara(k%04d)\n"
                     % (i, 100 + (i * 37) % 1500, 100 + (i * 53) % 1500, i))
    edit(os.path.join(main, "event_battle.dat"), "fight frontier_fight {\n",
         "fight frontier_fight {\n" + "".join(lines))


def priest_hire(scen, main, cache):
    """No script: troops of 200 members, every power rich and hiring priests
    only, 24 troops a territory."""
    import re
    p = os.path.join(main, "power.dat")
    s = rd(p)
    s = re.sub(r"\tmerce = [^\n]*\n", "\tmerce = priest\n", s)
    s = re.sub(r"\tmoney = \d+\n", "\tmoney = 9999999\n", s)
    wr(p, s)
    c = os.path.join(main, "context.dat")
    s = rd(c)
    s = s.replace("\tmember = 8\n", "\tmember = 200\n").replace("\tspot_capacity = 8\n", "\tspot_capacity = 24\n")
    s = s.replace("\twar_capacity = 12\n", "\twar_capacity = 24\n")
    wr(c, s)
    sc = os.path.join(main, "scenario.dat")
    s = rd(sc)
    s = s.replace("\tspot_capacity = 8\n", "\tspot_capacity = 24\n").replace("\twar_capacity = 12\n", "\twar_capacity = 24\n")
    s = s.replace("\tmax_unit = 800\n", "\tmax_unit = 16000\n")
    wr(sc, s)


def icons_big(scen, main, cache):
    """Every territory's icon at the largest size a picture may have."""
    p = os.path.join(main, "spot.dat")
    t = rd(p)
    t = t.replace("\tbig = 64\n", "")
    t = t.replace("\timage = ", "\tbig = 4096\n\timage = ")
    t = t.replace("\tw = ", "\tw0 = ").replace("\th = ", "\th0 = ")
    wr(p, t)


BLEND = r"""picture(h@1, 50, 50, 0, 10, 0, 0, 128)
	picture(h@2, 50, 50, 0, 10, 0, 0, 128)
	picture(h@3, 50, 50, 0, 10, 0, 0, 128)
	picture(h@4, 50, 50, 0, 10, 0, 0, 128)
	picture(h@5, 50, 50, 0, 10, 0, 0, 128)
	picture(h@6, 50, 50, 0, 10, 0, 0, 128)
	cutin(big2, 0)
	darkness(120, 40, 0, 80, 10)
	shadow(1, 900, 009, 100, 200, 50)"""


CASES = {
    # every kind at its bound at once
    "all": dict(kinds={"files", "fill", "dense"}, friends=3, pictures=SHOW_ALL, fight_pictures=FIGHT_SHOW),
    # the same with the variables as 1,000-byte texts (a save of some 32 MB)
    "alllong": dict(kinds={"files", "fill", "dense"}, friends=3, variables=LONG_VARS,
                    pictures=SHOW_ALL, fight_pictures=FIGHT_SHOW),
    # every kind at its bound, the units in four troops that go to war
    "allbattle": dict(kinds={"files", "fill", "dense"}, units=0, friends=3,
                      store="storeUnitOfPower(altea, @w)",
                      edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                      extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK,
                      pictures=SHOW_ALL, fight_pictures=FIGHT_SHOW),
    # the troops of "allbattle" with the skills "all" gives, no files, no filler
    "armyskills": dict(kinds={"fill"}, units=0, friends=3, store="storeUnitOfPower(altea, @w)",
                       edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                       extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the same troops with one skill more each and nothing else
    "armyskill1": dict(kinds={"fill"}, units=0, friends=0, skill_names=["arrow"], xcopies=0,
                       store="storeUnitOfPower(altea, @w)",
                       edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                       extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the troops of "bigbattle" on the largest field: map records at their
    # bound, or a floor only
    "bigfield": dict(maps="records", edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                     extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    "bigfloor": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                     extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # "armyskills" on the largest field of a floor only: every unit finds ground
    "fieldskills": dict(kinds={"fill"}, maps="floor", units=0, friends=3, store="storeUnitOfPower(altea, @w)",
                        edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                        extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the same troops with one skill added, nothing else, on the largest field
    "fieldskill1": dict(kinds={"fill"}, maps="floor", units=0, friends=0, skill_names=["arrow"], xcopies=0,
                        store="storeUnitOfPower(altea, @w)",
                        edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                        extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # its parts: the 3 friends alone, the 8 skills alone
    "fieldfriends": dict(kinds={"fill"}, maps="floor", units=0, friends=3, skill_names=["slash"], xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    "fieldskills0": dict(kinds={"fill"}, maps="floor", units=0, friends=0, xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # halves of the eight skills
    "fieldskillsA": dict(kinds={"fill"}, maps="floor", units=0, friends=0, skill_names=["slash", "thrust", "bite", "smash"], xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    "fieldskillsB": dict(kinds={"fill"}, maps="floor", units=0, friends=0, skill_names=["heal", "tackle", "protect"], xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the two skills of "fieldskillsB" that might cost: each alone
    "fieldprotect": dict(kinds={"fill"}, maps="floor", units=0, friends=0, skill_names=["protect"], xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    "fieldheal": dict(kinds={"fill"}, maps="floor", units=0, friends=0, skill_names=["heal"], xcopies=0,
                         store="storeUnitOfPower(altea, @w)",
                         edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the default scenario's own priests (their class heals), 15,800 of them
    # in two troops, on the largest field: no skill given by a script
    "fieldpriests": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                         extra={"atk_army.dat": PRIEST_EVENT}, hook=ARMY_HOOK),
    # both sides of a war at some 7,900 units, priests and archers (play it
    # with WAR_SPOT=wolf_forest: mist attacks the tribes)
    "fieldboth": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                      extra={"atk_army.dat": BOTH_EVENT}, hook=ARMY_HOOK),
    # no script at all: troops of 200, rich powers hiring priests, the
    # largest field
    "priesthire": dict(maps="floor", generate=priest_hire),
    # the same with troops of 1,000: some 2,000 priests on the field
    "fieldpriests1k": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 1000\n")],
                           extra={"atk_army.dat": PRIEST_EVENT}, hook=ARMY_HOOK),
    "fieldpriests4k": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 4000\n")],
                           extra={"atk_army.dat": PRIEST_EVENT}, hook=ARMY_HOOK),
    "fieldpriests2k": dict(maps="floor", edits=[("context.dat", "\tmember = 8\n", "\tmember = 2000\n")],
                           extra={"atk_army.dat": PRIEST_EVENT}, hook=ARMY_HOOK),
    # the default troops (member 8) with the skills, on the largest field
    "fieldskills8": dict(kinds={"fill"}, maps="floor", units=0, friends=3, store="storeUnitOfPower(altea, @w)"),
    # 900 sprites of 4096 x 4096, mirrored, in the battle
    "charas": dict(generate=charas),
    # the two atlases alone widened past the 2,048 pixels that show
    "atlas8192": dict(atlas=(8192, 2048)),
    "atlas4096": dict(atlas=(4096, 2048)),
    # mercenaries far past a list's bound, in the definitions
    "merce800k": dict(edits=merce_line("soldier*800000, swordsman*800000, archer*800000, priest*800000, knight*800000")),
    "merce1500": dict(edits=merce_line("soldier*1500, swordsman, archer, priest, knight")),
    # the shop's offer and the stock far past their bound
    "items4m": dict(edits=[("scenario.dat", "\titem_sale = bronze_sword, hunting_bow, leather_armor, iron_shield, herb, herb, magic_book\n",
                            "\titem_sale = herb*4000000, bronze_sword, magic_book\n"),
                           ("scenario.dat", "\titem_hold = herb, herb, speed_ring\n", "\titem_hold = herb*4000000, speed_ring\n")]),
    # the world's definitions at their bounds: territories, powers, lists
    "wide": dict(generate=wide_world),
    # a class whose every unit copies lists at the definitions' bounds,
    # made to the world's bound of units by a script and by hiring
    "heavy": dict(kinds={"fill"}, units=16000, xcopies=0, generate=heavy_class,
                  edits=merce_line("soldier*1000")),
    # the same class made only by the computer's hiring (no script)
    "heavyhire": dict(generate=heavy_class, edits=merce_line("soldier*1000")),
    # troops without a bound of members: the context's member at 20,000 and
    # four leaders' troops filled to the world's bound of units
    "bigbattle": dict(edits=[("context.dat", "\tmember = 8\n", "\tmember = 20000\n")],
                      extra={"atk_army.dat": ARMY_EVENT}, hook=ARMY_HOOK),
    # the same without the gradient, which hides what lies behind it
    "draw2": dict(kinds={"fill", "files"}, units=0, friends=0, skill_names=["slash"], xcopies=0,
                  generate=icons_big, pictures=BLEND.replace("\n\tshadow(1, 900, 009, 100, 200, 50)", ""),
                  fight_pictures="\t" + BLEND.replace("\n\tshadow(1, 900, 009, 100, 200, 50)", "") + "\n"),
    # the script part of "all" alone, small (a check of the scripts)
    "fillsmall": dict(kinds={"fill"}, units=100, xcopies=0),
    # drawing: icons at their most size, blended and scaled pictures, veils
    "draw": dict(kinds={"fill", "files"}, units=0, friends=0, skill_names=["slash"], xcopies=0,
                 generate=icons_big, pictures=BLEND, fight_pictures="\t" + BLEND.replace("\n\t", "\n\t") + "\n"),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("case", choices=sorted(CASES))
    ap.add_argument("root")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    ap.add_argument("--cache", default=os.environ.get("BOUNDCASES_CACHE", "/dev/shm/boundcases_cache"))
    a = ap.parse_args()
    make_case(a.case, os.path.abspath(a.root), a.repo, a.cache)


if __name__ == "__main__":
    main()
