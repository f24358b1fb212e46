#pragma once
// The STM32 head's update hub: the head CPU of four machine groups and the modules the bus
// configuration reports. Head entries load here; the charger and the MFM module run their own
// transfers in this window; Cleanmodul and drive-module entries are handed to the standard
// update window, which reports into this one.
#include <array>
#include <optional>
#include <string>

#include "firmware/stm32head/head_download.h"
#include "state/vb_types.h"

namespace firmware {

class M_KopfSTM32_SoftwareUpdate final : public Kopffenster {
public:
    M_KopfSTM32_SoftwareUpdate(ui::App& app, shell::Anwendung& anwendung);

    int EintragCleanmodul1 = 0;
    int EintragCleanmodul2 = 0;
    int EintragAntrieb = 0;
    int EintragLader = 0;
    int EintragMfm = 0;
    bool ServiceUmschaltung = false;
    std::string MfmBasisOrdner;
    int Blockanzahl = 0;

    void KopfStm32UpdateInit();
    void Maschinentyp_Click();
    void UpdateFile_Click() override;
    void Start_Click();
    void FirmwareDownloadKopfStm32();
    void Abbruch_Click() { abbruch_Click(); }
    void abbruch_Click() override;
    void Fertig_Click() override;
    void AusgabeOutputwindow(const std::string& text, ui::Color farbe) {
        AusgabeZeile(text, farbe);
    }

protected:
    void FensterInit() override;
    void Layout() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    enum class Wahl {
        Keine,
        Kopf,
        Mfm,
        Lader,
        Cleanmodul1,
        Cleanmodul2,
        ZapiDualPm,
        ZapiAsynchron
    };
    // The entry at `index` by the order of the choice rules.
    Wahl Gewaehlt(int index) const;
    void CleanmodulWaehlen(int auswahl);
    // Hands a module update to the standard window; a clean module is chosen on the head first.
    void Uebergeben(state::VbBool& anforderung, std::optional<int> cleanmodul = std::nullopt);
    // The module transfers and the standard window read the chosen file from here.
    void GewaehlteDateiSetzen();
    // Machine type and group flags as they were at activation.
    void Wiederherstellen();

    struct Gesichert {
        std::int16_t maschinentyp = -1;
        std::array<state::VbBool, 4> gruppen{};
    };
    Gesichert gesichert_;
};

}  // namespace firmware
