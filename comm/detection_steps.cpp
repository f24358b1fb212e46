// The step machine of the automatic detection.
//
//   0    go online in the standard set (hello 230)                     -> 200
//   10   channel closed for 10 s (a drop of the standard attempt)       -> 11
//   11   single-controller hello 230                                    -> 12
//   12   identification request 250                                     -> 13
//   13   classify the identification                                    -> 14 or 200
//   14   hybrid controller: its type byte at address 49                 -> 200
//   30   the single-controller attempt failed                           -> 210
//   200  online as soon as a type (or a route, or a boot loader) is known
//   210, 211, 212   give up
#include <string>

#include "comm/command_codes.h"
#include "comm/detection_classification.h"
#include "comm/error_codes.h"
#include "comm/link_routines.h"
#include "comm/machine_detection.h"
#include "comm/mode_control.h"
#include "comm/previous_machine.h"
#include "comm/seconds_counter.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

namespace {

// Both limits must be passed, not just reached: the final steps start at a count of 30, and step
// 212 is forced at 35.
constexpr std::int16_t ZeitGrenzeSekunden = 29;      // above it: the final steps 210..212
constexpr std::int16_t ZeitGrenzeEndeSekunden = 34;  // above it: step 212 at once
constexpr int KanalPauseSekunden = 10;

}  // namespace

// Works as a switch: with the channel open it disconnects, otherwise it runs detection and returns
// when AutoAdressierungAktiv falls. The loop processes events after each pass, so a click can
// change the state between two steps.
void Maschinenerkennung::AutoAdressierungSteuerung() {
    state::Programm& p = a_.programm;
    if (Gesetzt(p.verbindung.OfflineTestmode)) return;
    if (a_.kanal.getComOpen()) {
        p.erkennung.AutoAdressierungAktiv = kFalsch;  // a click while connected disconnects
    } else {
        p.erkennung.AutoAdressierungAktiv = kWahr;
        p.protokoll.Sekunden = 0;
        ErkennungsSchritt = 0;
        VorigeMaschineVergessen(p);
    }
    a_.engine.VerbindungTrennen();
    while (Gesetzt(p.erkennung.AutoAdressierungAktiv)) {
        Durchlauf();
        a_.loop.DoEvents();
    }
}

// Makes one pass: a pending restart is taken first, then the time limits, then one step runs. The
// limits come after the restart so that they win: at 31 seconds a restart to step 10 still ends in
// 210.
void Maschinenerkennung::Durchlauf() {
    state::Programm& p = a_.programm;
    if (Gesetzt(p.erkennung.ErkennungNeustart)) {
        ErkennungsSchritt = ErkennungsNeustartSchritt;
        p.erkennung.ErkennungNeustart = kFalsch;
        // A refusal dropped the link; left set, it would drop every cycle from now on.
        p.modus.NichtErlaubt = kFalsch;
    }
    // Without the test for below 210, each pass would set step 210 anew, and 211 and 212 would not
    // be reached before the second limit.
    if (p.protokoll.Sekunden > ZeitGrenzeSekunden && ErkennungsSchritt < 210) {
        p.postfach.KommFehler = KommFehlerErkennungTimeout;
        ErkennungsSchritt = 210;
    }
    if (p.protokoll.Sekunden > ZeitGrenzeEndeSekunden) {
        p.postfach.KommFehler = KommFehlerErkennungTimeout;
        ErkennungsSchritt = 212;
    }
    SchrittAusfuehren();
}

void Maschinenerkennung::SchrittAusfuehren() {
    state::Programm& p = a_.programm;
    Kommandopostfach& pf = p.postfach;
    switch (ErkennungsSchritt) {
        case 0:
            p.erkennung.ErkennungNeustart = kFalsch;
            a_.engine.VerbindungAufbauen();
            // If the link fails from here on, the restart leads to the pause before the
            // single-controller attempt.
            ErkennungsNeustartSchritt = 10;
            // Step 200 is already the waiting place: it does nothing until the machine is known,
            // or a restart or the time limit moves on.
            ErkennungsSchritt = 200;
            break;
        case 10: KanalNeuOeffnen(); break;
        case 11: EinzelHelloPosten(); break;
        case 12:
            // The hello is over when its command is cleared, no telegram is out and the poll flag
            // is back at 1.
            if (pf.Kommando == 0 && p.protokoll.PollFlag == 1 &&
                !Gesetzt(p.protokoll.TelegrammGesendet)) {
                // Set to 0 here so that its change back to kWahr can tell step 13 that the
                // identification is in.
                p.verbindung.SinglesteuerungModus = kFalsch;
                pf.Kommando = KommandoKennungAnfrage;  // sent by the engine's timed rule
                ErkennungsSchritt = 13;
            }
            break;
        case 13:
            if (p.verbindung.SinglesteuerungModus == kWahr) Klassifizieren();
            break;
        case 14:
            if (pf.LeseFertig == kWahr) HybridTypUebernehmen();
            break;
        case 30: ErkennungsSchritt = 210; break;
        case 200: OnlineGehen(); break;
        case 210:
            if (a_.kanal.getComOpen()) {
                // A failure of this last hello must lead to 212; left at 30 it would come back to
                // 210 and post the hello again.
                ErkennungsNeustartSchritt = 212;
                pf.Kommando = KommandoAnmeldung;
                p.verbindung.SinglesteuerungModus = kWahr;
                pf.KommFehler = 0;
                ErkennungsSchritt = 211;
            } else {
                ErkennungsSchritt = 212;
            }
            break;
        case 211:
            // If the command does not fall to 0, the second time limit forces step 212.
            if (pf.Kommando == 0) ErkennungsSchritt = 212;
            break;
        case 212: Aufgeben(); break;
        default: break;
    }
}

