// The flow of the STM32 add-on windows: rows, reading the table, the charger or the type-code
// word and the head's add-on bytes, preselecting, and the write sequence.
#include "addons/stm32_addon_window.h"

#include <algorithm>
#include <string>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "comm/single_service_mode.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "shell/message_box.h"
#include "state/programm.h"
#include "ui/form_run.h"
#include "ui/loop.h"

namespace addons {

using namespace state;

namespace {

constexpr std::uint8_t kStm32AddonKopf = 1;
constexpr std::int32_t kKopfbyteAdresse = 5;
// Six bytes are read, but a write returns just the first three, the ones the rows' patterns touch.
constexpr std::int32_t kKopfbyteLesen = 6;
constexpr std::size_t kKopfbyteSchreiben = 3;
constexpr std::int32_t kLaderKommandoAdresse = 2;
constexpr std::uint8_t kLaderKommandowort[] = {0, 16};
constexpr std::int32_t kAddonRevisionsauswahl = 3;
constexpr int kServiceModusGrenze = 10;  // seconds
constexpr int kBatterietypen[] = {103, 107, 111};  // M_KopfSTM32_Addons: models with a charger
constexpr int kLetztesLaderbild = 9;                // "BattDavLader_0" .. "_9"

std::string Stm32ListenPfad(const Programm& p, const char* ordner, const char* name) {
    return p.pfade.SprachPfad + p.sprache.SprachOrdner + "Parameterlisten\\" + ordner + name +
           ".txt";
}

}  // namespace

Stm32Anbausatzfenster::Stm32Anbausatzfenster(ui::App& app, shell::Anwendung& anwendung,
                                             const char* name, const Stm32Variante& variante)
    : Anbausatzfenster(app, anwendung, name), v_(variante) {}

// Gate for filling, reading, preselecting and writing: each of them returns at once for a machine
// type outside the inclusive ranges. Offline test mode lets every type through.
bool Stm32Anbausatzfenster::TypPasst() const {
    if (Gesetzt(P().verbindung.OfflineTestmode)) return true;
    const int t = P().maschine.Maschinentyp;
    return std::ranges::any_of(v_.typen, [t](auto b) { return t >= b.first && t <= b.second; });
}

// Under the other table conditions the battery row is always there. Here it needs both a listed
// type and the charger module, in offline test mode as well: type 104 has no row, type 103 has one
// when module 7 is present.
bool Stm32Anbausatzfenster::Batteriezeile() const {
    if (v_.tabelleWenn != Tabellenbedingung::Batteriemodell) return true;
    const int t = P().maschine.Maschinentyp;
    return std::ranges::find(kBatterietypen, t) != std::end(kBatterietypen) &&
           Gesetzt(P().module.ModulVorhanden[v_.lademodul]);
}

int Stm32Anbausatzfenster::SchrumpfZeilen(int sichtbar) const {
    // The window keeps its height for three or four rows; the one-row windows lose three; the
    // model windows of the types 150, 151 and 160 keep their height whatever they show.
    if (!v_.schrumpft) return 0;
    return v_.zeilen.empty() ? 3 : 3 - std::min(sichtbar, 3);
}

void Stm32Anbausatzfenster::OnActivate() {
    // Later activations of a window that reads once per showing stop here, so no new reading
    // replaces the picks made meanwhile. The suppression flag is still reset on this path.
    if (v_.nurErsteAktivierung && Aktiviert && !Gesperrt) {
        P().meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Anbausatzfenster::OnActivate();
}

void Stm32Anbausatzfenster::ZeilenFuellen() {
    // Cleared before the type test, since the later steps go by this field and do not ask
    // Batteriezeile again.
    batteriezeile_ = false;
    if (!TypPasst()) return;
    batteriezeile_ = Batteriezeile();
    if (batteriezeile_) ZeileFuellen(0, 120, {}, "addon_batterie");
    // Rows are numbered on from here in the order of `zeilen`; AuswahlFreigeben and
    // KopfbytesSchreiben count the same way, so all three must walk the list alike.
    int zeile = ErsteAusruestungszeile();
    for (const Ausruestungszeile& z : v_.zeilen) {
        std::vector<std::string> texte;
        for (int e : z.eintraege) texte.push_back(Text(e, kAddonTextgruppe));
        ZeileFuellen(zeile++, z.beschriftung, texte, z.bild);
    }
}

// The compact controller's single list goes to DLNEX, and just with CAN active; the other windows
// extend the QTRV index entry by entry. A list for which BibliotheksPfad yields nothing is passed
// over and the library results are not looked at, so a missing list does not hold up the reading.
void Stm32Anbausatzfenster::ParameterlistenUebergeben() {
    Programm& p = P();
    if (v_.kompakt) {
        if (!Gesetzt(p.verbindung.CanAktiv)) return;
        (void)A().Dlnex().DLNEX_ConvClearParameterList();
        if (const auto b = shell::BibliotheksPfad(
                Stm32ListenPfad(p, "Kompakt_STM32\\", "Parameter_TV1216")))
            (void)A().Dlnex().DLNEX_ConvAddParameterDescription(*b, 0);
        return;
    }
    if (!Gesetzt(p.verbindung.QtrvAktiv)) return;
    if (v_.indexLoeschen) (void)A().Qtrv().QTRV_Dll_ClearParameterIndex();
    for (const Indexeintrag& e : v_.index) {
        if (e.kopfart != 0 && e.kopfart != p.maschine.KopfUntertyp) continue;
        const char* name = e.nachTyp ? e.nachTyp(p.maschine.Maschinentyp) : e.liste;
        if (!name) continue;
        if (const auto b = shell::BibliotheksPfad(Stm32ListenPfad(p, e.ordner, name)))
            (void)A().Qtrv().QTRV_Dll_ExtendParameterIndex(*b, e.modul);
    }
}

// False covers both an unmet condition, which stays silent, and a failed reading, which shows a
// message first. An unmet condition leaves the old rows in Tabelle, so they may be used just while
// TabelleGueltig, which takes this result, is true.
bool Stm32Anbausatzfenster::TabelleLesenWennBedingung() {
    const Programm& p = P();
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    bool lesen = offline;
    switch (v_.tabelleWenn) {
        case Tabellenbedingung::Batteriemodell: lesen = true; break;
        case Tabellenbedingung::Lademodul:
            lesen = lesen || Gesetzt(p.module.ModulVorhanden[v_.lademodul]);
            break;
        case Tabellenbedingung::Kopf:
            lesen = lesen || Gesetzt(p.module.ModulVorhanden[kStm32AddonKopf]);
            break;
        case Tabellenbedingung::Stm32Kompakt:
            lesen = lesen || Gesetzt(p.maschine.Stm32KompaktErkannt);
            break;
    }
    if (!lesen) return false;
    auto tabelle = v_.tabelle == Batterietabelle::Stm32Kompakt
                       ? BatterielisteStm32KompaktLesen(A())
                       : BatterielisteLademodulLesen(A(), v_.mindestSaetze);
    if (!tabelle) {
        Tabelle.clear();
        // The box is the window's: it has its OK and goes when the window is closed.
        A().Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, Text(4, 9),
                                  [this] { return !Visible(); });
        A().Meldung().MeldungAusblenden();
        return false;
    }
    Tabelle = std::move(*tabelle);
    return true;
}

void Stm32Anbausatzfenster::LadeblockLesen() {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        ladergelesen_ = true;  // the block held counts
        return;
    }
    if (!Gesetzt(p.module.ModulVorhanden[v_.lademodul])) return;
    comm::LeitungBelegen(p);
    if (Lesen(comm::KommandoLesenAnfrage, v_.lademodul, 0, kLadeblockLaenge)) {
        // Copied while the line is still held, because the mailbox buffer is shared with other
        // reads.
        std::copy_n(p.postfach.LeseDaten.begin(), kLadeblockLaenge, Ladergelesen.begin());
        ladergelesen_ = true;
    }
    comm::LeitungFreigeben(p);
}

