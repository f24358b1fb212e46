#pragma once
// The head update of a hybrid-module machine: one target, the head of machine type 50, loaded
// with the STM32 head's download without its version rule; pages that are all 0xFF are skipped
// unless "gesamten Controller überschreiben" is ticked.
#include "firmware/stm32head/head_download.h"

namespace firmware {

class M_Hybridmodul_SoftwareUpdate final : public Kopffenster {
public:
    M_Hybridmodul_SoftwareUpdate(ui::App& app, shell::Anwendung& anwendung);

    void HybridmodulUpdateInit();
    void Maschinentyp_Click();
    void Start_Click();
    void FirmwareDownloadHybridmodul();

protected:
    void FensterInit() override { HybridmodulUpdateInit(); }
    void Layout() override;

private:
    // The machine-type list and its label widen to the left as far as the list's entry needs,
    // keeping their right edge.
    void TyplisteEinpassen();
};

}  // namespace firmware
