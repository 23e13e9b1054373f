#!/usr/bin/env python3
"""Prints which engine subsystems include which: from -> to, counted over all
files and over headers only, then any pair that includes each other both ways.

A subsystem is a folder under engine/; the files directly in engine/ (the
Engine object that owns every record) count as "(root)". Run from the top of
the tree, or pass the tree as an argument.

  --check          exit 1 when any pair includes each other both ways
  --allow A:B      a pair the check lets pass (repeatable), for a pair whose
                   untangling is under way
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.M)


def unit_of(rel):
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else "(root)"


def parse_args():
    p = argparse.ArgumentParser(description="Cross-include table of the engine's subsystems.")
    p.add_argument("tree", nargs="?", default=".", help="top of the source tree (default: .)")
    p.add_argument("--check", action="store_true", help="fail when two subsystems include each other")
    p.add_argument("--allow", action="append", default=[], metavar="A:B", help="a two-way pair the check lets pass")
    return p.parse_args()


def main():
    args = parse_args()
    root = pathlib.Path(args.tree)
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
    allowed = {tuple(sorted(a.split(":", 1))) for a in args.allow}
    refused = 0
    for a, b in pairs:
        note = "" if (a, b) in allowed else "  (not allowed)"
        refused += note != ""
        print(f"  {a} <-> {b}  ({all_files[(a, b)]} / {all_files[(b, a)]}){note}")
    if args.check and refused:
        print(f"{refused} pair(s) of subsystems include each other: the lower one may not include the upper one's headers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
