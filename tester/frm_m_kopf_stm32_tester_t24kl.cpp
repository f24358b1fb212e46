/*
 * Sets up the machine tester window that runs the shared Kopfmodelltester logic on the table from
 * ModellT24KL, with its own caption.
 */
#include "tester/frm_m_kopf_stm32_tester_t24kl.h"

namespace tester {

M_KopfSTM32_Tester_T24KL::M_KopfSTM32_Tester_T24KL(ui::App& app, shell::Anwendung& anwendung)
    : Kopfmodelltester(app, anwendung, "M_KopfSTM32_Tester_T24KL", ModellT24KL()) {}

void M_KopfSTM32_Tester_T24KL::Design() {
    Kopfmodelltester::Design();
    SetCaption("Maschinentestfunktion");
}

}  // namespace tester
