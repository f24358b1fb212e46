#!/usr/bin/env python3
"""Proves that the generators' translation checks find what they exist for: a text a language
lacks, one left as the German or English text, and a missing language once all are required;
and that they let pass what is allowed: names, units and numbers, and texts a '# same:' line
allows (one line for every text that differs only in its numbers); a '# same:' line no text
uses is named.

    translation_checks_test.py [ROOT]
"""
import importlib.util
import pathlib
import sys
import unittest

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else __file__).resolve()
ROOT = ROOT if (ROOT / "scripts").is_dir() else pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))


def load(name):
    spec = importlib.util.spec_from_file_location(name.replace("-", "_"),
                                                  ROOT / "scripts" / f"{name}.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


import language_table
language_files = load("gen-language-files")
parameter_lists = load("gen-parameter-lists")
# The probes below are three-language tables; whether all languages are required is a case of
# its own (test_a_missing_language_fails_only_when_all_are_required).
language_files.REQUIRE_ALL_LANGUAGES = False
parameter_lists.REQUIRE_ALL_LANGUAGES = False


def record(line_no, index, german, english, french):
    return (line_no, 1, "M", index, {"deutsch": german, "englisch": english,
                                     "franzoesisch": french})


class LanguageFileChecks(unittest.TestCase):
    def problems(self, records, allowed=(), folders=("deutsch", "englisch", "franzoesisch")):
        """`allowed`: the (folder, text with digits as #) of '# same:' lines 1, 2, ..."""
        return language_files.text_problems(
            list(folders), records, {key: n for n, key in enumerate(allowed, 1)})

    def test_a_translated_table_passes(self):
        self.assertEqual(self.problems([
            record(10, 1, "Keine Maschine", "No machine", "Aucune machine"),
            record(11, 2, "T350K 24 V", "T350K 24 V", "T350K 24 V"),   # names and units
            record(12, 3, "online", "online", "online"),                 # allowed below
            record(13, 4, "Reserve 1", "Reserve 1", "Reserve 1"),        # one line for both
            record(14, 5, "Reserve 13", "Reserve 13", "Reserve 13"),
        ], allowed=[("franzoesisch", "online"), ("franzoesisch", "Reserve #")]), [])

    def test_an_allowance_covers_only_its_language_and_text(self):
        found = self.problems([
            record(10, 1, "online", "online", "online"),
            record(11, 2, "Reserve 7", "Reserve 7", "Reserve 7"),
        ], allowed=[("spanisch", "online"), ("franzoesisch", "Reserve"),
                    ("franzoesisch", "offline")])
        self.assertEqual(len(found), 5, found)
        self.assertTrue(any(":10: " in p and "same as German" in p for p in found), found)
        self.assertTrue(any(":11: " in p and "'# same: franzoesisch Reserve # | <reason>'" in p
                            for p in found), found)
        for line_no in (1, 2, 3):  # none of the three lines allows a text of the table
            self.assertTrue(any(f":{line_no}: " in p and "allows no text" in p for p in found),
                            found)

    def test_same_lines_read_back_as_written(self):
        for folder, text in (("franzoesisch", " - activation"), ("daenisch", "Reserve #"),
                             ("polnisch", "(błąd ")):
            line = language_table.same_line(folder, text, "the word used there")
            self.assertEqual(language_table.parse_same_line(line),
                             (folder, text, "the word used there"))
        self.assertEqual(language_table.same_key("Ventil 12 (24 V)"), "Ventil # (# V)")
        for wrong in ("# same: franzoesisch online", "# same: klingonisch online | reason",
                      "# same: franzoesisch online | ", "# same: franzoesisch 1 M 3 online"):
            self.assertIsNone(language_table.parse_same_line(wrong), wrong)

    def test_each_fault_is_named_with_its_line(self):
        found = self.problems([
            record(10, 1, "Keine Maschine", "No machine", ""),
            record(11, 2, "Modulparameter", "Module parameters", "Module parameters"),
            record(12, 3, "Bürste", "Brush", "Bürste"),
            record(13, 4, "", "", "Brosse"),
        ])
        self.assertEqual(len(found), 4, found)
        for line_no, words in ((10, "no text"), (11, "same as English"), (12, "same as German"),
                               (13, "German has none")):
            self.assertTrue(any(f":{line_no}: " in p and words in p for p in found), found)

    def test_a_missing_language_fails_only_when_all_are_required(self):
        records = [record(10, 1, "Keine Maschine", "No machine", "Aucune machine")]
        self.assertEqual(self.problems(records), [])
        language_files.REQUIRE_ALL_LANGUAGES = True
        try:
            found = self.problems(records)
        finally:
            language_files.REQUIRE_ALL_LANGUAGES = False
        self.assertEqual(len(found), 15, found)
        self.assertTrue(any("russisch" in p for p in found))


class ParameterListChecks(unittest.TestCase):
    PATH = ROOT / "data-src" / "parameterlisten" / "probe.tsv"

    def problems(self, rows, same=()):
        meta = {"languages": ["deutsch", "englisch", "franzoesisch"],
                "same": {key: n for n, key in enumerate(same, 1)}}
        table = {number: (20 + number, {"name_de": n[0], "name_en": n[1], "name_fr": n[2],
                                        "text_de": t[0], "text_en": t[1], "text_fr": t[2]})
                 for number, (n, t) in enumerate(rows)}
        return parameter_lists.text_problems(self.PATH, meta, table)

    def test_names_texts_and_allowed_copies_pass(self):
        self.assertEqual(self.problems([
            (("Bremse", "Brake", "Frein"), ("Bremse lösen", "Release brake", "Desserrer")),
            (("U1 (V)", "U1 (V)", "U1 (V)"), ("", "", "")),
            (("Position", "Position", "Position"), ("Lage", "Location", "Emplacement")),
        ], same=[("franzoesisch", "Position")]), [])

    def test_copies_and_gaps_are_found(self):
        found = self.problems([
            (("Bremse", "Brake", "Brake"), ("Bremse lösen", "Release brake", "")),
            (("Position", "Position", "Position"), ("Lage", "Location", "Emplacement")),
        ], same=[("franzoesisch", "Bremse")])  # the German text: allows nothing here
        self.assertEqual(len(found), 4, found)
        self.assertTrue(any(":1: '# same: franzoesisch Bremse' allows no text" in p
                            for p in found), found)
        self.assertTrue(any("row 0 name: same as English" in p for p in found), found)
        self.assertTrue(any("row 0 text: missing" in p for p in found), found)
        self.assertTrue(any("row 1 name: same as German" in p for p in found), found)

    def test_a_name_longer_than_its_reader_takes_is_named(self):
        self.assertEqual(parameter_lists.reader_limits("module/fahrmodulparameter"),
                         {"name": 20, "text": 100})
        self.assertEqual(parameter_lists.reader_limits("module/LademodulDAV_Parameter"),
                         {"name": 25, "text": 100})
        self.assertEqual(parameter_lists.reader_limits("Kompakt_STM32/Parameter_TV1216"),
                         {"name": 25, "text": 150})
        row = dict.fromkeys(parameter_lists.COLUMNS, "")
        row.update(zeile="0", typ="1", name_fr="Accélération maximale", text_fr="Vitesse")
        parameter_lists.too_long.clear()
        content = parameter_lists.list_bytes(self.PATH, {"rows": (0, 0)}, {0: (7, row)}, "_fr",
                                             "cp1252", False, {"name": 20, "text": 100})
        self.assertTrue(content.startswith('0;"Accélération maximale";1;'.encode("cp1252")))
        self.assertEqual(len(parameter_lists.too_long), 1)
        self.assertIn("probe.tsv:7: name_fr: 21 characters (at most 20)",
                      parameter_lists.too_long[0])

    def test_language_columns_come_in_pairs(self):
        base = parameter_lists.COLUMNS
        header, can = parameter_lists.read_header(self.PATH, 1, base + ["name_fr", "text_fr"])
        self.assertFalse(can)
        header, can = parameter_lists.read_header(
            self.PATH, 1, base + parameter_lists.CAN_COLUMNS + ["name_pl", "text_pl"])
        self.assertTrue(can)
        for wrong in (["name_fr"], ["name_fr", "text_pl"], ["name_de", "text_de"]):
            with self.assertRaises(SystemExit):
                parameter_lists.read_header(self.PATH, 1, base + wrong)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
