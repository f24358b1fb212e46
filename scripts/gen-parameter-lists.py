#!/usr/bin/env python3
"""Writes the parameter lists of the install tree from the tables in data-src/parameterlisten/.

Each table (*.tsv, UTF-8, tab-separated) describes the rows of one kind of parameter block and
names the lists it gives in its header:

    # lists: module/fahrmodulparameter module/DualPMFahrmodulParameter
    # lists14: Dravlon/Parameter_T13N_CAN          (lists with the two CAN fields)
    # rows: 0..263

followed by one header line and one line per described row:

    zeile name_de name_en typ text_de text_en faktor min max zugriff einheit offset schritt
    editierbar [can_index can_subindex]

Every list gets one record per row from the first to the last row, in ascending order; a row
the table leaves out gets a record of type 0 (not used). The German list takes the "_de"
columns, the English one the "_en" columns; everything else is the same. The files are written
in code page 1252 with LF line ends:
    row;"name";type;"text";"factor";min;max;access;"unit";offset;step;editable[;can;sub]
Empty text fields stay empty (no quotes).

Run without arguments to write the lists, or with --check to only report whether the lists in
the tree match the tables, and that no list stands there without a table (exit status 1)."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "data-src" / "parameterlisten"
LANGUAGE_ROOT = ROOT / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language"
LANGUAGES = {"deutsch": "_de", "englisch": "_en"}
CODE_PAGE = "cp1252"
COLUMNS = ["zeile", "name_de", "name_en", "typ", "text_de", "text_en", "faktor", "min", "max",
           "zugriff", "einheit", "offset", "schritt", "editierbar"]
CAN_COLUMNS = ["can_index", "can_subindex"]
LIMITS = {"name": 25, "text": 150, "faktor": 18, "einheit": 9}
NUMBERS = ["typ", "min", "max", "zugriff", "offset", "schritt", "editierbar"]


def fail(path, line_no, message):
    sys.exit(f"{path.relative_to(ROOT)}:{line_no}: {message}")


def read_table(path):
    meta = {"lists": [], "lists14": []}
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
            continue
        cells = line.split("\t")
        if header is None:
            if cells[:len(COLUMNS)] != COLUMNS or cells[len(COLUMNS):] not in ([], CAN_COLUMNS):
                fail(path, line_no, "the header must be: " + " ".join(COLUMNS + CAN_COLUMNS))
            header = cells
            continue
        if len(cells) != len(header):
            fail(path, line_no, f"{len(cells)} columns, the header has {len(header)}")
        row = dict(zip(header, cells))
        for column in ["zeile"] + NUMBERS + (CAN_COLUMNS if len(header) > len(COLUMNS) else []):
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
    if meta["lists14"] and len(header) == len(COLUMNS):
        sys.exit(f"{path.relative_to(ROOT)}: lists with 14 fields need the CAN columns")
    first, last = meta["rows"]
    for number, (line_no, _) in rows.items():
        if not first <= number <= last:
            fail(path, line_no, f"row {number} outside {first}..{last}")
    return meta, rows


def text_field(path, line_no, row, column, limit):
    text = row[column]
    if '"' in text:
        fail(path, line_no, f"{column}: a double quote cannot stand in a text")
    try:
        encoded = text.encode(CODE_PAGE)
    except UnicodeEncodeError as error:
        fail(path, line_no, f"{column}: {error.object[error.start:error.end]!r} is not in {CODE_PAGE}")
    if len(encoded) > limit:
        fail(path, line_no, f"{column}: {len(encoded)} characters (at most {limit})")
    return b'"' + encoded + b'"' if encoded else b""


def list_bytes(path, meta, rows, suffix, can):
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
            text_field(path, line_no, row, "name" + suffix, LIMITS["name"]),
            (row["typ"] or "0").encode("ascii"),
            text_field(path, line_no, row, "text" + suffix, LIMITS["text"]),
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
    for path in sorted(SOURCE.glob("*.tsv")):
        meta, rows = read_table(path)
        for can, names in ((False, meta["lists"]), (True, meta["lists14"])):
            for name in names:
                for folder, suffix in LANGUAGES.items():
                    target = LANGUAGE_ROOT / folder / "Parameterlisten" / (name + ".txt")
                    if target in wanted:
                        sys.exit(f"{path.relative_to(ROOT)}: list {name} has two tables")
                    wanted[target] = list_bytes(path, meta, rows, suffix, can)
    problems = []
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
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
