/*
 * Supplies default parameter bytes by module type and row and places them in the parameter image
 * and a value file. SpalteVon turns the module type into a column of 32 rows, using the selected
 * machine type for the head and the drive variant for types 1 and 9; Standardwert reads one cell
 * of it. StandardwerteSchreiben merges the defaults into ParameterWerte before it writes, so rows
 * without a default keep their image byte. The hybrid lookup numbers the module types differently
 * but shares the columns.
 */
#include "parameter/default_parameter_tables.h"

#include <array>
#include <cstddef>

#include "parameter/value_file_names.h"
#include "parameter/value_files.h"
#include "state/programm.h"

namespace parameter {

namespace {

// Columns with fewer values are filled with zeros, so a row past the listed ones has the default
// 0, not kOhne: kLademodul lists 7 values, and rows 7 to 31 yield 0.
constexpr int kZeilen = 32;
constexpr int kOhne = -1;  // the row has no default: its image byte is written as it is

using Spalte = std::array<int, kZeilen>;

// Head columns are rows of the head conversion's layouts: A for types 0, 1 and 3, B for type 2.
constexpr Spalte kKopfTyp0Und3 = {0,  0,     0,     30,    180,   210,   155,   40,    1, 15, 40,
                                  30, 50,    0,     0,     7,     0,     0,     0,     0, 0,  100,
                                  18, kOhne, kOhne, kOhne, kOhne, kOhne, kOhne, kOhne, 4, 4};
// Differs from kKopfTyp0Und3 only in row 22, with 12 instead of 18.
constexpr Spalte kKopfTyp1 = {0,  0,     0,     30,    180,   210,   155,   40,    1, 15, 40,
                              30, 50,    0,     0,     7,     0,     0,     0,     0, 0,  100,
                              12, kOhne, kOhne, kOhne, kOhne, kOhne, kOhne, kOhne, 4, 4};
constexpr Spalte kKopfTyp2 = {0,   2,  5,     0,     30,    180,   210,   155,   0,  0, 1,
                              0,   0,  0,     0,     0,     0,     0,     0,     0,  0, 0,
                              100, 12, kOhne, kOhne, kOhne, kOhne, kOhne, kOhne, 28, 0};
constexpr Spalte kFahrmodul = {100, 130, 168, 98,  50,  12,  125, 125, 70,  180, 0,
                               40,  45,  0,   0,   80,  94,  0,   199, 3,   94,  0,
                               0,   1,   1,   255, 255, 255, 255, 255, 255, 255};
// Row 25 is the only one with a default other than 0.
constexpr Spalte kFahrmodulAsynchron = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 36, 0, 0, 0, 0, 0, 0};
constexpr Spalte kCleanmodul1 = {0,  0,   30,  0,  55, 1,  1,   1,  0,  0,  0,
                                 30, 100, 100, 60, 1,  10, 100, 10, 40, 40, 4};
constexpr Spalte kCleanmodul2 = {0,  0,   30, 0, 50, 0,  0, 0, 0,  0,  0,
                                 30, 100, 0,  0, 0,  15, 0, 0, 40, 40, 4};
constexpr Spalte kHubmodul = {10,  10, 100, 20, 100, 20,  5,  100, 10, 100, 20,
                              100, 30, 10,  10, 10,  100, 10, 18,  18, 50};
constexpr Spalte kZubehoermodul = {0, 1, 120, 35, 7};
constexpr Spalte kLademodul = {1, 24, 16, 15, 220, 5, 5};
constexpr Spalte kNullen = {};  // service module and the head's operating values

bool Asynchronantrieb(const state::Programm& p) {
    return p.module.ModulVarianteNachAdresse[1] == 2;
}

// Returns null when the module type, or the machine type selected for the head, has no column;
// callers must test for that.
const Spalte* SpalteVon(const state::Programm& p, std::uint8_t modulTyp) {
    switch (modulTyp) {
        case 0:
            switch (p.auswahl.MaschinenTypAuswahl) {
                case 0:
                case 3: return &kKopfTyp0Und3;
                case 1: return &kKopfTyp1;
                case 2: return &kKopfTyp2;
                default: return nullptr;
            }
        case 1:
        case 9: return Asynchronantrieb(p) ? &kFahrmodulAsynchron : &kFahrmodul;
        case 2: return &kCleanmodul1;
        case 3: return &kCleanmodul2;
        case 4:
        case 5: return &kHubmodul;
        case 6: return &kZubehoermodul;
        case 7: return &kLademodul;
        case 8:
        case 20:
        case 100: return &kNullen;
        default: return nullptr;
    }
}

}  // namespace

