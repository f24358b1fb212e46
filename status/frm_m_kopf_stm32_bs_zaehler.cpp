#include "status/frm_m_kopf_stm32_bs_zaehler.h"

#include "status/counter_program_environment.h"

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
    : M_KopfSTM32_BsZaehler(app, Zaehlerprogrammumgebung(anwendung)) {}

M_KopfSTM32_BsZaehler::M_KopfSTM32_BsZaehler(ui::App& app,
                                             std::unique_ptr<Zaehlerumgebung> umgebung)
    : Zaehlerrestaurierung(app, "M_KopfSTM32_BsZaehler", std::move(umgebung), kStm32KopfArt) {}

}  // namespace status
