#!/usr/bin/env python3
"""Writes the parameter lists of the install tree from the tables in data-src/parameterlisten/.

Each table (*.tsv, UTF-8, tab-separated) describes the rows of one kind of parameter block and
names the lists it gives in its header:

    # lists: module/fahrmodulparameter module/DualPMFahrmodulParameter
    # lists14: Dravlon/Parameter_T13N_CAN          (lists with the two CAN fields)
    # rows: 0..263

followed by one header line and one line per described row:

    zeile name_de name_en typ text_de text_en faktor min max zugriff einheit offset schritt
    editierbar [can_index can_subindex] [name_fr text_fr name_es text_es ...]

Every list gets one record per row from the first to the last row, in ascending order; a row
the table leaves out gets a record of type 0 (not used). A language's list takes its "_xx"
name and text columns (the suffixes of scripts/language_table.py); everything else is the same
in every language. A language whose columns are missing or still empty gets no lists. The files
are written in the language's code page with LF line ends:
    row;"name";type;"text";"factor";min;max;access;"unit";offset;step;editable[;can;sub]
Empty text fields stay empty (no quotes).

A language other than German and English must have a name and a text exactly where German has
one; one that stands unchanged from German or English (more than names, units, numbers and
punctuation) must be allowed by a header line
    # same: <folder> <text> | <reason>
with every run of digits of the text written as "#"; the header holds only lines its texts use.
With REQUIRE_ALL_LANGUAGES (scripts/language_table.py) every language must be there. A name or
description longer than the tool's reader of the table's lists takes (reader_limits) is written
as it stands and named by the check, which then fails.

Run without arguments to write the lists (and print what the checks find), or with --check to
only report whether the lists in the tree match the tables, that no list stands there without
a table, and that the texts pass the checks (exit status 1)."""
import pathlib
import sys

from language_table import LANGUAGES as LANGUAGE_TABLE, REQUIRE_ALL_LANGUAGES, SOURCE_LANGUAGES
from language_table import SAME_FORMAT, parse_same_line, same_key, unchanged

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "data-src" / "parameterlisten"
LANGUAGE_ROOT = ROOT / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language"
# folder -> (column suffix, code page)
LANGUAGES = {folder: ("_" + suffix, code_page)
             for folder, (_, code_page, suffix) in LANGUAGE_TABLE.items()}
EXTRA_COLUMNS = {f"{kind}{suffix}" for folder, (suffix, _) in LANGUAGES.items()
                 if folder not in SOURCE_LANGUAGES for kind in ("name", "text")}
COLUMNS = ["zeile", "name_de", "name_en", "typ", "text_de", "text_en", "faktor", "min", "max",
           "zugriff", "einheit", "offset", "schritt", "editierbar"]
CAN_COLUMNS = ["can_index", "can_subindex"]
LIMITS = {"faktor": 18, "einheit": 9}
# The longest name and description the tool's reader of a list takes (bytes): the standard
# family's reader takes 20 and 100, the STM32 compact one 25 and 150, every other 25 and 100.
# A table whose lists several readers read keeps to the strictest.
STANDARD_MODULE_LISTS = {"fahrmodulparameter", "DozodozFahrmodulParameter", "cleanmodulparameter",
                         "hubmodulparameter", "zubehoermodulparameter", "lademodulparameter",
                         "servicemodulparameter"}


def reader_limits(list_name):
    folder, _, name = list_name.partition("/")
    if folder == "Modul_PIC18" or (folder == "module" and name in STANDARD_MODULE_LISTS):
        return {"name": 20, "text": 100}
    if folder == "Kompakt_STM32":
        return {"name": 25, "text": 150}
    return {"name": 25, "text": 100}


# Texts longer than their reader takes: reported by main(), not fatal, so that a merge of
# translations writes everything and names each one to shorten.
too_long = []
NUMBERS = ["typ", "min", "max", "zugriff", "offset", "schritt", "editierbar"]


def fail(path, line_no, message):
    sys.exit(f"{path.relative_to(ROOT)}:{line_no}: {message}")


