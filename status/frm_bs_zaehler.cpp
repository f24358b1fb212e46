/*
 * Gives the shared restore window the fixed settings of the standard family; the constructor
 * taking the application also passes on its record of runs, which the other one leaves unset.
 */
#include "status/frm_bs_zaehler.h"

#include "shell/application.h"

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
    : frmBsZaehler(app, anwendung.Umgebung()) {
    LaeufeNutzen(anwendung.Laeufe());
}

frmBsZaehler::frmBsZaehler(ui::App& app, shell::Fensterumgebung& umgebung)
    : Zaehlerrestaurierung(app, "frmBsZaehler", umgebung, kArt) {}

}  // namespace status
