// The editor's activation, its public members and what closing brings back.
#include "parameter/frm_parameter_modul.h"

#include "parameter/frm_parameter_auswahl.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

frmparameter_modul::frmparameter_modul(ui::App& app, shell::Anwendung& anwendung)
    : frmparameter_modul(app, anwendung, "frmparameter_modul") {}

frmparameter_modul::frmparameter_modul(ui::App& app, shell::Anwendung& anwendung,
                                       const char* formName)
    : Parametereditor(app, anwendung, formName) {}

void frmparameter_modul::Design() {
    Parametereditor::Design();
    LetzteZeile = 32;
}

void frmparameter_modul::OnActivate() {
    if (!AktivierungBeginnen(60)) return;
    LetzteZeile = ZeilenBestimmen();
    ObjektePositionieren();
    Tabelle_Vorbereiten();
    ReadMaschine_Click();
}

// The selection comes to the front again.
void frmparameter_modul::RahmenZurueck() { a_.Fenster<frmparameter_auswahl>().Show(); }

std::int16_t frmparameter_modul::ZeilenBestimmen() const {
    return Gesetzt(p_.entwickler.AsynchronFahrmodulLesen) ? 199 : 32;
}

std::uint8_t frmparameter_modul::CrcParameter(std::uint8_t modulTyp) const {
    return parameter::CrcParameter(p_, modulTyp);
}

void frmparameter_modul::ModultypDefine() {
    const std::uint8_t typ = ModulTyp();
    const std::string endung = StandardDateiendung(p_, typ == 9 ? 1 : typ);
    if (!endung.empty()) Dateiendung = endung;
    // The chooser needs its root folder also when the defaults were loaded before.
    Rootpfad = parameter::Rootpfad(p_.auswahl.ModellOrdner);
}

}  // namespace parameter
