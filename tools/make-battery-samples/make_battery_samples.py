#!/usr/bin/env python3
"""Writes SAMPLE battery tables into an install tree, for trying the add-on windows against the
simulated machine. Sample data only: the values go into real controllers, so these tables never
go into data/ and never serve a real machine (scripts/run writes them into $ZORVIK_HOME).

    make_battery_samples.py --home $ZORVIK_HOME

Writes "maschinendaten/Batterie.txt", "maschinendaten/dravlon/BatterieDravlon.txt" and
"..._IdVonta.txt", "maschinendaten/Modul_STM32/BatterieLademodulDAV_Parameter.txt" and
"maschinendaten/Kompakt_STM32/BatterieSTM32Kompakt.txt". Every maker and name starts with
"SAMPLE"; the makers are invented. The STM32 tables cannot have a heading line, as their readers
take every line as a record: their first record says that the file is sample data, and no
machine is offered it. Names keep within their tables' limits (16 characters in the charger
table, 30 in the STM32 compact table).

What the simulated machine serves must match rows of these tables:
- HYBRID_SIM_WORDS are the hybrid controller's words 35..40 (record 1);
- CHARGER_SIM_BLOCK is the STM32 head charger's 32-byte block (bytes 24 and 31 are the
  charger's own and not in the table); the charger record "SAMPLE Chg Sim" equals it;
- STM32_COMPACT_SIM_CODE is the type-code word the STM32 compact controller holds, and
  T470K_SIM_CODE the T470K head's (a record offered on the T470K has it);
- COMPACT_SIM_BYTES are the compact controller's 15 battery bytes per type (type 20 record 2,
  type 21 record 5), with the correction byte 0 (value 7 then grows by value 16, as written
  below).
The simulator's own tables are in sim/addon_kits.cpp, sim/single_controller_blocks.cpp and
sim/stm32_head_addons.cpp.
"""
import argparse
import os
import pathlib
import tempfile

PROGRAM = ("Quorvell", "Zorvik_Service")
HEADING = '"SAMPLE DATA - invented values, never for a real machine";"Nr;Kat;Ah;Hersteller"\r\n'

HYBRID_SIM_WORDS = [240, 236, 1400, 282, 90, 15]
COMPACT_SIM_BYTES = {
    20: [110, 123, 130, 136, 140, 158, 84, 185, 236, 14, 216, 18, 72, 12, 170],
    21: [110, 125, 132, 137, 148, 158, 128, 182, 230, 10, 216, 20, 72, 12, 176],
}
# Value 16 of the compact rows: value 7 is stored that much lower.
COMPACT_VALUE16 = 10


def compact_values(machine_type):
    """Values 1..16 of the row matching the compact machine of the type."""
    held = COMPACT_SIM_BYTES[machine_type]
    return held[:6] + [held[6] - COMPACT_VALUE16] + held[7:] + [COMPACT_VALUE16]


# number, category, Ah, maker, column 5, hybrid mask, compact mask, values 1..16.
# Rows offered on a compact type keep values 1..15 and value 7 + value 16 within 0..255.
BATTERIES = [
    (0, 0, 180, "SAMPLE Wetcell", 0, 1, 1,
     [180, 198, 225, 240, 14, 2, 100, 50, 70, 18, 80, 120, 20, 8, 4, 10]),
    (1, 1, 240, "SAMPLE Gelpower", 0, 3, 0,
     HYBRID_SIM_WORDS + [0] * 10),
    (2, 2, 105, "SAMPLE Fleece", 0, 2, 1, compact_values(20)),
    (3, 3, 1000, "SAMPLE Lithium", 1, 1, 0,
     [1000, 2100, 2350, 2450, 160, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]),
    (4, 0, 320, "SAMPLE Heavy Duty", 0, 2, 1,
     [32, 199, 226, 241, 15, 3, 110, 55, 75, 19, 85, 130, 22, 9, 4, 12]),
    (5, 4, 150, "SAMPLE Purelead", 0, 0, 2, compact_values(21)),
    (6, 5, 85, "SAMPLE Mini", 2, 0, 3,
     [85, 198, 226, 238, 12, 2, 90, 45, 65, 15, 70, 110, 18, 7, 3, 8]),
    (7, 1, 200, "SAMPLE Hybridline", 0, 3, 0,
     [200, 2000, 2280, 2430, 150, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]),
]

# type code, name, ID, values 1..22, flags T13N, T13F, T17F/T19K, T21F, T310F.
DRAVLON = [
    (t % 10, f"SAMPLE Dv {n:02d}", 4100 + n,
     [(n * 997 + v * 131) % 60000 for v in range(22)],
     [int(n % 2 == 0), int(n % 3 == 0), int(n < 4), int(n >= 6), int(n % 4 == 1)])
    for n, t in enumerate(range(11))
]

