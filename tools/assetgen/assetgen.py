#!/usr/bin/env python3
"""Generates every asset of the default scenario (a_default/) and of the
engine's system folder (a_system/). Run from anywhere:

    python3 tools/assetgen/assetgen.py [group ...]

With no group every asset is written; groups: system, scripts, images, stages, sounds,
music (music calls oggenc and lame).
The output is committed; nothing here is needed to build or play."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import images  # noqa: E402
import music  # noqa: E402
import scripts  # noqa: E402
import sounds  # noqa: E402
import stages  # noqa: E402
import system  # noqa: E402

GROUPS = {
    "system": system.write_all,
    "scripts": scripts.write_all,
    "images": images.write_all,
    "stages": stages.write_all,
    "sounds": sounds.write_all,
    "music": music.write_all,
}


def main(argv):
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    chosen = argv[1:] or list(GROUPS)
    for group in chosen:
        if group not in GROUPS:
            sys.exit("unknown group: %s (known: %s)" % (group, ", ".join(GROUPS)))
        print("assetgen:", group)
        GROUPS[group](root)


if __name__ == "__main__":
    main(sys.argv)
