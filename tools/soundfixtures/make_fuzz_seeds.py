#!/usr/bin/env python3
"""Makes the sound fuzzer's Ogg seeds (fuzz/sound_corpus/).

Each seed is the header pages of tests/fixtures/sound/tone_300ms.ogg
followed by false pages: 32 bytes each, a capture pattern and a header
whose segment table claims a page of about 57 KB. A false page costs the
page search anything only when the file holds the page it claims, so the
seeds are as large as the fuzzer's inputs may be (its -max_len, in the
README's command): libFuzzer grows its inputs slowly past the largest seed.

  headers_then_false_pages.ogg          flags 0xFF, which no page has
  headers_false_pages_then_sound.ogg    flags 0, which a page may have (only
                                        the checksum refutes them), then
                                        the fixture's sound pages

Run once by hand when the fixture or -max_len changes; the outputs are
committed. Usage: make_fuzz_seeds.py [OUT_DIR]
"""

import os
import struct
import sys

MAX_LEN = 131072  # the sound fuzzer's -max_len
UNIT = 32

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
fixture = os.path.join(root, "tests", "fixtures", "sound", "tone_300ms.ogg")
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "fuzz", "sound_corpus")


def pages(data):
    """The file's pages as byte strings, in order."""
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"OggS":
            raise SystemExit("%s: no page at byte %d" % (fixture, at))
        count = data[at + 26]
        table = data[at + 27:at + 27 + count]
        end = at + 27 + count + sum(table)
        yield data[at:end]
        at = end


def granule(page):
    return struct.unpack_from("<q", page, 6)[0]


with open(fixture, "rb") as f:
    all_pages = list(pages(f.read()))
# The Vorbis header pages come first, each with a granule position of 0.
split = next(i for i, page in enumerate(all_pages) if granule(page) != 0)
headers = b"".join(all_pages[:split])
sound = b"".join(all_pages[split:])


def false_pages(flags, size):
    """size bytes of false pages; the last one cut short if need be."""
    unit = b"OggS\0" + bytes([flags]) + b"\xff" * (UNIT - 6)
    return (unit * (size // UNIT + 1))[:size]


# Before the sound pages the false pages are whole, the bytes left over
# zeros ahead of them, so that the search meets the first sound page where
# it begins.
room = MAX_LEN - len(headers) - len(sound)
seeds = {
    "headers_then_false_pages.ogg": headers + false_pages(0xFF, MAX_LEN - len(headers)),
    "headers_false_pages_then_sound.ogg":
        headers + bytes(room % UNIT) + false_pages(0, room - room % UNIT) + sound,
}
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    assert len(data) == MAX_LEN
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