def read_header(path, line_no, cells):
    """The header: the fixed columns, the CAN columns if any, then name and text columns of
    further languages in pairs."""
    base = len(COLUMNS) + (len(CAN_COLUMNS) if cells[len(COLUMNS):][:2] == CAN_COLUMNS else 0)
    extra = cells[base:]
    if cells[:len(COLUMNS)] != COLUMNS or cells[len(COLUMNS):base] not in ([], CAN_COLUMNS) \
            or not set(extra) <= EXTRA_COLUMNS or len(set(extra)) != len(extra) \
            or any(("text" + c[4:]) not in extra for c in extra if c.startswith("name")) \
            or any(("name" + c[4:]) not in extra for c in extra if c.startswith("text")):
        fail(path, line_no, "the header must be: " + " ".join(COLUMNS + CAN_COLUMNS)
             + " (the CAN columns if the lists need them), then name_xx text_xx pairs")
    return cells, base > len(COLUMNS)


def read_table(path):
    meta = {"lists": [], "lists14": [], "same": {}}
    header = None
    rows = {}
    for line_no, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip():
            continue
        if line.startswith("#"):
            key, _, value = line[1:].partition(":")
            key = key.strip()
            if key in ("lists", "lists14"):
                meta[key] += value.split()
            elif key == "rows":
                first, _, last = value.strip().partition("..")
                meta["rows"] = (int(first), int(last))
            elif key == "same":
                same = parse_same_line(line)
                if same is None:
                    fail(path, line_no, f"needs: {SAME_FORMAT}")
                if same[:2] in meta["same"]:
                    fail(path, line_no, f"{same[0]} {same[1]!r} is allowed twice")
                meta["same"][same[:2]] = line_no
            continue
        cells = line.split("\t")
        if header is None:
            header, meta["can"] = read_header(path, line_no, cells)
            continue
        if len(cells) != len(header):
            fail(path, line_no, f"{len(cells)} columns, the header has {len(header)}")
        row = dict(zip(header, cells))
        for column in ["zeile"] + NUMBERS + (CAN_COLUMNS if meta["can"] else []):
            value = row[column]
            if value and not value.lstrip("-").isdigit():
                fail(path, line_no, f"{column} {value!r} is not a whole number")
        number = int(row["zeile"])
        if number in rows:
            fail(path, line_no, f"row {number} twice")
        if rows and number < max(rows):
            fail(path, line_no, f"row {number} after row {max(rows)}: rows go in ascending order")
        rows[number] = (line_no, row)
    if header is None or "rows" not in meta or not (meta["lists"] or meta["lists14"]):
        sys.exit(f"{path.relative_to(ROOT)}: needs '# lists:', '# rows:' and a header line")
    if meta["lists14"] and not meta["can"]:
        sys.exit(f"{path.relative_to(ROOT)}: lists with 14 fields need the CAN columns")
    first, last = meta["rows"]
    for number, (line_no, _) in rows.items():
        if not first <= number <= last:
            fail(path, line_no, f"row {number} outside {first}..{last}")
    # A language with both columns empty in every row is not translated yet.
    meta["languages"] = [folder for folder, (suffix, _) in LANGUAGES.items()
                         if any(row.get("name" + suffix) or row.get("text" + suffix)
                                for _, row in rows.values())]
    return meta, rows


def text_problems(path, meta, rows):
    """Names and texts a language lacks or has beyond German's, and those unchanged from
    German or English without an allowing header line, and '# same:' lines no text uses
    (meta["same"] maps (folder, text with digits as #) to its line)."""
    problems = []
    used = set()
    for folder in meta["languages"]:
        if folder in SOURCE_LANGUAGES:
            continue
        suffix = LANGUAGES[folder][0]
        for number, (line_no, row) in rows.items():
            for kind in ("name", "text"):
                text, german = row[kind + suffix], row[kind + "_de"]
                where = f"{path.relative_to(ROOT)}:{line_no}: {folder} row {number} {kind}"
                if german and not text:
                    problems.append(f"{where}: missing")
                elif text and not german:
                    problems.append(f"{where}: a text where German has none")
                same = unchanged(text, german, row[kind + "_en"])
                if same and (folder, same_key(text)) in meta["same"]:
                    used.add((folder, same_key(text)))
                elif same:
                    problems.append(f"{where}: same as {same} ({text!r}); translate it or allow "
                                    f"it with '# same: {folder} {same_key(text)} | <reason>'")
    problems += [f"{path.relative_to(ROOT)}:{line_no}: '# same: {folder} {key}' allows no text "
                 "here" for (folder, key), line_no in meta["same"].items()
                 if (folder, key) not in used]
    if REQUIRE_ALL_LANGUAGES:
        problems += [f"{path.relative_to(ROOT)}: no texts for {folder}" for folder in LANGUAGES
                     if folder not in meta["languages"]]
    return problems


