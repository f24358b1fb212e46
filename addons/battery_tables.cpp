/*
 * Describes two battery tables as rule sets and copies what the reader delivers into the
 * structures the windows use. The target enums tie both halves together: a rule names the slot a
 * number goes to, and the copying code reads the same slot back. Both list readers open the file,
 * run TabelleLesen, leave on an invalid result and replace their target only after that. For the
 * Dravlon table one decision, BatterieIdVariante, picks the file name as well as the rule set, so
 * the two cannot disagree.
 */
#include "addons/battery_tables.h"

#include <algorithm>

#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/text_file_reader.h"
#include "state/programm.h"

namespace addons {

namespace {

// Targets of the "Batterie.txt" numbers in Tabellenzeile::zahlen.
enum BatterieZiel {
    kZielKategorie,
    kZielKapazitaet,
    kZielSpalte5,
    kZielMaskeHybrid,
    kZielMaskeKompakt,
    kZielParameter1,  // .. kZielParameter1 + 15
    // The block of parameters comes last, so its end is also the size a row needs.
    kBatterieZiele = kZielParameter1 + state::kBatteriewerte,
};

// Targets of the Dravlon numbers.
enum DravlonZiel {
    kZielTyp,
    kZielId,
    kZielWert1,  // .. kZielWert1 + 21
    // With 22 values from slot 2 on, the model flags start at slot 24, and 5 flags give 29 slots.
    kZielModell1 = kZielWert1 + kDravlonBatteriewerte,
    kDravlonZiele = kZielModell1 + kDravlonModelle,
};

Spalte Zahlspalte(std::int64_t kleinster, std::int64_t groesster, int ziel) {
    return {Feldart::Zahl, kleinster, groesster, 0, ziel};
}

// mindestSaetze stays at its default, so fewer than 5 complete records make the table invalid. The
// text column has no target because TabelleLesen keeps a text in the row itself.
Tabellenregeln BatterieRegelnBauen() {
    Tabellenregeln r;
    r.spalten = {
        {Feldart::Satznummer},
        Zahlspalte(0, 5, kZielKategorie),
        Zahlspalte(0, 1000, kZielKapazitaet),
        {Feldart::Text, 0, 0, 20, -1},
        Zahlspalte(0, 10, kZielSpalte5),
        Zahlspalte(0, 8, kZielMaskeHybrid),
        Zahlspalte(0, 6, kZielMaskeKompakt),
    };
    for (int v = 0; v < state::kBatteriewerte; ++v)
        r.spalten.push_back(Zahlspalte(kBeliebigKlein, kBeliebigGross, kZielParameter1 + v));
    r.kopfzeilenUeberspringen = true;
    r.ueberzaehligeIgnorieren = true;
    r.behalteneZeilen = state::kBatteriezeilen;
    r.zahlenJeZeile = kBatterieZiele;
    return r;
}

// Gives 30 columns with the ID and 29 without. Heading lines are not skipped here: a quoted first
// field breaks the number rule of column one and with it the table.
Tabellenregeln DravlonRegelnBauen(bool mitId) {
    Tabellenregeln r;
    r.spalten = {Zahlspalte(0, 9, kZielTyp), {Feldart::Text, 0, 0, 16, -1}};
    // The plain variant has no ID column: its values follow the name directly.
    if (mitId) r.spalten.push_back(Zahlspalte(0, 65535, kZielId));
    for (int v = 0; v < kDravlonBatteriewerte; ++v)
        r.spalten.push_back(Zahlspalte(0, 65535, kZielWert1 + v));
    for (int m = 0; m < kDravlonModelle; ++m) r.spalten.push_back(Zahlspalte(0, 1, kZielModell1 + m));
    r.behalteneZeilen = kDravlonBatteriezeilen;
    r.textAuffuellen = 16;
    // Both variants use the same row size, so the slots do not move; without the ID column slot
    // kZielId keeps the 0 it was filled with.
    r.zahlenJeZeile = kDravlonZiele;
    return r;
}

}  // namespace

bool BatterietabelleOeffnen(shell::Anwendung& a, const std::string& systemPfad,
                            shell::Textdatei& datei) {
    const auto host = a.HostPfad(systemPfad);
    auto geoeffnet = shell::Textdatei::Oeffnen(host);
    if (geoeffnet.ok() && geoeffnet.value.Laenge() > 0) {
        datei = std::move(geoeffnet.value);
        return true;
    }
    // Here ok means the file opened but is empty; one that could not be opened is not deleted.
    if (geoeffnet.ok()) (void)platform::RemoveFile(host);
    a.Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Keine,
                                a.P().texte.Texte[3][9]);
    return false;
}