// The pause runs inside this one step, so the pass that called it checks no time limit until the
// pause is over.
void Maschinenerkennung::KanalNeuOeffnen() {
    state::Programm& p = a_.programm;
    p.erkennung.BitteWarten = kWahr;
    a_.kanal.setComOpen(false);
    // Counted by changes: a drop may set the counter back to 0 meanwhile.
    Sekundenzaehlung sekunden(p.protokoll.Sekunden);
    a_.loop.WaitUntil([&] {
        return sekunden.Vergangen() >= KanalPauseSekunden ||
               !Gesetzt(p.erkennung.AutoAdressierungAktiv);
    });
    p.erkennung.BitteWarten = kFalsch;
    // A click meanwhile disconnected: the channel stays closed.
    if (!Gesetzt(p.erkennung.AutoAdressierungAktiv)) return;
    a_.kanal.setComOpen(true);
    ErkennungsSchritt = 11;
}

void Maschinenerkennung::EinzelHelloPosten() {
    state::Programm& p = a_.programm;
    // From now on a failure goes to 30 and so gives up, rather than back to the pause in step 10.
    ErkennungsNeustartSchritt = 30;
    if (!a_.kanal.getComOpen()) a_.kanal.setComOpen(true);
    p.modus.NichtErlaubt = kFalsch;  // a refusal of the standard attempt is not this machine's
    a_.erkennungsfenster.FamilienwahlSetzen(PositionHybrid);
    p.maschine.Steuerungsfamilie = 1;
    p.postfach.Kommando = KommandoAnmeldung;
    p.verbindung.SinglesteuerungModus = kWahr;
    a_.fenster.PollIntervallSetzen(PollTaktRuhe);
    a_.fenster.PollTaktNeuStarten();
    p.protokoll.PollFlag = 1;
    ErkennungsSchritt = 12;
}

