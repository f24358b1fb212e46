#pragma once
// M_Kopf_Rfid_Gen "RFID Tag lesen/editieren": the supervisor's editor of the RFID key tag of an
// STM32 head machine (rfid_tag_image.h). "Lesen" asks the head (module 1) for the 64-byte image
// at 400 and shows it in the grid, one byte a row; the record's bytes 16..38 are edited by
// typing decimal values into column 4 or through the level, language and rights controls,
// each change copied to its mirror byte k + 24; "CRC berechnen" recomputes the check byte
// (bytes 39 and 63); "Schreiben" recomputes it and writes the whole image at 402.
//
// A button turns green while its request runs and gets its colour back when the request ended
// done; a failed or unsent request leaves it green and the image as it was.
//
// Beyond the classic window: only the first activation after loading sets the window up, so a
// return from another window keeps the image and the grid. "Schreiben" sends only after a read
// that succeeded since the window was loaded: without the tag's own header the check byte would
// belong to another UID and the record would be invalid on the tag; it then only computes and
// shows the check byte, as in the offline test mode. "zurück" closes the window.
#include <cstdint>
#include <string>

#include "diagnostics/rfid_tag_image.h"
#include "shell/window_services.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}
namespace state {
struct Programm;
}

namespace diagnostics {

class M_Kopf_Rfid_Gen final : public ui::Form {
public:
    M_Kopf_Rfid_Gen(ui::App& app, shell::Anwendung& anwendung);
    M_Kopf_Rfid_Gen(ui::App& app, shell::Fensterumgebung& umgebung);

    // The grid's columns and rows: byte b stands in row b + 1.
    static constexpr int SpalteDezimal = 4;
    static constexpr int SpalteHex = 5;
    static constexpr int KnopfLesen = 0;
    static constexpr int KnopfSchreiben = 1;
    static constexpr int KnopfCrc = 2;

    ui::ControlArray<ui::FlexGrid> TabelleTag{*this, "TabelleTag"};
    ui::ControlArray<ui::CommandButton> Command{*this, "Command"};
    ui::Frame FrameMaschine{*this, "FrameMaschine"};
    ui::ControlArray<ui::OptionButton> OptionMaschine{*this, "OptionMaschine", &FrameMaschine};
    ui::ControlArray<ui::Frame> Right_ZW_Medium{*this, "Right_ZW_Medium"};
    ui::ControlArray<ui::Frame> Right_T350K{*this, "Right_T350K"};
    ui::ControlArray<ui::CheckBox> Right1_Bits{*this, "Right1_Bits"};
    ui::ControlArray<ui::CheckBox> Right2_Bits{*this, "Right2_Bits"};
    ui::ControlArray<ui::CheckBox> RightT350_1_Bits{*this, "RightT350_1_Bits"};
    ui::ControlArray<ui::CheckBox> RightT350_2_Bits{*this, "RightT350_2_Bits"};
    ui::Frame User_Account{*this, "User_Account"};
    ui::ControlArray<ui::OptionButton> User{*this, "User", &User_Account};
    ui::Frame Language{*this, "Language"};
    ui::ControlArray<ui::OptionButton> Sprache{*this, "Sprache", &Language};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    Tagabbild TagDaten{};
    bool KlickSperre = false;
    // A read ended done since the window was loaded: the image holds the tag's header.
    bool TagGelesen = false;

    void Command_Click(int index);
    void OptionMaschine_Click(int index);
    void User_Click(int index);
    void Sprache_Click(int index);
    void Rechte_Click(Rechte rechte);
    void TabelleTag_KeyDown(int& keyCode, int shift);
    void Abbruch_Click();

    // The check box array of a rights byte.
    ui::ControlArray<ui::CheckBox>& Bits(Rechte rechte);

protected:
    void Design() override;
    void OnActivate() override;

private:
    state::Programm& P() { return umgebung_.P(); }
    ui::FlexGrid& Raster() { return TabelleTag[0]; }
    void Einrichten();
    void RasterEinrichten();
    void ByteZeigen(int byte);
    // Sets byte k and its mirror and shows both.
    void ByteSetzen(int byte, std::uint8_t wert);
    // Step 6 for the controls that show `byte` (16, or a rights byte); any other byte: none.
    void SteuerelementeSetzen(int byte);
    void CrcBerechnen();
    void Lesen();
    void Schreiben();

    shell::Fensterumgebung& umgebung_;
    bool eingerichtet_ = false;
};

}  // namespace diagnostics
