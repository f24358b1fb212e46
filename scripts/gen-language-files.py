#!/usr/bin/env python3
"""Writes the language files "formular.<code>" of the install tree from
data-src/language/formular.tsv.

The table holds one record per line in file order: group, kind, index, meaning (kept in the
table only) and one text column per language, headed by the language's folder name. Each file
gets one line per record with a text, in the language's Windows code page, ending with a line
feed:  group;"kind";index;"text"

A language whose column is missing or still empty gets no file. Every other language must have
a text exactly where the German column has one, and a text that stands unchanged from the German
or English one (more than names, units, numbers and punctuation) must be allowed by a header line
    # same: <folder> <text> | <reason>
with every run of digits of the text written as "#"; the header holds only lines its texts use.
With REQUIRE_ALL_LANGUAGES (scripts/language_table.py) every language of the table must be there.

Run without arguments to write the files (and print what the checks find), or with --check to
only report whether the files in the tree match the table and the texts pass the checks (exit
status 1 when they do not)."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "data-src" / "language" / "formular.tsv"
LANGUAGE_ROOT = ROOT / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language"

from language_table import (LANGUAGES, REQUIRE_ALL_LANGUAGES, SAME_FORMAT, SOURCE_LANGUAGES,
                            parse_same_line, same_key, unchanged)

MAX_TEXT_BYTES = 100


def fail(line_no, message):
    sys.exit(f"{TABLE.name}:{line_no}: {message}")


def read_table():
    header = None
    records = []
    allowed_same = {}  # (folder, text with digits as #): line number
    for line_no, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("# same:"):
            same = parse_same_line(line)
            if same is None:
                fail(line_no, f"needs: {SAME_FORMAT}")
            if same[:2] in allowed_same:
                fail(line_no, f"{same[0]} {same[1]!r} is allowed twice")
            allowed_same[same[:2]] = line_no
            continue
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            for folder in header[4:]:
                if folder not in LANGUAGES:
                    fail(line_no, f"unknown language folder {folder!r}")
            continue
        if len(cells) != len(header):
            fail(line_no, f"{len(cells)} columns, the header has {len(header)}")
        group, kind, index = cells[0], cells[1], cells[2]
        if not group.isdigit() or not 1 <= int(group) <= 20:
            fail(line_no, f"group {group!r} is not 1..20")
        if kind not in ("M", "B", "F"):
            fail(line_no, f"kind {kind!r} is not M, B or F")
        if not index.isdigit() or int(index) > 9999:
            fail(line_no, f"index {index!r} is not 0..9999")
        records.append((line_no, int(group), kind, int(index), dict(zip(header[4:], cells[4:]))))
    if header is None:
        sys.exit(f"{TABLE.name}: no header line")
    for folder in SOURCE_LANGUAGES:
        if folder not in header[4:]:
            sys.exit(f"{TABLE.name}: no column {folder}")
    # A column without a single text is a language not translated yet.
    folders = [f for f in header[4:] if any(texts[f] for *_, texts in records)]
    return folders, records, allowed_same


def text_problems(folders, records, allowed_same):
    """What the checks find in the texts: records a language lacks or has beyond German's,
    texts unchanged from German or English, '# same:' lines no text uses, and languages
    missing from the table. `allowed_same` maps (folder, text with digits as #) to its line."""
    problems = []
    used = set()
    for folder in folders:
        if folder in SOURCE_LANGUAGES:
            continue
        for line_no, group, kind, index, texts in records:
            where = f"{TABLE.name}:{line_no}: {folder} ({group},{kind},{index})"
            text, german = texts[folder], texts["deutsch"]
            if german and not text:
                problems.append(f"{where}: no text")
            elif text and not german:
                problems.append(f"{where}: a text where German has none")
            same = unchanged(text, german, texts["englisch"])
            if same and (folder, same_key(text)) in allowed_same:
                used.add((folder, same_key(text)))
            elif same:
                problems.append(f"{where}: same as {same} ({text!r}); translate it or allow it "
                                f"with '# same: {folder} {same_key(text)} | <reason>'")
    problems += [f"{TABLE.name}:{line_no}: '# same: {folder} {key}' allows no text here"
                 for (folder, key), line_no in allowed_same.items() if (folder, key) not in used]
    if REQUIRE_ALL_LANGUAGES:
        problems += [f"{TABLE.name}: no texts for {folder}" for folder in LANGUAGES
                     if folder not in folders]
    return problems


def file_bytes(folder, records):
    code_page = LANGUAGES[folder][1]
    out = bytearray()
    for line_no, group, kind, index, texts in records:
        text = texts[folder]
        if not text:
            continue  # no text in this language: the file lacks the record
        if '"' in text:
            fail(line_no, f"{folder}: a double quote cannot stand in a text")
        try:
            encoded = text.encode(code_page)
        except UnicodeEncodeError as error:
            fail(line_no, f"{folder}: {error.object[error.start:error.end]!r} is not in {code_page}")
        if len(encoded) > MAX_TEXT_BYTES:
            fail(line_no, f"{folder}: text of {len(encoded)} bytes (at most {MAX_TEXT_BYTES})")
        out += f'{group};"{kind}";{index};"'.encode("ascii") + encoded + b'"\n'
    return bytes(out)


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: gen-language-files.py [--check]")
    folders, records, allowed_same = read_table()
    problems = text_problems(folders, records, allowed_same)
    stale = []
    for folder in folders:
        code = LANGUAGES[folder][0]
        path = LANGUAGE_ROOT / folder / f"formular.{code}"
        content = file_bytes(folder, records)
        if check:
            if not path.exists() or path.read_bytes() != content:
                stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
        lines = content.count(b"\n")
        print(f"wrote {path.relative_to(ROOT)} ({lines} records)")
    problems += [f"out of date: {p.relative_to(ROOT)}" for p in stale]
    for problem in problems:
        print(problem)
    if problems and check:
        sys.exit(f"{len(problems)} problems")


if __name__ == "__main__":
    main()
