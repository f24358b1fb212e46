#include "comm/hello_answer.h"

#include "comm/command_codes.h"
#include "comm/controller_families.h"
#include "comm/error_codes.h"
#include "comm/mode_control.h"
#include "comm/previous_machine.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// Only the answers that decide the mailbox's next code need it to still hold the hello; a
// window that posted another code meanwhile makes the answer a fatal wrong one.
bool HalloNochGepostet(Antwort& a) {
    if (a.PostfachHaeltNoch()) return true;
    FalscheAntwort(a);
    return false;
}

// The configuration is read after the hello only in the standard set and only once.
bool KonfigurationFehlt(const state::Programm& p) {
    return !Gesetzt(p.module.BuskonfigGueltig) && !Gesetzt(p.verbindung.SinglesteuerungModus);
}

}  // namespace

void HalloZuerst(Antwort& a) { a.p.firmware.CleanmodulUpdateLaeuft = kFalsch; }

void HalloQuittiert(Antwort& a) {
    if (!HalloNochGepostet(a)) return;
    state::Programm& p = a.p;
    if (Gesetzt(p.verbindung.QtrvGewuenscht)) a.umgebung.fenster.SeriennummerMenueZeigen();
    p.postfach.KommandoFertig = kWahr;
    p.postfach.Kommando = KonfigurationFehlt(p) ? KommandoBuskonfigurationAnfrage : KommandoKeins;
}

void HalloFamilieGeprueft(Antwort& a) {
    const std::int16_t familie = a.p.maschine.Steuerungsfamilie;
    if (familie == FamilieStandard || familie == FamilieHybridmodul) {
        a.p.postfach.KommFehler = KommFehlerFalscheFamilie;  // retried
        return;
    }
    Erledigt(a);
}

void HalloNormalbetrieb(Antwort& a) {
    ModusFlagsLoeschen(a.p);
    Erledigt(a);
}

void HalloHybridmodulBootloader(Antwort& a) {
    state::Programm& p = a.p;
    FamilieZeigen(a.umgebung, FamilieHybridmodul);
    p.maschine.MaschinentypName = "HybridmodulFestadresse-Maschine 1";
    p.maschine.Maschinentyp = 50;
    ModusFlagsLoeschen(p);
    p.modus.BootModusAktiv = kWahr;
    p.postfach.Kommando = KommandoKeins;
}

void HalloStm32KopfBootloader(Antwort& a) {
    state::Programm& p = a.p;
    FamilieZeigen(a.umgebung, FamilieStm32Kopf);
    p.maschine.MaschinentypName = "unknown";
    p.maschine.Maschinentyp = 100;
    TypgruppenLoeschen(p.maschine);
    p.maschine.TypGruppeZW_Medium = kWahr;
    ModusFlagsLoeschen(p);
    p.modus.BootModusAktiv = kWahr;
    p.postfach.Kommando = KommandoKeins;
}

void HalloZweiteBibliothek(Antwort& a) {
    if (!HalloNochGepostet(a)) return;
    state::Programm& p = a.p;
    Erledigt(a);
    p.verbindung.QtrvGewuenscht = kWahr;
    a.umgebung.fenster.EingangLeeren();
    // The hello goes out again over that route once it has started.
    if (KonfigurationFehlt(p)) p.postfach.Kommando = KommandoAnmeldung;
}

void HalloCanRoute(Antwort& a) {
    if (!HalloNochGepostet(a)) return;
    state::Programm& p = a.p;
    Erledigt(a);
    p.verbindung.CanGewuenscht = kWahr;
    a.umgebung.fenster.EingangLeeren();
    // In the single-controller set the Dravlon connect asks for exactly one repeat.
    const bool wiederholen =
        !Gesetzt(p.verbindung.SinglesteuerungModus) || Gesetzt(p.erkennung.HelloWiederholen);
    if (!Gesetzt(p.module.BuskonfigGueltig) && wiederholen) {
        p.erkennung.HelloWiederholen = kFalsch;
        p.postfach.Kommando = KommandoAnmeldung;
    }
}

}  // namespace comm
