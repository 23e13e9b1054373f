#!/usr/bin/env python3
"""Checks that only platform/ and common/ reach the system.

Every source file of the engine, the frontends, the updater and the tools may
include only the headers its layer allows:
  * project headers of the layers below it (the engine sees the platform's
    interfaces, platform/*.h, never a backend; only a frontend or a program's
    main file picks a backend);
  * the C++ standard library, without the file and process headers in the
    engine and the frontends (<fstream>, <filesystem>, <iostream>, ...), and
    the few header-only data libraries listed below.
System and library headers (POSIX, SDL, ALSA, FreeType, fontconfig, FFmpeg,
iconv, libpng, ...) belong to platform/ and common/. The engine and the
frontends also may not open files or start processes by name (fopen, ::open,
std::ofstream, system, ...): they call common/ or platform/ for that.

  scripts/check-boundary.py [TREE]
Prints one line per problem ("FILE:LINE: ...") and exits 1 when there is any.
  scripts/check-boundary.py TREE --expect FILE
Exits 0 only when the problems found are exactly the lines of FILE (the test
of the check itself, on a tree of deliberately bad files).
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

STD_CORE = {
    "algorithm", "any", "array", "atomic", "bit", "bitset", "cassert", "cctype", "cerrno", "charconv", "chrono",
    "cinttypes", "climits", "cmath", "compare", "concepts", "condition_variable", "cstddef", "cstdint", "cstdio",
    "cstdlib", "cstring", "deque", "exception", "functional", "initializer_list", "iterator", "limits", "list",
    "map", "memory", "mutex", "new", "numeric", "optional", "queue", "random", "ranges", "set", "shared_mutex",
    "span", "stdexcept", "string", "string_view", "system_error", "thread", "tuple", "type_traits", "unordered_map",
    "unordered_set", "utility", "variant", "vector", "version",
}
STD_FILES = {"filesystem", "fstream", "iostream", "istream", "ostream", "sstream", "iomanip"}
DATA_LIBRARIES = {"nlohmann/json.hpp", "nlohmann/json_fwd.hpp"}
INTRINSICS = {"immintrin.h"}

# What each layer may include. Project rules are path prefixes; "platform/*.h"
# means the interface headers directly in platform/.
LAYERS = {
    "engine": {
        "project": ["engine/", "common/", "platform/*.h"],
        "system": STD_CORE | DATA_LIBRARIES | INTRINSICS,
        "no_files": True,
    },
    "frontend": {
        "project": ["frontend/", "engine/", "common/", "platform/"],
        "system": STD_CORE | DATA_LIBRARIES | {"toml++/toml.h"},
        "no_files": True,
    },
    "updater": {
        "project": ["updater/", "common/", "platform/*.h"],
        "system": STD_CORE | STD_FILES,
        "no_files": False,
    },
    "tools": {
        "project": ["tools/", "engine/", "updater/", "common/", "platform/*.h", "platform/fonts/", "platform/movie/"],
        "system": STD_CORE | STD_FILES | DATA_LIBRARIES | {"toml++/toml.h"},
        "no_files": False,
    },
}
# A program's main file chooses the backend it runs on.
MAIN_EXTRA = ["platform/"]

# Calls that open files or start processes by name.
FILE_CALLS = re.compile(
    r"\b(?:std::)?(?:fopen|freopen|popen|opendir|fork|execv|execvp|execl|execlp|system)\s*\(|"
    r"::open\s*\(|\bstd::(?:i|o)?fstream\b")


def project_allowed(target, rules):
    for rule in rules:
        if rule.endswith("*.h"):
            folder = rule[:-3]
            if target.startswith(folder) and "/" not in target[len(folder):]:
                return True
        elif target.startswith(rule):
            return True
    return False


def strip_comments(line):
    return line.split("//", 1)[0]


def check_file(path, rel, layer):
    rules = LAYERS[layer]
    project = rules["project"] + (MAIN_EXTRA if path.name == "main.cpp" else [])
    problems = []
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            kind, target = m.groups()
            if kind == '"' and not project_allowed(target, project):
                problems.append(f"{rel}:{number}: {layer} may not include \"{target}\"")
            if kind == "<" and target not in rules["system"]:
                problems.append(f"{rel}:{number}: {layer} may not include <{target}>; "
                                "system and library headers belong to platform/ and common/")
            continue
        if rules["no_files"] and FILE_CALLS.search(strip_comments(line)):
            problems.append(f"{rel}:{number}: {layer} may not open files or start processes itself "
                            "(call common/ or platform/)")
    return problems


def check_tree(root):
    problems = []
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix in (".h", ".cpp", ".inc") and path.is_file():
                problems += check_file(path, path.relative_to(root).as_posix(), layer)
    return problems


def main():
    args = sys.argv[1:]
    root = pathlib.Path(args[0] if args else ".")
    problems = check_tree(root)
    if len(args) == 3 and args[1] == "--expect":
        expected = pathlib.Path(args[2]).read_text(encoding="utf-8").splitlines()
        if problems == expected and problems:
            print(f"all {len(problems)} expected problem(s) found, and no other")
            return 0
        print("expected:", *expected, "found:", *problems, sep="\n")
        return 1
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} boundary problem(s)")
        return 1
    print("the boundary holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
