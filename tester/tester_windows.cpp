#include "tester/tester_windows.h"

#include "shell/application.h"
#include "tester/frm_dravlon_testermode.h"
#include "tester/frm_hybrid_testermode.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/frm_m_kopf_stm32_tester_t24kl.h"
#include "tester/frm_m_kopf_stm32_tester_t350k.h"
#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/frm_stm32_kompakt_testermode.h"
#include "tester/frm_testing.h"
#include "tester/tester_texts.h"

namespace tester {

namespace {

template <class F>
void Registrieren(shell::Anwendung& anwendung, const char* name) {
    anwendung.FensterRegistrieren<F>(name);
    // Only a tester that exists can be running.
    anwendung.VerbindungsendeAbonnieren([&anwendung] {
        if (anwendung.Erstellt<F>()) anwendung.Fenster<F>().VerbindungEndetBald();
    });
    // A tester never created has no run to owe. Through the handler door: the notice may come
    // from the loop, and an error of the stop must meet the guard with this window.
    anwendung.VerbindungsaufbauAbonnieren([&anwendung] {
        if (!anwendung.Erstellt<F>()) return;
        F& fenster = anwendung.Fenster<F>();
        anwendung.App().RunHandler(fenster, [&fenster] { fenster.VerbindungSteht(); });
    });
}

}  // namespace

void TesterFensterRegistrieren(shell::Anwendung& anwendung) {
    Registrieren<STM32_KompaktTestermode>(anwendung, "STM32_KompaktTestermode");
    Registrieren<frmtesting>(anwendung, "frmtesting");
    Registrieren<DravlonTestermode>(anwendung, "DravlonTestermode");
    Registrieren<HybridTestermode>(anwendung, "HybridTestermode");
    Registrieren<M_KopfSTM32_Tester>(anwendung, "M_KopfSTM32_Tester");
    Registrieren<M_KopfSTM32_Tester_T350K>(anwendung, "M_KopfSTM32_Tester_T350K");
    Registrieren<M_KopfSTM32_Tester_T24KL>(anwendung, "M_KopfSTM32_Tester_T24KL");
    Registrieren<M_KopfSTM32_Tester_T470K>(anwendung, "M_KopfSTM32_Tester_T470K");
    // The language file's tester texts (group 11) follow this folder's numbering per family.
    TestertexteEintragen(anwendung.Zweige());
}

}  // namespace tester
