#include "factory/frm_stm32_kompakt_werkparameter.h"

#include <utility>

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mode_control.h"
#include "comm/single_service_mode.h"
#include "parameter/parameter_list_reader.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::size_t kStm32Kompaktblock = 128;
constexpr std::size_t kStm32KompaktStueck = 64;
constexpr int kStm32KompaktMitListe = 40;

constexpr Blockmodell kStm32KompaktWerkModelle[] = {
    {40, "Kompakt_STM32\\t12_16n\\", "t1216n"},
};

}  // namespace

STM32_Kompakt_Werkparameter::STM32_Kompakt_Werkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzelblockfenster(app, anwendung, "STM32_Kompakt_Werkparameter", kStm32KompaktWerkModelle,
                         11) {}

// Type 41 has no model row (folder and file code), so it does not fit.
bool STM32_Kompakt_Werkparameter::TypPasst(int maschinentyp) const {
    return maschinentyp == kStm32KompaktMitListe;
}

void STM32_Kompakt_Werkparameter::NachPruefung() {
    Programm& p = P();
    if (p.auswahl.MaschinenTypAuswahl != kStm32KompaktMitListe) return;
    p.werkparameter.WerkparameterAnzahl = static_cast<std::int16_t>(kStm32Kompaktblock);
    p.datei.AktDatei = parameter::ListenPfad(p, "Kompakt_STM32\\", "Parameter_TV1216");
    if (!Gesetzt(p.verbindung.CanAktiv)) return;
    (void)A().Dlnex().DLNEX_ConvClearParameterList();
    // A path with no code-page form is not handed over at all.
    if (const auto pfad = shell::BibliotheksPfad(p.datei.AktDatei))
        (void)A().Dlnex().DLNEX_ConvAddParameterDescription(*pfad, 0);
}

std::size_t STM32_Kompakt_Werkparameter::Blocklaenge() const { return kStm32Kompaktblock; }

bool STM32_Kompakt_Werkparameter::ModulblockLesen(const Werkmodul& /*m*/) {
    const std::uint8_t code = Gesetzt(P().verbindung.CanGewuenscht) ? comm::KommandoLesen16Anfrage
                                                                    : comm::KommandoLesenAnfrage;
    for (std::size_t von = 0; von < kStm32Kompaktblock; von += kStm32KompaktStueck)
        if (!KompaktLesen(code, von, kStm32KompaktStueck)) return false;
    return true;
}

bool STM32_Kompakt_Werkparameter::ArchivDateiWrite(const Werkmodul& /*m*/) {
    if (Gesetzt(P().verbindung.OfflineTestmode)) return true;
    const std::uint8_t code = Gesetzt(P().verbindung.CanGewuenscht)
                                  ? comm::KommandoSchreiben16Anfrage
                                  : comm::KommandoSchreibenAnfrage;
    for (std::size_t von = 0; von < kStm32Kompaktblock; von += kStm32KompaktStueck)
        if (!KompaktSchreiben(code, von, kStm32KompaktStueck)) return false;
    return true;
}

bool STM32_Kompakt_Werkparameter::ServicemodusBetreten(bool /*archivieren*/) {
    Programm& p = P();
    if (Gesetzt(p.modus.ServiceModusAktiv)) return !Vorbei();
    Status(Text(11, 1) + " " + Text(40, 2), kGruen);
    ModusWechsel = true;
    serviceAngefordert_ = true;
    const bool erreicht =
        comm::Stm32KompaktServiceModusEin(p, A().Loop(), [this] { return Vorbei(); });
    ModusWechsel = false;
    return (erreicht || Gesetzt(p.verbindung.OfflineTestmode)) && !Vorbei();
}

void STM32_Kompakt_Werkparameter::ServicemodusVerlassen() {
    Programm& p = P();
    const bool erreichbar = Gesetzt(p.verbindung.OfflineTestmode) || A().Umgebung().KanalOffen();
    // Also after Abbruch or the window's close: the run ends, the service mode goes with it.
    const bool angefordert = std::exchange(serviceAngefordert_, false);
    if (!erreichbar || !(angefordert || Gesetzt(p.modus.ServiceModusAktiv))) return;
    // The family's own leave: the general one sends nothing to a single controller, and the
    // controller would stay in service mode while the window says it is done.
    comm::Stm32KompaktServiceModusAus(p, A().Loop());
    AufModusWarten(p.modus.ModusNormal);
}

}  // namespace factory
