#pragma once
// The STM32 compact controller's firmware download: the Dravlon power module's transfer for the
// one target, over the cable or through the CAN library; a controller that answered only from its
// boot loader ends the program afterwards. Closing it never drops the link for refused blocks.
#include "firmware/single_controller/module_download_window.h"

namespace firmware {

class STM32_Kompakt_SoftwareUpdate final : public Modulladefenster {
public:
    // Kept for the shared layout; the window never reads the choice.
    ui::Frame FrameSkipBlock{*this, "FrameSkipBlock"};
    ui::CheckBox AuswahlSkipBlock{*this, "AuswahlSkipBlock", &FrameSkipBlock};

    STM32_Kompakt_SoftwareUpdate(ui::App& app, shell::Anwendung& anwendung);

    void Stm32KompaktDownloadLayout() { Ladelayout(); }
    void Stm32KompaktDownloadInit() { Ladeinit(); }
    void FirmwareDownloadStm32Kompakt() { Uebertragen(); }
    void Abbruch_Click() { abbruch_Click(); }

protected:
    bool BootloaderModus() const override;
    // The frame's layout with the narrower lists in smaller type and a taller message panel.
    void Layout() override;

private:
    void ListeGeklickt();
};

}  // namespace firmware
