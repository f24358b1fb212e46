#pragma once
// The hybrid controller's display-text download: "bootloader_II.hex" first, then the chosen text
// image from 0x5000 on; the run ends with command 254.
#include "firmware/single_controller/module_download_window.h"
#include "ui/controls.h"

namespace firmware {

class hybridtextdownload final : public Modulladefenster {
public:
    hybridtextdownload(ui::App& app, shell::Anwendung& anwendung)
        : Modulladefenster(app, anwendung, HybridTexte()) {}

    ui::Label Hinweis{*this, "Hinweis"};

    void HybridTextLayout() {
        Ladelayout();
        Hinweis.SetVisible(false);
    }
    void HybridTextInit() { Ladeinit(); }
    void HybridTextStart() { Starten(); }
    void TextDownloadHybrid() { Uebertragen(); }

protected:
    void FensterInit() override {
        HybridTextLayout();
        HybridTextInit();
    }
    void OnResize() override { HybridTextLayout(); }
};

}  // namespace firmware
