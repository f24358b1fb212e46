/*
 * Describes the STM32 head's counter as a constant record and hands it to the shared restore
 * window, which does the work.
 */
#include "status/frm_m_kopf_stm32_bs_zaehler.h"

#include "shell/application.h"

namespace status {

namespace {

const Restaurierungsart kStm32KopfArt{
    .zeilen = 2,
    .modul = 1,
    .adresse = 620,
    .kopien = 1,
    .archiv = kStm32Archiv,
    .schlusszeile = false,
    .stm32KompaktHuelle = true,
};

}  // namespace

M_KopfSTM32_BsZaehler::M_KopfSTM32_BsZaehler(ui::App& app, shell::Anwendung& anwendung)
    : M_KopfSTM32_BsZaehler(app, anwendung.Umgebung()) {
    // Runs after the delegated constructor; a window built from the environment alone is not given
    // these here.
    LaeufeNutzen(anwendung.Laeufe());
}

M_KopfSTM32_BsZaehler::M_KopfSTM32_BsZaehler(ui::App& app, shell::Fensterumgebung& umgebung)
    : Zaehlerrestaurierung(app, "M_KopfSTM32_BsZaehler", umgebung, kStm32KopfArt) {}

}  // namespace status
