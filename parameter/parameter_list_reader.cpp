/*
 * Reads a parameter list from a text file into the list tables, either one module's column or the
 * single-controller tables. ListeLesen opens the file, sets the code page and hands over to
 * Listenleser, which walks the records field by field under the rule kRegeln holds for the list's
 * kind. Leser checks each field and puts it into a working copy of the tables; the copy goes back
 * only when the whole list was accepted, so a bad file leaves the old lists standing.
 * StandardListe and ListenPfad supply the folder, name and path of a default list.
 */
#include "parameter/parameter_list_reader.h"

#include <cmath>
#include <vector>

#include "parameter/parameter_lists.h"
#include "shell/application.h"
#include "shell/language_table.h"
#include "state/programm.h"

namespace parameter {

namespace {

using state::Gesetzt;

// Both ends of a limit belong to it. The limits of fields kept in a std::uint8_t must stay within
// 0 to 255, since Leser casts after the check.
constexpr Grenze kByte{0, 255};
constexpr Grenze kWort{0, 65535};
constexpr Grenze kTyp4{0, 4};
constexpr Grenze kTyp6{0, 6};
constexpr Grenze kMax500000{0, 500000};
constexpr Grenze kVorzeichenWort{-65535, 65535};
// Takes signed and unsigned 16-bit values alike: -1 and 65535 both pass.
constexpr Grenze kMinModul32{-32768, 65535};

// Spare row of the module tables for records that no table shows.
constexpr int kReservezeile = 265;

// clang-format off
// art, module tables, records (from, fixed), row limit (from, fixed), 999, end of file,
// minimum records (from, fixed), count after reading, fields 13/14, smallest file,
// name, description, factor, unit, type, min, max, offset, clamps
constexpr Listenregel kRegeln[] = {
    {Listenart::Standard, true, Bezug::Anzahl, 0, Bezug::Fest, 32, false, Dateiende::Schlecht,
     Bezug::Anzahl, 0, Nachpruefung::Keine, Zusatzfelder::Ueberspringen, 32,
     20, 100, 18, 9, kTyp4, kByte, kWort, kWort, true},
    {Listenart::Hybrid, false, Bezug::Fest, 79, Bezug::Fest, 78, false, Dateiende::Gespeichert,
     Bezug::Fest, 74, Nachpruefung::Mindest, Zusatzfelder::Ueberspringen, 1,
     25, 100, 18, 9, kTyp4, kWort, kMax500000, kVorzeichenWort, false},
    {Listenart::Kompakt, false, Bezug::BereichPlusEins, 0, Bezug::Bereich, 0, false,
     Dateiende::NachFeld, Bezug::CrcAnzahl, 0, Nachpruefung::MindestMinusEins,
     Zusatzfelder::Ueberspringen, 1,
     25, 100, 18, 9, kTyp4, kByte, kWort, kVorzeichenWort, false},
    {Listenart::Dravlon, false, Bezug::Fest, 239, Bezug::Fest, 238, false, Dateiende::NachFeld,
     Bezug::Fest, 128, Nachpruefung::Keine, Zusatzfelder::Can, 1,
     25, 100, 18, 9, kTyp6, kByte, kWort, kVorzeichenWort, false},
    {Listenart::DravlonLademodul, true, Bezug::AnzahlPlusEins, 0, Bezug::Anzahl, 0, true,
     Dateiende::Verworfen, Bezug::Anzahl, 0, Nachpruefung::Keine, Zusatzfelder::VierzehnterSchlecht, 1,
     25, 100, 18, 9, kTyp4, kMinModul32, kMax500000, kWort, false},
    {Listenart::Hybridmodul, true, Bezug::Anzahl, 0, Bezug::Anzahl, 0, false, Dateiende::Schlecht,
     Bezug::Anzahl, 0, Nachpruefung::Keine, Zusatzfelder::DreizehnterSchlecht, 32,
     25, 100, 18, 9, kTyp4, kWort, kMax500000, kWort, false},
    {Listenart::KopfSTM32, true, Bezug::AnzahlPlusEins, 0, Bezug::Anzahl, 0, true,
     Dateiende::Verworfen, Bezug::Anzahl, 0, Nachpruefung::Keine, Zusatzfelder::VierzehnterSchlecht, 1,
     25, 100, 18, 9, kTyp4, kMinModul32, kMax500000, kWort, false},
    {Listenart::KompaktSTM32, false, Bezug::Fest, 128, Bezug::Fest, 128, false,
     Dateiende::NachFeld, Bezug::Fest, 128, Nachpruefung::Keine, Zusatzfelder::Can, 1,
     25, 150, 18, 9, kTyp6, kWort, kWort, kVorzeichenWort, false},
};
// clang-format on

std::int64_t Wert(Bezug bezug, std::int32_t fest, const Leseauftrag& a) {
    // The counts are widened to 64 bits before the 1 is added, so even the largest 32-bit count
    // cannot overflow. With parameterAnzahl 32, AnzahlPlusEins gives 33.
    switch (bezug) {
        case Bezug::Fest: return fest;
        case Bezug::Anzahl: return a.parameterAnzahl;
        case Bezug::AnzahlPlusEins: return std::int64_t{a.parameterAnzahl} + 1;
        case Bezug::Bereich: return a.bereich;
        case Bezug::BereichPlusEins: return std::int64_t{a.bereich} + 1;
        case Bezug::CrcAnzahl: return a.crcAnzahl;
    }
    return 0;
}

// One row of the tables, as the reader fills it.
struct Zeile {
    // The order of the members matters: Kopie fills the struct by position.
    std::string name;
    std::uint8_t typ = 0;
    std::string beschreibung;
    std::string faktor;
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::uint8_t zugriff = 0;
    std::string einheit;
    std::int32_t offset = 0;
    std::int32_t schritt = 0;
    std::uint8_t editierbar = 0;
    // Only the single-controller tables have a place for the two CAN fields; for a module, Kopie
    // sets them to 0 and Uebernehmen leaves them out.
    std::int32_t canIndex = 0;
    std::int32_t canSubindex = 0;
};

// Takes every row, not just those the file will name, because Uebernehmen later writes all rows
// back. The name table gives the row count, so the other tables must have at least as many rows.
// `m` counts only when `modul` is set.
std::vector<Zeile> Kopie(const Parameterlisten& l, bool modul, std::uint8_t m) {
    std::vector<Zeile> z;
    if (modul) {
        z.resize(l.ParameterName.size());
        for (std::size_t r = 0; r < z.size(); ++r) {
            z[r] = {l.ParameterName[r][m],
                    l.ParameterTyp[r][m],
                    l.ParameterBeschreibung[r][m],
                    l.ParameterFaktor[r][m],
                    l.ParameterMin[r][m],
                    l.ParameterMax[r][m],
                    l.ParameterZugriff[r][m],
                    l.ParameterEinheit[r][m],
                    l.ParameterOffset[r][m],
                    l.ParameterSchritt[r][m],
                    l.ParameterEditierbar[r][m],
                    0,
                    0};
        }
    } else {
        z.resize(l.SingleParamName.size());
        for (std::size_t r = 0; r < z.size(); ++r) {
            z[r] = {l.SingleParamName[r],         l.SingleParamTyp[r],
                    l.SingleParamBeschreibung[r], l.SingleParamFaktor[r],
                    l.SingleParamMin[r],          l.SingleParamMax[r],
                    l.SingleParamZugriff[r],      l.SingleParamEinheit[r],
                    l.SingleParamOffset[r],       l.SingleParamSchritt[r],
                    l.SingleParamEditierbar[r],   l.SingleParamCanIndex[r],
                    l.SingleParamCanSubindex[r]};
        }
    }
    return z;
}

// Expects the rows Kopie made from the same tables with the same `modul` and `m`; the sizes are
// not checked again. Rows and fields the file did not set get their old values back.
void Uebernehmen(const std::vector<Zeile>& z, bool modul, std::uint8_t m, Parameterlisten& l) {
    for (std::size_t r = 0; r < z.size(); ++r) {
        const Zeile& q = z[r];
        if (modul) {
            l.ParameterName[r][m] = q.name;
            l.ParameterTyp[r][m] = q.typ;
            l.ParameterBeschreibung[r][m] = q.beschreibung;
            l.ParameterFaktor[r][m] = q.faktor;
            l.ParameterMin[r][m] = q.min;
            l.ParameterMax[r][m] = q.max;
            l.ParameterZugriff[r][m] = q.zugriff;
            l.ParameterEinheit[r][m] = q.einheit;
            l.ParameterOffset[r][m] = q.offset;
            l.ParameterSchritt[r][m] = q.schritt;
            l.ParameterEditierbar[r][m] = q.editierbar;
        } else {
            l.SingleParamName[r] = q.name;
            l.SingleParamTyp[r] = q.typ;
            l.SingleParamBeschreibung[r] = q.beschreibung;
            l.SingleParamFaktor[r] = q.faktor;
            l.SingleParamMin[r] = q.min;
            l.SingleParamMax[r] = q.max;
            l.SingleParamZugriff[r] = q.zugriff;
            l.SingleParamEinheit[r] = q.einheit;
            l.SingleParamOffset[r] = q.offset;
            l.SingleParamSchritt[r] = q.schritt;
            l.SingleParamEditierbar[r] = q.editierbar;
            l.SingleParamCanIndex[r] = q.canIndex;
            l.SingleParamCanSubindex[r] = q.canSubindex;
        }
    }
}

// A numeric field: unquoted, its leading number within the limits (empty = 0).
bool Zahl(const state::Dateizustand& f, Grenze g, std::int32_t& wert) {
    // `wert` stays untouched when the field is refused.
    if (f.FeldQuotiert != 0) return false;
    const double v = shell::FeldZahl(f.FeldText);
    // The limits apply before rounding: 255.4 against 0 to 255 is refused, although it would round
    // to 255. As the limits are whole numbers, rounding an accepted value cannot leave them.
    if (v < static_cast<double>(g.min) || v > static_cast<double>(g.max)) return false;
    wert = static_cast<std::int32_t>(std::llround(v));
    return true;
}

// A text field: empty, or quoted and at most `max` characters (bytes of the file); stored as
// UTF-8.
bool Text(const state::Dateizustand& f, int max, shell::Codepage seite, std::string& wert) {
    if (f.FeldLaenge == 0) {
        wert.clear();
        return true;
    }
    // The length is compared before the conversion, so the stored UTF-8 text may take more bytes
    // than `max`.
    if (f.FeldQuotiert == 0 || f.FeldLaenge > max) return false;
    wert = shell::NachUtf8(f.FeldText, seite);
    return true;
}

// Keeps the current record's row between calls: field 1 chooses it, the later fields write into
// it. It holds references only, so rule, order and rows must outlive it.
class Leser {
public:
    Leser(const Listenregel& r, const Leseauftrag& a, std::vector<Zeile>& z)
        : r_(r), a_(a), z_(z) {}

