#!/usr/bin/env python3
"""Lists writes in one engine subsystem into a record another subsystem owns,
and exits 1 when there is any. A heuristic (it reads the text, not the
program), meant to be read by a person; prints nothing when every write stays
at home.

What it follows, in every file under engine/ (headers too):
  - the Engine handed in (`Engine& eng`, any name): `eng.sound.x = ...`, the
    member naming the record (the members of `Engine` in engine/engine.h);
  - a reference or pointer to a subsystem's type (`SoundState& snd`,
    `SoundChannel* ch`), the type's home being the folder of the header that
    defines it among the records' headers;
  - a reference or pointer taken from one of those (`auto& ch =
    eng.sound.channels[i];`, `auto* p = &snd.duck;`, `for (auto& ch :
    snd.channels)`), which belongs to the record it was taken from;
and counts as a write an assignment (`=`, `+=`, ...), `++`/`--` either side,
and a store into an atomic (`.store(`, `.exchange(`, `.fetch_add(`, ...).
Names are scoped to the braces they are declared in.

  --allow PATH     a file (engine/...) whose writes are listed but let pass
                   (repeatable), for a file whose untangling is under way
  --expect FILE    compare the lines printed with FILE's instead (for the
                   checker's own test): exit 0 when they are the same
"""
import argparse
import pathlib
import re
import sys

# The records' headers live in the folder of the subsystem that owns them;
# these few records sit in a folder of another name.
FOLDER_OWNER = {}
ACCESS = r"(?:\s*(?:\.|->)\s*\w+|\s*\[[^\];]*\])"
ASSIGN = r"\s*(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)"
# a store into an atomic, or a member call that changes a container
CHANGE = (r"\s*(?:\.|->)\s*(?:store|exchange|fetch_add|fetch_sub|fetch_or|fetch_and|fetch_xor|fill|clear|assign"
          r"|push_back|emplace_back|pop_back|insert|erase|resize|reserve|shrink_to_fit|swap|reset|append)\s*\(")
# the destination of a call that fills memory
FILL = re.compile(r"\b(?:std::)?(?:memcpy|memset|memmove|fill_n|fill)\s*\(\s*&?\s*(\w+)(" + ACCESS + r"*)")
TYPE_DEF = re.compile(r"^\s*(?:struct|class)\s+(\w+)\b(?!\s*;)", re.M)
MEMBER = re.compile(r"^\s+(?:std::atomic<)?([A-Z]\w*)>?\*?\s+(\w+)\s*(?:=[^;]*)?;", re.M)
INCLUDE = re.compile(r'#\s*include\s+"(engine/[^"]+)"')
# `Type& name` or `Type* name`, not const, in a parameter list or a
# declaration: the type, the name.
TYPED = re.compile(r"(?<![\w:.>])(const\s+)?(?:q::)?(\w+)\s*([&*])\s*(\w+)\s*(?=[,)=;:{\[]|$)")
# `auto& name = expr` / `auto* name = &expr` / `Type& name = expr` / `for (auto& name : expr)`
RETURNS_REF = re.compile(r"(?<![\w:])(?:q::)?(\w+)\s*&\s*(\w+)\s*\((?=[^;]*\)\s*(?:const\s*)?\{)")
BOUND = re.compile(r"(const\s+)?(?:q::)?(\w+)\s*([&*])\s*(\w+)\s*(=|:)(?!=|:)\s*&?\s*(\w+)(" + ACCESS + r"*)")


def parse_args():
    p = argparse.ArgumentParser(description="Writes of one engine subsystem into another's record.")
    p.add_argument("tree", nargs="?", default=".", help="top of the source tree (default: .)")
    p.add_argument("--allow", action="append", default=[], metavar="PATH", help="a file whose writes pass")
    p.add_argument("--expect", metavar="FILE", help="the lines the run must print, no more, no less")
    return p.parse_args()


def unit_of(engine, path):
    parts = path.relative_to(engine).parts
    return parts[0] if len(parts) > 1 else "(root)"


def record_types(engine):
    """The Engine's members (name -> owner) and every type defined in the
    records' headers (type -> owner)."""
    root = engine / "engine.h"
    if not root.exists():
        return {}, {}
    text = root.read_text(encoding="utf-8")
    headers = {}
    pending = INCLUDE.findall(text)
    while pending:
        rel = pending.pop()
        path = engine.parent / rel
        if rel in headers or not path.exists() or len(pathlib.Path(rel).parts) < 3:
            continue
        owner = pathlib.Path(rel).parts[1]
        headers[rel] = owner
        # a record's header brings the subsystem's own headers it builds on
        pending += [r for r in INCLUDE.findall(path.read_text(encoding="utf-8"))
                    if pathlib.Path(r).parts[1:2] == (owner,)]
    types = {}
    for rel, owner in headers.items():
        for name in TYPE_DEF.findall((engine.parent / rel).read_text(encoding="utf-8")):
            types[name] = FOLDER_OWNER.get(owner, owner)
    types["Engine"] = "(root)"
    body = text[text.find("struct Engine"):]
    body = body[:body.find("\n};")]
    members = {name: types[t] for t, name in MEMBER.findall(body) if t in types}
    return members, types


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])'", "' '", text)
    return re.sub(r"//[^\n]*", "", text)


