#pragma once
// The Dravlon controller's firmware download: the power module (from 1024, block command 212) or
// the operating unit (from 10240, 213), chosen with two option buttons; over the cable block by
// block or through the CAN library. A controller that answers only from its boot loader can be
// loaded again, after which the program ends.
#include "firmware/single_controller/module_download_window.h"

namespace firmware {

class dravlonSoftwaredownload final : public Modulladefenster {
public:
    dravlonSoftwaredownload(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameModultyp{*this, "FrameModultyp"};
    ui::OptionButton Leistungsmodul{*this, "Leistungsmodul", &FrameModultyp};
    ui::OptionButton Bedienteil{*this, "Bedienteil", &FrameModultyp};

    // Entries of the list once the charger was added for type 35.
    int EintragAnzahl = 0;

    void DravlonDownloadLayout();
    void DravlonDownloadInit();
    void FirmwareDownloadDravlon() { Uebertragen(); }
    void TceLaderDownloadSeriell() { Uebertragen(); }

protected:
    void Design() override;
    void OnResize() override { DravlonDownloadLayout(); }
    void FensterInit() override;
    Ladeziel Ziel() const override;
    std::string Bildordner() const override;
    bool BootloaderModus() const override;
    std::string Laufname() const override;
    std::int16_t Laufziel() const override;

private:
    void MusterSetzen();
    void ListeGeklickt();
    void StartGeklickt();
    // The charger entry (type 35) is chosen.
    bool Lader() const;
    void LaderGewaehlt();
    // The STM32 compact entry of a controller in its boot loader is chosen.
    bool Stm32Eintrag() const;
    void Stm32Gewaehlt();
    void BilderZeigen(const std::string& ordner, const std::string& bild, const std::string& maske);
};

}  // namespace firmware
