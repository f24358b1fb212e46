#pragma once
// The bus configuration of the STM32 head family (types 100..115, 150, 151, 160, 170, 171):
// one frame per module with its version and variant and three status rows from the status
// images that the engine assembles from the status poll. While the view is open the poll tick
// runs at 50 ms, so the multiplexed images fill ten times faster.
#include <array>
#include <cstdint>
#include <memory>

#include "status/bus_view_skeleton.h"
#include "status/module_status_tables.h"

namespace shell {
class Anwendung;
}

namespace status {

class M_KopfSTM32_Modulkonfig final : public Buskonfigurationsansicht {
public:
    M_KopfSTM32_Modulkonfig(ui::App& app, shell::Anwendung& anwendung);
    M_KopfSTM32_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung);

    static constexpr std::int32_t kSchnellerTakt = 50;
    static constexpr std::int32_t kNormalerTakt = 500;

protected:
    void Design() override;
    int Hilfekontext() const override { return 20; }
    void BeiAktivierung() override;
    void BeimSchliessen() override;
    bool Aufbauen() override;
    void Schleife() override;

private:
    // The variant of the head class: BusAnzeigeUntertyp1 .. 3 share this one procedure.
    bool BusAnzeigeUntertyp(int klasse);
    void VersionsblockLesen();
    bool ModulAuffrischen(int c, const Kopfmodul& modul);
    bool Bit(const std::array<std::uint8_t, 4>& bild, int bit) const;

    std::array<std::uint8_t, 4> revision_{};
};

}  // namespace status
