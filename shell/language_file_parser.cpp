#include "shell/language_file_parser.h"

#include <cmath>

#include "shell/caption_tables.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

constexpr int kMindestDatensaetze = 8;
constexpr std::uint8_t kHoechstTextlaenge = 100;
constexpr int kHoechsterMeldungsindex = 150;
constexpr int kHoechsteBatteriekategorie = 5;

// A number field: unquoted, read as a number and rounded half to even (as a 16-bit integer
// variable takes it); false when it is quoted or the rounded value is outside von..bis.
bool ZahlNehmen(const Dateizustand& feld, int von, int bis, int& wert) {
    if (feld.FeldQuotiert != 0) return false;
    const double gerundet = std::nearbyint(FeldZahl(feld.FeldText));
    if (!(gerundet >= von && gerundet <= bis)) return false;  // also rejects infinity
    wert = static_cast<int>(gerundet);
    return true;
}

// The state of the record being read.
struct Datensatz {
    int gruppe = 0;
    char art = 0;  // 0 for a quoted but empty kind field
    int index = 0;
};

// Applies a record at its text field; false for a bad record.
bool DatensatzAnwenden(Programm& p, const Beschriftungszweige& zweige, const Datensatz& satz,
                       Codepage seite) {
    const Dateizustand& feld = p.datei;
    if (feld.FeldQuotiert == 0 || feld.FeldLaenge > kHoechstTextlaenge) return false;
    const std::string text = NachUtf8(feld.FeldText, seite);
    switch (satz.art) {
        case 'B':
        case 'b':
            if (satz.index > kHoechsteBatteriekategorie) return false;
            p.texte.BatterieKategorieText[static_cast<std::size_t>(satz.index)] = text;
            return true;
        case 'M':
        case 'm':
            if (satz.index > kHoechsterMeldungsindex) return false;
            p.texte.Texte[static_cast<std::size_t>(satz.index)]
                         [static_cast<std::size_t>(satz.gruppe)] = text;
            return true;
        case 'F':
        case 'f':
            return BeschriftungAnwenden(p, zweige, satz.gruppe, satz.index, text) !=
                   Beschriftungsergebnis::Fehler;
        default: return false;
    }
}

// Checks (and applies) the field at its position in the record; false for a bad field.
bool FeldNehmen(Programm& p, const Beschriftungszweige& zweige, int position, Datensatz& satz,
                Codepage seite) {
    const Dateizustand& feld = p.datei;
    switch (position) {
        case 1: return ZahlNehmen(feld, 1, 20, satz.gruppe);
        case 2:
            if (feld.FeldQuotiert == 0 || feld.FeldLaenge > 1) return false;
            satz.art = feld.FeldText.empty() ? 0 : feld.FeldText.front();
            return true;
        case 3: return ZahlNehmen(feld, 0, 9999, satz.index);
        case 4: return DatensatzAnwenden(p, zweige, satz, seite);
        default: return true;  // fields behind the text are ignored
    }
}

}  // namespace

Sprachdateiausgang SprachdateiLesen(Programm& p, const Beschriftungszweige& zweige,
                                    Textdatei& datei, Codepage seite) {
    Dateizustand& feld = p.datei;
    datei.ZumAnfang();
    feld.ListeOk = kWahr;
    int datensaetze = 0;
    int position = 1;
    Datensatz satz;

    while (state::Gesetzt(feld.ListeOk)) {
        const Feldlesung lesung = TextdateiFeldLesen(datei, feld);
        // A field too long for any record makes a bad file like any other, with its message.
        if (lesung == Feldlesung::ZuLang) {
            feld.ListeOk = kFalsch;
            break;
        }
        // A field that ran into the end of the file is not used: a last record without its
        // line feed is neither counted nor applied.
        if (lesung == Feldlesung::DateiEnde) break;

        if (!FeldNehmen(p, zweige, position, satz, seite)) feld.ListeOk = kFalsch;

        if (state::Gesetzt(feld.ZeilenEnde)) {
            ++datensaetze;
            position = 1;
        } else if (position <= 4) {
            ++position;
        }
    }

    if (state::Gesetzt(feld.ListeOk) && datensaetze >= kMindestDatensaetze) {
        return Sprachdateiausgang::Gueltig;
    }
    feld.ListeOk = kFalsch;
    p.sprache.SprachdateiFehler = kWahr;
    return Sprachdateiausgang::Fehlerhaft;
}

}  // namespace shell
