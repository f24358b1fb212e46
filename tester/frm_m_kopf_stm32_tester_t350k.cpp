/*
 * Sets up the machine tester window that runs the shared Kopfmodelltester logic on the table from
 * ModellT350K, with its own caption.
 */
#include "tester/frm_m_kopf_stm32_tester_t350k.h"

namespace tester {

M_KopfSTM32_Tester_T350K::M_KopfSTM32_Tester_T350K(ui::App& app, shell::Anwendung& anwendung)
    : Kopfmodelltester(app, anwendung, "M_KopfSTM32_Tester_T350K", ModellT350K()) {}

void M_KopfSTM32_Tester_T350K::Design() {
    Kopfmodelltester::Design();
    SetCaption("Maschinentestfunktion");
}

}  // namespace tester
