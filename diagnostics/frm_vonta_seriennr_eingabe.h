#pragma once
// Vonta_SerienNrEingabe: shows the serial and material numbers the head controller holds and
// writes the ticked ones. Each activation (but a suppressed re-activation) reads both numbers;
// "übernehmen" is enabled while at least one number is ticked and every ticked entry is
// complete, and afterwards both boxes are unticked and the button disabled, whatever the result.
//
// Four variants by family and route: the STM32 head reads and writes module 1; the STM32
// compact reads its head node and writes module 1; Dravlon over CAN reads and writes its head
// node, all three in text form (number_codecs.h). Dravlon on the serial port uses the binary
// and BCD form with 8-bit requests, writes the serial number first, and writes inside the
// Dravlon service mode, which it leaves with the head's own write also after a failure (for
// every Dravlon type, not only the one the generic leave covers).
//
// A current-value label shows only what a read that ended done brought for it; any other end
// brings its placeholder back. In the offline test mode nothing is read or written.
#include <cstdint>
#include <span>
#include <string>

#include "shell/window_services.h"
#include "state/vb_types.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}
namespace state {
struct Programm;
}

namespace diagnostics {

class Vonta_SerienNrEingabe final : public ui::Form {
public:
    Vonta_SerienNrEingabe(ui::App& app, shell::Anwendung& anwendung);
    Vonta_SerienNrEingabe(ui::App& app, shell::Fensterumgebung& umgebung);

    enum class Variante { KopfCpu, Stm32Kompakt, DravlonCan, DravlonSeriell };
    Variante VarianteJetzt();

    ui::Label LabelHeadline{*this, "LabelHeadline"};
    ui::Frame FrameAuswahl{*this, "FrameAuswahl"};
    ui::CheckBox AuswahlMaterialnummer{*this, "AuswahlMaterialnummer", &FrameAuswahl};
    ui::CheckBox AuswahlSeriennummer{*this, "AuswahlSeriennummer", &FrameAuswahl};
    ui::Frame FrameMaterialnummer{*this, "FrameMaterialnummer"};
    ui::Label LabelMaterialnummer{*this, "LabelMaterialnummer", &FrameMaterialnummer};
    ui::Label MatNrAktuell{*this, "MatNrAktuell", &FrameMaterialnummer};
    ui::MaskEdBox InputMaterialnummer{*this, "InputMaterialnummer", &FrameMaterialnummer};
    ui::Frame FrameSeriennummer{*this, "FrameSeriennummer"};
    ui::Label LabelSeriennummer{*this, "LabelSeriennummer", &FrameSeriennummer};
    ui::Label SerNrAktuell{*this, "SerNrAktuell", &FrameSeriennummer};
    ui::MaskEdBox InputSeriennummer{*this, "InputSeriennummer", &FrameSeriennummer};
    ui::CommandButton Uebernehmen{*this, "Uebernehmen"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::Label LabelStatus{*this, "LabelStatus"};

    void FensterAnordnen();
    void NummernLesen();
    void NummernLesenDravlonSeriell();
    void NummernSchreibenDravlonSeriell();
    void Uebernehmen_Click();
    void Abbruch_Click();
    // Step 4: enabled when a number is ticked and every ticked entry is complete.
    void FreigabePruefen();

protected:
    void Design() override;
    void OnActivate() override;
    void OnUnload(bool& cancel) override;

private:
    state::Programm& P() { return umgebung_.P(); }
    const std::string& Text(int index, int gruppe);
    void Status(ui::Color farbe, const std::string& text);
    bool Offline();
    // One read; true when it ended done (LeseDaten then holds its bytes).
    // Waits for the request just posted; false when it did not end done or the window was
    // closed meanwhile.
    bool Warten(std::uint8_t code, const state::VbBool* fertigFlag);
    bool Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse, std::int32_t anzahl);
    // One write; true when it ended done.
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   std::span<const std::uint8_t> daten);
    // Status after the writes, button off, boxes unticked.
    void NachDemSchreiben();

    shell::Fensterumgebung& umgebung_;
    bool aktiviert_ = false;
    int wartend_ = 0;  // requests of the window waiting on the machine: no "übernehmen" meanwhile
};

}  // namespace diagnostics
