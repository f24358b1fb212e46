#pragma once
// The machine tester of the T24KL machines (types 160 and 161): the model rules of
// head_model_tester.h on the T24KL's table (head_model_tables.h).
#include "tester/head_model_tester.h"

namespace tester {

class M_KopfSTM32_Tester_T24KL final : public Kopfmodelltester {
public:
    M_KopfSTM32_Tester_T24KL(ui::App& app, shell::Anwendung& anwendung);

    // The lift directions a stop goes by (kept over a close).
    state::VbBool& Hub0Hebt = hebt_[0];
    state::VbBool& Hub0Senkt = senkt_[0];
    state::VbBool& Hub1Hebt = hebt_[1];
    state::VbBool& Hub1Senkt = senkt_[1];
    // The screen and the slot table of the T24KL.
    void Init_Testermode_T24KL() { ModellMaskeAufbauen(); }

protected:
    void Design() override;
};

}  // namespace tester