void Stm32Anbausatzfenster::TypwortLesen() {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        ladergelesen_ = true;
        return;
    }
    const std::uint8_t modul = v_.kompakt ? p.module.KopfAdresse : kStm32AddonKopf;
    if (Lesen(comm::KommandoLesen16Anfrage, modul, v_.typwortAdresse, 2)) {
        // Low byte first, as BatterieSchreiben sends it: 0x2C, 0x01 is type 300.
        Typcode = static_cast<std::uint16_t>(p.postfach.LeseDaten[0] | p.postfach.LeseDaten[1] << 8);
        ladergelesen_ = true;
    }
}

// Offers the table rows whose flag is set and notes in Listenzuordnung which row each list
// position stands for. With rows 0, 1, 2 and row 1 not offered the map is {0, 2}, so position 1
// means table row 2. Treffer is a list position too, not a table row.
void Stm32Anbausatzfenster::BatterielisteFuellen() {
    Listenzuordnung.clear();
    Treffer = -1;
    ui::ComboBox& liste = ComboAddon[0];
    liste.Clear();
    if (TabelleGueltig)
        for (std::size_t r = 0; r < Tabelle.size(); ++r) {
            const Stm32Batterie& s = Tabelle[r];
            if (s.spalten[static_cast<std::size_t>(v_.angebotSpalte - 1)] == 0) continue;
            const bool passt = v_.schreiben == Batterieschreiben::Typwort
                                   ? s.typ == Typcode
                                   : LadeblockPasst(s, Ladergelesen);
            // Without a successful read the held block or type code may be an old one, so nothing
            // is preselected. Of several fitting rows the first wins. The size is taken before the
            // append and is therefore this row's own position.
            if (passt && ladergelesen_ && Treffer < 0)
                Treffer = static_cast<int>(Listenzuordnung.size());
            Listenzuordnung.push_back(static_cast<int>(r));
            liste.AddItem(s.name);
        }
    P().anbausaetze.BatterieAnzahl = static_cast<std::uint8_t>(Listenzuordnung.size());
    const bool offen = TabelleGueltig && !Listenzuordnung.empty();
    if (v_.zeileBleibtBeiUngueltig) {
        // A table not valid leaves nothing to write: the row takes no part.
        if (!TabelleGueltig) AuswahlAddon[0].SetValue(0);
        AuswahlAddon[0].SetEnabled(TabelleGueltig);
    } else {
        // The list goes with its row: it does not lie inside the row's frame.
        Frameaddon[0].SetVisible(offen);
        liste.SetVisible(offen);
    }
    ZeilenbildLaden(0, P().pfade.ToolbarGrafikPfad, "addon_batterie");
}

