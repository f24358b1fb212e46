/*
 * Turns a table choice into a path in three parts: the model folder, the table folder below it,
 * and a file name taken from the kind and the language or group position. The functions keep no
 * state; they read the base path, the drive variant and the program language from the Programm at
 * each call. Referenz turns a choice into that of its reference table, which then goes through the
 * same path functions.
 */
#include "displaytext/table_paths.h"

#include <array>

#include "state/programm.h"

namespace displaytext {

namespace {

// The model folders of the kinds with more than one model, in their model order.
constexpr std::array<const char*, 4> kStandardModelle{
    "Modul_PIC18\\tv260_470\\", "Modul_PIC18\\T330K\\", "Modul_PIC18\\zw310_350\\",
    "Modul_PIC18\\t470k\\"};
// The position in the array is modell, so the order must follow the numbering given at
// Tabellenwahl.
constexpr std::array<const char*, 3> kGrafikModelle{
    "Modul_STM32\\T350K\\display\\", "Modul_STM32\\T24KL\\display\\",
    "Modul_STM32\\T470K\\display\\"};
constexpr std::array<const char*, 6> kDravlonModellordner{"dravlon\\t13n\\", "dravlon\\t13f\\",
                                                      "dravlon\\t17f\\", "dravlon\\t19k\\",
                                                      "dravlon\\t21f\\", "dravlon\\t310f\\"};
constexpr int kAsynchronerFahrantrieb = 2;

// A negative model becomes a huge index here, so at() throws std::out_of_range for it just as for
// one past the end.
std::size_t Modell(const Tabellenwahl& wahl) { return static_cast<std::size_t>(wahl.modell); }

bool MitAntriebsordner(const Tabellenwahl& wahl) {
    return wahl.art == Tabellenart::Standardkopf && (wahl.modell == 0 || wahl.modell == 3);
}

}  // namespace

std::string ModellOrdnerVon(const Tabellenwahl& wahl) {
    switch (wahl.art) {
        case Tabellenart::Standardkopf: return kStandardModelle.at(Modell(wahl));
        case Tabellenart::Textdisplay: return "Modul_STM32\\ZW_Mediumrange\\display\\";
        case Tabellenart::Grafikdisplay: return kGrafikModelle.at(Modell(wahl));
        case Tabellenart::Hybridmodul: return "hybridmodul\\Hybridmaschine_1\\";
        case Tabellenart::Dravlon17:
        case Tabellenart::Dravlon21: return kDravlonModellordner.at(Modell(wahl));
    }
    return {};
}

std::string TabellenOrdner(const state::Programm& p, const Tabellenwahl& wahl) {
    std::string ordner = p.pfade.MaschinendatenPfad + ModellOrdnerVon(wahl);
    switch (wahl.art) {
        case Tabellenart::Standardkopf:
        case Tabellenart::Hybridmodul: ordner += "display\\"; break;
        case Tabellenart::Textdisplay: ordner += "texte_2_16\\"; break;
        case Tabellenart::Grafikdisplay: ordner += "texte\\"; break;
        case Tabellenart::Dravlon17:
        case Tabellenart::Dravlon21: ordner += GruppenOrdner(wahl.gruppe); break;
    }
    if (MitAntriebsordner(wahl)) {
        ordner += p.module.ModulVarianteNachAdresse[1] == kAsynchronerFahrantrieb ? "dozodoz\\"
                                                                                 : "pmtrac\\";
    }
    return ordner;
}

std::string TabellenDateiname(const Tabellenwahl& wahl) {
    const Tabellenform& form = FormVon(wahl.art);
    if (form.dravlon)
        return std::string(GruppenplatzVon(wahl.gruppe, wahl.sprache).datei) + "." + form.endung;
    return std::string(form.name) + "." + SpracheVon(wahl.sprache).code;
}

std::string TabellenPfad(const state::Programm& p, const Tabellenwahl& wahl) {
    return TabellenOrdner(p, wahl) + TabellenDateiname(wahl);
}

// wahl is a copy, so the caller's choice stays as it was. Only the language changes; kind, model
// and group carry over.
Tabellenwahl Referenz(const state::Programm& p, Tabellenwahl wahl) {
    // Sprache 0 is German; the Dravlon groups hold English and German at positions 0 and 1,
    // as the language order does.
    wahl.sprache = p.sprache.Sprache == 0 ? kSprachindexDeutsch : kSprachindexEnglisch;
    return wahl;
}

}  // namespace displaytext
