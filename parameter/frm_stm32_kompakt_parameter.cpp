#include "parameter/frm_stm32_kompakt_parameter.h"

#include "comm/engine.h"
#include "comm/live_counters.h"
#include "comm/mode_control.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kStm32KompaktTyp = 40;

}  // namespace

STM32_Kompakt_Parameter::STM32_Kompakt_Parameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzeleditor(app, anwendung, "STM32_Kompakt_Parameter") {}

void STM32_Kompakt_Parameter::TypEinrichten() {
    if (p_.auswahl.MaschinenTypAuswahl != kStm32KompaktTyp) return;
    p_.auswahl.ModulTyp = 1;
    p_.auswahl.CrcAnzahl = 128;
}

Einzeleditor::Modelldateien STM32_Kompakt_Parameter::Dateien() const {
    if (p_.auswahl.MaschinenTypAuswahl != kStm32KompaktTyp) return {};
    return {"Kompakt_STM32\\t12_16n\\", "t1216n",
            ListenPfad(p_, "Kompakt_STM32\\", "Parameter_TV1216")};
}

Leseauftrag STM32_Kompakt_Parameter::Listenauftrag() const {
    Leseauftrag a;
    a.art = Listenart::KompaktSTM32;
    a.crcAnzahl = 128;
    a.canGewuenscht = Gesetzt(p_.verbindung.CanGewuenscht);
    return a;
}

// One list serves both routes; the CAN library reads it itself.
void STM32_Kompakt_Parameter::ListeGelesen() { CanListeUebergeben(Dateien().liste); }

std::vector<Einzeleditor::Stueck> STM32_Kompakt_Parameter::Lesestuecke() const {
    return {{0, 64, 16, Lesecode()}, {64, 64, 80, Lesecode()}};
}

std::vector<Einzeleditor::Stueck> STM32_Kompakt_Parameter::Schreibstuecke() const {
    return {{0, 64, 16, Schreibcode()}, {64, 64, 80, Schreibcode()}};
}

std::optional<Einzeleditor::Stueck> STM32_Kompakt_Parameter::Zaehlerstueck() const {
    return Stueck{comm::LiveZaehlerAdresse - 16,
                  comm::LiveZaehlerLaenge * comm::LiveZaehlerAnzahl(kStm32KompaktTyp),
                  comm::LiveZaehlerAdresse, Lesecode()};
}

// Service mode once the technician said yes to the write, also when nothing will be written;
// Abbruch or closing ends the wait for it at once. A write refused before it leaves the
// controller as it was.
bool STM32_Kompakt_Parameter::ServiceVorVergleich(std::uint64_t start) {
    if (Gesetzt(p_.modus.ServiceModusAktiv)) return true;
    Status(Text(11, 1) + " " + Text(40, 2), kGelb);
    WartetAufServicemodus = true;
    serviceAngefordert_ = true;
    const bool ein =
        comm::Stm32KompaktServiceModusEin(p_, a_.Loop(), [this, start] { return Beendet(start); });
    WartetAufServicemodus = false;
    return ein && !Beendet(start);
}

// The controller leaves service mode only by its command word: once the mailbox is free the
// word goes back to normal operation, then the mode flags and the menu follow.
void STM32_Kompakt_Parameter::BeimSchliessen() {
    Einzeleditor::BeimSchliessen();
    const bool angefordert = serviceAngefordert_;
    serviceAngefordert_ = false;
    if (p_.verbindung.Online != 1 || Gesetzt(p_.meldung.AlleFormsEntladen) ||
        Gesetzt(p_.modus.ModusNormal))
        return;
    if (angefordert || Gesetzt(p_.modus.ServiceModusAktiv))
        (void)comm::Stm32KompaktServiceModusAus(p_, a_.Loop());
    comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
}

}  // namespace parameter