// The order matters: the table, then the charger block or type word, then the list, which compares
// the two; the head bytes come last. A stop during the first two ends the pass before the list is
// rebuilt.
void Stm32Anbausatzfenster::ZustandLesen() {
    if (!TypPasst()) return;
    Programm& p = P();
    ParameterlistenUebergeben();
    // Both flags start false on each pass, so a failed read leads to no preselection from earlier
    // bytes.
    ladergelesen_ = false;
    kopfGelesen_ = false;
    // Closed at the table message or during a read: no later read goes out.
    const ui::FormRun lauf(*this);
    const auto vorbei = [this, &lauf] { return Stopp || lauf.Over(); };
    if (batteriezeile_) {
        TabelleGueltig = TabelleLesenWennBedingung();
        if (vorbei()) return;
        if (v_.schreiben == Batterieschreiben::Typwort) {
            if (TabelleGueltig) TypwortLesen();
        } else if (TabelleGueltig || !v_.ladeblockNurGueltig) {
            LadeblockLesen();
        }
        if (vorbei()) return;
        BatterielisteFuellen();
    }
    if (v_.zeilen.empty()) {
        Status("", kAddonGrau);
        return;
    }
    Status(Text(6, 15), kAddonHellgruen);
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        kopfGelesen_ = true;
    } else {
        comm::LeitungBelegen(p);
        if (Lesen(comm::KommandoLesen16Anfrage, kStm32AddonKopf, kKopfbyteAdresse, kKopfbyteLesen)) {
            std::copy_n(p.postfach.LeseDaten.begin(), Kopfbytes.size(), Kopfbytes.begin());
            kopfGelesen_ = true;
        }
        comm::LeitungFreigeben(p);
    }
    if (lauf.Current()) Status("", kAddonGrau);
}

