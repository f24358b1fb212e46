/*
 * Decodes one module's archive slot into display rows. A descriptor from KopfSlot, FahrSlot and
 * the like supplies prefix, code table and text column; SlotZeilen unrolls the ring through
 * RingEintraege and passes each record to ArchivZeile, which gets the designation from
 * Bezeichnungscode. The functions keep no state, so the one thing a caller must get right is to
 * pair the descriptor with the data of the same module.
 */
#include "status/standard_archive_decoding.h"

#include <utility>

namespace status {

ArchivSlot KopfSlot() { return {0, 597, 0, "K1/", Codetabelle::Kopf, 0}; }

ArchivSlot FahrSlot(int modulVariante) {
    // Variant 2 changes only the code table and the text column. The choice matters because the
    // same number reads differently: code 1 becomes "F1/31" here and "F1/131" below.
    if (modulVariante == 2) return {1, 647, 1, "F1/", Codetabelle::AsynchronFahr, 6};
    return {1, 647, 1, "F1/", Codetabelle::Fahr, 4};
}

// The second drive shows the first drive's prefix.
ArchivSlot Fahr2Slot() { return {9, 947, 7, "F1/", Codetabelle::Fahr, 4}; }

ArchivSlot CleanSlot(int nummer) {
    // Only 2 selects the second module; any other number, 0 included, gives the first. HubSlot
    // follows the same rule.
    if (nummer == 2) return {3, 747, 3, "C2/", Codetabelle::Clean, 10};
    return {2, 697, 2, "C1/", Codetabelle::Clean, 10};
}

ArchivSlot HubSlot(int nummer) {
    if (nummer == 2) return {5, 847, 5, "H2/", Codetabelle::Hub, 12};
    return {4, 797, 4, "H1/", Codetabelle::Hub, 12};
}

ArchivSlot ZubehoerSlot() { return {6, 897, 6, "Z1/", Codetabelle::Zubehoer, 14}; }

std::optional<std::array<StandardEintrag, kArchivSlotEintraege>> RingEintraege(
    std::span<const std::uint8_t> slot) {
    if (slot.size() < static_cast<std::size_t>(kArchivSlotLaenge)) return std::nullopt;
    const int zeiger = slot[0];
    // The pointer is a byte offset over 4-byte records, so it must be a multiple of 4 and at most
    // 20. A value such as 6 or 24 rejects the whole slot, since the order of its records can't be
    // told.
    if (zeiger % 4 != 0 || zeiger > 20) return std::nullopt;
    // The record before the pointer is the newest; the one at the pointer the oldest.
    std::array<StandardEintrag, kArchivSlotEintraege> eintraege{};
    const int aeltester = zeiger / 4;
    for (int j = 0; j < kArchivSlotEintraege; ++j) {
        // Steps back from the pointer. With pointer 8 the newest is record 1, then record 0, then
        // the last record of the slot. The added multiple keeps the dividend from going negative,
        // which with pointer 0 would give a negative remainder and a wrong index.
        const int satz = (aeltester - 1 - j + 2 * kArchivSlotEintraege) % kArchivSlotEintraege;
        const std::size_t basis = static_cast<std::size_t>(4 * satz + 1);
        // Byte 0 holds the pointer, hence the + 1 in basis. Record bytes 7, 44, 1, 30 give code 7
        // at 300 hours and 30 minutes.
        eintraege[static_cast<std::size_t>(j)] = {
            slot[basis], slot[basis + 2] * 256 + slot[basis + 1], slot[basis + 3]};
    }
    return eintraege;
}

namespace {

// Like the tables after it, this returns a designation, "t" for a general text that ArchivZeile
// inserts, or "-" for none. The views refer to string literals and therefore stay valid.
std::string_view KopfCode(int c) {
    switch (c) {
        case 1:
        case 2: return "111";
        case 3:
        case 4: return "112";
        case 5: return "161";
        // ArchivZeile tests for a lone "-", so this range is printed in full as "K1/113-115".
        case 6: return "113-115";
        case 10: return "021";
        case 11: return "022";
        case 12:
        case 20:
        case 50: return "t";
        case 13: return "122";
        case 21: return "121";
        case 30: return "101";
        case 51: return "171";
        case 52: return "172";
        case 53: return "173";
        case 54: return "174";
        case 60: return "163";
        // Codes 40 to 42 end here although KopfTextindex knows them: their rows show "-" together
        // with an error text.
        default: return "-";
    }
}

// Many codes share a designation, 13 to 18 all giving "022", so it can't be turned back into a
// code; the row shows the number as well.
std::string_view FahrCode(int c) {
    switch (c) {
        case 1:
        case 12: return "131";
        case 2:
        case 21: return "121";
        case 3:
        case 8:
        case 9: return "t";
        case 4: return "162";
        case 5: return "031";
        case 6: return "101";
        case 7:
        case 30:
        case 37:
        case 39: return "001";
        case 10:
        case 11:
        case 24: return "141";
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18: return "022";
        case 19:
        case 20:
        case 32: return "102";
        case 22: return "122";
        case 23: return "012";
        case 25:
        case 26:
        case 27:
        case 28:
        case 29: return "151";
        case 31: return "024";
        case 33:
        case 34: return "011";
        case 35:
        case 36: return "023";
        case 38: return "161";
        default: return "-";
    }
}

// These designations are not padded to three digits: code 25 gives "1", which is printed as
// "F1/1".
std::string_view AsynchronFahrCode(int c) {
    switch (c) {
        case 1: return "31";
        case 2: return "101";
        case 3: return "141";
        case 4: return "121";
        case 5: return "102";
        case 6: return "21";
        case 7: return "142";
        case 8: return "22";
        case 9: return "32";
        case 10: return "143";
        case 11: return "11";
        case 12: return "33";
        case 13:
        case 38: return "t";
        case 14: return "23";
        case 15: return "161";
        case 16: return "144";
        case 17: return "24";
        case 18: return "34";
        case 19: return "25";
        case 20: return "131";
        case 21: return "145";
        case 22: return "35";
        case 23: return "36";
        case 25: return "1";
        case 29: return "37";
        case 30: return "151";
        case 31: return "38";
        case 32: return "162";
        case 33: return "39";
        case 35: return "2";
        case 36: return "146";
        case 37: return "26";
        // The gaps 24, 26 to 28 and 34 end here, as does everything above 38.
        default: return "-";
    }
}

std::string_view CleanCode(int c) {
    switch (c) {
        case 1: return "131";
        case 2: return "132";
        case 3: return "133";
        case 4: return "134";
        case 5: return "135";
        case 6:
        case 7: return "121";
        case 8: return "t";
        case 9: return "101";
        case 10:
        case 11: return "001";
        default: return "-";
    }
}

// Codes 1 to 24 are covered without a gap.
std::string_view HubCode(int c) {
    switch (c) {
        case 1: return "131";
        case 2:
        case 23: return "121";
        case 3: return "t";
        case 4: return "031";
        case 5: return "101";
        case 6:
        case 19:
        case 21:
        case 24: return "001";
        case 7: return "142";
        case 8: return "141";
        case 9: return "143";
        case 10:
        case 11:
        case 12: return "022";
        case 13: return "122";
        case 14:
        case 15:
        case 16: return "152";
        case 17:
        case 18: return "151";
        case 20: return "011";
        case 22: return "132";
        default: return "-";
    }
}

std::string_view ZubehoerCode(int c) {
    switch (c) {
        case 1:
        case 15: return "121";
        case 2: return "t";
        case 3: return "031";
        case 4: return "101";
        case 5:
        case 12:
        case 14:
        case 16: return "001";
        case 6: return "122";
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: return "151";
        case 13: return "011";
        default: return "-";
    }
}

}  // namespace

std::string_view Bezeichnungscode(Codetabelle tabelle, int code) {
    switch (tabelle) {
        case Codetabelle::Kopf: return KopfCode(code);
        case Codetabelle::Fahr: return FahrCode(code);
        case Codetabelle::AsynchronFahr: return AsynchronFahrCode(code);
        case Codetabelle::Clean: return CleanCode(code);
        case Codetabelle::Hub: return HubCode(code);
        case Codetabelle::Zubehoer: return ZubehoerCode(code);
    }
    // Reached only with a value outside the listed tables. Without a default label, compilers can
    // warn when a new enumerator is not handled.
    return "-";
}

int KopfTextindex(int code) {
    // The head's codes have gaps but the text rows are dense: 6 stays 6, 10 becomes 7 and 60
    // becomes 22.
    if (code >= 1 && code <= 6) return code;
    switch (code) {
        case 10: return 7;
        case 11: return 8;
        case 12: return 9;
        case 13: return 10;
        case 20: return 11;
        case 21: return 12;
        case 30: return 13;
        case 40: return 14;
        case 41: return 15;
        case 42: return 16;
        case 50: return 17;
        case 51: return 18;
        case 52: return 19;
        case 53: return 20;
        case 54: return 21;
        case 60: return 22;
        // Marks a code without text; ArchivZeile compares with the same 99, so both must change
        // together.
        default: return 99;
    }
}

SlotZeile ArchivZeile(const ArchivSlot& slot, const StandardEintrag& eintrag) {
    // Code 0 is an empty record: its stamp is dropped too and the row stays blank.
    if (eintrag.code == 0) return {};
    SlotZeile zeile;
    zeile.zeitstempel = Zeitstempel(eintrag.stunden, eintrag.minuten);
    zeile.code = ZahlText(eintrag.code);
    // With the C1 slot, code 1 gives "C1/131", code 8 the general text and code 40 a plain "-".
    const std::string_view kennung = Bezeichnungscode(slot.codetabelle, eintrag.code);
    if (kennung == "-")
        zeile.bezeichnung = Fest("-");
    else if (kennung == "t")
        zeile.bezeichnung = AusTexte(8, 12);
    else
        zeile.bezeichnung = Fest(std::string(slot.praefix) + std::string(kennung));
    if (slot.codetabelle == Codetabelle::Kopf) {
        // Head code 7 has no text row, so its line shows stamp, number and "-" but no error text.
        const int index = KopfTextindex(eintrag.code);
        if (index != 99) zeile.fehlertext = AusFehlertexte(index, 0);
    } else if (eintrag.code < 100) {
        // Outside the head the code itself is the row, without a shift. Codes from 100 on get no
        // text.
        zeile.fehlertext = AusFehlertexte(eintrag.code, slot.textspalte);
    }
    return zeile;
}

// The text the compact controllers' archive shows for the same fault; Fehlertexte(50, 14) is
// never filled.
Zelltext UngueltigerZeigerText() { return AusTexte(7, 12); }

SlotInhalt SlotZeilen(const ArchivSlot& slot, std::span<const std::uint8_t> daten) {
    SlotInhalt inhalt;
    const auto eintraege = RingEintraege(daten);
    if (!eintraege) {
        // A short slot and a bad pointer both end here; the rows stay empty and only this flag
        // tells them from an empty archive.
        inhalt.zeigerGueltig = false;
        return inhalt;
    }
    // Row 0 is the newest, in the order RingEintraege delivers.
    for (std::size_t j = 0; j < eintraege->size(); ++j)
        inhalt.zeilen[j] = ArchivZeile(slot, (*eintraege)[j]);
    return inhalt;
}

}  // namespace status
