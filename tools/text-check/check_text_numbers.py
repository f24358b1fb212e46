#!/usr/bin/env python3
"""Checks that every message text the tool reads exists in every shipped language file.

The tool reads its messages from the text table by (index, group). This script collects the
numbers the sources name literally (Texte[i][g], Text(i), Text(i, g) and the tables that hold
text numbers) plus the few the code computes, and looks each up among the "M" records of the
language files of scripts/language_table.py. German and English must be shipped; the others
too once REQUIRE_ALL_LANGUAGES is set there, and a shipped one is checked in any case.

    check_text_numbers.py [ROOT]
"""
import pathlib
import re
import sys

FOLDERS = ["state", "comm", "shell", "parameter", "status", "tester", "firmware", "displaytext",
           "factory", "addons", "diagnostics"]

# (pattern, group when the pattern has none)
PATTERNS = [
    (re.compile(r"\bTexte\[(\d+)\]\[(\d+)\]"), None),
    (re.compile(r"\bText\((\d+)\)"), 1),
    (re.compile(r"\bText\((\d+),\s*(\d+)\)"), None),
    (re.compile(r"\bOnlineMit\(e,\s*(\d+)\)"), 1),       # "online - " and a mode's text
    (re.compile(r"\bzeigen\((\d+),"), 1),                # a mode's text in the status bar
    (re.compile(r"\{KommFehler\w+,\s*\"\w+\",\s*([1-9]\d*),"), 1),  # link error texts
    (re.compile(r"\bAusTexte\((\d+),\s*(\d+)"), None),  # a cell of the error-archive grids
]

# Text numbers the code computes rather than names.
COMPUTED = ({
    (15, 1), (16, 1), (17, 1), (18, 1),  # the captions of the four status-byte panels
    (2, 2), (10, 2), (14, 2), (15, 2), (7, 2),  # module names of the hybrid module's archive table
} | {(i, 2) for i in range(20, 39)}  # the display languages' names (displaytext/display_languages.cpp)
  | {(i, 16) for i in range(1, 20)}  # the factory-parameter lines and final texts
)

RECORD = re.compile(rb'^(\d+);"([^"]*)";(\d+);"')


def read_numbers(root):
    found = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                for pattern, group in PATTERNS:
                    for match in pattern.finditer(line):
                        index = int(match.group(1))
                        g = group if group is not None else int(match.group(2))
                        where = f"{path.relative_to(root).as_posix()}:{number}"
                        found.setdefault((index, g), where)
    for key in COMPUTED:
        found.setdefault(key, "computed")
    return found


def shipped_messages(path):
    messages = set()
    for line in path.read_bytes().splitlines():
        match = RECORD.match(line)
        if match and match.group(2).upper() == b"M":
            messages.add((int(match.group(3)), int(match.group(1))))
    return messages


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    sys.path.insert(0, str(root / "scripts"))
    from language_table import LANGUAGES, REQUIRE_ALL_LANGUAGES, SOURCE_LANGUAGES
    language = root / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language"
    numbers = read_numbers(root)
    missing = 0
    checked = 0
    for folder, (code, _, _) in LANGUAGES.items():
        name = f"{folder}/formular.{code}"
        if not (language / name).exists():
            if folder in SOURCE_LANGUAGES or REQUIRE_ALL_LANGUAGES:
                print(f"{name} is missing")
                missing += 1
            continue
        checked += 1
        present = shipped_messages(language / name)
        for (index, group), where in sorted(numbers.items()):
            if (index, group) not in present:
                print(f"{name}: text ({index}, {group}) read at {where} is missing")
                missing += 1
    if missing:
        return 1
    print(f"all {len(numbers)} text numbers the tool reads are in the {checked} language files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
