#!/usr/bin/env python3
"""Prints which engine subsystems include which: from -> to, counted over all
files and over headers only, then any pair that includes each other both ways.

A subsystem is a folder under engine/; the files directly in engine/ (the
Engine object that owns every record) count as "(root)". Run from the top of
the tree, or pass the tree as the first argument.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.M)


def unit_of(rel):
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else "(root)"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    engine = root / "engine"
    all_files, headers = {}, {}
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        src = unit_of(path.relative_to(engine).as_posix())
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            dst = unit_of(target)
            if dst == src:
                continue
            key = (src, dst)
            all_files[key] = all_files.get(key, 0) + 1
            if path.suffix == ".h":
                headers[key] = headers.get(key, 0) + 1
    print(f"{'from':<12}{'to':<12}{'all files':>10}{'headers':>9}")
    for key in sorted(all_files):
        print(f"{key[0]:<12}{key[1]:<12}{all_files[key]:>10}{headers.get(key, 0):>9}")
    pairs = sorted({tuple(sorted(k)) for k in all_files
                    if (k[1], k[0]) in all_files and "(root)" not in k})
    print(f"\ntwo-way pairs of subsystems: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}  ({all_files[(a, b)]} / {all_files[(b, a)]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
