#pragma once
// The machine tester of the hybrid controllers (types 10, 11 and 12): values and inputs read as
// words from the RAM of the head, at addresses chosen by the head's software byte (19 or 25),
// and outputs switched by a read-modify-write sequence on the control and output words. The
// start, the all-off and the leave are sequences too; the close runs the leave sequence itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tester/tester_core.h"

namespace tester {

class HybridTestermode final : public Testerfenster {
public:
    HybridTestermode(ui::App& app, shell::Anwendung& anwendung);

    // The words of the head as last read (low byte + 256 x high byte).
    std::uint16_t Statuswort = 0;
    std::uint16_t Steuerwort = 0;
    std::uint16_t Ausgangswort = 0;
    // The step of each output sequence; 0 while idle.
    int AusgabeSchrittT23 = 0;
    int AusgabeSchrittZW23 = 0;

    void Init_Testermode_HybridsteuerungT23();
    void Init_Testermode_HybridsteuerungZW23();

    void OptionEin_Click(int index);
    void OptionAus_Click(int index);
    void OneOptionButton_Click(int index);
    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;
    // One step of the type's output sequence.
    void AusgangSchaltenT23();
    void AusgangSchaltenZW23();
    // The leave code, unless the offline test mode is on.
    void TestermodusVerlassen();

    // Internal slots: the status, control and output words the sequences read.
    static constexpr int kSlotStatus = 47;
    static constexpr int kSlotSteuer = 48;
    static constexpr int kSlotAusgang = 49;
    static constexpr std::int32_t kAdresseNull = 65535;  // address 0 as a pending read
    static constexpr std::int32_t kWort1548 = 1548;

    // The RAM address a slot reads in the head's column; 0 for none (or an unknown column).
    std::int32_t RamAdresse(int slot) const;

protected:
    void Design() override;
    void OnActivate() override;
    int Hilfekontext() const override { return 50; }
    bool MaskeAufbauen() override;
    std::vector<Ausgabecode> AlleAusCodes() const override { return {}; }
    std::vector<Ausgabecode> StartCodes() const override;
    std::int32_t Anfrage(int slot) const override { return RamAdresse(slot); }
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
    void Ausgeben() override;
    bool AllesAusUndVerlassen() override;
    std::int32_t Polltakt(bool schnell) const override;
    std::int32_t Schliesstakt() const override;
    // The record file is named by the typed base alone, as the standard tester's.
    Dateinamenregel Namensregel() const override { return Dateinamenregel::NurBasis; }

private:
    bool T23() const;
    bool ZW23() const;
    int Antriebe() const;
    bool KlickZulaessig() const;
    std::int16_t AlleAusCode() const;
    std::int16_t StartCode() const;
    std::int16_t VerlassenCode() const;
    int& Schritt();
    void Schritte04(std::int16_t c);
    void Sequenzende(std::int16_t c);
    void RahmenFreigeben(bool an);
    void Ausgangswortaendern(std::int16_t c);
    comm::Postergebnis WortSchreiben(std::int32_t adresse, std::uint16_t wort);
    void Eingaenge(std::uint8_t low, std::uint8_t high);
    void AnalogAntwort(int slot, std::uint8_t low, std::uint8_t high);
    std::string Anzeigetext(int slot, double roh, bool aktuell) const;
    void Maske(bool t23);
    // One pass of the loop inside the close: answers, output steps, the internal reads.
    void Schliessdurchgang();
};

}  // namespace tester
