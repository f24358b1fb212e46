/*
 * Matches the controller's battery bytes against the battery table and writes the chosen battery
 * back, at addresses that depend on the machine type. NachTabelle corrects the seventh value of
 * the table rows with a byte from the controller. ZustandLesen compares with the corrected values
 * and AnbausatzSchreiben writes them, so the correction has to come before both. Service mode is
 * asked for by command, and a notice appears where that does not bring it.
 */
#include "addons/frm_kompakt_addons.h"

#include <cstdlib>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace addons {

using namespace state;

namespace {

constexpr int kKompaktErsteAdresse = 16;
constexpr int kKompaktKorrekturAdresse = 125;
constexpr int kKompaktLetzterStart = 19;
constexpr int kKompaktWerte = 15;

// The addresses of battery values 1..15, per type (20, 21).
constexpr std::array<std::array<int, kKompaktWerte>, 2> kKompaktWertadressen{{
    {24, 25, 26, 27, 28, 29, 32, 34, 35, 36, 38, 39, 40, 41, 43},
    {33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 50},
}};

const std::array<int, kKompaktWerte>& KompaktAdressen(int maschinentyp) {
    return kKompaktWertadressen[maschinentyp == 21 ? 1 : 0];
}

}  // namespace

kompaktAddons::kompaktAddons(ui::App& app, shell::Anwendung& anwendung)
    : Batterieanbausatzfenster(app, anwendung, "kompaktAddons") {}

bool kompaktAddons::Angeboten(int tabellenzeile) const {
    const int bit = P().maschine.Maschinentyp == 21 ? 2 : 1;
    return (P().anbausaetze.BatterieMaskeKompakt[static_cast<std::size_t>(tabellenzeile)] &
            bit) != 0;
}

void kompaktAddons::KorrekturAnwenden(Anbausatzzustand& t, std::uint8_t c, int& korrektur) {
    // 0 and 255 both mean no correction, 1..127 add and 128..254 subtract: 250 gives 250 - 255 =
    // -5, 128 gives -127.
    korrektur = c == 0 || c == 255 ? 0 : (c <= 127 ? c : c - 255);
    for (std::size_t r = 0; r < t.BatterieParameter.size(); ++r) {
        std::int32_t& wert7 = t.BatterieParameter[r][6];
        // With no correction from the controller, the row's own 16th value is added instead.
        const std::int32_t zusatz = korrektur != 0 ? korrektur : t.BatterieParameter[r][15];
        // Keeps the result above 0: with -5, a value of 100 becomes 95 while 5 stays 5. The sum
        // replaces the table value, so a second call on the same table would add it again.
        if (wert7 > 0 && wert7 > std::abs(zusatz)) wert7 += zusatz;
    }
}

bool kompaktAddons::NachTabelle() {
    Programm& p = P();
    // Nothing read (offline, a lost link, the window closed): the byte counts as 0.
    const bool gelesen = Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse,
                               kKompaktKorrekturAdresse, 1, true);
    // A byte counted as 0 still lets the rows' own 16th values apply, so the table is adjusted
    // after a failed read too.
    KorrekturAnwenden(p.anbausaetze, gelesen ? p.postfach.LeseDaten[0] : 0, Korrektur);
    return true;
}

void kompaktAddons::ZeilenFuellen() { BatteriezeileFuellen(0, 45); }

void kompaktAddons::ZustandLesen() {
    Programm& p = P();
    Status(Text(6, 15), kAddonHellgruen);
    comm::LeitungBelegen(p);
    // Long enough for the last battery value of each type: 16..57 takes in address 50 of type 21,
    // 16..47 address 43 of type 20.
    const int anzahl = p.maschine.Maschinentyp == 21 ? 42 : 32;
    const bool gelesen =
        Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse, kKompaktErsteAdresse, anzahl);
    if (Gestoppt() || p.postfach.KommAbbruch == 1) return;
    comm::LeitungFreigeben(p);
    A().Umgebung().PollIntervallSetzen(500);
    if (gelesen) {
        std::copy_n(p.postfach.LeseDaten.begin(), anzahl, gelesen_.begin());
        ZustandGelesen = true;
        const auto& adressen = KompaktAdressen(p.maschine.Maschinentyp);
        // v counts from 0. Value 1 of type 20 has address 24 and so lies in byte 24 - 16 = 8; for
        // type 21 it is byte 17.
        const auto byteVon = [this, &adressen](int v) {
            return gelesen_[static_cast<std::size_t>(adressen[static_cast<std::size_t>(v)] -
                                                     kKompaktErsteAdresse)];
        };
        if (byteVon(0) != 0) {
            // The 15 values that have an address must all match; the 16th, the addend of
            // KorrekturAnwenden, has none and is left out.
            BatterieVorwaehlen(0, [this, &byteVon](int r) {
                for (int v = 0; v < kKompaktWerte; ++v)
                    if (byteVon(v) != P().anbausaetze.BatterieParameter[static_cast<std::size_t>(
                                          r)][static_cast<std::size_t>(v)])
                        return false;
                return true;
            });
        }
    }
    Status(Text(7, 15), kAddonGrau);
}

void kompaktAddons::AuswahlFreigeben() {
    ComboAddon[0].SetEnabled(P().anbausaetze.BatterieAnzahl > 0);
}

void kompaktAddons::ZeileGewaehlt(int zeile) { BatteriebildZeigen(zeile); }

bool kompaktAddons::WriteParameterblock() {
    return addons::WriteParameterblock(P(), A().Loop(), Eintraege, kKompaktLetzterStart,
                                       Wertbreite::Byte, [this] { return Gestoppt(); });
}

void kompaktAddons::AnbausatzSchreiben() {
    Programm& p = P();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) comm::KompaktServiceModusEin(p, A().Loop());
    // Service mode goes on every ending; one the technician set by hand he leaves by hand.
    const auto verlassen = [&p, this] {
        if (Gesetzt(p.modus.ServiceModusAktiv)) (void)comm::KompaktServiceModusAus(p, A().Loop());
    };
    if (Stopp) return verlassen();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) Hinweis(Text(2, 14));
    // The window may have been closed while the notice was up, so Stopp is tested again before the
    // list is built.
    if (Stopp) return verlassen();
    const int r = GewaehlteBatterie(0);
    Eintraege = {};
    const auto& adressen = KompaktAdressen(p.maschine.Maschinentyp);
    for (int v = 0; v < kKompaktWerte && r >= 0; ++v)
        Eintraege[static_cast<std::size_t>(v)] = {
            static_cast<std::uint16_t>(p.anbausaetze.BatterieParameter[static_cast<std::size_t>(
                r)][static_cast<std::size_t>(v)]),
            adressen[static_cast<std::size_t>(v)], p.module.KopfAdresse,
            comm::KommandoSchreibenAnfrage};
    const bool ok = r >= 0 && WriteParameterblock();
    Ergebnis(ok);
    // Past this line the block is written and the flag is off, the case of a service mode set by
    // hand; the last notice is for it alone.
    if (!ok || Stopp || Gesetzt(p.modus.ServiceModusAktiv)) return verlassen();
    Hinweis(Text(1, 14));
}

}  // namespace addons
