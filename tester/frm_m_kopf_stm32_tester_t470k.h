#pragma once
// The machine tester of the T470K machines (types 170 to 172): the model rules of
// head_model_tester.h on the T470K's table (head_model_tables.h).
#include "tester/head_model_tester.h"

namespace tester {

class M_KopfSTM32_Tester_T470K final : public Kopfmodelltester {
public:
    M_KopfSTM32_Tester_T470K(ui::App& app, shell::Anwendung& anwendung);

    // The screen and the slot table of the T470K.
    void Init_Testermode_T470K() { ModellMaskeAufbauen(); }

protected:
    void Design() override;
};

}  // namespace tester
