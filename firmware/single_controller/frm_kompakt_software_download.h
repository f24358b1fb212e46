#pragma once
// The compact controller's firmware download: the TV12/13 with a head from version 2.0 only, the
// chosen firmware from 1024 on; afterwards the window connects again by itself.
#include "firmware/single_controller/module_download_window.h"

namespace firmware {

class kompaktSoftwareDownload final : public Modulladefenster {
public:
    kompaktSoftwareDownload(ui::App& app, shell::Anwendung& anwendung)
        : Modulladefenster(app, anwendung, KompaktFirmware()) {}

    void KompaktDownloadLayout() { Ladelayout(); }
    void KompaktDownloadInit() { Ladeinit(); }
    void FirmwareDownloadKompakt() { Uebertragen(); }
};

}  // namespace firmware