const Tabellenregeln& BatterieRegeln() {
    static const Tabellenregeln regeln = BatterieRegelnBauen();
    return regeln;
}

const Tabellenregeln& DravlonRegeln(bool mitId) {
    static const Tabellenregeln mit = DravlonRegelnBauen(true);
    static const Tabellenregeln ohne = DravlonRegelnBauen(false);
    return mitId ? mit : ohne;
}

// Version 38 gives the ID variant for any type, version 37 only for type 35.
bool BatterieIdVariante(std::uint8_t kopfVersion, int maschinentyp) {
    return kopfVersion > 37 || maschinentyp == 35;
}

bool BatterieListeLesen(shell::Anwendung& anwendung) {
    state::Programm& p = anwendung.P();
    shell::Textdatei datei;
    if (!BatterietabelleOeffnen(anwendung, p.pfade.MaschinendatenPfad + "Batterie.txt", datei))
        return false;
    const Tabellenlesung l = TabelleLesen(datei, BatterieRegeln(), p.datei);
    if (!l.gueltig) return false;
    state::Anbausatzzustand& t = p.anbausaetze;
    // Three members are carried over and the rest starts anew, so rows of a longer earlier table
    // do not remain behind a shorter one.
    t = state::Anbausatzzustand{t.AddonsAbbruch, t.BatterieIndex, t.BatterieAnzahl};
    t.BatterieZeilen = static_cast<int>(l.zeilen.size());
    for (std::size_t r = 0; r < l.zeilen.size(); ++r) {
        const std::vector<std::int32_t>& z = l.zeilen[r].zahlen;
        t.BatterieKategorie[r] = static_cast<std::uint8_t>(z[kZielKategorie]);
        t.BatterieKapazitaet[r] = z[kZielKapazitaet];
        t.BatterieHersteller[r] = l.zeilen[r].text;
        t.BatterieSpalte5[r] = z[kZielSpalte5];
        t.BatterieMaskeHybrid[r] = z[kZielMaskeHybrid];
        t.BatterieMaskeKompakt[r] = z[kZielMaskeKompakt];
        std::copy_n(z.begin() + kZielParameter1, state::kBatteriewerte,
                    t.BatterieParameter[r].begin());
    }
    return true;
}

bool BatterieListeDravlonLesen(shell::Anwendung& anwendung, Dravlonbatterietabelle& tabelle) {
    state::Programm& p = anwendung.P();
    const bool mitId = BatterieIdVariante(p.module.SingleModulVersion[0], p.maschine.Maschinentyp);
    const std::string pfad = p.pfade.MaschinendatenPfad + "dravlon\\" +
                             (mitId ? "BatterieDravlon_IdVonta.txt" : "BatterieDravlon.txt");
    shell::Textdatei datei;
    if (!BatterietabelleOeffnen(anwendung, pfad, datei)) return false;
    const Tabellenlesung l = TabelleLesen(datei, DravlonRegeln(mitId), p.datei);
    if (!l.gueltig) return false;
    tabelle = Dravlonbatterietabelle{};
    tabelle.Zeilen = static_cast<int>(l.zeilen.size());
    // The rule set keeps at most kDravlonBatteriezeilen rows, which is the size of the arrays
    // indexed here.
    for (std::size_t r = 0; r < l.zeilen.size(); ++r) {
        const std::vector<std::int32_t>& z = l.zeilen[r].zahlen;
        tabelle.DravlonBatterieTyp[r] = static_cast<std::uint8_t>(z[kZielTyp]);
        tabelle.DravlonBatterieName[r] = l.zeilen[r].text;
        tabelle.DravlonBatterieId[r] = z[kZielId];
        std::copy_n(z.begin() + kZielWert1, kDravlonBatteriewerte,
                    tabelle.DravlonBatterieWert[r].begin());
        for (int m = 0; m < kDravlonModelle; ++m)
            tabelle.DravlonBatterieModell[r][static_cast<std::size_t>(m)] =
                static_cast<std::uint8_t>(z[static_cast<std::size_t>(kZielModell1 + m)]);
    }
    return true;
}

}  // namespace addons
