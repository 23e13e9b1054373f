#!/usr/bin/env python3
"""Prints which engine subsystems include which: from -> to, counted over all
files and over headers only, then every include that goes against the layer
order below.

A subsystem is a folder under engine/; the files directly in engine/ (the
Engine object that owns every record, and the options it is started with)
count as "(root)", the top layer. A file includes headers only of the layers
below its own, and none of another subsystem in its own layer. The root is
included only by the shell and by the command glue (the handlers the opcode
table registers, engine/script/register_*_commands.cpp, and the engine's side
of a lower subsystem, engine/script/engine_*.cpp). Run from the top of the
tree, or pass the tree as an argument.

  --check          exit 1 when an include goes against the order
  --strict         take no file as still being untangled (the list below)
  --expect FILE    compare the includes refused with FILE's lines instead (for
                   the checker's own test): exit 0 when they are the same
"""
import argparse
import fnmatch
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.M)

# Top to bottom; the subsystems of one line do not include each other.
LAYERS = [
    ["(root)"],
    ["shell"],
    ["dialogs"],
    ["script"],
    ["save", "text"],
    ["graphics", "movie"],
    ["sound", "textout"],
    ["session", "resources", "fields"],
]

# Files that may include the root: the shell, the command glue, and the glue of
# a lower subsystem's work that needs the engine (its message boxes, several
# records at once: engine/script/engine_<subsystem>.cpp).
ROOT_USERS = ["engine/shell/*", "engine/script/register_*_commands.cpp", "engine/script/engine_*.cpp"]

# Files that still include the root while their functions move onto their own
# records. The list may only shrink: a file listed here that no longer includes
# the root fails the check until its line is taken out.
ROOT_UNTANGLING = [
    "engine/dialogs/dialog_flow.cpp",
    "engine/dialogs/display_page.cpp",
    "engine/dialogs/option_flow.cpp",
    "engine/save/save_dump.cpp",
    "engine/script/choice.cpp",
    "engine/script/context_busy.cpp",
    "engine/script/control_flow.cpp",
    "engine/script/default_handlers.cpp",
    "engine/script/disc_commands.cpp",
    "engine/script/flow_input.cpp",
    "engine/script/game_thread.cpp",
    "engine/script/handler_helpers.h",
    "engine/script/menu_refresh.cpp",
    "engine/script/operands.cpp",
    "engine/script/save_flow.cpp",
    "engine/script/scenario_loader.cpp",
    "engine/script/vm.cpp",
    "engine/script/waits.cpp",
    "engine/text/backlog.cpp",
    "engine/text/choice_draw.cpp",
    "engine/text/message_advance.cpp",
    "engine/text/message_render.cpp",
    "engine/text/message_switches.cpp",
    "engine/text/message_text.cpp",
    "engine/text/message_wait.cpp",
    "engine/text/save_load_items.cpp",
]


def unit_of(rel):
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else "(root)"


def parse_args():
    p = argparse.ArgumentParser(description="Cross-include table of the engine's subsystems.")
    p.add_argument("tree", nargs="?", default=".", help="top of the source tree (default: .)")
    p.add_argument("--check", action="store_true", help="fail when an include goes against the layer order")
    p.add_argument("--strict", action="store_true", help="no file is listed as being untangled")
    p.add_argument("--expect", metavar="FILE", help="the refused includes the run must find, no more, no less")
    return p.parse_args()


def layer_of(unit):
    for n, layer in enumerate(LAYERS):
        if unit in layer:
            return n
    return None


def against_order(rel, src, dst):
    """Why an include of `dst` from file `rel` of `src` breaks the order, or None."""
    if dst == "(root)":
        if any(fnmatch.fnmatch(rel, p) for p in ROOT_USERS):
            return None
        return "the root is included only by the shell and the command glue"
    a, b = layer_of(src), layer_of(dst)
    if a is None:
        return f"{src} has no place in the layer order"
    if b is None:
        return f"{dst} has no place in the layer order"
    if a == b:
        return f"{src} and {dst} share a layer"
    if a > b:
        return f"{dst} is above {src}"
    return None


def main():
    args = parse_args()
    root = pathlib.Path(args.tree)
    engine = root / "engine"
    all_files, headers = {}, {}
    refused, untangling = [], set()
    listed = [] if args.strict else ROOT_UNTANGLING
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        rel = path.relative_to(root).as_posix()
        src = unit_of(path.relative_to(engine).as_posix())
        text = path.read_text(encoding="utf-8")
        for m in INCLUDE.finditer(text):
            target = m.group(1)
            dst = unit_of(target)
            if dst == src:
                continue
            key = (src, dst)
            all_files[key] = all_files.get(key, 0) + 1
            if path.suffix == ".h":
                headers[key] = headers.get(key, 0) + 1
            if src == "(root)":
                continue
            why = against_order(rel, src, dst)
            if why is None:
                continue
            if dst == "(root)" and rel in listed:
                untangling.add(rel)
                continue
            line = text.count("\n", 0, m.start()) + 1
            refused.append(f"{rel}:{line}: {src} includes engine/{target} ({why})")
    if args.expect:
        want = pathlib.Path(args.expect).read_text(encoding="utf-8").splitlines()
        for line in sorted(set(want) - set(refused)):
            print(f"missed: {line}")
        for line in sorted(set(refused) - set(want)):
            print(f"unexpected: {line}")
        return 0 if sorted(want) == sorted(refused) else 1
    print(f"{'from':<12}{'to':<12}{'all files':>10}{'headers':>9}")
    for key in sorted(all_files):
        print(f"{key[0]:<12}{key[1]:<12}{all_files[key]:>10}{headers.get(key, 0):>9}")
    pairs = sorted({tuple(sorted(k)) for k in all_files
                    if (k[1], k[0]) in all_files and "(root)" not in k})
    print(f"\ntwo-way pairs of subsystems: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}  ({all_files[(a, b)]} / {all_files[(b, a)]})")
    print("\nlayers, top to bottom: " + " > ".join(" ".join(layer) for layer in LAYERS))
    stale = [rel for rel in listed if rel not in untangling]
    print(f"files listed as still including the root: {len(untangling)}")
    print(f"includes against the layer order: {len(refused)}")
    for line in refused:
        print(f"  {line}")
    for rel in stale:
        print(f"  {rel}: listed as including the root, but it no longer does: take it off the list")
    if args.check and (refused or stale):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
