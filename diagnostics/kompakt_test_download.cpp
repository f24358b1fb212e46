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

void KompaktTestLader::Laden() {
    if (DownloadmodusAnfordern()) Uebertragen();
    fertig_ = state::Gesetzt(p_.firmware.DownloadFertig);
    Beenden();
}

void KompaktTestLader::SchrittGemacht() {
    if (nachSchritt_) nachSchritt_();
}

}  // namespace diagnostics
