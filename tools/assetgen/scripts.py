"""Converts the UTF-8 script sources in script_src/ into the scenario's
script files, saved in code page 932 as the engine reads them. Every source
is checked first; a source the engine would reject stops the generator."""

import os
import sys

import scriptcheck

SRC_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "script_src")


def sources():
    """(relative path, text) of every script source, in a stable order."""
    out = []
    for folder, dirs, files in os.walk(SRC_ROOT):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".dat"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    out.append((os.path.relpath(path, SRC_ROOT), f.read()))
    return out


def load_database():
    """Parses every source; returns the checker's parser (db and calls)."""
    return scriptcheck.parse_files(sources())


def write_all(root):
    try:
        load_database()
    except scriptcheck.ScriptError as e:
        sys.exit("script error: %s" % e)
    out_root = os.path.join(root, "a_default", "script")
    for rel, text in sources():
        dest = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "wb") as f:
            f.write(text.encode("cp932"))
