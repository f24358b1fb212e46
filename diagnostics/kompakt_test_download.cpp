#include "diagnostics/kompakt_test_download.h"

#include "state/programm.h"

namespace diagnostics {

KompaktTestLader::KompaktTestLader(ui::App& app, shell::Anwendung& anwendung)
    : Modulladefenster(app, anwendung, firmware::KommunikationstestLader()) {}

bool KompaktTestLader::Durchfuehren(platform::Bytes bootloader, platform::Bytes firmware,
                                    platform::Bytes texte, std::function<void()> nachSchritt) {
    nachSchritt_ = std::move(nachSchritt);
    fertig_ = false;
    BootloaderSetzen(std::move(bootloader));
    BildSetzen(std::move(firmware), "", Laufform::Einzeln);
    FolgebildSetzen(std::move(texte));
    Starten();
    nachSchritt_ = nullptr;
    return fertig_;
}

// The end of a run is the test window's (its status line and poll tick): none of the download
// windows' end texts, and no 254 after an abort.
void KompaktTestLader::Laden() {
    if (DownloadmodusAnfordern()) Uebertragen();
    fertig_ = state::Gesetzt(p_.firmware.DownloadFertig);
    p_.firmware.DownloadFertig = state::kFalsch;
    p_.modus.BootModusAktiv = state::kFalsch;
}

void KompaktTestLader::SchrittGemacht() {
    if (nachSchritt_) nachSchritt_();
}

}  // namespace diagnostics