void Stm32Anbausatzfenster::AuswahlFreigeben() {
    if (!TypPasst()) return;
    int zeile = ErsteAusruestungszeile();
    for (const Ausruestungszeile& z : v_.zeilen) {
        ComboAddon[zeile].SetEnabled(true);
        ComboAddon[zeile].SetBackColor(kAddonHellgruen);
        // Unread head bytes give -1, no item, rather than item 0, which is what cleared bits would
        // select.
        Waehlen(zeile, kopfGelesen_ ? Vorwahl(z, std::span<const std::uint8_t, 3>(Kopfbytes.data(), 3)) : -1);
        ++zeile;
    }
    if (batteriezeile_) {
        ui::ComboBox& liste = ComboAddon[0];
        liste.SetEnabled(TabelleGueltig && (v_.zeileBleibtBeiUngueltig || !Listenzuordnung.empty()));
        if (liste.Enabled()) liste.SetBackColor(kAddonHellgruen);
        Waehlen(0, Treffer);
    }
    if (v_.schreiben == Batterieschreiben::Typwort) {
        // A battery must be picked before a write; without a table the write only passes
        // through service mode.
        CommandAktivieren.SetEnabled(!TabelleGueltig);
        return;
    }
    if (!v_.freigabeAbGueltig) {
        CommandAktivieren.SetEnabled(HakenregelFrei(false));
        return;
    }
    bool frei = true;
    // Without a valid table the battery row is left out of the test: with one equipment row just
    // index 1 needs a choice, with a table both 0 and 1 do.
    for (int i = TabelleGueltig ? 0 : 1; i < 1 + static_cast<int>(v_.zeilen.size()); ++i)
        if (ComboAddon[i].ListIndex() < 0) frei = false;
    CommandAktivieren.SetEnabled(frei);
}

// Types up to 9 use the picture of their own number; higher ones take their list position plus 1,
// or 1 once that passes 9. Type 4 gives _4, type 12 at position 2 gives _3 and at position 9 gives
// _1. No choice gives an empty string, on which ZeileGewaehlt keeps the present picture.
std::string Stm32Anbausatzfenster::Batteriebild(int position) const {
    if (position < 0 || position >= static_cast<int>(Listenzuordnung.size())) return {};
    const int typ = Tabelle[static_cast<std::size_t>(Listenzuordnung[static_cast<std::size_t>(
                                position)])].typ;
    const int nummer = typ <= kLetztesLaderbild ? typ : position + 1 > kLetztesLaderbild ? 1
                                                                                           : position + 1;
    return "BattDavLader_" + std::to_string(nummer);
}

void Stm32Anbausatzfenster::ZeileGewaehlt(int zeile) {
    if (zeile != 0 || !batteriezeile_ || !v_.batteriebildNachTyp) return;
    const std::string bild = Batteriebild(ComboAddon[0].ListIndex());
    if (!bild.empty()) ZeilenbildLaden(0, P().pfade.BatterieGrafikPfad, bild);
}

// The compact controller's own switch is called in offline test mode too, where its result no
// longer matters. The others get a request and a wait that ends on the mode flag, an aborted link
// or ten seconds; the flag alone decides the result, so a timeout without it is a failure.
bool Stm32Anbausatzfenster::ServicemodusErreicht() {
    Programm& p = P();
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    if (v_.kompakt) return comm::Stm32KompaktServiceModusEin(p, A().Loop()) || offline;
    comm::ServiceModusEin(p);
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    A().Loop().WaitUntil([&] {
        return Gesetzt(p.modus.ServiceModusAktiv) || p.postfach.KommAbbruch == 1 ||
               sekunden.Vergangen() >= kServiceModusGrenze;
    });
    return Gesetzt(p.modus.ServiceModusAktiv);
}

bool Stm32Anbausatzfenster::KopfbytesSchreiben() {
    const bool batterie = Gesetzt(P().maschine.TypGruppeZW_MediumBat);
    std::array<std::uint8_t, kKopfbyteSchreiben> bytes{};
    // Works on a copy: Kopfbytes changes only after a successful write, so a failed one leaves the
    // next attempt the bytes last known.
    std::copy_n(Kopfbytes.begin(), kKopfbyteSchreiben, bytes.begin());
    bool angehakt = false;
    int zeile = ErsteAusruestungszeile();
    for (const Ausruestungszeile& z : v_.zeilen) {
        const int i = zeile++;
        // An unticked row is left out, so its bits go back as held. A ticked row without a choice
        // (-1) has its bits cleared by BitsSetzen.
        if (!Angehakt(i)) continue;
        angehakt = true;
        BitsSetzen(z, ComboAddon[i].ListIndex(), batterie, bytes);
    }
    // Immer writes even with nothing ticked. A write left out counts as success, so that the
    // battery step still follows.
    if (v_.kopf == Kopfschreiben::Nie || (v_.kopf == Kopfschreiben::WennAngehakt && !angehakt))
        return true;
    if (!Schreiben(comm::KommandoSchreiben16Anfrage, kStm32AddonKopf, kKopfbyteAdresse, bytes))
        return false;
    std::copy(bytes.begin(), bytes.end(), Kopfbytes.begin());
    return true;
}

