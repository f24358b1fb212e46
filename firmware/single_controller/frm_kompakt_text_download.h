#pragma once
// The compact controller's display-text download: the TV12/13 with a head from version 2.0 only,
// the chosen text image from 0x5000 on; afterwards the window connects again by itself.
#include "firmware/single_controller/module_download_window.h"

namespace firmware {

class kompaktTextDownload final : public Modulladefenster {
public:
    kompaktTextDownload(ui::App& app, shell::Anwendung& anwendung)
        : Modulladefenster(app, anwendung, KompaktTexte()) {}

    void KompaktTextLayout() { Ladelayout(); }
    void KompaktTextInit() { Ladeinit(); }
    void KompaktTextStart() { Starten(); }
    void TextDownloadKompakt() { Uebertragen(); }
};

}  // namespace firmware