    // Checks and stores the field at `position`; false for a bad field.
    bool Feld(int position, const state::Dateizustand& f) {
        std::int32_t w = 0;
        // Null only while the row lies outside the tables. Field 1 refuses such a row and the
        // caller then stops, so the cases below may use `q` unchecked.
        Zeile* q = zeile_ < z_.size() ? &z_[zeile_] : nullptr;
        switch (position) {
            case 1: {
                if (!Zahl(f, {0, 999}, w)) return false;
                const std::int64_t hoechste = Wert(r_.zeilenMax, r_.zeileFest, a_);
                // Tested before the row limit, so 999 passes however short the list is.
                if (r_.zeile999 && w == 999) {
                    zeile_ = kReservezeile;
                } else {
                    if (w > hoechste) return false;
                    // Under a rule with 999, rows from 264 up share the spare row as well: with a
                    // limit of 300, records 264 and 280 both land in row 265, and the later one
                    // overwrites the earlier.
                    zeile_ =
                        (r_.zeile999 && w >= 264) ? kReservezeile : static_cast<std::size_t>(w);
                }
                return zeile_ < z_.size();
            }
            case 2: return Text(f, r_.nameMax, a_.codepage, q->name);
            case 3: return Zahl(f, r_.typ, w) && (q->typ = static_cast<std::uint8_t>(w), true);
            // The comma expression yields true after storing; without it a valid type 0 would
            // count as a bad field.
            case 4: return Text(f, r_.beschreibungMax, a_.codepage, q->beschreibung);
            case 5: return Text(f, r_.faktorMax, a_.codepage, q->faktor);
            case 6: return Zahl(f, r_.min, q->min);
            case 7:
                if (!Zahl(f, r_.max, w)) return false;
                // Rows 6 and 7 are capped at 125 and row 8 at 70: a maximum of 150 in row 6
                // becomes 125, one of 100 stays.
                if (r_.klemmen) {
                    if (a_.klemmen.fahrVariante0 && (zeile_ == 6 || zeile_ == 7) && w > 125)
                        w = 125;
                    if (a_.klemmen.fahrVariante0 && zeile_ == 8 && w > 70) w = 70;
                    // Set outright, not capped: the file's value is replaced even when it is below
                    // 17.
                    if (a_.klemmen.kopfAbVersion3 && zeile_ == 0) w = 17;
                }
                q->max = w;
                return true;
            case 8: return Zahl(f, {0, 3}, w) && (q->zugriff = static_cast<std::uint8_t>(w), true);
            case 9: return Text(f, r_.einheitMax, a_.codepage, q->einheit);
            case 10: return Zahl(f, r_.offset, q->offset);
            case 11: return Zahl(f, kWort, q->schritt);
            case 12:
                return Zahl(f, kByte, w) && (q->editierbar = static_cast<std::uint8_t>(w), true);
            case 13: return Zahl(f, kWort, q->canIndex);
            case 14: return Zahl(f, kWort, q->canSubindex);
            default: return true;  // ignored
        }
    }

private:
    const Listenregel& r_;
    const Leseauftrag& a_;
    std::vector<Zeile>& z_;
    // Stays valid until the next record's field 1.
    std::size_t zeile_ = 0;
};

// The position of the field after `position` in the same record; 0 = the list is bad.
int NaechstePosition(const Listenregel& r, const Leseauftrag& a, int position) {
    // Asked only when the line goes on after `position`. Under DreizehnterSchlecht a line of 12
    // fields is therefore fine, while a 13th makes the list bad. Under Ueberspringen the position
    // stays at 13, so any number of extra fields is passed over.
    switch (r.zusatz) {
        case Zusatzfelder::Ueberspringen: return position < 13 ? position + 1 : 13;
        case Zusatzfelder::DreizehnterSchlecht: return position < 12 ? position + 1 : 0;
        case Zusatzfelder::VierzehnterSchlecht: return position < 13 ? position + 1 : 0;
        case Zusatzfelder::Can:
            if (position < 13) return position + 1;
            if (!a.canGewuenscht) return 13;
            return position < 15 ? position + 1 : 15;
    }
    return 0;
}

// Fields 13 and 14 are stored only by the CAN rule; elsewhere they are read and ignored.
int Speicherposition(const Listenregel& r, int position) {
    // 0 means the field is read but not stored; its line end still counts.
    if (position <= 12) return position;
    if (r.zusatz == Zusatzfelder::Can && position <= 14) return position;
    return 0;
}

}  // namespace

// The enum value is the index, so the rows of kRegeln must stand in the order of Listenart.
const Listenregel& Regel(Listenart art) { return kRegeln[static_cast<int>(art)]; }

std::span<const Listenregel> Regeln() { return kRegeln; }

// Stops after `ziel` records; whatever follows in the file is not looked at. `listenZeilen` counts
// completed records and is returned for a refused list too.
Leseergebnis Listenleser(shell::Textdatei& datei, const Leseauftrag& auftrag,
                         Parameterlisten& listen, state::Dateizustand& feld) {
    const Listenregel& r = Regel(auftrag.art);
    std::vector<Zeile> zeilen = Kopie(listen, r.modulTabellen, auftrag.modulTyp);
    Leser leser(r, auftrag, zeilen);
    const std::int64_t ziel = Wert(r.saetze, r.saetzeFest, auftrag);
    const std::int64_t mindest = Wert(r.mindest, r.mindestFest, auftrag);
    // Under these two rules, running out of file before a new field is a regular end; whether
    // enough records came is decided elsewhere.
    const bool endeBeendet = r.ende == Dateiende::Gespeichert || r.ende == Dateiende::NachFeld;

    Leseergebnis e;
    e.ok = true;
    int position = 1;
    auto amEnde = [&] { return datei.Position() >= datei.Laenge(); };
    while (e.ok && e.listenZeilen < ziel) {
        if (endeBeendet && amEnde()) break;
        const shell::Feldlesung lesung = shell::TextdateiFeldLesen(datei, feld);
        if (lesung == shell::Feldlesung::ZuLang) {
            e.ok = false;
            break;
        }
        if (lesung == shell::Feldlesung::DateiEnde) {
            // Here every record up to `ziel` must be present, whatever the minimum says.
            if (r.ende == Dateiende::Schlecht) {
                e.ok = false;
                break;
            }
            if (r.ende == Dateiende::Verworfen || r.ende == Dateiende::Gespeichert) {
                // The record the file broke off in is not counted. With parameterAnzahl 32, a
                // Verworfen list aims at 33 records but is content with 32.
                if (e.listenZeilen < mindest) {
                    e.ok = false;
                } else if (r.ende == Dateiende::Gespeichert) {
                    const int stelle = Speicherposition(r, position);
                    if (stelle != 0) e.ok = leser.Feld(stelle, feld);
                }
                break;
            }
            // NachFeld: the cut-off field is stored like any other; the test below ends it.
        }
        const int stelle = Speicherposition(r, position);
        if (stelle != 0 && !leser.Feld(stelle, feld)) {
            e.ok = false;
            break;
        }
        // The current record is not counted yet: with a minimum of 128, a file ending on the last
        // field of its 128th record stands at 127 and is refused.
        if (r.ende == Dateiende::NachFeld && amEnde() && e.listenZeilen < mindest) {
            e.ok = false;
            break;
        }
        // A line may end early: it counts as a record, and the fields it lacks keep the row's
        // former values.
        if (Gesetzt(feld.ZeilenEnde)) {
            ++e.listenZeilen;
            position = 1;
        } else {
            position = NaechstePosition(r, auftrag, position);
            if (position == 0) e.ok = false;
        }
    }
    // The break at the top of the loop does not look at the count, so a short Hybrid list is
    // caught only here: 73 records fail, 74 pass.
    if (r.nachLesen == Nachpruefung::Mindest && e.listenZeilen < mindest) e.ok = false;
    if (r.nachLesen == Nachpruefung::MindestMinusEins && e.listenZeilen < mindest - 1) e.ok = false;
    // The only write to the shared tables.
    if (e.ok) Uebernehmen(zeilen, r.modulTabellen, auftrag.modulTyp, listen);
    return e;
}

// Has an effect only once put into the order's `klemmen`, and only under a rule with `klemmen`
// set, which is the Standard one.
Klemmen StandardKlemmen(const state::Programm& p, std::uint8_t modulTyp) {
    Klemmen k;
    // Module types 1 and 9 share the variant kept at index 1.
    k.fahrVariante0 = (modulTyp == 1 || modulTyp == 9) && p.module.ModulVarianteNachAdresse[1] == 0;
    k.kopfAbVersion3 = modulTyp == 0 && p.module.ModulVersion[0] >= 48;
    return k;
}

std::string ListenPfad(const state::Programm& p, std::string_view familienOrdner,
                       std::string_view listenName) {
    // No separators are added between the parts, so the language path, language folder and family
    // folder must each end in a backslash. "module\" and "hubmodulparameter" end the path in
    // Parameterlisten\module\hubmodulparameter.txt.
    std::string pfad = p.pfade.SprachPfad + p.sprache.SprachOrdner + "Parameterlisten\\";
    pfad += familienOrdner;
    pfad += listenName;
    pfad += ".txt";
    return pfad;
}

// The outcome is also left in `ListeOk`, on every route, including a file that did not open or is
// too small.
Leseergebnis ListeLesen(shell::Anwendung& anwendung, const std::string& systemPfad,
                        const Leseauftrag& auftrag) {
    state::Programm& p = anwendung.P();
    Leseergebnis e;
    auto datei = shell::Textdatei::Oeffnen(anwendung.HostPfad(systemPfad));
    if (datei.ok() && datei.value.Laenge() >= Regel(auftrag.art).kleinsteDatei) {
        Leseauftrag inSprache = auftrag;
        // The language folder decides the code page; one set by the caller is overridden.
        inSprache.codepage = shell::CodepageVonOrdner(p.sprache.SprachOrdner);
        e = Listenleser(datei.value, inSprache, anwendung.Zustand<Parameterlisten>(), p.datei);
    }
    p.datei.ListeOk = e.ok ? state::kWahr : state::kFalsch;
    return e;
}

// An unknown module type gives an empty Standardliste, so the caller must check for it before
// building a path.
Standardliste StandardListe(const state::Programm& p, std::uint8_t modulTyp) {
    static constexpr const char* kKopf[] = {"systemparameter_tv260_470", "systemparameter_dorvanix",
                                            "systemparameter_zw310_350", "systemparameter_t470k"};
    switch (modulTyp) {
        case 0: {
            const int typ = p.auswahl.MaschinenTypAuswahl;
            // Keeps the index within the four names of kKopf; selection 1, for example, gives
            // "systemparameter_dorvanix".
            if (typ < 0 || typ > 3) return {};
            return {"Modul_PIC18\\", kKopf[typ], 32};
        }
        case 1:
        case 9:
            return {"module\\",
                    p.module.ModulVarianteNachAdresse[1] == 2 ? "DozodozFahrmodulParameter"
                                                              : "fahrmodulparameter",
                    32};
        case 2:
        case 3: return {"module\\", "cleanmodulparameter", 32};
        case 4:
        case 5: return {"module\\", "hubmodulparameter", 32};
        case 6: return {"module\\", "zubehoermodulparameter", 32};
        case 7: return {"module\\", "lademodulparameter", 32};
        case 8: return {"module\\", "servicemodulparameter", 32};
        case 20: return {"Modul_PIC18\\", "betriebsparameter", 1};
        default: return {};
    }
}

}  // namespace parameter
