#include "factory/frm_kompakt_werkparameter.h"

#include "comm/command_codes.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr Blockmodell kKompaktWerkModelle[] = {
    {20, "kompakt\\tv13_18\\", "tv1318"},
    {21, "kompakt\\tv12_13\\", "tv1213"},
};

std::size_t KompaktBlocklaenge(int typ) { return typ == 21 ? 42 : 32; }

}  // namespace

kompaktWerkparameter::kompaktWerkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzelblockfenster(app, anwendung, "kompaktWerkparameter", kKompaktWerkModelle, 11) {}

bool kompaktWerkparameter::TypPasst(int maschinentyp) const {
    return maschinentyp == 20 || maschinentyp == 21;
}

void kompaktWerkparameter::NachPruefung() {
    const int typ = P().auswahl.MaschinenTypAuswahl;
    if (typ == 20 || typ == 21)
        P().werkparameter.WerkparameterAnzahl = static_cast<std::int16_t>(KompaktBlocklaenge(typ));
}

std::size_t kompaktWerkparameter::Blocklaenge() const { return KompaktBlocklaenge(Lauf().typ); }

bool kompaktWerkparameter::ModulblockLesen(const Werkmodul& /*m*/) {
    return KompaktLesen(comm::KommandoLesenAnfrage, 0, Blocklaenge());
}

bool kompaktWerkparameter::ArchivDateiWrite(const Werkmodul& /*m*/) {
    if (Gesetzt(P().verbindung.OfflineTestmode)) return true;
    return KompaktSchreiben(comm::KommandoSchreibenAnfrage, 0, Blocklaenge());
}

bool kompaktWerkparameter::ServicemodusBetreten(bool /*archivieren*/) {
    Programm& p = P();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) {
        Status(Text(11, 1) + " " + Text(40, 2), kGruen);
        comm::KompaktServiceModusEin(p, A().Loop());
    }
    return !Vorbei();
}

void kompaktWerkparameter::ServicemodusVerlassen() {
    Programm& p = P();
    // Also after Abbruch or the window's close: the run ends, the service mode goes with it.
    if (!A().Umgebung().KanalOffen() || !Gesetzt(p.modus.ServiceModusAktiv)) return;
    // Older software is left by no write, and then no normal mode ever comes to wait for.
    if (comm::KompaktServiceModusAus(p, A().Loop())) AufModusWarten(p.modus.ModusNormal);
}

}  // namespace factory
