/*
 * Reads a stretch of the hybrid controller's words, finds the battery and drive variant they
 * match, and writes the chosen ones back. ZustandLesen keeps the words in gelesen_ and compares
 * them with the battery table; AuswahlFreigeben takes the drive row from the same copy and so
 * depends on that read. ZeileGewaehlt turns the drive item into the two FahrWort values, which
 * AnbausatzSchreiben adds to the list for type 10.
 */
#include "addons/frm_hybrid_addons.h"

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace addons {

using namespace state;

namespace {

constexpr int kHybridErstesWort = 16;  // the read's first word
constexpr int kHybridLeseBytes = 64;
constexpr int kHybridBatteriewort = 35;  // words 35..40: battery values 1..6
constexpr int kHybridFahrwortA = 46;
constexpr int kHybridFahrwortB = 32;
constexpr std::uint16_t kHybridFahrwert46 = 9850;
// The drive list's entries: the value of word 32 each gives (word 46 is 9850 for both).
constexpr std::uint16_t kHybridFahrwert32[] = {80, 0};
constexpr int kHybridLetzterStart = 31;

}  // namespace

hybridAddons::hybridAddons(ui::App& app, shell::Anwendung& anwendung)
    : Batterieanbausatzfenster(app, anwendung, "hybridAddons") {
    Zeilenanzahl = 2;
}

bool hybridAddons::Angeboten(int tabellenzeile) const {
    // Type 10 tests mask value 1, types 11 and 12 test 2: a row with mask 3 is offered to all
    // three types, one with 2 not to type 10.
    const int bit = P().maschine.Maschinentyp == 10 ? 1 : 2;
    return (P().anbausaetze.BatterieMaskeHybrid[static_cast<std::size_t>(tabellenzeile)] & bit) !=
           0;
}

std::uint16_t hybridAddons::Wort(int nummer) const {
    // The number must lie in 16..47, the words held. Word 46 starts at byte 2 * (46 - 16) = 60;
    // 0x7A and 0x26 there give 0x267A = 9850.
    const auto i = static_cast<std::size_t>(2 * (nummer - kHybridErstesWort));
    return static_cast<std::uint16_t>(gelesen_[i] | (gelesen_[i + 1] << 8));
}

void hybridAddons::ZeilenFuellen() {
    Zeilenanzahl = 2;
    BatteriezeileFuellen(0, 46);
    ZeileFuellen(1, 10, {Text(47, 15), Text(48, 15)}, "addon_fahrantrieb");
}

void hybridAddons::ZustandLesen() {
    Status(Text(6, 15), kAddonHellgruen);
    comm::LeitungBelegen(P());
    const bool gelesen = Lesen(comm::KommandoHybridLesenAnfrage, P().module.KopfAdresse,
                               kHybridErstesWort, kHybridLeseBytes);
    if (Gestoppt() || P().postfach.KommAbbruch == 1) return;
    comm::LeitungFreigeben(P());
    A().Umgebung().PollIntervallSetzen(500);
    if (gelesen) {
        std::copy_n(P().postfach.LeseDaten.begin(), kHybridLeseBytes, gelesen_.begin());
        ZustandGelesen = true;
        // With 0 in the first battery word no table row is searched; otherwise a row must match in
        // all six words.
        if (Wort(kHybridBatteriewort) != 0) {
            BatterieVorwaehlen(0, [this](int r) {
                for (int v = 0; v < 6; ++v)
                    if (Wort(kHybridBatteriewort + v) !=
                        P().anbausaetze.BatterieParameter[static_cast<std::size_t>(r)]
                                                         [static_cast<std::size_t>(v)])
                        return false;
                return true;
            });
        }
    }
    Status(Text(7, 15), kAddonGrau);
}

void hybridAddons::AuswahlFreigeben() {
    ComboAddon[0].SetEnabled(P().anbausaetze.BatterieAnzahl > 0);
    ComboAddon[1].SetEnabled(true);
    // Both drive words must fit, 9850 in word 46 and then 80 or 0 in word 32; other values leave
    // the drive row without a preselection here.
    if (!ZustandGelesen || Wort(kHybridFahrwortA) != kHybridFahrwert46) return;
    for (int eintrag = 0; eintrag < 2; ++eintrag) {
        if (Wort(kHybridFahrwortB) == kHybridFahrwert32[eintrag]) {
            Waehlen(1, eintrag);
            ComboAddon[1].SetBackColor(kAddonHellgruen);
        }
    }
}

void hybridAddons::ZeileGewaehlt(int zeile) {
    if (zeile == 0) {
        BatteriebildZeigen(0);
        return;
    }
    const int eintrag = ComboAddon[1].ListIndex();
    // Keeps the index inside the two-entry table; with no item chosen (-1) the earlier drive
    // values stay.
    if (eintrag < 0 || eintrag > 1) return;
    FahrWort46 = kHybridFahrwert46;
    FahrWort32 = kHybridFahrwert32[eintrag];
}

bool hybridAddons::WriteParameterblock() {
    // The addons:: is needed: the bare name would find this member instead of the free function.
    return addons::WriteParameterblock(P(), A().Loop(), Eintraege, kHybridLetzterStart,
                                       Wertbreite::Wort, [this] { return Gestoppt(); });
}

void hybridAddons::AnbausatzSchreiben() {
    Programm& p = P();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) comm::HybridServiceModusEin(p, A().Loop());
    const int r = GewaehlteBatterie(0);
    Eintraege = {};
    const bool typ10 = p.maschine.Maschinentyp == 10;
    const std::uint8_t auftrag =
        typ10 ? comm::KommandoHybridSchreibenAnfrage : comm::KommandoSchreibenAnfrage;
    // Entries 0..5 take words 35..40. A negative r, no battery chosen, ends the loop before the
    // table is indexed.
    for (int v = 0; v < 6 && r >= 0; ++v)
        Eintraege[static_cast<std::size_t>(v)] = {
            static_cast<std::uint16_t>(
                p.anbausaetze.BatterieParameter[static_cast<std::size_t>(r)]
                                               [static_cast<std::size_t>(v)]),
            kHybridBatteriewort + v, p.module.KopfAdresse, auftrag};
    bool ok = r >= 0;
    if (typ10) {
        // Types 11 and 12 keep their drive words: only type 10 takes them with 27.
        Eintraege[6] = {FahrWort32, kHybridFahrwortB, p.module.KopfAdresse, auftrag};
        Eintraege[7] = {FahrWort46, kHybridFahrwortA, p.module.KopfAdresse, auftrag};
        // The second pass sends the same list and runs only if the first succeeded; without a
        // battery neither runs, and Ergebnis gets false.
        ok = ok && WriteParameterblock() && WriteParameterblock();
    } else {
        ok = ok && WriteParameterblock();
    }
    Ergebnis(ok);
    // Service mode goes on every ending: nothing to write, a write that failed, the window
    // closed. Only a link given up keeps the word from the controller.
    if (Gesetzt(p.modus.ServiceModusAktiv)) comm::HybridServiceModusAus(p, A().Loop());
}

}  // namespace addons
