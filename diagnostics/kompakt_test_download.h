#pragma once
// The firmware download of the communication test (KompaktTest), run on the single controllers'
// step machine (firmware::Modulladefenster) with the row firmware::KommunikationstestLader: the
// boot loader from block address 0, after 16 changes of the seconds counter the firmware from
// 1024 and, when given, the texts from 20480, each after download mode was asked for again; two
// changes after the last end block the request with 0, whose status read may be busy once.
//
// The test window reads the files and hands them in; this window is never shown and never
// registered. After every step it reports where the run stands, for the test window's status
// line. A run ends done, or aborted by firmware's UpdateAbbruch (the test window's "Abbruch
// Download" and its closing set it).
#include <functional>

#include "firmware/single_controller/module_download_window.h"
#include "platform/host_files.h"

namespace diagnostics {

class KompaktTestLader final : public firmware::Modulladefenster {
public:
    KompaktTestLader(ui::App& app, shell::Anwendung& anwendung);

    // Runs the download; true when it ended done. `texte` empty: no text stage.
    bool Durchfuehren(platform::Bytes bootloader, platform::Bytes firmware, platform::Bytes texte,
                      std::function<void()> nachSchritt);

protected:
    bool DateienPruefen() override { return true; }  // the test window has read them
    void Laden() override;
    void SchrittGemacht() override;

private:
    std::function<void()> nachSchritt_;
    bool fertig_ = false;
};

}  // namespace diagnostics
