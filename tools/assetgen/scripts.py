"""Converts the UTF-8 script sources in script_src/ into the scenario's
script files, saved in code page 932 as the engine reads them."""

import os


def write_all(root):
    src_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "script_src")
    out_root = os.path.join(root, "a_default", "script")
    for folder, _dirs, files in os.walk(src_root):
        rel = os.path.relpath(folder, src_root)
        for name in sorted(files):
            if not name.endswith(".dat"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            dest_dir = os.path.normpath(os.path.join(out_root, rel))
            os.makedirs(dest_dir, exist_ok=True)
            with open(os.path.join(dest_dir, name), "wb") as f:
                f.write(text.encode("cp932"))
