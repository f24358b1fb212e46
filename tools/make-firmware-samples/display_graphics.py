"""SAMPLE graphic files for the graphic displays (uni-text, pictures, icons), for trying the
display loaders against the simulated machine. Never put them into data/: sent to a real display
they would replace its texts and pictures.

A graphic file is the display's raw bytes without a header. The samples are drawn one bit per
pixel, rows from top to bottom, the most significant bit first (the real order is the
display's), and each shows "SAMPLE". Sizes: uni-text 2048 bytes, picture 2048 (128 x 128),
icons 16x16 32, 32x32 128, 48x48 288, 64x64 512 bytes. Items 00..11 are written with a gap at
05, and picture 07 carries a descriptive suffix where the folder lookup allows one."""

# A 3 x 5 font for the letters of "SAMPLE" and the digits, rows top to bottom.
FONT = {
    "S": ("111", "100", "111", "001", "111"),
    "A": ("010", "101", "111", "101", "101"),
    "M": ("101", "111", "111", "101", "101"),
    "P": ("110", "101", "110", "100", "100"),
    "L": ("100", "100", "100", "100", "111"),
    "E": ("111", "100", "110", "100", "111"),
    "0": ("111", "101", "101", "101", "111"),
    "1": ("010", "110", "010", "010", "111"),
    "2": ("111", "001", "111", "100", "111"),
    "3": ("111", "001", "111", "001", "111"),
    "4": ("101", "101", "111", "001", "001"),
    "5": ("111", "100", "111", "001", "111"),
    "6": ("111", "100", "111", "101", "111"),
    "7": ("111", "001", "010", "010", "010"),
    "8": ("111", "101", "111", "101", "111"),
    "9": ("111", "101", "111", "001", "111"),
}
ITEMS = [n for n in range(12) if n != 5]
ICONS = (("icon16", 16), ("icon32", 32), ("icon48", 48), ("icon64", 64))


def bitmap(size, lines):
    """size x size pixels, one bit each: `lines` of text centred, each as large as fits."""
    pixels = [[0] * size for _ in range(size)]
    widest = max(len(t) for t in lines) * 4 - 1
    scale = max(1, min(size // (widest + 2), size // (len(lines) * 6 + 1)))
    top = (size - (len(lines) * 6 - 1) * scale) // 2
    for row, text in enumerate(lines):
        left = (size - (len(text) * 4 - 1) * scale) // 2
        for k, ch in enumerate(text):
            for y, bits in enumerate(FONT[ch]):
                for x, bit in enumerate(bits):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                py = top + (row * 6 + y) * scale + dy
                                px = left + (k * 4 + x) * scale + dx
                                if 0 <= py < size and 0 <= px < size:
                                    pixels[py][px] = 1
    data = bytearray()
    for row in pixels:
        for at in range(0, size, 8):
            byte = 0
            for bit in row[at:at + 8]:
                byte = (byte << 1) | bit
            data.append(byte)
    return bytes(data)


def picture(item, size):
    if size <= 16:
        lines = ("SAM", "PLE")
    elif size <= 32:
        lines = ("SAM", "PLE", "%02d" % item)
    else:
        lines = ("SAMPLE", "%02d" % item)
    return bitmap(size, lines)


def uni_text():
    """128 lines of 16 characters."""
    return b"".join(("SAMPLE TEXT %03d " % n).encode("ascii")[:16] for n in range(128))


def graphics(family):
    """(folders below maschinendaten, file name, bytes) per sample graphic file of a family."""
    out = []
    if family == "stm32head":
        for model in ("T350K", "T24KL", "T470K"):
            base = ("Modul_STM32", model, "display")
            out.append((base + ("texte",), "unimeld_sample.txt", uni_text()))
            for n in ITEMS:
                name = "bild_%02d_logo.pic" % n if n == 7 else "bild_%02d.pic" % n
                out.append((base + ("picture",), name, picture(n, 128)))
                for kind, size in ICONS:
                    out.append((base + (kind,), "%s_%02d.pic" % (kind, n), picture(n, size)))
    if family == "hybridmodule":
        base = ("hybridmodul", "Hybridmaschine_1", "display")
        out.append((base, "unimeld.txt", uni_text()))
        for n in ITEMS:
            out.append((base, "bild_%02d.pic" % n, picture(n, 128)))
            for kind, size in ICONS[:2]:
                out.append((base, "%s_%02d.pic" % (kind, n), picture(n, size)))
    return out
