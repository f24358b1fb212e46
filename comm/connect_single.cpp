// The click on the computer picture and the connect routines of the hybrid, compact and STM32
// compact controllers.
#include <string>

#include "comm/command_codes.h"
#include "comm/detection_classification.h"
#include "comm/machine_detection.h"
#include "comm/previous_machine.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t PollTaktHello = 500;
constexpr std::int16_t KennungWartenSekunden = 5;  // the wait ends once Sekunden is above it

// The redraw of the main window is off while a routine runs and on at every exit.
class NeuZeichnenAus {
public:
    explicit NeuZeichnenAus(Erkennungsfenster& f) : f_(f) { f_.NeuZeichnen(false); }
    ~NeuZeichnenAus() { f_.NeuZeichnen(true); }
    NeuZeichnenAus(const NeuZeichnenAus&) = delete;
    NeuZeichnenAus& operator=(const NeuZeichnenAus&) = delete;

private:
    Erkennungsfenster& f_;
};

}  // namespace

void Maschinenerkennung::LoopEinmal() { a_.loop.DoEvents(); }

void Maschinenerkennung::DisplayComputerKlick() {
    state::Programm& p = a_.programm;
    // The channel of a port search is no connection: the search ends, and the click connects
    // on the port there was before it.
    a_.engine.PortsucheBeenden();
    a_.fenster.ZyklusTimerSchalten(true);
    ErkennungsSchritt = 0;
    p.erkennung.AutoAdressierungAktiv = kFalsch;
    if (Gesetzt(p.shell.OnlineSimulationMode)) {
        a_.erkennungsfenster.OfflineTestmodusUmschalten();
        return;
    }
    switch (p.maschine.Steuerungsfamilie) {
        case 1: HybridVerbinden(); break;
        case 2: KompaktVerbinden(); break;
        case 3: DravlonVerbinden(); break;
        case 6: Stm32KompaktVerbinden(); break;
        default: AutoAdressierungSteuerung(); return;
    }
    a_.erkennungsfenster.MaschinenbildAktualisieren();
}

void Maschinenerkennung::EinzelOnline() {
    state::Programm& p = a_.programm;
    p.verbindung.Online = 1;
    a_.engine.SitzungEroeffnen();
    p.modus.ModusNormal = kWahr;
    a_.fenster.ZustandText(p.texte.Texte[5][1]);
    a_.fenster.ComputerbildZeichnen();
}

// Steps 1 to 6 of the hybrid and compact routines: reset, hello in the single-controller set,
// identification request. False when the routine ends here (channel was open, offline test
// mode, or an abort before the identification).
bool Maschinenerkennung::HelloUndKennung() {
    state::Programm& p = a_.programm;
    Kommandopostfach& pf = p.postfach;
    if (a_.kanal.getComOpen()) {
        a_.engine.KommunikationZuruecksetzen();
        return false;
    }
    a_.engine.KommunikationZuruecksetzen();
    if (Gesetzt(p.verbindung.OfflineTestmode)) return false;
    VorigeMaschineVergessen(p);

    p.protokoll.Sekunden = 0;
    a_.kanal.setComOpen(true);       // a port that did not open fails the engine's first send
    p.modus.NichtErlaubt = kFalsch;  // a refusal of the last attempt is not this one's
    pf.Kommando = KommandoAnmeldung;
    p.verbindung.SinglesteuerungModus = kWahr;
    a_.fenster.PollIntervallSetzen(PollTaktHello);
    a_.fenster.PollTaktNeuStarten();
    p.protokoll.PollFlag = 1;
    Warten([&] {
        return !Gesetzt(p.protokoll.TelegrammGesendet) && pf.Kommando != KommandoAnmeldung &&
               (p.protokoll.PollFlag == 1 || pf.KommAbbruch != 0);
    });
    // After an abort the identification request would open the port again for the timed
    // rule; the routine resets the link instead.
    if (pf.KommAbbruch != 0) return true;
    p.verbindung.SinglesteuerungModus = kFalsch;
    pf.Kommando = KommandoKennungAnfrage;
    Warten([&] {
        return pf.KommAbbruch != 0 || p.protokoll.Sekunden > KennungWartenSekunden ||
               p.verbindung.SinglesteuerungModus == kWahr;
    });
    return true;
}

void Maschinenerkennung::HybridVerbinden() {
    NeuZeichnenAus neuZeichnen(a_.erkennungsfenster);
    state::Programm& p = a_.programm;
    Kommandopostfach& pf = p.postfach;
    if (!HelloUndKennung()) return;
    const bool erkannt = pf.KommAbbruch == 0 && p.maschine.Steuerungsfamilie == 1 &&
                         p.module.KopfAdresse == KopfAdresseHybrid &&
                         p.verbindung.SinglesteuerungModus == kWahr;
    if (!erkannt) {
        a_.engine.KommunikationZuruecksetzen();
        return;
    }
    pf.LeseFertig = kFalsch;
    pf.LeseAdresse = HybridTypAdresse;
    pf.LeseAnzahl = 2;
    pf.LeseModul = p.module.KopfAdresse;
    pf.Kommando = KommandoLesenAnfrage;
    Warten([&] { return pf.LeseFertig == kWahr || pf.FehlerZaehler > 1 || pf.KommAbbruch == 1; });
    Maschinenidentitaet& mi = p.maschine;
    mi.TypZW23_17KQaezt = kFalsch;
    if (pf.LeseFertig != kWahr || pf.KommAbbruch == 1) {
        a_.engine.KommunikationZuruecksetzen();
        return;
    }
    if (const auto typ = TypDesHybrids(pf.LeseDaten[0])) {
        mi.Maschinentyp = typ->typ;
        mi.MaschinentypName = std::string(typ->name);
        if (typ->typ == TypZW23_17KQaezt) mi.TypZW23_17KQaezt = kWahr;
    }
    EinzelOnline();
}

void Maschinenerkennung::KompaktVerbinden() {
    NeuZeichnenAus neuZeichnen(a_.erkennungsfenster);
    state::Programm& p = a_.programm;
    if (!HelloUndKennung()) return;
    const Modultabelle& m = p.module;
    const bool erkannt = p.postfach.KommAbbruch == 0 && p.maschine.Steuerungsfamilie == 2 &&
                         m.KopfAdresse == KopfAdresseKompakt &&
                         m.SingleModulTyp[0] == ModultypSteuerung &&
                         p.verbindung.SinglesteuerungModus == kWahr;
    if (!erkannt) {
        a_.engine.KommunikationZuruecksetzen();
        return;
    }
    // Only the compact codes name a type here; any other code leaves the machine without one.
    const auto typ = TypDerSteuerung(m.SingleMaschinenKennung[0]);
    if (typ && typ->position == 2) {
        p.maschine.Maschinentyp = typ->typ;
        p.maschine.MaschinentypName = std::string(typ->name);
    }
    EinzelOnline();
}

void Maschinenerkennung::Stm32KompaktVerbinden() {
    state::Programm& p = a_.programm;
    p.postfach.Kommando = 0;
    p.maschine.Stm32KompaktErkannt = kFalsch;
    if (a_.kanal.getComOpen()) {
        a_.engine.KommunikationZuruecksetzen();
    } else {
        AutoAdressierungSteuerung();
    }
}

}  // namespace comm
