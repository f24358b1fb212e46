#!/usr/bin/env python3
"""Checks that every include goes from a folder to one that it may use.

The layers, each using only those to its right:

    app -> parameter status tester firmware displaytext factory addons diagnostics
        -> shell -> comm -> state -> ui -> platform

qtview stands beside the service windows and uses ui and platform only; sim stands beside
everything and uses platform only (its main.cpp may run the message loop). tests/, bench/ and
tools/ may use anything.

Windows post to the machine only through comm/'s posting helpers, so a request field of the
mailbox is written in comm/ alone; state/ (which declares it), sim/, tests/, bench/ and tools/
are not checked.

    check_layers.py [ROOT]      check the tree at ROOT (default: this repository)
    check_layers.py --self-test check that a planted wrong include and a planted mailbox write
                                are found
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

# What a window sets up for a request, and the done flags a request clears or sets: the engine
# reads them as one request, so only comm/'s posting helpers write them.
REQUEST_FIELDS = [
    "Kommando", "LeseModul", "LeseAdresse", "LeseAnzahl", "SchreibModul", "SchreibAdresse",
    "SchreibAnzahl", "SchreibDaten", "ModusWertHigh", "ModusWert", "BlockDaten", "BlockNr",
    "TesterObjektAdresse", "TesterRamAdresse", "BusyAkzeptieren",
    "KommandoFertig", "LeseFertig", "SchreibFertig", "BlockQuittiert", "BlockAbgelehnt",
    "BlockAufgegeben",
]
# Folders whose files may write them; the folders not in ALLOWED are not checked at all.
MAILBOX_WRITERS = {"comm", "state", "sim"}

_FIELD = r"(?:\.|->)\s*(" + "|".join(REQUEST_FIELDS) + r")\b"
# `.Feld = `, `.Feld[i] += `, `.Feld++`, `.Feld.fill(`
FIELD_WRITE = re.compile(_FIELD + r"(?:\s*\[[^\]]*\])*\s*"
                         r"(?:(?:<<|>>|[-+*/%&|^])?=(?!=)|\+\+|--|\.\s*fill\s*\()")
# `++pf.Feld`, `--x.y.Feld`
FIELD_STEP = re.compile(r"(?:\+\+|--)\s*[\w.\->\[\]()]*?" + _FIELD + r"(?!\s*[\[.(])")
FIELD_NAMED = re.compile(_FIELD)
# Algorithms that write through one argument: the index of that argument (-1 = the last).
WRITING_CALLS = {"copy": -1, "copy_n": -1, "copy_backward": -1, "fill": 0, "fill_n": 0,
                 "memcpy": 0, "memmove": 0, "memset": 0}
WRITING_CALL = re.compile(r"\b(?:std::(?:ranges::)?)?(" + "|".join(WRITING_CALLS) + r")\s*\(")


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


def _blank(text):
    """The text with comments and string and character literals blanked, lines kept."""
    def spaces(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', spaces,
                  text, flags=re.S)


def _arguments(text, start):
    """The top-level arguments of the call whose "(" stands just before `start`, with offsets."""
    arguments, depth, begin = [], 0, start
    for index in range(start, len(text)):
        char = text[index]
        if char in "([{":
            depth += 1
        elif char in ")]}" and depth > 0:
            depth -= 1
        elif char == ")" or (char == "," and depth == 0):
            arguments.append((begin, text[begin:index]))
            if char == ")":
                return arguments
            begin = index + 1
    return arguments


def mailbox_writes(relative, text):
    """Lines of one file that write a request field of the mailbox."""
    code = _blank(text)
    writes = {m.start(1): m.group(1) for m in FIELD_WRITE.finditer(code)}
    writes.update({m.start(1): m.group(1) for m in FIELD_STEP.finditer(code)})
    for call in WRITING_CALL.finditer(code):
        arguments = _arguments(code, call.end())
        position = WRITING_CALLS[call.group(1)]
        if not arguments or position >= len(arguments):
            continue
        begin, argument = arguments[position]
        named = FIELD_NAMED.search(argument)
        if named:
            writes[begin + named.start(1)] = named.group(1)
    lines = text.splitlines()
    found = []
    for offset, field in sorted(writes.items()):
        number = code.count("\n", 0, offset) + 1
        found.append(f"{relative}:{number}: only comm/ writes the mailbox field {field} "
                     f"({lines[number - 1].strip()})")
    return found


def mailbox_violations(root):
    found = []
    for folder in sorted(set(ALLOWED) - MAILBOX_WRITERS):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            found += mailbox_writes(path.relative_to(root).as_posix(), text)
    return found


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "comm").mkdir()
        (root / "shell").mkdir()
        (root / "shell" / "a.h").write_text('#include "comm/b.h"\n')
        (root / "comm" / "b.h").write_text('#pragma once\n#include "state/c.h"\n')
        (root / "comm" / "b.cpp").write_text('void f(P& p) { p.postfach.BlockNr = 1; }\n')
        (root / "shell" / "a.cpp").write_text(
            '// pf.Kommando = 0; in a comment\n'
            'bool g(P& p) { return p.postfach.Kommando == 7 && p.postfach.LeseAnzahl <= 2; }\n'
            'void h(P& p) { p.postfach.Beschaeftigt = -1; }\n')
        if violations(root) or mailbox_violations(root):
            print("self-test: a tree with allowed includes and reads only was refused")
            return 1
        (root / "comm" / "b.cpp").write_text('#include "comm/b.h"\n\n#include "shell/a.h"\n')
        found = violations(root)
        if found != ['comm/b.cpp:3: comm/ may not include shell/ (#include "shell/a.h")']:
            print("self-test: the planted include was not reported as expected:", found)
            return 1
        (root / "shell" / "a.cpp").write_text(
            'void f(P& p) {\n'
            '    auto& pf = p.postfach;\n'
            '    pf.BlockNr = 3;\n'
            '    std::copy(d.begin(), d.end(),\n'
            '              pf.SchreibDaten.begin());\n'
            '    ++p.postfach.LeseAnzahl;\n'
            '}\n')
        found = mailbox_violations(root)
        expected = [
            "shell/a.cpp:3: only comm/ writes the mailbox field BlockNr (pf.BlockNr = 3;)",
            "shell/a.cpp:5: only comm/ writes the mailbox field SchreibDaten "
            "(pf.SchreibDaten.begin());)",
            "shell/a.cpp:6: only comm/ writes the mailbox field LeseAnzahl "
            "(++p.postfach.LeseAnzahl;)",
        ]
        if found != expected:
            print("self-test: the planted mailbox writes were not reported as expected:", found)
            return 1
    print("self-test: a planted include from comm/ to shell/ and planted mailbox writes outside "
          "comm/ are found")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    includes = violations(root)
    writes = mailbox_violations(root)
    for line in includes + writes:
        print(line)
    if includes:
        print(f"{len(includes)} include(s) against the layers")
    if writes:
        print(f"{len(writes)} write(s) of mailbox request fields outside comm/")
    if includes or writes:
        return 1
    print("every include keeps to the layers; only comm/ writes the mailbox's request fields")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
