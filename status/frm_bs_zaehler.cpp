#include "status/frm_bs_zaehler.h"

#include "status/counter_program_environment.h"

namespace status {

namespace {

const Restaurierungsart kArt{
    .zeilen = 3,
    .modul = 0,
    .adresse = 512,
    .kopien = 3,
    .archiv = kStandardArchiv,
    .schlusszeile = true,
    .stm32KompaktHuelle = false,
};

}  // namespace

frmBsZaehler::frmBsZaehler(ui::App& app, shell::Anwendung& anwendung)
    : frmBsZaehler(app, Zaehlerprogrammumgebung(anwendung)) {}

frmBsZaehler::frmBsZaehler(ui::App& app, std::unique_ptr<Zaehlerumgebung> umgebung)
    : Zaehlerrestaurierung(app, "frmBsZaehler", std::move(umgebung), kArt) {}

}  // namespace status
