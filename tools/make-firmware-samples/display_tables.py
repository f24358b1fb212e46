"""SAMPLE display text tables for scripts/run --simulated-machine, written from the source tables
in display_texts/ (one per family, each with its sample-data header). Never put them into data/:
loaded into a real machine they would replace its operator texts.

Layouts: a Standardkopf table is 480 lines of 16 characters, each closed by 0x00, then 32 bytes
0x00 (8192 bytes); a Textdisplay table 512 and a Grafikdisplay table 128 lines of 16 characters
without closing bytes (8192 and 2048 bytes); the hybrid module's table 2048 bytes; a Dravlon
table whole records of 16 (".hex") or 20 (".t_hex") characters and 0x00, the texts first, then
records of 0xFF, and 0x00 behind the last whole record."""
import pathlib

SOURCES = pathlib.Path(__file__).resolve().parent / "display_texts"

LANGUAGES = ("eng", "dsch", "franz", "span", "ita", "port", "nied", "norw", "schw", "dan", "fin",
             "poln", "ung", "rum", "tsch", "tuerk", "greek", "rus")
GROUPS = {
    "A": (("00_A_GB", "eng"), ("01_A_D", "dsch"), ("02_A_F", "franz"), ("03_A_E", "span"),
          ("04_A_I", "ita"), ("05_A_RU", "rus"), ("06_A_NL", "nied"), ("07_A_P", "port"),
          ("08_A_S", "schw"), ("09_A_TR", "tuerk"), ("10_A_N", "norw"), ("11_A_PL", "poln"),
          ("12_A_H", "ung"), ("13_A_RO", "rum"), ("14_A_CZ", "tsch")),
    "B": (("00_B_GB", "eng"), ("01_B_D", "dsch"), ("02_B_F", "franz"), ("03_B_E", "span"),
          ("04_B_I", "ita"), ("05_B_RU", "rus"), ("06_B_NL", "nied"), ("07_B_P", "port"),
          ("08_B_S", "schw"), ("09_B_TR", "tuerk"), ("10_B_GR", "greek"), ("11_B_PL", "poln"),
          ("12_B_DK", "dan"), ("13_B_SLO", "slo"), ("14_B_FIN", "fin")),
}
# Dravlon models: (folder, extension, characters per record, file length). The lengths fit the
# text download's language slots (2048 bytes, 4096 for the T21F and T310F, at least 2048).
DRAVLON = (("t13n", "hex", 16, 2048), ("t13f", "hex", 16, 2048), ("t17f", "hex", 16, 2048),
           ("t19k", "hex", 16, 2048), ("t21f", "t_hex", 20, 2100), ("t310f", "t_hex", 20, 2100))


def source(family):
    """{(message, line): text} of a family's source table (message and line from 1)."""
    texts = {}
    for raw in (SOURCES / (family + ".txt")).read_text(encoding="utf-8").splitlines():
        if not raw.strip() or raw.startswith("#"):
            continue
        message, line, text = raw.split("\t", 2)
        texts[(int(message), int(line))] = text
    return texts


def line_bytes(text, code, width):
    data = text.replace("{code}", code).encode("cp1252")
    if len(data) > width:
        raise ValueError("sample text longer than %d characters: %r" % (width, text))
    return data.ljust(width, b" ")


def lines_table(texts, code, messages, lines, record, length):
    """A table of `messages` x `lines` lines of 16 characters in records of `record` bytes."""
    data = bytearray(length)
    for m in range(messages):
        for j in range(lines):
            at = (m * lines + j) * record
            data[at:at + 16] = line_bytes(texts.get((m + 1, j + 1), ""), code, 16)
    return bytes(data)


def record_table(texts, code, characters, length):
    """Whole records of `characters` and 0x00, then 0x00 up to `length`."""
    data = bytearray()
    for r in range(length // (characters + 1)):
        text = texts.get((r + 1, 1))
        data += line_bytes(text, code, characters) if text is not None else b"\xff" * characters
        data += b"\x00"
    return bytes(data.ljust(length, b"\x00"))


def tables(family):
    """(folders below maschinendaten, file name, bytes) per sample table of a family."""
    out = []
    if family == "standard":
        texts = source("standard")
        models = (("tv260_470", ("pmtrac", "dozodoz")), ("T330K", ("",)),
                  ("zw310_350", ("",)), ("t470k", ("pmtrac", "dozodoz")))
        for model, drives in models:
            for drive in drives:
                folder = ("Modul_PIC18", model, "display") + ((drive,) if drive else ())
                for code in LANGUAGES:
                    out.append((folder, "display." + code,
                                lines_table(texts, code, 240, 2, 17, 8192)))
    if family == "stm32head":
        texts = source("stm32head")
        for code in LANGUAGES:
            out.append((("Modul_STM32", "ZW_Mediumrange", "display", "texte_2_16"),
                        "texte_2_16." + code, lines_table(texts, code, 256, 2, 16, 8192)))
            for model in ("T350K", "T24KL", "T470K"):
                out.append((("Modul_STM32", model, "display", "texte"), "texte." + code,
                            lines_table(texts, code, 128, 1, 16, 2048)))
    if family == "hybridmodule":
        texts = source("hybridmodule")
        for code in LANGUAGES:
            out.append((("hybridmodul", "Hybridmaschine_1", "display"), "display." + code,
                        lines_table(texts, code, 128, 1, 16, 2048)))
    if family == "dravlon":
        texts = source("dravlon")
        for model, extension, characters, length in DRAVLON:
            for group, positions in GROUPS.items():
                folder = ("dravlon", model, "sprachgruppe_" + group)
                for name, code in positions:
                    data = record_table(texts, code, characters, length)
                    out.append((folder, name + "." + extension, data))
                    if group == "A":
                        out.append((folder + ("CAN",), name + "." + extension, data))
    return out