std::optional<std::uint8_t> Standardwert(const state::Programm& p, std::uint8_t modulTyp,
                                         int zeile) {
    const Spalte* spalte = SpalteVon(p, modulTyp);
    if (!spalte || zeile < 0 || zeile >= kZeilen) return std::nullopt;
    const int wert = (*spalte)[static_cast<std::size_t>(zeile)];
    // Must come before the cast: -1 would turn into 255, which is a real default in kFahrmodul.
    if (wert == kOhne) return std::nullopt;
    return static_cast<std::uint8_t>(wert);
}

// None of the columns chosen here contains kOhne, so there is no test for it. Adding a head column
// to this switch would need one, or its empty rows would come out as 255.
std::optional<std::uint8_t> HybridmodulStandardwert(const state::Programm& p, std::uint8_t modulTyp,
                                                    int zeile) {
    if (modulTyp == 0) {
        if (p.auswahl.MaschinenTypAuswahl != 50 || zeile < 0 || zeile > 262) return std::nullopt;
        // Row 3 gives halb = 1, which is odd, so the result is 2; row 5 gives halb = 2 and stays
        // 2. The last row, 262, gives 131 and still fits a byte.
        const int halb = zeile / 2;
        // Halves go to the even neighbour.
        return static_cast<std::uint8_t>(zeile % 2 == 0 || halb % 2 == 0 ? halb : halb + 1);
    }
    const Spalte* spalte = nullptr;
    switch (modulTyp) {
        case 1:
        case 13: spalte = &kNullen; break;
        case 3:
        case 4: spalte = &kFahrmodul; break;
        case 5: spalte = &kCleanmodul1; break;
        case 6: spalte = &kCleanmodul2; break;
        case 8: spalte = &kHubmodul; break;
        case 10: spalte = &kZubehoermodul; break;
        case 12: spalte = &kLademodul; break;
        default: return std::nullopt;
    }
    if (zeile < 0 || zeile >= kZeilen) return std::nullopt;
    return static_cast<std::uint8_t>((*spalte)[static_cast<std::size_t>(zeile)]);
}

void StandardwerteEintragen(state::Programm& p) {
    const std::uint8_t modulTyp = p.auswahl.ModulTyp;
    for (int r = 0; r < kZeilen; ++r) {
        // Tests whether a default exists, not its value, so a default of 0 overwrites the image
        // byte too. For a module type without a column the image stays unchanged.
        if (const auto wert = Standardwert(p, modulTyp, r)) {
            p.abbilder.ParameterWerte[static_cast<std::size_t>(r)][modulTyp] = *wert;
        }
    }
}

std::string StandardDateiPfad(const state::Programm& p) {
    const std::string ordner = StandardModellOrdner(p.auswahl.MaschinenTypAuswahl);
    const std::string endung = StandardDateiendung(p, p.auswahl.ModulTyp);
    // Without a folder or an extension there is no standard file, and the empty path tells the
    // caller so.
    if (ordner.empty() || endung.empty()) return {};
    return p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + Rootpfad(ordner) + "standard." + endung;
}

// The image is updated first and stays updated even if writing the file fails. The content is 32
// bytes, with row r at offset r.
platform::FileError StandardwerteSchreiben(state::Programm& p, const shell::Anwendung& a,
                                           std::string_view systemPfad) {
    StandardwerteEintragen(p);
    platform::Bytes inhalt;
    for (int r = 0; r < kZeilen; ++r) {
        inhalt.push_back(
            p.abbilder.ParameterWerte[static_cast<std::size_t>(r)][p.auswahl.ModulTyp]);
    }
    return WertdateiSchreiben(a, systemPfad, inhalt);
}

}  // namespace parameter