// Revision 4.4.0 gives false; 4.4.1, 4.5.0 and 5.0.0 give true. AnbausatzSchreiben asks the
// library for Revision beforehand where it can; otherwise the value already held decides.
bool Stm32Anbausatzfenster::BlockLang() const {
    const auto& r = Revision;
    return !v_.revisionsabhaengig || r[0] > 4 || (r[0] == 4 && (r[1] > 4 || (r[1] == 4 && r[2] != 0)));
}

// Nothing to write counts as success: an unticked row, a table not valid or no choice returns true
// and leaves the battery setting as it is.
bool Stm32Anbausatzfenster::BatterieSchreiben() {
    if (!batteriezeile_ || !Angehakt(0) || !TabelleGueltig) return true;
    const int pos = ComboAddon[0].ListIndex();
    if (pos < 0 || pos >= static_cast<int>(Listenzuordnung.size())) return true;
    const Stm32Batterie& s = Tabelle[static_cast<std::size_t>(Listenzuordnung[static_cast<std::size_t>(pos)])];
    if (v_.schreiben == Batterieschreiben::Typwort) {
        const std::uint8_t wort[] = {static_cast<std::uint8_t>(s.typ & 0xFF),
                                     static_cast<std::uint8_t>(s.typ >> 8)};
        const std::uint8_t modul = v_.kompakt ? P().module.KopfAdresse : kStm32AddonKopf;
        return Schreiben(comm::KommandoSchreiben16Anfrage, modul, v_.typwortAdresse, wort);
    }
    const Ladeblock block = LadeblockBauen(s, Ladergelesen);
    const std::size_t laenge = BlockLang() ? kLadeblockLaenge : kLadeblockLaenge - 1;
    if (!Schreiben(comm::KommandoSchreibenAnfrage, v_.lademodul, 0,
                   std::span<const std::uint8_t>(block.data(), laenge)))
        return false;
    if (Stopp) return false;  // closed during the block: the command word stays unsent
    return Schreiben(comm::KommandoSchreiben16Anfrage, v_.lademodul, kLaderKommandoAdresse,
                     kLaderKommandowort);
}

// Each step runs just when those before it succeeded and the window is still open: service mode,
// head bytes, battery. Leaving service mode stands outside this chain and happens even when
// entering it failed.
void Stm32Anbausatzfenster::AnbausatzSchreiben() {
    if (!TypPasst()) return;
    Programm& p = P();
    // Closed during a step: no later write goes out; the service mode is still left.
    const ui::FormRun lauf(*this);
    const auto weiter = [this, &lauf] { return lauf.Current() && !Stopp; };
    bool ok = ServicemodusErreicht();
    ok = ok && weiter() && KopfbytesSchreiben();
    // Has to come before BatterieSchreiben, where BlockLang takes the block length from Revision.
    if (ok && weiter() && v_.revisionsabhaengig && Gesetzt(p.verbindung.QtrvGewuenscht) &&
        !Gesetzt(p.verbindung.OfflineTestmode))
        (void)A().Qtrv().QTRV_Dll_ConvGetSWRevision(kAddonRevisionsauswahl, Revision);
    ok = ok && weiter() && BatterieSchreiben();
    comm::LeitungFreigeben(p);
    // Whatever ended the run, the controller goes back to normal operation before the window
    // says how it went: "done" while it is still in service mode would not be so.
    const bool verlassen = ServicemodusVerlassen();
    if (lauf.Current()) Ergebnis(ok && verlassen);
}

// For the compact controller the result is that of its own command word, and the hello goes out
// even if that failed. For the other windows it is always true, since the posting of the hello is
// not checked.
bool Stm32Anbausatzfenster::ServicemodusVerlassen() {
    Programm& p = P();
    // The compact controller leaves it by its own command word only; the hello follows for
    // every window, as the head leaves it by the hello.
    const bool verlassen = !v_.kompakt || comm::Stm32KompaktServiceModusAus(p, A().Loop());
    (void)comm::KommandoPosten(p, comm::KommandoAnmeldung);
    return verlassen;
}

}  // namespace addons