// Sorts the controller by head address, module type and machine code. The boot loader tests must
// come before the general ones: machine code 0 is also the TV13/18 in TypDerSteuerung, and a boot
// loader would get type 20.
void Maschinenerkennung::Klassifizieren() {
    state::Programm& p = a_.programm;
    const Modultabelle& m = p.module;
    Maschinenidentitaet& mi = p.maschine;
    const bool canRoute = Gesetzt(p.verbindung.CanGewuenscht);
    const bool kompakt = mi.Steuerungsfamilie == 2 && m.KopfAdresse == KopfAdresseKompakt;
    const bool nurBootloader =
        kompakt && m.SingleMaschinenKennung[0] == 0 && m.SingleModulVersion[0] == 0 && canRoute;

    if (m.KopfAdresse == KopfAdresseHybrid) {
        a_.erkennungsfenster.FamilienwahlSetzen(PositionHybrid);
        Kommandopostfach& pf = p.postfach;
        // Cleared before the read is posted, or step 14 could take the data of an earlier read.
        pf.LeseFertig = kFalsch;
        pf.LeseModul = m.KopfAdresse;
        pf.LeseAdresse = HybridTypAdresse;
        pf.LeseAnzahl = 2;
        pf.Kommando = KommandoLesenAnfrage;
        ErkennungsSchritt = 14;
        return;
    }
    if (nurBootloader && m.SingleModulTyp[0] == ModultypSteuerung) {
        a_.erkennungsfenster.FamilienwahlSetzen(PositionDravlon);
        p.texte.SteuerungsNamen[3] = "unknown CAN - Machine\nBootloadermode";
        a_.fenster.FamilienLabelZeigen();
        // No type is set for a boot loader; this flag is what lets step 200 go online.
        mi.CanBootloaderModus = kWahr;
        ErkennungsSchritt = 200;
        return;
    }
    if (nurBootloader && m.SingleModulTyp[0] == ModultypStm32Kompakt) {
        a_.erkennungsfenster.FamilienwahlSetzen(PositionStm32Kompakt);
        mi.Stm32KompaktBootloaderModus = kWahr;
        ErkennungsSchritt = 200;
        return;
    }
    if (m.KopfAdresse == KopfAdresseKompakt && m.SingleModulTyp[0] == ModultypSteuerung) {
        const std::uint8_t kennung = m.SingleMaschinenKennung[0];
        // A code the table lacks sets no type; step 200 then waits for a route or for the time
        // limit.
        if (const auto typ = TypDerSteuerung(kennung)) {
            a_.erkennungsfenster.FamilienwahlSetzen(typ->position);
            mi.Maschinentyp = typ->typ;
            mi.MaschinentypName = std::string(typ->name);
            // Codes 10 and 13 both give type 32, and this flag alone tells them apart: 13 sets it,
            // 10 clears it.
            if (typ->typ == 32)
                mi.T17FVarianteL = kennung == KennungT17FVarianteL ? kWahr : kFalsch;
            if (kennung == KennungT13F) a_.erkennungsfenster.EinzelsteuerungMenueZeigen();
            // The T310F's two modules are entered in step 200: the cycles before it, still
            // offline, clear the module table.
        }
        ErkennungsSchritt = 200;
        return;
    }
    if (m.KopfAdresse == KopfAdresseKompakt && m.SingleModulTyp[0] == ModultypStm32Kompakt) {
        mi.Stm32KompaktErkannt = kWahr;
        if (const auto typ = TypDerStm32Kompakt(m.SingleMaschinenKennung[0])) {
            a_.erkennungsfenster.FamilienwahlSetzen(typ->position);
            mi.Maschinentyp = typ->typ;
            mi.MaschinentypName = std::string(typ->name);
        }
        ErkennungsSchritt = 200;
        return;
    }
    // Anything else stays here until the time limit ends detection.
}

void Maschinenerkennung::HybridTypUebernehmen() {
    Maschinenidentitaet& mi = a_.programm.maschine;
    // Cleared first, since a type byte such as 0x25 gives type 11 and would leave the flag of an
    // earlier machine standing.
    mi.TypZW23_17KQaezt = kFalsch;
    if (const auto typ = TypDesHybrids(a_.programm.postfach.LeseDaten[0])) {
        mi.Maschinentyp = typ->typ;
        mi.MaschinentypName = std::string(typ->name);
        if (typ->typ == TypZW23_17KQaezt) mi.TypZW23_17KQaezt = kWahr;
    }
    ErkennungsSchritt = 200;
}

void Maschinenerkennung::OnlineGehen() {
    state::Programm& p = a_.programm;
    Maschinenidentitaet& mi = p.maschine;
    const bool bekannt = mi.Maschinentyp != -1 || Gesetzt(p.verbindung.QtrvGewuenscht) ||
                         Gesetzt(mi.CanBootloaderModus) || Gesetzt(mi.Stm32KompaktBootloaderModus);
    // Leaves the step at 200, so the next pass asks again.
    if (!bekannt) return;
    p.verbindung.Online = 1;
    if (!Gesetzt(p.modus.BootModusAktiv)) p.modus.ModusNormal = kWahr;
    if (mi.Maschinentyp == TypT310F && mi.Steuerungsfamilie == 3) {
        p.module.ModulAnzahl = 2;
        p.module.ModulVorhanden[1] = kWahr;
        p.module.ModulVorhanden[2] = kWahr;
    }
    a_.fenster.ZustandText(p.texte.Texte[5][1]);
    a_.fenster.ComputerbildZeichnen();
    p.erkennung.AutoAdressierungAktiv = kFalsch;
    a_.fenster.HauptfensterAufbauen();
    // Durchlauf looks at this flag before step 0 can clear it, so a leftover request would send
    // the next detection to an old restart step.
    p.erkennung.ErkennungNeustart = kFalsch;
    ErkennungsSchritt = 0;
}

// Ends detection without a machine. The timeout flag is set for every way here, also when step 30
// led to it before the time limit.
void Maschinenerkennung::Aufgeben() {
    state::Programm& p = a_.programm;
    GescheitertenLinkSchliessen(p, a_.fenster, a_.kanal);
    ErkennungsSchritt = 0;
    p.postfach.KommAbbruch = 1;
    a_.erkennungsfenster.FamilienwahlSetzen(0);  // detection still runs: no link reset
    p.maschine.Steuerungsfamilie = 0;
    p.erkennung.ErkennungTimeout = kWahr;
    p.erkennung.AutoAdressierungAktiv = kFalsch;
}

}  // namespace comm