CHARGER_SIM_BLOCK = [1, 36, 20, 30, 220, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0, 0, 0, 0, 77, 4, 0, 0, 0, 0, 0, 99]
STM32_COMPACT_SIM_CODE = 2
T470K_SIM_CODE = 6

# Where the charger table's columns go in the block: (block byte, column, word).
CHARGER_LAYOUT = ([(0, 3, False), (1, 4, False), (2, 5, False), (3, 6, True)]
                  + [(5 + i, 7 + i, False) for i in range(5)] + [(10, 12, True)]
                  + [(12 + i, 13 + i, False) for i in range(4)] + [(16, 17, True), (18, 18, True)]
                  + [(20 + i, 19 + i, False) for i in range(4)] + [(25, 1, True)]
                  + [(27 + i, 23 + i, False) for i in range(4)])


def charger_columns(block):
    """Columns 1..26 (the name column 2 left empty) that fill `block`."""
    cols = [0] * 27
    for at, col, word in CHARGER_LAYOUT:
        cols[col] = block[at] + (block[at + 1] << 8 if word else 0)
    return cols


# name, block (bytes 24 and 31 are not the table's), column 27, flags 28..32
# (T350K, unused, T24KL, types 100..115, T470K).
def charger_block(code, seed):
    block = [(seed * 37 + i * 11) % 200 for i in range(32)]
    block[25], block[26] = code & 0xFF, code >> 8
    return block


CHARGERS = [
    ("SAMPLE DATA ONLY", [0] * 32, 0, [0, 0, 0, 0, 0]),
    ("SAMPLE Chg Sim", CHARGER_SIM_BLOCK, 0, [1, 0, 1, 1, 1]),
] + [
    (f"SAMPLE Charger {n}", charger_block(code, n), n % 3,
     [int(n % 2 == 1), int(n == 3), int(n % 3 != 0), int(n != 5), int(n % 2 == 0)])
    for n, code in enumerate([1, 2, 5, T470K_SIM_CODE, 7, 9, 12], start=1)
]

# type code, name, offered, nine further flags.
STM32_COMPACT = [
    (0, "SAMPLE DATA - NOT FOR MACHINES", 0),
    (1, "SAMPLE Compact Wet 105Ah", 1),
    (STM32_COMPACT_SIM_CODE, "SAMPLE Compact Gel 120Ah", 1),
    (3, "SAMPLE Compact AGM 90Ah", 1),
    (7, "SAMPLE Compact Fleece 80Ah", 0),
    (12, "SAMPLE Compact Lithium 150Ah", 1),
    (40000, "SAMPLE Compact Purelead 200Ah", 1),
]


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("wb", dir=path.parent, delete=False) as tmp:
        tmp.write(text.encode("cp1252"))
    os.replace(tmp.name, path)


def battery_table():
    lines = [HEADING]
    for nr, cat, ah, maker, col5, mh, mk, values in BATTERIES:
        fields = [str(nr), str(cat), str(ah), f'"{maker}"', str(col5), str(mh), str(mk)]
        lines.append(";".join(fields + [str(v) for v in values]) + "\r\n")
    return "".join(lines)


def dravlon_table(with_id):
    lines = []
    for code, name, ident, values, flags in DRAVLON:
        fields = [str(code), f'"{name}"'] + ([str(ident)] if with_id else [])
        lines.append(";".join(fields + [str(v) for v in values + flags]) + "\r\n")
    return "".join(lines)


def charger_table():
    lines = []
    for name, block, col27, flags in CHARGERS:
        cols = charger_columns(block)
        fields = [str(cols[1]), f'"{name}"'] + [str(c) for c in cols[3:27]]
        lines.append(";".join(fields + [str(col27)] + [str(f) for f in flags]) + "\r\n")
    return "".join(lines)


def stm32_compact_table():
    lines = []
    for code, name, offered in STM32_COMPACT:
        fields = [str(code), f'"{name}"', str(offered)] + ["0"] * 9
        lines.append(";".join(fields) + "\r\n")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--home", required=True)
    args = parser.parse_args()
    data = pathlib.Path(args.home, "drive_c", *PROGRAM, "maschinendaten")
    write(data / "Batterie.txt", battery_table())
    write(data / "dravlon" / "BatterieDravlon.txt", dravlon_table(False))
    write(data / "dravlon" / "BatterieDravlon_IdVonta.txt", dravlon_table(True))
    write(data / "Modul_STM32" / "BatterieLademodulDAV_Parameter.txt", charger_table())
    write(data / "Kompakt_STM32" / "BatterieSTM32Kompakt.txt", stm32_compact_table())


if __name__ == "__main__":
    main()
