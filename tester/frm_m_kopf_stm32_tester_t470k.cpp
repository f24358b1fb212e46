/*
 * Sets up the machine tester window that runs the shared Kopfmodelltester logic on the table from
 * ModellT470K, with its own caption.
 */
#include "tester/frm_m_kopf_stm32_tester_t470k.h"

namespace tester {

M_KopfSTM32_Tester_T470K::M_KopfSTM32_Tester_T470K(ui::App& app, shell::Anwendung& anwendung)
    : Kopfmodelltester(app, anwendung, "M_KopfSTM32_Tester_T470K", ModellT470K()) {}

void M_KopfSTM32_Tester_T470K::Design() {
    Kopfmodelltester::Design();
    SetCaption("Maschinentestfunktion");
}

}  // namespace tester
