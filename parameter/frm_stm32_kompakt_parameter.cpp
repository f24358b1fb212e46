#include "parameter/frm_stm32_kompakt_parameter.h"

#include "comm/engine.h"
#include "comm/mode_control.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kStm32KompaktTyp = 40;

std::uint8_t Lesecode(const Programm& p) { return Gesetzt(p.verbindung.CanGewuenscht) ? 5 : 7; }
std::uint8_t Schreibcode(const Programm& p) {
    return Gesetzt(p.verbindung.CanGewuenscht) ? 11 : 13;
}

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
    return {{0, 64, 16, Lesecode(p_)}, {64, 64, 80, Lesecode(p_)}};
}

std::vector<Einzeleditor::Stueck> STM32_Kompakt_Parameter::Schreibstuecke() const {
    return {{0, 64, 16, Schreibcode(p_)}, {64, 64, 80, Schreibcode(p_)}};
}

// Service mode before anything else, also when nothing will be written; Abbruch or closing
// ends the wait for it at once.
bool STM32_Kompakt_Parameter::ServiceVorFragen(std::uint64_t start) {
    if (Gesetzt(p_.modus.ServiceModusAktiv)) return true;
    Status(Text(11, 1) + " " + Text(40, 2), kGelb);
    WartetAufServicemodus = true;
    const bool ein =
        comm::Stm32KompaktServiceModusEin(p_, a_.Loop(), [this, start] { return Beendet(start); });
    WartetAufServicemodus = false;
    return ein && !Beendet(start);
}

void STM32_Kompakt_Parameter::BeimSchliessen() {
    Einzeleditor::BeimSchliessen();
    if (p_.verbindung.Online == 1 && !Gesetzt(p_.meldung.AlleFormsEntladen) &&
        !Gesetzt(p_.modus.ModusNormal))
        comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
}

}  // namespace parameter
