#pragma once
// The machine tester of the STM32 compact family (machine type 40): four drives switched by
// tester commands written into the controller's mode word, 17 analog values and 4 inputs read
// from fixed object addresses of the head node.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tester/tester_core.h"

namespace tester {

class STM32_KompaktTestermode final : public Testerfenster {
public:
    STM32_KompaktTestermode(ui::App& app, shell::Anwendung& anwendung);

    static constexpr std::int16_t kMaschinentyp = 40;
    static constexpr int kAntriebe = 4;

    // The screen of type 40.
    void Init_Testermode_T12_16();

    void OptionEin_Click(int index);
    void OptionAus_Click(int index);
    void OneOptionButton_Click(int index);
    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;

    // The object address of a slot (0 = none) and the value type of an analog one.
    static std::int32_t Objektadresse(int slot);

protected:
    // The close's stop goes out at the run's fast tick.
    std::int32_t Schliesstakt() const override { return kTaktSchnell; }
    void Design() override;
    int Hilfekontext() const override { return 550; }
    bool MaskeAufbauen() override;
    std::vector<Ausgabecode> AlleAusCodes() const override;
    std::int32_t Anfrage(int slot) const override { return Objektadresse(slot); }
    bool AnfrageVorbereitet() const override;
    void AnfrageVorbereiten(std::int32_t anfrage) override;
    void AnfrageVerwerfen() override;
    comm::Postergebnis AnfragePosten() override;
    void AntwortAuswerten() override;
    comm::Postergebnis AusgabePosten(const Ausgabecode& a) override;
    comm::Postergebnis VerlassenPosten() override;
    std::uint8_t Ausgabeschritt() const override;
    std::uint8_t Ausgabeschrittende() const override;
    std::optional<std::string> Zustandstext(int slot, std::int16_t zustand) const override;
    bool Ganzzahlig(int slot) const override;
    void WarteschlangeGeaendert() override;

private:
    bool KlickZulaessig() const;
    comm::Postergebnis Modusschreiben(std::uint8_t modul, std::uint8_t high, std::uint8_t code);
};

}  // namespace tester
