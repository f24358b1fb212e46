#pragma once
// The module-status view of the families with the standard command set (standard controller,
// hybrid module): one panel per module of the last bus configuration with its revision and
// variant, and three status rows redrawn from the status poll's StatB2..StatB4 every 500 ms.
// It posts no request of its own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "status/bus_view_skeleton.h"
#include "status/module_status_tables.h"

namespace status {

class Modulstatusansicht : public Buskonfigurationsansicht {
public:
    // `vergleichsadresse`: the module whose variant 2 must agree with the head CPU's.
    Modulstatusansicht(ui::App& app, std::string name, shell::Fensterumgebung& umgebung,
                       std::span<const Statusmodul> tabelle, std::uint8_t vergleichsadresse);

protected:
    int Hilfekontext() const override { return 20; }
    bool Aufbauen() override;
    void Schleife() override;

private:
    // Refreshes panel s; false when its address has no table row (the pass ends there).
    bool PanelAuffrischen(int s);
    void StatusZeile(int s, int zeile, const Statusbit& bit, std::uint8_t statusbyte,
                     bool bedingung);
    bool VariantenAbweichung() const;

    std::span<const Statusmodul> tabelle_;
    std::uint8_t vergleichsadresse_;
};

}  // namespace status
