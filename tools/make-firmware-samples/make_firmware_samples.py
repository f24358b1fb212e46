#!/usr/bin/env python3
"""Writes SAMPLE download images (".PIC") into an install tree, for trying the download windows
against the simulated machine. Sample data only: never flash them into a real machine, and never
put them into data/ (scripts/run writes them into $ZORVIK_HOME at run time).

Each image has its kind's size, fill, identification fields and checksum, so the download windows
take it; its code area holds a pattern and the text "SAMPLE". Names follow the converter's rule,
base(yyyymmdd)CSllhh.PIC, with a fixed date so that a second run replaces its own files and
leaves every other file alone.

    make_firmware_samples.py --home $ZORVIK_HOME FAMILY...

The families' display text tables come from display_tables.py (SAMPLE texts from the source
tables in display_texts/), the graphic displays' files from display_graphics.py.

Raw files (the single controllers' firmware and texts, boot loaders, the charger and MFM files)
are sent byte for byte as they stand; they are named "sample..." where the download windows let
the technician choose, and by the name the windows look for otherwise ("bootloader_II.hex").
"""
import argparse
import os
import pathlib
import sys
import tempfile

import display_graphics
import display_tables

PROGRAM = ("Quorvell", "Zorvik_Service")
DATE = "20260101"
MARK = b"SAMPLE firmware - not for a real machine"


def pattern(size, seed, fill):
    """A code area: every byte differs from its neighbours, with the mark every 4 KB."""
    data = bytearray((i * 31 + (i >> 8) * 7 + seed) & 0xFF for i in range(size))
    for at in range(0, size - len(MARK), 0x1000):
        data[at:at + len(MARK)] = MARK
    if fill is not None:
        data[-64:] = bytes([fill]) * 64  # the end of the area left empty
    return data


def put(image, offset, values):
    image[offset:offset + len(values)] = bytes(values)


def byte_sum(image, first, last):
    return sum(image[first:last + 1]) & 0xFFFF


def word_sum(image, first, last):
    total = 0
    for o in range(first, last + 1, 2):
        total += image[o] | image[o + 1] << 8
    return total & 0xFFFF


def store_sum(image, at, value):
    image[at] = value & 0xFF
    image[at + 1] = value >> 8


def head_pic(end_byte, seed):
    """Head CPU PIC: 128 KB, byte sum 0x1600..E, E = 0x100FD + 256 x byte[0x161F]."""
    image = bytearray([0xFF]) * 0x20000
    last = 0x1DFFF if end_byte == 0xDF else 0x1BFFF
    image[0x0000:0x1600] = pattern(0x1600, seed, None)
    image[0x1600:last - 1] = pattern(last - 1 - 0x1600, seed + 1, 0xFF)
    put(image, 0x08, [0x3F, 0xEF])
    put(image, 0x1C, [0xE0, 0xCF])
    put(image, 0x167E, [0xD0, 0xD7])
    image[0x161F] = end_byte
    end = 0x100FD + 256 * end_byte
    image[end + 1:last + 1] = bytes([0xFF]) * (last - end)
    total = byte_sum(image, 0x1600, end)
    store_sum(image, end + 1, total)
    return image, total


def cleanmodul(version, seed):
    """Cleanmodul: 64 KB, boot block copied to 0xD800, version 16 x [0xF8F0] + [0xF8F2]."""
    image = bytearray([0xFF]) * 0x10000
    image[0x0000:0xD800] = pattern(0xD800, seed, 0xFF)
    put(image, 0x0C, [0x24, 0xEF])
    put(image, 0x1C, [0xE0, 0xCF])
    put(image, 0x185C, [0xE1, 0xD6])
    image[0xD800:0xEE00] = image[0x0000:0x1600]
    image[0xF8F0] = version // 16
    image[0xF8F2] = version % 16
    total = byte_sum(image, 0x1600, 0xF8FD)
    store_sum(image, 0xF8FE, total)
    return image, total


def zapi(seed):
    """ZAPI drive module: 128 KB filled with 0x00; the sum of its words but the one at 0x2040
    stands at 0x2040."""
    image = bytearray(0x20000)
    image[0x2000:0x1FF00] = pattern(0x1FF00 - 0x2000, seed, 0x00)
    put(image, 0x2000, b"AC0T")
    image[0x2040] = image[0x2041] = 0
    total = word_sum(image, 0x2000, 0x1FFFE)
    store_sum(image, 0x2040, total)
    return image, total


