#pragma once
// The hybrid controller's firmware download: "bootloader_II.hex" first, then the chosen firmware
// from 1024 on; after the return to normal operation the link is closed and opened again.
#include "firmware/single_controller/module_download_window.h"

namespace firmware {

class hybridsoftwaredownload final : public Modulladefenster {
public:
    hybridsoftwaredownload(ui::App& app, shell::Anwendung& anwendung)
        : Modulladefenster(app, anwendung, HybridFirmware()) {}

    void HybridDownloadLayout() { Ladelayout(); }
    void HybridDownloadInit() { Ladeinit(); }
    void FirmwareDownloadHybrid() { Uebertragen(); }
};

}  // namespace firmware