class Scope:
    """Names bound to a record, each with the brace depth it lives at."""

    def __init__(self):
        self.names = {}      # name -> (owner or "(root)" for an Engine, depth)
        self.pending = {}    # parameters waiting for their function's body
        self.functions = {}  # functions of this file returning a reference into a record: name -> owner

    def owner_of(self, name, members, first_member):
        bound = self.names.get(name) or self.pending.get(name)
        if not bound:
            return None
        owner = bound[0]
        if owner == "(root)":
            return members.get(first_member)
        return owner

    def bind(self, name, owner, depth, parameter, kind):
        if parameter:
            self.pending[name] = (owner, depth + 1, kind)
        else:
            self.names[name] = (owner, depth, kind)

    def kind(self, name):
        bound = self.names.get(name) or self.pending.get(name)
        return bound[2] if bound else None

    def open(self, depth):
        for name, (owner, _, kind) in self.pending.items():
            self.names[name] = (owner, depth, kind)
        self.pending = {}

    def close(self, depth):
        self.names = {n: v for n, v in self.names.items() if v[1] <= depth}

    def end_statement(self):
        self.pending = {}


def first_member(access):
    m = re.match(r"\s*(?:\.|->)\s*(\w+)", access)
    return m.group(1) if m else None


def owner_through(scope, members, name, access):
    owner = scope.owner_of(name, members, first_member(access))
    if owner is None:
        return None
    bound = scope.names.get(name) or scope.pending.get(name)
    if bound[0] == "(root)" and not access.strip():
        return "(root)"
    return owner


def heads(scope, name_filter=None):
    """Every name bound now, and the pattern its writes start with."""
    for name in list(scope.names) + list(scope.pending):
        yield name, r"(?<![\w.>])" + name
    for name in scope.functions:
        yield name, r"(?<![\w.>])" + name + r"\s*\([^()]*\)"


def scan(path, engine, members, types):
    unit = unit_of(engine, path)
    lines = strip_comments(path.read_text(encoding="utf-8")).split("\n")
    scope = Scope()
    depth = 0
    found = []
    for n, line in enumerate(lines, 1):
        in_parens = line.count("(") > line.count(")") or re.search(r"\w\s*\(.*[&*]\s*\w+\s*[,)]", line)
        # a function that hands out a reference into another subsystem's record
        for m in RETURNS_REF.finditer(line):
            if m.group(1) in types and types[m.group(1)] != unit:
                scope.functions[m.group(2)] = types[m.group(1)]
        # names this line binds
        bound_here = set()
        for m in BOUND.finditer(line):
            const, typ, kind, name, sep, src, access = m.groups()
            if const:
                continue
            owner = owner_through(scope, members, src, access)
            if owner is None and src in scope.functions:
                owner = scope.functions[src]
            if owner and owner != "(root)":
                scope.bind(name, owner, depth, sep == ":", kind)
                bound_here.add(name)
            elif typ in types:
                scope.bind(name, types[typ], depth, False, kind)
                bound_here.add(name)
        for m in TYPED.finditer(line):
            const, typ, kind, name = m.groups()
            if const or name in bound_here or typ not in types:
                continue
            after = line[m.end():].lstrip()
            parameter = bool(in_parens) and not after.startswith("=")
            scope.bind(name, types[typ], depth, parameter, kind)
            bound_here.add(name)
        # writes on this line
        for name, head in heads(scope):
            for m in re.finditer(head + r"(" + ACCESS + r"+)(?:" + ASSIGN + r"|" + CHANGE + r")", line):
                note(found, scope, members, unit, n, name, m.group(1))
            for m in re.finditer(r"(?:\+\+|--)\s*" + head + r"(" + ACCESS + r"+)", line):
                note(found, scope, members, unit, n, name, m.group(1))
            if name not in bound_here and scope.kind(name) == "&":
                for m in re.finditer(head + r"\s*(?:=(?!=)|" + CHANGE[3:] + r")", line):
                    note(found, scope, members, unit, n, name, "")
        for m in FILL.finditer(line):
            note(found, scope, members, unit, n, m.group(1), m.group(2))
        for ch in line:
            if ch == "{":
                depth += 1
                scope.open(depth)
            elif ch == "}":
                depth -= 1
                scope.close(depth)
            elif ch == ";" and depth >= 0:
                scope.end_statement()
    return found


def note(found, scope, members, unit, n, name, access):
    owner = scope.functions.get(name) or owner_through(scope, members, name, access)
    if not owner or owner == unit or owner == "(root)":
        return
    what = name + re.sub(r"\s+", "", access)
    if name in scope.functions:
        what = name + "()" + re.sub(r"\s+", "", access)
    if (n, what) not in [(f[0], f[1]) for f in found]:
        found.append((n, what, unit, owner))


def main():
    args = parse_args()
    engine = pathlib.Path(args.tree) / "engine"
    members, types = record_types(engine)
    allowed = set(args.allow)
    refused = 0
    printed = []
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        rel = path.relative_to(engine.parent).as_posix()
        for n, what, unit, owner in scan(path, engine, members, types):
            refused += rel not in allowed
            note_text = "  (allowed for now)" if rel in allowed else ""
            printed.append(f"{rel}:{n}: {unit} writes {what} ({owner}){note_text}")
    if args.expect:
        want = pathlib.Path(args.expect).read_text(encoding="utf-8").splitlines()
        for line in sorted(set(want) - set(printed)):
            print(f"missed: {line}")
        for line in sorted(set(printed) - set(want)):
            print(f"unexpected: {line}")
        return 0 if sorted(want) == sorted(printed) else 1
    for line in printed:
        print(line)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
