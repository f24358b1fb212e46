#pragma once
// DravlonParameter_Auswahl: the module choice of the Dravlon T310F (machine type 35), the only
// Dravlon machine with a second module to edit: the controller (bus address 1, the Dravlon
// editor) or its charger (bus address 2, the STM32 head family's module editor, reached by its
// registered name). Closing hides it and returns the machine to normal operation.
#include "parameter/selection_window.h"

namespace parameter {

class DravlonParameter_Auswahl final : public Auswahlfenster {
public:
    DravlonParameter_Auswahl(ui::App& app, shell::Anwendung& anwendung);

    void Auswahl_Fuellen() override;
    void Auswahl_Anordnen() override;
    void Maschinentyp_Click() override;
    void Modultyp_Click() override;
    void ok_Click() override;

    // The charger's editor, registered by the STM32 head family's editors.
    static constexpr const char* kLademodulEditor = "M_KopfSTM32_Parameter_Modul";

protected:
    void Design() override;

private:
    void Lademodul();
};

}  // namespace parameter
