#pragma once
// The machine tester of the Dravlon compact controllers (types 30 to 35): drives, pumps, valves
// and the two lifts switched by tester commands written into the mode word of the head, values
// and states read from its objects at a base that depends on the route (256 on the CAN route,
// 128 on the serial one). A lift that reaches its end is stopped by the tester.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tester/dravlon_objects.h"
#include "tester/tester_core.h"

namespace tester {

class DravlonTestermode final : public Testerfenster {
public:
    DravlonTestermode(ui::App& app, shell::Anwendung& anwendung);

    ui::Label Quieskdrehzahl{*this, "Quieskdrehzahl"};

    std::int16_t ObjektBasis = 128;
    std::int16_t ZeilenMesswerte = 0;
    std::int16_t ZeilenEingaenge = 0;

    // The screens of the model groups.
    void Init_Testermode_T13F();
    void Init_Testermode_T17F();
    void Init_Testermode_T19K();
    void Init_Testermode_T21F();
    void Init_Testermode_T310F();

    void OptionEin_Click(int index);
    void OptionAus_Click(int index);
    void OneOptionButton_Click(int index);
    void Heben_Click(int index);
    void Senken_Click(int index);
    void Halt_Click(int index);
    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;

    // The queue's entries: drive frames 0..9, then the lifts, the all-off and the start.
    static constexpr int kAusgangHub = dravlon::kAntriebe;
    static constexpr int kAusgangAlleAus = kAusgangHub + dravlon::kHubmotoren;
    static constexpr int kAusgangStart = kAusgangAlleAus + 1;

protected:
    // The close's stop goes out at the run's fast tick.
    std::int32_t Schliesstakt() const override { return kTaktSchnell; }
    void Design() override;
    void OnActivate() override;
    int Hilfekontext() const override { return 550; }
    bool MaskeAufbauen() override;
    std::vector<Ausgabecode> AlleAusCodes() const override;
    std::vector<Ausgabecode> StartCodes() const override;
    std::int32_t Anfrage(int slot) const override;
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
    void WarteschlangeGeaendert() override;
    void AusCodeBestaetigt(const Ausgabecode& a) override;

private:
    std::optional<dravlon::Modellgruppe> Gruppe() const;
    bool KlickZulaessig() const;
    Ausgabecode Code(int ausgang, std::int16_t code) const;
    comm::Postergebnis Modusschreiben(std::uint8_t high, std::uint8_t code);
    void Hubendstopp(std::uint8_t low);
    // Lift l's options show it stopped (selecting the stop option runs its click).
    void HaltZeigen(int l);
    // The screen steps the model groups share.
    void Maske(dravlon::Modellgruppe g);
    void AntriebsrahmenAufbauen(dravlon::Modellgruppe g);
    void HubmotorenAufbauen();
    void TabellenAufbauen(dravlon::Modellgruppe g);
};

}  // namespace tester
