#!/usr/bin/env python3
"""Checks that every include goes from a folder to one that it may use.

The layers, each using only those to its right:

    app -> parameter status tester firmware displaytext factory addons diagnostics
        -> shell -> comm -> state -> ui -> platform

A window folder includes another window folder only along an edge of DECLARED_EDGES, where its
windows build on that folder's core; the declared edges form no cycle. qtview stands beside the
service windows and uses ui and platform only; sim stands beside everything and uses platform
only (its main.cpp may run the message loop). tests/, bench/ and tools/ may use anything.

Windows post to the machine only through comm/'s posting helpers, so a request field of the
mailbox is written in comm/ alone; state/ (which declares it), sim/, tests/, bench/ and tools/
are not checked.

    check_layers.py [ROOT]      check the tree at ROOT (default: this repository)
    check_layers.py --self-test check that a planted wrong include, a planted mailbox write and
                                a wrong edge between window folders are found, and a cycle in a
                                table of edges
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

# The edges between window folders, each with why its windows build on the other folder's core.
DECLARED_EDGES = {
    ("factory", "parameter"): "the factory-parameter windows are parameter editors",
    ("displaytext", "firmware"): "the display-text loads run on the download frame",
    ("diagnostics", "tester"): "the developer diagnostics read values through the tester core",
    ("diagnostics", "firmware"): "the developer diagnostics load through the download frame",
}


def declared_targets(folder, edges):
    """The window folders that `folder` may include along a declared edge."""
    return {target for source, target in edges if source == folder}


def edge_cycles(edges):
    """Every cycle in a table of edges, each as "a -> b -> a"; none for a good table."""
    following = {}
    for source, target in sorted(edges):
        following.setdefault(source, []).append(target)
    cycles = []
    state = {}  # folder -> "open" while on the path, "done" when all its edges are seen

    def visit(folder, path):
        state[folder] = "open"
        for target in following.get(folder, []):
            if state.get(target) == "open":
                cycle = path[path.index(target):] + [target]
                cycles.append(" -> ".join(cycle))
            elif target not in state:
                visit(target, path + [target])
        state[folder] = "done"

    for folder in sorted(following):
        if folder not in state:
            visit(folder, [folder])
    return cycles


for subsystem in SUBSYSTEMS:
    ALLOWED[subsystem] = {subsystem} | set(BASE) | declared_targets(subsystem, DECLARED_EDGES)

# Single files that may use one layer more than their folder.
EXCEPTIONS = {
    "sim/main.cpp": {"ui"},  # machine-sim serves the machine from the message loop
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')

# What a window sets up for a request, the done flags a request clears or sets, and who holds
# the line: the engine reads them as one request and the posting seam judges every post by
# them, so only comm/'s posting and sharing helpers write them.
REQUEST_FIELDS = [
    "Kommando", "LeseModul", "LeseAdresse", "LeseAnzahl", "SchreibModul", "SchreibAdresse",
    "SchreibAnzahl", "SchreibDaten", "ModusWertHigh", "ModusWert", "BlockDaten", "BlockNr",
    "TesterObjektAdresse", "TesterRamAdresse", "BusyAkzeptieren",
    "KommandoFertig", "LeseFertig", "SchreibFertig", "BlockQuittiert", "BlockAbgelehnt",
    "BlockAufgegeben", "Beschaeftigt", "AnfrageVon", "BeschaeftigtVon", "AbgewiesenVon",
    "AnfrageAbgewiesen",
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
                    target = match.group(1)
                    rule = (f"has no declared edge to {target}/"
                            if folder in SUBSYSTEMS and target in SUBSYSTEMS
                            else f"may not include {target}/")
                    found.append(f"{relative}:{number}: {folder}/ {rule} ({line.strip()})")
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
            'bool h(P& p) { return p.postfach.Beschaeftigt == -1; }\n')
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
            '    p.postfach.Beschaeftigt = -1;\n'
            '}\n')
        found = mailbox_violations(root)
        expected = [
            "shell/a.cpp:3: only comm/ writes the mailbox field BlockNr (pf.BlockNr = 3;)",
            "shell/a.cpp:5: only comm/ writes the mailbox field SchreibDaten "
            "(pf.SchreibDaten.begin());)",
            "shell/a.cpp:6: only comm/ writes the mailbox field LeseAnzahl "
            "(++p.postfach.LeseAnzahl;)",
            "shell/a.cpp:7: only comm/ writes the mailbox field Beschaeftigt "
            "(p.postfach.Beschaeftigt = -1;)",
        ]
        if found != expected:
            print("self-test: the planted mailbox writes were not reported as expected:", found)
            return 1
        if not self_test_window_edges(root):
            return 1
    if not self_test_edge_cycles():
        return 1
    print("self-test: a planted include from comm/ to shell/ and planted mailbox writes outside "
          "comm/ are found")
    print("self-test: a planted edge from tester/ to parameter/ is found, a declared one passes")
    print("self-test: a cycle in a table of edges is found")
    return 0


def self_test_window_edges(root):
    """A declared edge passes; an undeclared one between two window folders is found."""
    (root / "comm" / "b.cpp").unlink()
    for folder in ("parameter", "factory", "tester"):
        (root / folder).mkdir()
    (root / "parameter" / "editor.h").write_text('#pragma once\n#include "shell/a.h"\n')
    (root / "factory" / "werk.cpp").write_text('#include "parameter/editor.h"\n')
    if violations(root):
        print("self-test: the declared edge factory/ -> parameter/ was refused:", violations(root))
        return False
    (root / "tester" / "t.cpp").write_text('#include "shell/a.h"\n#include "parameter/editor.h"\n')
    found = violations(root)
    expected = ['tester/t.cpp:2: tester/ has no declared edge to parameter/ '
                '(#include "parameter/editor.h")']
    if found != expected:
        print("self-test: the planted edge was not reported as expected:", found)
        return False
    return True


def self_test_edge_cycles():
    """The table has no cycle; one planted in a copy of it is found."""
    if edge_cycles(DECLARED_EDGES):
        print("self-test: the declared edges have a cycle:", edge_cycles(DECLARED_EDGES))
        return False
    planted = dict(DECLARED_EDGES)
    planted[("tester", "diagnostics")] = "planted"
    if edge_cycles(planted) != ["diagnostics -> tester -> diagnostics"]:
        print("self-test: the planted cycle was not found as expected:", edge_cycles(planted))
        return False
    return True


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    includes = [f"the declared edges between window folders form a cycle: {cycle}"
                for cycle in edge_cycles(DECLARED_EDGES)]
    includes += violations(root)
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
