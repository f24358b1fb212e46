#pragma once
// The Dravlon controller's display texts (one file per language, or every file of a language
// group's folder in list order) and, for the T21F and T310F over the cable, its display graphics.
// Over the cable each file goes block by block into its language slot; through the CAN library
// the library builds "complete.bin" from the group's CAN folder and sends that.
//
// A text file is tested against its slot before the controller is asked anything: a name
// without a slot number or a file longer than its slot would overwrite another language. On the
// library route the group's CAN folder must be there to be read.
#include <string>

#include "firmware/single_controller/module_download_window.h"
#include "ui/controls.h"

namespace firmware {

class dravlonTextDownload final : public Modulladefenster {
public:
    dravlonTextDownload(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameGrafik{*this, "FrameGrafik"};
    ui::OptionButton Text{*this, "Text", &FrameGrafik};
    ui::OptionButton Grafik{*this, "Grafik", &FrameGrafik};
    ui::Frame FrameSprachgruppe{*this, "FrameSprachgruppe"};
    ui::OptionButton Sprachgruppe_A{*this, "Sprachgruppe_A", &FrameSprachgruppe};
    ui::OptionButton Sprachgruppe_B{*this, "Sprachgruppe_B", &FrameSprachgruppe};
    ui::CheckBox AlleSprachen{*this, "AlleSprachen", &FrameSprachgruppe};

    int Sprachslot = 0;
    int AlleSprachenIndex = 0;
    bool AlleSprachenFertig = false;

    void DravlonTextLayout();
    void DravlonTextInit();
    void DravlonTextStart();
    // One file over the cable (or, with AlleSprachenFertig, only the return to normal operation).
    void TextDownloadDravlonSeriell();
    void TextDownloadDravlonCan();

protected:
    void Design() override;
    void OnResize() override { DravlonTextLayout(); }
    void FensterInit() override;
    Ladeziel Ziel() const override;
    std::string Bildordner() const override;
    bool DateienPruefen() override;
    void Laden() override;

private:
    bool Bibliothek() const;
    bool GrafikGewaehlt() const { return Grafik.Value(); }
    int Typ() const;
    void ListeGeklickt();
    void TextGeklickt();
    void GrafikGeklickt();
    void GruppeGeklickt();
    void AlleSprachenGeklickt();
    void ListeAuf(const std::string& muster);
    // The folder of the choice, as the library gets it: no closing "\".
    std::string CanOrdner() const;
    void AlleSprachenSenden();
    // Reads and tests one text or graphic file; false: refused (nothing sent).
    bool DateiLesen(const std::string& name, platform::Bytes& inhalt) const;
};

}  // namespace firmware
