// The connect routine of the Dravlon controllers, over the CAN library route: the hello goes out
// on the serial port, the controller answers 51, and the identification follows over the route.
#include <cstdint>
#include <optional>
#include <string>

#include "comm/command_codes.h"
#include "comm/detection_classification.h"
#include "comm/machine_detection.h"
#include "comm/previous_machine.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t PollTaktDravlon = 1000;
constexpr std::int16_t RouteWartenSekunden = 10;
constexpr std::int16_t KennungWartenSekundenDravlon = 9;  // the wait ends once Sekunden is above it
// Machine code 0 is in detection's table (the compact TV13/18) but not in this routine's. What
// answers it here is a Dravlon controller whose firmware run was cut short: its boot loader
// answers code 0 and version 0, and without the CAN route that is not the boot-loader-only
// controller above. It goes online as a Dravlon of no known type.
constexpr std::uint8_t KennungOhneDravlontyp = 0;

// The machine type this routine reads off a controller's machine code.
std::optional<Einzeltyp> TypBeimDravlonVerbinden(std::uint8_t kennung) {
    if (kennung == KennungOhneDravlontyp) return std::nullopt;
    return TypDerSteuerung(kennung);
}

}  // namespace

void Maschinenerkennung::DravlonVerbinden() {
    state::Programm& p = a_.programm;
    Kommandopostfach& pf = p.postfach;
    Maschinenidentitaet& mi = p.maschine;
    a_.erkennungsfenster.NeuZeichnen(false);
    struct NeuZeichnenEin {
        Erkennungsfenster& f;
        ~NeuZeichnenEin() { f.NeuZeichnen(true); }
    } neuZeichnen{a_.erkennungsfenster};

    pf.Kommando = 0;
    mi.DravlonErkannt = kFalsch;
    if (a_.kanal.getComOpen()) {
        a_.engine.KommunikationZuruecksetzen();
        return;
    }
    p.erkennung.BitteWarten = kWahr;
    a_.engine.KommunikationZuruecksetzen();
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        p.erkennung.BitteWarten = kFalsch;
        return;
    }
    VorigeMaschineVergessen(p);

    a_.kanal.setComOpen(true);
    p.modus.NichtErlaubt = kFalsch;  // a refusal of the last attempt is not this one's
    pf.Kommando = KommandoAnmeldung;
    p.verbindung.SinglesteuerungModus = kWahr;
    p.erkennung.HelloWiederholen = kWahr;
    a_.fenster.PollIntervallSetzen(PollTaktDravlon);
    a_.fenster.PollTaktNeuStarten();
    Warten([&] {
        return pf.KommAbbruch != 0 ||
               (!Gesetzt(p.protokoll.TelegrammGesendet) && pf.Kommando != KommandoAnmeldung &&
                p.protokoll.PollFlag == 1);
    });
    if (pf.KommAbbruch == 1) {
        p.erkennung.BitteWarten = kFalsch;
        return;
    }

    // Give the engine up to 10 s to learn that the machine wants the CAN route.
    a_.kanal.setComOpen(false);
    p.protokoll.Sekunden = 0;
    Warten([&] {
        return p.protokoll.Sekunden >= RouteWartenSekunden || Gesetzt(p.verbindung.CanGewuenscht);
    });
    a_.kanal.setComOpen(true);  // with the route wanted, the CAN library takes the channel

    p.verbindung.SinglesteuerungModus = kFalsch;
    pf.Kommando = KommandoKennungAnfrage;
    a_.fenster.PollTaktNeuStarten();
    p.protokoll.Sekunden = 0;
    Warten([&] {
        return pf.KommAbbruch != 0 || p.protokoll.Sekunden > KennungWartenSekundenDravlon ||
               p.verbindung.SinglesteuerungModus == kWahr;
    });
    p.erkennung.BitteWarten = kFalsch;
    if (pf.KommAbbruch == 1) return;

    const Modultabelle& m = p.module;
    const bool kompakt = mi.Steuerungsfamilie == 2 && m.KopfAdresse == KopfAdresseKompakt;
    const bool canRoute = Gesetzt(p.verbindung.CanGewuenscht);
    const bool nurBootloader =
        kompakt && m.SingleMaschinenKennung[0] == 0 && m.SingleModulVersion[0] == 0 && canRoute;
    const bool identifiziert = p.verbindung.SinglesteuerungModus == kWahr;

    if (nurBootloader && m.SingleModulTyp[0] == ModultypSteuerung && identifiziert) {
        mi.Steuerungsfamilie = 3;
        mi.DravlonErkannt = kWahr;
        a_.erkennungsfenster.FamilienwahlSetzen(PositionDravlon);
        mi.CanBootloaderModus = kWahr;
    } else if (nurBootloader && m.SingleModulTyp[0] == ModultypStm32Kompakt) {
        // Shown as family 6 at the scroll bar's position 4, without resetting the link.
        a_.erkennungsfenster.FamilienwahlSetzen(4);
        mi.Steuerungsfamilie = 6;
        mi.DravlonErkannt = kFalsch;
        mi.Stm32KompaktBootloaderModus = kWahr;
        EinzelOnline();
        return;
    } else if (!(kompakt && m.SingleModulTyp[0] == ModultypSteuerung && identifiziert)) {
        a_.engine.KommunikationZuruecksetzen();
        return;
    } else {
        const auto typ = TypBeimDravlonVerbinden(m.SingleMaschinenKennung[0]);
        if (typ && typ->position == PositionKompakt) {
            // A compact machine on the CAN route: classified as detection classifies it.
            a_.erkennungsfenster.FamilienwahlSetzen(PositionKompakt);
            mi.Steuerungsfamilie = 2;
            mi.DravlonErkannt = kFalsch;
            mi.Maschinentyp = typ->typ;
            mi.MaschinentypName = std::string(typ->name);
            EinzelOnline();
            return;
        }
        mi.Steuerungsfamilie = 3;
        mi.DravlonErkannt = kWahr;
        if (typ) {
            mi.Maschinentyp = typ->typ;
            mi.MaschinentypName = std::string(typ->name);
            if (typ->typ == 32)
                mi.T17FVarianteL =
                    m.SingleMaschinenKennung[0] == KennungT17FVarianteL ? kWahr : kFalsch;
            if (typ->typ == TypT310F) {
                p.module.ModulAnzahl = 2;
                p.module.ModulVorhanden[1] = kWahr;
                p.module.ModulVorhanden[2] = kWahr;
            }
            a_.erkennungsfenster.FamilienwahlSetzen(PositionDravlon);
        }
    }
    EinzelOnline();
    a_.erkennungsfenster.EinzelsteuerungMenueZeigen();
}

}  // namespace comm
