#pragma once
// The machine tester of the T350K machines (types 150 to 152): the model rules of
// head_model_tester.h on the T350K's table (head_model_tables.h).
#include "tester/head_model_tester.h"

namespace tester {

class M_KopfSTM32_Tester_T350K final : public Kopfmodelltester {
public:
    M_KopfSTM32_Tester_T350K(ui::App& app, shell::Anwendung& anwendung);

    // The screen and the slot table of the T350K.
    void Init_Testermode_T350K() { ModellMaskeAufbauen(); }

protected:
    void Design() override;
};

}  // namespace tester
