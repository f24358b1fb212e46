#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"

#include "state/programm.h"

namespace firmware {

namespace {

constexpr std::int16_t kStm32KompaktTyp = 40;

}  // namespace

STM32_Kompakt_SoftwareUpdate::STM32_Kompakt_SoftwareUpdate(ui::App& app,
                                                           shell::Anwendung& anwendung)
    : Modulladefenster(app, anwendung, Stm32KompaktFirmware()) {
    Maschinentyp.OnClick = [this] { ListeGeklickt(); };
}

void STM32_Kompakt_SoftwareUpdate::ListeGeklickt() {
    // The one entry is the STM32 compact controller, online as well.
    if (Maschinentyp.ListIndex() == 0) p_.maschine.Maschinentyp = kStm32KompaktTyp;
    Maschinentyp_Click();
    start.SetEnabled(!UpdateFile.FileName().empty());
    abbruch.SetEnabled(true);
}

bool STM32_Kompakt_SoftwareUpdate::BootloaderModus() const {
    return state::Gesetzt(p_.maschine.Stm32KompaktBootloaderModus);
}

}  // namespace firmware
