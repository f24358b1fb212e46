"""The tool's language table as the generators and checks use it: folder, file code, code page
and the suffix of the language's columns in the parameter-list tables, in flag order 0..17.

Also holds the rules the checks share for texts that stand in a language unchanged from
German or English."""
import re

# folder: (file code, code page, column suffix)
LANGUAGES = {
    "deutsch": ("dsch", "cp1252", "de"),
    "englisch": ("eng", "cp1252", "en"),
    "franzoesisch": ("franz", "cp1252", "fr"),
    "spanisch": ("span", "cp1252", "es"),
    "italienisch": ("ita", "cp1252", "it"),
    "portugiesisch": ("port", "cp1252", "pt"),
    "niederlaendisch": ("nied", "cp1252", "nl"),
    "norwegisch": ("norw", "cp1252", "no"),
    "schwedisch": ("schw", "cp1252", "sv"),
    "daenisch": ("dan", "cp1252", "da"),
    "finnisch": ("fin", "cp1252", "fi"),
    "polnisch": ("poln", "cp1250", "pl"),
    "ungarisch": ("ung", "cp1250", "hu"),
    "rumaenisch": ("rum", "cp1250", "ro"),
    "tschechisch": ("tsch", "cp1250", "cs"),
    "tuerkisch": ("tuerk", "cp1254", "tr"),
    "griechisch": ("greek", "cp1253", "el"),
    "russisch": ("rus", "cp1251", "ru"),
}
SOURCE_LANGUAGES = ("deutsch", "englisch")

# While False, a language without texts yet (no column, or an empty one) is left out of the
# install tree and the checks pass without it; once every language is translated this is True
# and a missing language fails every check (the generators', the text-number check's and, read
# at configure time, the C++ tests' that look at all eighteen files).
REQUIRE_ALL_LANGUAGES = True

def only_names(text):
    """True for a text of names, units, numbers and punctuation only: no run of three or more
    lower-case letters (T350K, V, A, h, %, 24 V, "-1")."""
    run = 0
    for c in text:
        run = run + 1 if c.isalpha() and c.islower() else 0
        if run == 3:
            return False
    return True


def unchanged(text, german, english):
    """'German' or 'English' when `text` is that source text unchanged and holds more than
    names, units, numbers and punctuation; else None."""
    if not text or only_names(text):
        return None
    if text == german:
        return "German"
    if text == english:
        return "English"
    return None


# A header line allowing a text to stand unchanged in a language; the text is written as
# same_key() gives it, so one line covers "Reserve 1" .. "Reserve 99".
SAME_PREFIX = "# same: "
SAME_FORMAT = "# same: <folder> <text, digits as #> | <reason>"


def same_key(text):
    """The text with every run of digits written as '#'."""
    return re.sub(r"[0-9]+", "#", text)


def same_line(folder, key, reason):
    return f"{SAME_PREFIX}{folder} {key} | {reason}"


def parse_same_line(line):
    """(folder, key, reason) of a '# same:' line, or None when it is not well formed. The text
    runs from after the folder to the first ' | ' unchanged, spaces included."""
    folder, _, rest = line[len(SAME_PREFIX):].partition(" ")
    key, bar, reason = rest.partition(" | ")
    if not line.startswith(SAME_PREFIX) or folder not in LANGUAGES or not bar or not key \
            or not reason.strip():
        return None
    return folder, key, reason.strip()