def text_field(path, line_no, row, column, limit, code_page="cp1252", report_length=False):
    text = row[column]
    if '"' in text:
        fail(path, line_no, f"{column}: a double quote cannot stand in a text")
    try:
        encoded = text.encode(code_page)
    except UnicodeEncodeError as error:
        fail(path, line_no, f"{column}: {error.object[error.start:error.end]!r} is not in {code_page}")
    if len(encoded) > limit:
        message = f"{column}: {len(encoded)} characters (at most {limit}) {text!r}"
        if not report_length:
            fail(path, line_no, message)
        too_long.append(f"{path.relative_to(ROOT)}:{line_no}: {message}")
    return b'"' + encoded + b'"' if encoded else b""


def list_bytes(path, meta, rows, suffix, code_page, can, limits):
    out = bytearray()
    first, last = meta["rows"]
    for number in range(first, last + 1):
        if number not in rows:
            record = f"{number};;0;;;0;65535;0;;0;0;0"
            out += record.encode("ascii") + (b";0;0" if can else b"") + b"\n"
            continue
        line_no, row = rows[number]
        fields = [
            str(number).encode("ascii"),
            text_field(path, line_no, row, "name" + suffix, limits["name"], code_page, True),
            (row["typ"] or "0").encode("ascii"),
            text_field(path, line_no, row, "text" + suffix, limits["text"], code_page, True),
            text_field(path, line_no, row, "faktor", LIMITS["faktor"]),
        ]
        fields += [(row[c] or "0").encode("ascii") for c in ("min", "max", "zugriff")]
        fields.append(text_field(path, line_no, row, "einheit", LIMITS["einheit"]))
        fields += [(row[c] or "0").encode("ascii") for c in ("offset", "schritt", "editierbar")]
        if can:
            fields += [(row[c] or "0").encode("ascii") for c in CAN_COLUMNS]
        out += b";".join(fields) + b"\n"
    return bytes(out)


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: gen-parameter-lists.py [--check]")
    wanted = {}
    problems = []
    tables = {path: read_table(path) for path in sorted(SOURCE.glob("*.tsv"))}
    # A language with lists in one folder needs them all there.
    shipped = {folder for meta, _ in tables.values() for folder in meta["languages"]}
    for path, (meta, rows) in tables.items():
        problems += text_problems(path, meta, rows)
        if not REQUIRE_ALL_LANGUAGES:
            problems += [f"{path.relative_to(ROOT)}: no texts for {folder}, which has other lists"
                         for folder in sorted(shipped - set(meta["languages"]))]
        every_list = meta["lists"] + meta["lists14"]
        limits = {kind: min(reader_limits(name)[kind] for name in every_list)
                  for kind in ("name", "text")}
        for folder in meta["languages"]:
            suffix, code_page = LANGUAGES[folder]
            for can, names in ((False, meta["lists"]), (True, meta["lists14"])):
                for name in names:
                    target = LANGUAGE_ROOT / folder / "Parameterlisten" / (name + ".txt")
                    if target in wanted:
                        sys.exit(f"{path.relative_to(ROOT)}: list {name} has two tables")
                    wanted[target] = list_bytes(path, meta, rows, suffix, code_page, can, limits)
    problems += list(dict.fromkeys(too_long))  # each table's lists repeat its texts
    for target, content in sorted(wanted.items()):
        if check:
            if not target.exists() or target.read_bytes() != content:
                problems.append(f"out of date: {target.relative_to(ROOT)}")
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(content)
    if check:
        for folder in LANGUAGES:
            for path in sorted((LANGUAGE_ROOT / folder / "Parameterlisten").rglob("*")):
                if path.is_file() and path not in wanted:
                    problems.append(f"no table: {path.relative_to(ROOT)}")
    else:
        print(f"wrote {len(wanted)} lists")
    for problem in problems:
        print(problem)
    if problems and check:
        sys.exit(f"{len(problems)} problems")


if __name__ == "__main__":
    main()
