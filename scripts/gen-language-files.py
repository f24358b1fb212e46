#!/usr/bin/env python3
"""Writes the language files "formular.<code>" of the install tree from
data-src/language/formular.tsv.

The table holds one record per line in file order: group, kind, index, meaning (kept in the
table only) and one text column per language, headed by the language's folder name. Each file
gets one line per record with a text, in the language's Windows code page, ending with a line
feed:  group;"kind";index;"text"

Run without arguments to write the files, or with --check to only report whether the files in
the tree match the table (exit status 1 when they do not)."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "data-src" / "language" / "formular.tsv"
LANGUAGE_ROOT = ROOT / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language"

# folder -> (file code, code page); the tool's language table.
LANGUAGES = {
    "deutsch": ("dsch", "cp1252"),
    "englisch": ("eng", "cp1252"),
    "franzoesisch": ("franz", "cp1252"),
    "spanisch": ("span", "cp1252"),
    "italienisch": ("ita", "cp1252"),
    "portugiesisch": ("port", "cp1252"),
    "niederlaendisch": ("nied", "cp1252"),
    "norwegisch": ("norw", "cp1252"),
    "schwedisch": ("schw", "cp1252"),
    "daenisch": ("dan", "cp1252"),
    "finnisch": ("fin", "cp1252"),
    "polnisch": ("poln", "cp1250"),
    "ungarisch": ("ung", "cp1250"),
    "rumaenisch": ("rum", "cp1250"),
    "tschechisch": ("tsch", "cp1250"),
    "tuerkisch": ("tuerk", "cp1254"),
    "griechisch": ("greek", "cp1253"),
    "russisch": ("rus", "cp1251"),
}
MAX_TEXT_BYTES = 100


def fail(line_no, message):
    sys.exit(f"{TABLE.name}:{line_no}: {message}")


def read_table():
    header = None
    records = []
    for line_no, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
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
    return header[4:], records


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
    folders, records = read_table()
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
    if stale:
        sys.exit("out of date: " + ", ".join(str(p.relative_to(ROOT)) for p in stale))


if __name__ == "__main__":
    main()
