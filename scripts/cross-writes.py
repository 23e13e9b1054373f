#!/usr/bin/env python3
"""Lists assignments in one engine subsystem to a record another subsystem
owns: `eng.<record>.field = ...` and writes through a local reference taken
from `eng.<record>`. A heuristic (it reads the text, not the program), meant to
be read by a person; prints nothing when every write stays at home, and exits
1 otherwise.

  --allow PATH     a file (engine/...) whose writes are listed but let pass
                   (repeatable), for a file whose untangling is under way
"""
import argparse
import pathlib
import re
import sys

OWNER = {"shell": "shell", "session": "session", "game": "script", "script": "script",
         "opcodes": "script", "res": "resources", "gfx": "graphics", "glyphs": "text",
         "text": "text", "input": "shell", "sound": "sound"}
WRITE = r"((?:\.\w+|\[[^\]]*\])+)\s*(=(?!=)|\+=|-=|\|=|&=|\+\+|--)"
DIRECT = re.compile(r"\beng\.(\w+)" + WRITE)
REF = re.compile(r"(\w+)&\s+(\w+)\s*=\s*eng\.(\w+)\b")


def parse_args():
    p = argparse.ArgumentParser(description="Writes of one engine subsystem into another's record.")
    p.add_argument("tree", nargs="?", default=".", help="top of the source tree (default: .)")
    p.add_argument("--allow", action="append", default=[], metavar="PATH", help="a file whose writes pass")
    return p.parse_args()


def main():
    args = parse_args()
    root = pathlib.Path(args.tree) / "engine"
    allowed = set(args.allow)
    found = 0
    for path in sorted(root.rglob("*.cpp")):
        unit = path.relative_to(root).parts[0]
        lines = path.read_text(encoding="utf-8").splitlines()
        refs = {m.group(2): m.group(3) for line in lines for m in REF.finditer(line)
                if not m.group(1).startswith("const")}
        for n, line in enumerate(lines, 1):
            hits = [(m.group(1), m.group(2)) for m in DIRECT.finditer(line)]
            for var, record in refs.items():
                hits += [(record, m.group(1)) for m in re.finditer(r"\b" + var + WRITE, line)]
            for record, field in hits:
                owner = OWNER.get(record)
                if owner and owner != unit:
                    rel = path.relative_to(root.parent).as_posix()
                    found += rel not in allowed
                    note = "  (allowed for now)" if rel in allowed else ""
                    print(f"{rel}:{n}: {unit} writes {record}{field} ({owner}){note}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
