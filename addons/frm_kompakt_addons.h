#pragma once
// kompaktAddons: the add-on window of the compact controller (types 20, 21): the battery row.
// The fifteen battery values are bytes at the type's addresses; the correction byte at 125
// adjusts value 7 of the loaded table once per opening, before anything is shown or written.
// A controller that cannot be switched to service mode is switched by the technician, prompted
// with (2,14) before the write and (1,14) after it.
#include <array>
#include <cstdint>

#include "addons/battery_addon_window.h"
#include "addons/parameter_entries.h"
#include "state/addon_state.h"

namespace addons {

class kompaktAddons final : public Batterieanbausatzfenster {
public:
    kompaktAddons(ui::App& app, shell::Anwendung& anwendung);

    // The entry list: 21 slots, starts 0..19, one byte each.
    std::array<ParameterEintrag, 21> Eintraege{};
    bool WriteParameterblock();

    int Korrektur = 0;  // -127..127, from the correction byte

    // Value 7 of each table row after correction byte `c` (0 and 255: the row's value 16).
    static void KorrekturAnwenden(state::Anbausatzzustand& t, std::uint8_t c, int& korrektur);

protected:
    int Hilfekontext() const override { return 430; }
    Freigaberegel Regel() const override { return Freigaberegel::Immer; }
    bool Angeboten(int tabellenzeile) const override;
    int Wertanzahl() const override { return 15; }
    std::int32_t Hoechstwert() const override { return 255; }
    bool KompaktHersteller() const override { return true; }
    bool NachTabelle() override;
    void ZeilenFuellen() override;
    void ZustandLesen() override;
    void AuswahlFreigeben() override;
    void AnbausatzSchreiben() override;
    void ZeileGewaehlt(int zeile) override;

private:
    std::array<std::uint8_t, 42> gelesen_{};  // bytes from address 16 as read
};

}  // namespace addons
