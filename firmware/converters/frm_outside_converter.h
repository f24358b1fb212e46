#pragma once
// The outside-converter windows: hybridkonverter, kompaktKonverter and
// M_KopfSTM32_MFM_Konverter are one window class; each knows its modes (outside_converter_modes.h)
// and acts in the one whose flag is set. The converter programs are started from an argument
// list with the source folder as their working folder; every file goes to them as one host
// path. A menu entry of another mode that shows the open window closes its list and sets the
// label as its Load does.
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/converters/outside_converter_modes.h"
#include "firmware/source_selection.h"
#include "shell/outside_program.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace firmware {

class Aussenkonverter : public ui::Form {
public:
    ui::Label Label1{*this, "Label1"};
    ui::CommandButton Command1{*this, "Command1"};
    ui::CommandButton Command2{*this, "Command2"};
    ui::CommandButton Command3{*this, "Command3"};
    ui::CommandButton Command5{*this, "Command5"};
    ui::FlexGrid MSFlexGrid1{*this, "MSFlexGrid1"};
    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    bool FensterAktiviert = false;
    int DateiAnzahl = 0;
    std::vector<std::string> DateiNamen;
    std::vector<std::string> BasisNamen;
    std::string QuellOrdner;
    std::string ProgrammOrdner;
    std::string DatumsZusatz;
    std::int32_t Rueckgabewert = 0;  // exit code of the last program run

    void ObjektePositionieren();
    void closedatei();
    void HybridfirmwaredateiOpen() { Oeffnen(Konvertermodus::HybridFirmware); }
    void HybridtextedateiOpen() { Oeffnen(Konvertermodus::HybridTexte); }
    void KompaktFirmwaredateiOpen() { Oeffnen(Konvertermodus::KompaktFirmware); }
    void KompaktTextedateiOpen() { Oeffnen(Konvertermodus::KompaktTexte); }
    void MfmFirmwaredateiOpen() { Oeffnen(Konvertermodus::MfmFirmware); }
    void HybridfirmwareConvert() { Umwandeln(Konvertermodus::HybridFirmware); }
    void HybridtexteConvert() { Umwandeln(Konvertermodus::HybridTexte); }
    void KompaktFirmwareConvert() { Umwandeln(Konvertermodus::KompaktFirmware); }
    void KompaktTexteConvert() { Umwandeln(Konvertermodus::KompaktTexte); }
    void MfmFirmwareConvert() { Umwandeln(Konvertermodus::MfmFirmware); }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click() { closedatei(); }
    void Command5_Click();

    // The window is reached by a menu entry (see above).
    void MenueAufruf();
    // The mode the window acts in now, by the flags.
    virtual Konvertermodus Modus() const = 0;
    int Dateizeilen() const { return zeilen_; }

    // How programs are run (tests may record instead); the platform's runner by default.
    void ProgrammstarterSetzen(shell::Programmstarter starter) { starter_ = std::move(starter); }

    static constexpr std::string_view kErfolg = "Hexfile erfolgreich konvertiert ";
    static constexpr std::string_view kFehler = "Fehler bei Konvertierung! ";
    static constexpr std::string_view kGeoeffnet = "Quelldatei geöffnet";
    static constexpr std::string_view kDir2hexFehlt =
        "Datei <dir2hex.exe> nicht im Verzeichnis <...\\maschinendaten\\Kompakt> gefunden! ";
    static constexpr std::string_view kUnvollstaendig =
        "Achtung: Datei menues.men und mindestens eine Sprachdatei *.lang sind erforderlich!!!";

protected:
    Aussenkonverter(ui::App& app, shell::Anwendung& anwendung, std::string name, std::string titel,
                    int zeilen);
    void Design() override;
    void OnLoad() override { ObjektePositionieren(); }
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    shell::Anwendung& a_;

private:
    void Oeffnen(Konvertermodus modus);
    void Umwandeln(Konvertermodus modus);
    void ZeilenLeeren(int bis);
    void StatusSetzen(int zeile, std::string_view text);
    std::string DatumsZusatzBilden() const;
    std::int32_t Starten(std::vector<std::string> argumente);
    std::string HostDateiIn(const std::string& ordner, const std::string& name) const;

    std::string titel_;
    int zeilen_;
    Konvertermodus eingerichtet_ = Konvertermodus::HybridFirmware;
    shell::Programmstarter starter_;
};

class hybridkonverter final : public Aussenkonverter {
public:
    hybridkonverter(ui::App& app, shell::Anwendung& anwendung);
    Konvertermodus Modus() const override;
};

class kompaktKonverter final : public Aussenkonverter {
public:
    kompaktKonverter(ui::App& app, shell::Anwendung& anwendung);
    Konvertermodus Modus() const override;
};

class M_KopfSTM32_MFM_Konverter final : public Aussenkonverter {
public:
    M_KopfSTM32_MFM_Konverter(ui::App& app, shell::Anwendung& anwendung);
    Konvertermodus Modus() const override { return Konvertermodus::MfmFirmware; }
};

}  // namespace firmware
