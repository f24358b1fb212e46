#pragma once
// Stm32Anbausatzfenster: the add-on windows of the STM32 head and the STM32 compact controller
// on the add-on frame, with ticks. One flow; each window's differences are data
// (stm32_addon_variants.h).
//
// Contract:
// - Row 0 is the battery row where the window has one (on M_KopfSTM32_Addons only types 103,
//   107, 111 with the charger at 7); the equipment rows follow. A row is written only when
//   ticked.
// - The battery list offers, in table order, the records whose offer flag is set; the record
//   matching what the machine holds (the charger's block, or the type-code word) is
//   preselected, the first one when several match. A table not valid leaves no battery to
//   choose: M_KopfSTM32_Addons keeps the row, empty, disabled and unticked; the others hide it.
// - Writing: service mode (its wait ends also on KommAbbruch and after 10 s; failing it,
//   nothing is written), the head's add-on bytes 5..7, then the charger's block and its command
//   word 0, 16 at 2, or the type-code word; a write after a failed one is not posted. Then, on
//   every ending (done, failed, closed), service mode is left: the STM32 compact controller's
//   command word back to 0, 0, and 230 into the mailbox. (3,15) only when every write and the
//   leave were acknowledged.
// - M_KopfSTM32_Addons reads the machine at every activation; the others once per showing.
// - M_KopfSTM32_Addons paints its row pictures in their own size; the others stretch them over
//   their boxes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "addons/addon_window.h"
#include "addons/stm32_addon_variants.h"
#include "addons/stm32_battery_tables.h"

namespace addons {

class Stm32Anbausatzfenster : public Anbausatzfenster {
public:
    // --- state read by tests ---
    bool TabelleGueltig = false;
    std::vector<Stm32Batterie> Tabelle;
    std::vector<int> Listenzuordnung;  // list position -> table record
    int Treffer = -1;                  // list position matching the machine, or -1
    std::array<std::uint8_t, 5> Kopfbytes{};  // head bytes of addresses 5..9
    Ladeblock Ladergelesen{};                // the charger's block read last
    std::uint16_t Typcode = 0;               // the type-code word read last
    std::array<std::uint8_t, 4> Revision{};  // the second library's revision, asked last

    // The battery picture's name for list position `position` ("BattDavLader_...").
    std::string Batteriebild(int position) const;

protected:
    Stm32Anbausatzfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                          const Stm32Variante& variante);

    int Hilfekontext() const override { return 30; }
    Freigaberegel Regel() const override { return Freigaberegel::Haken; }
    bool WahlVerlangtHaken() const override { return v_.wahlVerlangtHaken; }
    Zeilenmasse Masse() const override { return {1500, 300, 200}; }
    bool NutztAddonsAbbruch() const override { return false; }
    bool MitAuswahl() const override { return true; }
    int SchrumpfZeilen(int sichtbar) const override;
    void ZeilenFuellen() override;
    void ZustandLesen() override;
    void AuswahlFreigeben() override;
    void AnbausatzSchreiben() override;
    void ZeileGewaehlt(int zeile) override;
    shell::Bildgroesse Bildmass() const override {
        return v_.bilderGestreckt ? shell::Bildgroesse::Gestreckt : shell::Bildgroesse::Eigen;
    }
    void OnActivate() override;

private:
    bool TypPasst() const;
    bool Batteriezeile() const;  // the window has a battery row on this machine
    int ErsteAusruestungszeile() const { return batteriezeile_ ? 1 : 0; }
    void ParameterlistenUebergeben();
    bool TabelleLesenWennBedingung();
    void LadeblockLesen();
    void TypwortLesen();
    void BatterielisteFuellen();
    bool ServicemodusErreicht();
    // The family's own leave of service mode; false when the controller did not acknowledge it.
    bool ServicemodusVerlassen();
    bool KopfbytesSchreiben();
    bool BatterieSchreiben();
    bool BlockLang() const;

    const Stm32Variante& v_;
    bool batteriezeile_ = false;
    bool ladergelesen_ = false;  // the charger's block or the type word read in this activation
    bool kopfGelesen_ = false;   // the head bytes read in this activation
};

}  // namespace addons
