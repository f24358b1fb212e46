/*
 * Moves the head's parameters between its EEPROM block and the table rows in ParameterWerte,
 * guided by one layout per machine type. Reading takes the bytes from the mailbox at the address
 * noted there, while writing fills the caller's block at the fixed head address.
 * KopfFlagbitsNachfuehren keeps the raw flag rows in step after a single row has changed. All
 * three find the layout through MaschinenTypAuswahl and the column through ModulTyp, so both must
 * be set beforehand.
 */
#include "parameter/system_parameter_conversion.h"

#include <cstddef>

#include "state/programm.h"

namespace parameter {

namespace {

using Art = Kopfzeile::Art;

// An entry's position in the layout is its row number, so the order must not change: in layout A,
// byte 4 stands second and therefore belongs to row 1.
constexpr Kopfzeile B(int byte) { return {Art::Byte, static_cast<std::uint8_t>(byte), 0}; }
// Flags always lie in byte 6. KopfFlagbitsNachfuehren relies on this and writes them to row 31
// without looking at eepromByte.
constexpr Kopfzeile F(int bit) { return {Art::Flag, 6, static_cast<std::uint8_t>(bit)}; }

// Machine types 0, 1 and 3.
constexpr std::array<Kopfzeile, 24> kLayoutA = {
    B(7),  B(4), F(0), B(8),  B(19), B(21), B(20), B(13), F(2),  B(9),  B(10), B(11),
    B(12), F(1), F(3), B(14), F(4),  B(15), B(16), B(17), B(18), B(22), B(23), B(24)};

// Machine type 2.
constexpr std::array<Kopfzeile, 24> kLayoutB = {B(7),
                                                B(9),
                                                B(10),
                                                F(0),
                                                B(8),
                                                B(19),
                                                B(21),
                                                B(20),
                                                F(1),
                                                F(3),
                                                Kopfzeile{Art::Zweibit, 5, 4},
                                                F(4),
                                                B(4),
                                                B(11),
                                                B(12),
                                                B(13),
                                                B(14),
                                                B(15),
                                                B(16),
                                                B(17),
                                                B(18),
                                                B(22),
                                                B(23),
                                                B(24)};

// Both raw rows lie beyond the 24 layout rows, so the loops over the layout never overwrite them.
constexpr int kZeileFlagbyte5 = 30;
constexpr int kZeileFlagbyte6 = 31;

// Types 0 and 3 keep 5 and 6 of byte 4 as one setting: the table shows 5, the machine gets 6.
bool FuenfSechsRegel(int maschinenTyp) { return maschinenTyp == 0 || maschinenTyp == 3; }

// Returns a reference, so assigning to the result changes the parameter image directly.
std::uint8_t& Zeile(state::Programm& p, int zeile) {
    return p.abbilder.ParameterWerte[static_cast<std::size_t>(zeile)][p.auswahl.ModulTyp];
}

// Byte n of the block that starts at `adresse`; nullptr when n lies outside the array.
template <class Daten>
auto* BlockByte(Daten& daten, int adresse, int n) {
    // With start address 4, byte 6 lies at index 2, while byte 3 would give -1 and therefore
    // nullptr.
    const int i = n - adresse;
    return i >= 0 && i < static_cast<int>(daten.size()) ? &daten[static_cast<std::size_t>(i)]
                                                        : nullptr;
}

// A value above 3 becomes 0 and is not cut to two bits: 5 gives 0, where masking would give 1.
std::uint8_t ZweibitWert(std::uint8_t zeilenwert) { return zeilenwert <= 3 ? zeilenwert : 0; }

}  // namespace

// The spans refer to constant arrays with static lifetime, so they stay valid after the call.
std::optional<std::span<const Kopfzeile, 24>> KopfLayout(int maschinenTyp) {
    switch (maschinenTyp) {
        case 0:
        case 1:
        case 3: return std::span<const Kopfzeile, 24>(kLayoutA);
        case 2: return std::span<const Kopfzeile, 24>(kLayoutB);
        default: return std::nullopt;
    }
}

void ConvertReadSystemParameter(state::Programm& p) {
    const auto& daten = p.postfach.LeseDaten;
    const int adresse = p.postfach.LeseAdresse;
    // Bytes outside the data read count as 0, so their rows are overwritten with 0 and do not keep
    // an old value.
    auto byteAn = [&](int n) -> std::uint8_t {
        const auto* b = BlockByte(daten, adresse, n);
        return b ? *b : std::uint8_t{0};
    };
    Zeile(p, kZeileFlagbyte5) = byteAn(5);
    Zeile(p, kZeileFlagbyte6) = byteAn(6);
    const int typ = p.auswahl.MaschinenTypAuswahl;
    const auto layout = KopfLayout(typ);
    if (!layout) return;
    for (int r = 0; r < 24; ++r) {
        const Kopfzeile& k = (*layout)[static_cast<std::size_t>(r)];
        const std::uint8_t b = byteAn(k.eepromByte);
        switch (k.art) {
            case Art::Byte: Zeile(p, r) = b; break;
            case Art::Flag: Zeile(p, r) = (b >> k.bit) & 1u; break;
            // With bit 4, a byte of 0x20 is shifted to 2 and the mask leaves 2 in the row.
            case Art::Zweibit: Zeile(p, r) = (b >> k.bit) & 3u; break;
        }
    }
    // Must follow the loop, which first puts the raw byte 4 into row 1. Row 1 is byte 4 only in
    // layout A, which types 0 and 3 use.
    if (FuenfSechsRegel(typ) && Zeile(p, 1) == 6) Zeile(p, 1) = 5;
}

void ConvertWriteSystemParameter(state::Programm& p, Kopfblock& block) {
    auto& daten = block;
    const int adresse = kKopfAdresse;
    auto setze = [&](int n, std::uint8_t wert) {
        if (auto* b = BlockByte(daten, adresse, n)) *b = wert;
    };
    auto lies = [&](int n) -> std::uint8_t {
        const auto* b = BlockByte(daten, adresse, n);
        return b ? *b : std::uint8_t{0};
    };
    // These two bytes supply the bits that no row owns: bits 5..7 of byte 6, and in layout A the
    // whole of byte 5. Written after the loop, they would overwrite the bits taken from the rows.
    setze(5, Zeile(p, kZeileFlagbyte5));
    setze(6, Zeile(p, kZeileFlagbyte6));
    const int typ = p.auswahl.MaschinenTypAuswahl;
    const auto layout = KopfLayout(typ);
    if (!layout) return;
    for (int r = 0; r < 24; ++r) {
        const Kopfzeile& k = (*layout)[static_cast<std::size_t>(r)];
        const std::uint8_t wert = Zeile(p, r);
        switch (k.art) {
            case Art::Byte: setze(k.eepromByte, wert); break;
            case Art::Flag: {
                const auto maske = static_cast<std::uint8_t>(1u << k.bit);
                const std::uint8_t alt = lies(k.eepromByte);
                setze(k.eepromByte, wert == 1 ? alt | maske : alt & ~maske);
                break;
            }
            case Art::Zweibit: {
                const auto maske = static_cast<std::uint8_t>(3u << k.bit);
                // The field is cleared before the new value is put in, or old bits would remain.
                // From 0xF5 with bit 4 and value 2, clearing leaves 0xC5 and the result is 0xE5.
                const std::uint8_t alt = lies(k.eepromByte) & ~maske;
                setze(k.eepromByte, alt | static_cast<std::uint8_t>(ZweibitWert(wert) << k.bit));
                break;
            }
        }
    }
    // Changes the block only, so row 1 goes on showing 5 while the machine receives 6.
    if (FuenfSechsRegel(typ) && lies(4) == 5) setze(4, 6);
}

void KopfFlagbitsNachfuehren(state::Programm& p, int zeile) {
    const auto layout = KopfLayout(p.auswahl.MaschinenTypAuswahl);
    // Rows 30 and 31 hold the flag bytes only in the head's column, so any other ModulTyp is left
    // alone.
    if (p.auswahl.ModulTyp != 0 || !layout || zeile < 0 || zeile >= 24) return;
    const Kopfzeile& k = (*layout)[static_cast<std::size_t>(zeile)];
    const std::uint8_t wert = Zeile(p, zeile);
    if (k.art == Art::Flag) {
        const auto maske = static_cast<std::uint8_t>(1u << k.bit);
        std::uint8_t& flags = Zeile(p, kZeileFlagbyte6);
        // For row 2 of layout A, which is bit 0, a value of 1 turns 0x10 into 0x11, and 0 turns it
        // back.
        flags = wert == 1 ? flags | maske : flags & ~maske;
    } else if (k.art == Art::Zweibit) {
        const auto maske = static_cast<std::uint8_t>(3u << k.bit);
        std::uint8_t& flags = Zeile(p, kZeileFlagbyte5);
        flags = (flags & ~maske) | static_cast<std::uint8_t>(ZweibitWert(wert) << k.bit);
    }
}

}  // namespace parameter
