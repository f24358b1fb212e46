#!/usr/bin/env python3
"""Checks that every include goes from a folder to one that it may use.

The layers, each using only those to its right:

    app -> parameter status tester firmware displaytext factory addons diagnostics
        -> shell -> comm -> state -> ui -> platform

qtview stands beside the service windows and uses ui and platform only; sim stands beside
everything and uses platform only (its main.cpp may run the message loop). tests/, bench/ and
tools/ may use anything.

    check_layers.py [ROOT]      check the tree at ROOT (default: this repository)
    check_layers.py --self-test check that a planted wrong include is found
"""
import pathlib
import re
import sys
import tempfile

SUBSYSTEMS = ["parameter", "status", "tester", "firmware", "displaytext", "factory", "addons",
              "diagnostics"]
BASE = ["shell", "comm", "state", "ui", "platform"]

ALLOWED = {
    "platform": {"platform"},
    "ui": {"ui", "platform"},
    "state": {"state", "ui", "platform"},
    "comm": {"comm", "state", "ui", "platform"},
    "shell": set(BASE),
    "qtview": {"qtview", "ui", "platform"},
    "sim": {"sim", "platform"},
    "app": set(BASE) | set(SUBSYSTEMS) | {"app", "qtview"},
}
for subsystem in SUBSYSTEMS:
    ALLOWED[subsystem] = {subsystem} | set(BASE)

# Single files that may use one layer more than their folder.
EXCEPTIONS = {
    "sim/main.cpp": {"ui"},  # machine-sim serves the machine from the message loop
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def violations(root):
    found = []
    for folder, allowed in sorted(ALLOWED.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            permitted = allowed | EXCEPTIONS.get(relative, set())
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) not in permitted:
                    found.append(f"{relative}:{number}: {folder}/ may not include "
                                 f"{match.group(1)}/ ({line.strip()})")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "comm").mkdir()
        (root / "shell").mkdir()
        (root / "shell" / "a.h").write_text('#include "comm/b.h"\n')
        (root / "comm" / "b.h").write_text('#pragma once\n#include "state/c.h"\n')
        if violations(root):
            print("self-test: a tree with allowed includes only was refused")
            return 1
        (root / "comm" / "b.cpp").write_text('#include "comm/b.h"\n\n#include "shell/a.h"\n')
        found = violations(root)
        if found != ['comm/b.cpp:3: comm/ may not include shell/ (#include "shell/a.h")']:
            print("self-test: the planted include was not reported as expected:", found)
            return 1
    print("self-test: a planted include from comm/ to shell/ is found")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
