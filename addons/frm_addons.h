#pragma once
// frmAddons: the add-on window of the standard controller (types 0..3). It reads the head
// (18 bytes from address 4), the drive module and the clean module (33 bytes from address 0)
// into an image of its own, preselects each kit row from the raw bytes, and writes the chosen
// kits as single parameter bytes with 13 in service mode (231 .. 230).
//
// Rows: types 0, 1, 3 drive, beacon, chemical dosing, low-noise; type 2 side broom, beacon,
// filter. The drive row of types 0 and 3 depends on the drive module's variant (2: the
// asynchronous drive, whose values A and B follow from drive byte 25).
//
// Beyond the frame: the wait for service mode also ends on KommAbbruch, on closing and after
// 10 s; on KommAbbruch or the limit (5,15) and 230, on closing the status is cleared and
// nothing more is posted.
#include <array>
#include <cstdint>

#include "addons/addon_window.h"
#include "addons/parameter_entries.h"

namespace addons {

class frmAddons final : public Anbausatzfenster {
public:
    frmAddons(ui::App& app, shell::Anwendung& anwendung);

    // The window's own image: column 0 head (byte k = head address 4 + k), 1 drive, 2 clean.
    std::array<std::array<std::uint8_t, 33>, 3> Abbild{};
    std::array<ParameterEintrag, 8> Eintraege{};
    std::uint8_t WertA = 0;  // the asynchronous drive's values of the drive row's two items
    std::uint8_t WertB = 0;

    // Values A and B from drive byte 25 (0 is taken as 1).
    static void AsynchronWerte(std::uint8_t byte25, std::uint8_t& a, std::uint8_t& b);

protected:
    int Hilfekontext() const override { return 30; }
    bool NutztAddonsAbbruch() const override { return false; }
    Zeilenmasse Masse() const override;
    void ZeilenFuellen() override;
    void ZustandLesen() override;
    void AuswahlFreigeben() override;
    void AnbausatzSchreiben() override;

private:
    bool Typ2() const;
    bool Asynchron() const;
    std::uint8_t H5() const { return Abbild[0][1]; }
    std::uint8_t H6() const { return Abbild[0][2]; }
    // The row's first item is chosen.
    bool Erste(int zeile) { return ComboAddon[zeile].ListIndex() == 0; }
    void Vorwahl(int zeile, int eintrag, ui::Color farbe = kAddonHellgruen);
    void EintraegeFuellen();
    bool ServicemodusAbwarten();

    std::array<bool, 3> nutzbar_{};  // the column may preselect (read now, absent, offline)
};

}  // namespace addons