def servicemodul(seed):
    """Service module without CAN: 64 KB, boot-loader part from 0, byte sum 0x1200..0xFCFD."""
    image = bytearray([0xFF]) * 0x10000
    image[0x0000:0xFC00] = pattern(0xFC00, seed, 0xFF)
    put(image, 0x00, [0x14, 0xEF, 0x00, 0xF0, 0xFF, 0xFF])
    put(image, 0x0C, [0x12, 0x34])  # a boot loader is there
    total = byte_sum(image, 0x1200, 0xFCFD)
    store_sum(image, 0xFCFE, total)
    return image, total


def servicemodul_can(seed):
    """Service module with CAN: 128 KB, word sum with 0xAA, 0x55 at 0x1FFFC."""
    image = bytearray([0xFF]) * 0x20000
    image[0x0000:0x1F000] = pattern(0x1F000, seed, 0xFF)
    image[0x1FFE0:0x1FFEE] = b"SERV_MODUL_CAN"
    image[0x1FFFA] = image[0x1FFFB] = 0xBB
    image[0x1FFFC], image[0x1FFFD] = 0xAA, 0x55
    total = word_sum(image, 0x00000, 0x1FFFD)
    image[0x1FFFC] = image[0x1FFFD] = 0xFF
    store_sum(image, 0x1FFFE, total)
    return image, total


def stm32_head(v1, v2, seed, pages=None):
    """STM32 head (also the hybrid-module head): 512 KB, the conventional relocation, word sum
    over 0x5000..0x7FFFD with 0xAA, 0x55 at 0x7FFFC. `pages` (page numbers of 2048 bytes from
    0x5000) limits the code to those pages; the others, and the boot block, stay empty (0xFF),
    so only those pages and the last one (version and checksum) hold data."""
    image = bytearray([0xFF]) * 0x80000
    if pages is None:
        image[0x0000:0x5000] = pattern(0x5000, seed, None)
        image[0x5000:0x70000] = pattern(0x70000 - 0x5000, seed + 1, 0xFF)
    else:
        for page in pages:
            at = 0x5000 + 2048 * page
            image[at:at + 2048] = pattern(2048, seed + page, None)
    image[0x78000:0x7D000] = image[0x0000:0x5000]
    image[0x7FFF0], image[0x7FFF1], image[0x7FFF2], image[0x7FFF3] = v1, v2, 0, 0
    image[0x7FFFA] = image[0x7FFFB] = 0xBB
    image[0x7FFFC], image[0x7FFFD] = 0xAA, 0x55
    total = word_sum(image, 0x5000, 0x7FFFD)
    image[0x7FFFC] = image[0x7FFFD] = 0xFF
    store_sum(image, 0x7FFFE, total)
    return image, total


def raw(size, seed, text=b""):
    """A raw file sent as it stands (no converter format), with `text` at its offset 0xF8."""
    data = pattern(size, seed, None)
    if text:
        data[0xF8:0xF8 + len(text)] = text
    return data


def name(base, total):
    return "%s(%s)CS%02X%02X.PIC" % (base, DATE, total & 0xFF, total >> 8)


def raw_samples(family):
    """(folder below maschinendaten, file name, bytes) per raw sample of a family."""
    out = []
    if family == "hybrid":
        out.append((("hybrid",), "bootloader_II.hex", raw(6144, 60)))
        for i, model in enumerate(("t23k", "zw23_17", "zw23_17KQaezt")):
            for size in (32768, 40000):
                out.append((("hybrid", model, "firmware"), "sample_firmware_%d.hex" % size,
                            raw(size, 61 + i)))
                out.append((("hybrid", model, "texte"), "sample_texte_%d.hex" % size,
                            raw(size, 64 + i)))
    if family == "compact":
        for i, model in enumerate(("tv13_18", "tv12_13")):
            for size in (18432, 20000):
                out.append((("kompakt", model, "firmware"), "sample_firmware_%d.hex" % size,
                            raw(size, 70 + i)))
            for size in (8192, 8200):
                out.append((("kompakt", model, "texte"), "sample_texte_%d.hex" % size,
                            raw(size, 72 + i)))
    if family == "dravlon":
        for i, model in enumerate(("t13n", "t13f", "t17f", "t19k", "t21f", "t310f")):
            firmware = ("dravlon", model, "firmware")
            folders = [firmware, firmware + ("CAN",)]
            if model == "t17f":
                folders += [firmware + ("variante_L",), firmware + ("variante_L", "CAN")]
            for folder in folders:
                out.append((folder, "sample_leistungsmodul.L_hex", raw(18432, 100 + i)))
                out.append((folder, "sample_bedienteil.B_hex", raw(18432, 110 + i)))
            if model in ("t21f", "t310f"):
                out.append((("dravlon", model, "picture"), "sample_bild.G_hex", raw(4096, 130)))
        charger = ("module", "OnboardladerTce")
        out.append((charger, "BootloaderII_lader_tce.hex", raw(2048, 140)))
        out.append((charger + ("firmware",), "sample_lader_tce.hex", raw(12800, 141, b"TCELader")))
    if family == "stm32compact":
        out.append((("Kompakt_STM32", "t12_16n", "firmware"), "sample_firmware.pic",
                    raw(18432, 150)))
    if family == "stm32head":
        out.append((("module", "OnboardladerDav", "firmware"), "sample_lader.hex",
                    raw(65536, 80, b"DAVLader")))
        out.append((("module", "Mfm"), "bootloader_II.hex", raw(4096, 81)))
        for i, kind in enumerate(("Verbrenner", "Bat", "Bat_T24KL")):
            for size in (32768, 40000):
                out.append((("module", "Mfm", kind, "firmware"), "sample_mfm_%d.hex" % size,
                            raw(size, 82 + i)))
        out.append((("module", "zapi_dualpmtrac", "firmware"), None, None))
    return out


