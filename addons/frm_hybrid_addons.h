#pragma once
// hybridAddons: the add-on window of the hybrid controller (types 10, 11, 12): the battery row
// and the drive-variant row. The controller's parameters are 16-bit words: a read of 64 bytes
// from word 16 brings words 16..47. Type 10 writes battery words 35..40 and the drive words 32
// and 46 with 27, twice; types 11 and 12 write only the battery words, with 13.
#include <array>
#include <cstdint>

#include "addons/battery_addon_window.h"
#include "addons/parameter_entries.h"

namespace addons {

class hybridAddons final : public Batterieanbausatzfenster {
public:
    hybridAddons(ui::App& app, shell::Anwendung& anwendung);

    // The entry list: 33 slots, starts 0..31, words low byte first.
    std::array<ParameterEintrag, 33> Eintraege{};
    bool WriteParameterblock();

    std::uint16_t FahrWort46 = 0;  // drive values to write
    std::uint16_t FahrWort32 = 0;

protected:
    int Hilfekontext() const override { return 430; }
    bool Angeboten(int tabellenzeile) const override;
    int Wertanzahl() const override { return 6; }
    std::int32_t Hoechstwert() const override { return 65535; }
    void ZeilenFuellen() override;
    void ZustandLesen() override;
    void AuswahlFreigeben() override;
    void AnbausatzSchreiben() override;
    void ZeileGewaehlt(int zeile) override;

private:
    std::uint16_t Wort(int nummer) const;
    std::array<std::uint8_t, 64> gelesen_{};  // words 16..47 as read
};

}  // namespace addons
