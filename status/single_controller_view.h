#pragma once
// The bus-configuration view of the single controllers (hybrid, compact, Dravlon, STM32
// compact): one panel per identification entry with revision, node address, module type and
// machine code, and the controller's error byte, read through the mailbox once per 500 ms tick.
//
// A read is posted only while the mailbox is free (no request pending, no window busy); a tick
// that finds it taken is skipped. The error cell takes only the answer to the view's own read.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "status/bus_view_skeleton.h"

namespace status {

enum class Einzelart : std::uint8_t { Hybrid, Kompakt, Dravlon, Stm32Kompakt };

class Einzelsteuerungsansicht : public Buskonfigurationsansicht {
public:
    Einzelsteuerungsansicht(ui::App& app, std::string name, shell::Fensterumgebung& umgebung,
                            Einzelart art);

protected:
    void Design() override;
    int Hilfekontext() const override;
    double Aktivierungshoehe() const override;
    int SchriftPanels() const override;
    void BeiGroessenaenderung() override;
    bool Aufbauen() override;
    void Schleife() override;

private:
    int Panelanzahl() const;
    bool Gezeigt(int i) const;
    std::string Beschriftung(int i) const;
    static std::string Entwurfsbeschriftung(int i);
    bool CanRevision() const;
    bool ZweitesModul() const;
    void FehlerbyteLesen(int panel, std::uint8_t modul, std::uint8_t adresse, int anzahl);
    void EinzelSchleife();
    void HybridSchleife();

    Einzelart art_;
    std::array<std::uint8_t, 4> canRevision_{};
};

}  // namespace status