def samples(family):
    """(folder below maschinendaten, base name, (image, checksum)) per sample of a family."""
    if family == "stm32head":
        out = []
        for i, group in enumerate(("ZW_Mediumrange", "T470K", "T350K", "T24KL")):
            folder = ("Modul_STM32", group, "firmware")
            out.append((folder, "sample_kopf_v2_0", stm32_head(2, 0, 90 + i)))
            out.append((folder, "sample_kopf_v3_0", stm32_head(3, 0, 95 + i)))
        return out
    if family == "hybridmodule":
        return [(("hybridmodul", "Hybridmaschine_1", "firmware"), "sample_kopf_two_pages",
                 stm32_head(3, 0, 99, pages=(0,)))]
    if family == "standard":
        out = []
        for i, model in enumerate(("tv260_470", "T330K", "zw310_350", "t470k")):
            folder = ("Modul_PIC18", model, "firmware")
            out.append((folder, "sample_kopf_df", head_pic(0xDF, 10 + i)))
            out.append((folder, "sample_kopf_bf", head_pic(0xBF, 20 + i)))
        folder = ("module", "cleanmodul", "firmware")
        out.append((folder, "sample_cleanmodul_v52", cleanmodul(52, 30)))
        out.append((folder, "sample_cleanmodul_v53", cleanmodul(53, 31)))
        out.append((("module", "zapi_dozodoz", "firmware"), "sample_zapi", zapi(40)))
        return out
    if family == "servicemodule":
        return [
            (("module", "servicemodul", "firmware"), "sample_servicemodul", servicemodul(50)),
            (("module", "servicemodul", "firmware", "can"), "sample_servicemodul_can",
             servicemodul_can(51)),
        ]
    return []


def folder_of(root, parts):
    """The folder below root, reusing existing folders whatever their case (the program finds
    them without case)."""
    path = root
    for part in parts:
        match = None
        if path.is_dir():
            for entry in path.iterdir():
                if entry.is_dir() and entry.name.lower() == part.lower():
                    match = entry
                    break
        path = match or path / part
    path.mkdir(parents=True, exist_ok=True)
    return path


def write_whole(path, data):
    fd, tmp = tempfile.mkstemp(dir=path.parent, prefix=".sample-")
    with os.fdopen(fd, "wb") as out:
        out.write(data)
        out.flush()
        os.fsync(out.fileno())
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--home", default=os.environ.get("ZORVIK_HOME")
                        or str(pathlib.Path.home() / ".zorvik"))
    parser.add_argument("families", nargs="+")
    args = parser.parse_args()
    root = folder_of(pathlib.Path(args.home) / "drive_c", PROGRAM + ("maschinendaten",))
    for family in args.families:
        for parts, base, (image, total) in samples(family):
            folder = folder_of(root, parts)
            write_whole(folder / name(base, total), bytes(image))
        for parts, file_name, data in raw_samples(family):
            folder = folder_of(root, parts)
            if file_name:
                write_whole(folder / file_name, bytes(data))
        for parts, file_name, data in display_tables.tables(family):
            write_whole(folder_of(root, parts) / file_name, data)
        for parts, file_name, data in display_graphics.graphics(family):
            write_whole(folder_of(root, parts) / file_name, data)
        if family == "stm32head":
            # The switch image the later generation needs over the serial route.
            image, _ = stm32_head(3, 0, 98)
            write_whole(folder_of(root, ("Modul_STM32",)) / "KopfCpu_QTRV_Switch.PIC",
                        bytes(image))
    return 0


if __name__ == "__main__":
    sys.exit(main())
