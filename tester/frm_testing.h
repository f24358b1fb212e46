#pragma once
// The machine tester of the standard family (machine types 0 to 3): drives, valves, lifts and
// calibrations switched by test-function codes sent with command 100, values and input bit words
// read with command 150. Types 0, 1 and 3 share one screen; type 2 has its own.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tester/tester_core.h"

namespace tester::standard {
enum class Zeilenart;
struct Analogslot;
}

namespace tester {

class frmtesting final : public Testerfenster {
public:
    frmtesting(ui::App& app, shell::Anwendung& anwendung);

    static constexpr int kAntriebsrahmen = 20;
    static constexpr int kHubmotoren = 3;

    ui::ControlArray<ui::Label> LabelModeES{*this, "LabelModeES"};
    ui::ControlArray<ui::Label> LabelModeBlock{*this, "LabelModeBlock"};
    ui::ControlArray<ui::Frame> ThreeOption{*this, "ThreeOption"};
    ui::ControlArray<ui::OptionButton> Option2ES{*this, "Option2ES"};
    ui::ControlArray<ui::OptionButton> Option1ES{*this, "Option1ES"};
    ui::ControlArray<ui::OptionButton> Option3ES{*this, "Option3ES"};
    ui::ControlArray<ui::OptionButton> Option1Block{*this, "Option1Block"};
    ui::ControlArray<ui::OptionButton> Option3Block{*this, "Option3Block"};

    void Init_Testermode_Standard();
    void Init_Testermode_Typ2();

    void OptionEin_Click(int index);
    void OptionAus_Click(int index);
    void OneOptionButton_Click(int index);
    void Option2ES_Click(int lift);
    void Option1ES_Click(int lift) { Hubbewegung(lift, 1); }
    void Option3ES_Click(int lift) { Hubbewegung(lift, 2); }
    void Option1Block_Click(int lift) { Hubbewegung(lift, 3); }
    void Option3Block_Click(int lift) { Hubbewegung(lift, 4); }
    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;

    // The value code a slot requests on the connected model (0 = none).
    std::int32_t Kennung(int slot) const;

    // The answer being evaluated belongs to an output that is not on: no statistics for it.
    state::VbBool StatistikAussetzen = state::kFalsch;
    // Each bit word goes out once per slot cycle, however many of its inputs are ticked.
    state::VbBool Bitwort170Angefordert = state::kFalsch;
    state::VbBool Bitwort171Angefordert = state::kFalsch;

protected:
    void Design() override;
    void OnActivate() override;
    int Hilfekontext() const override { return 50; }
    bool MaskeAufbauen() override;
    std::vector<Ausgabecode> AlleAusCodes() const override;
    // A run opens with no code of its own: the tester menu has just put the machine into test
    // mode, and what an earlier run switched on its stop has switched off.
    std::vector<Ausgabecode> StartCodes() const override { return {}; }
    std::int32_t Anfrage(int slot) const override;
    bool AnfrageVorbereitet() const override;
    void AnfrageVorbereiten(std::int32_t anfrage) override;
    void AnfrageVerwerfen() override;
    comm::Postergebnis AnfragePosten() override;
    bool AntwortBereit() const override;
    void AntwortAuswerten() override;
    void ZyklusBeginnt() override;
    comm::Postergebnis AusgabePosten(const Ausgabecode& a) override;
    comm::Postergebnis VerlassenPosten() override;
    bool OffenerStoppBrauchtTestmodus() const override { return true; }
    std::uint8_t Ausgabeschritt() const override;
    std::uint8_t Ausgabeschrittende() const override;
    comm::Wartebedingung Ausgabewarten(bool verlassen) const override;
    std::optional<std::string> Zustandstext(int slot, std::int16_t zustand) const override;
    Dateinamenregel Namensregel() const override { return Dateinamenregel::NurBasis; }
    void WarteschlangeGeaendert() override;
    bool SchliessenWartetAufDieMaschine() const override { return true; }

private:
    bool Typ2() const;
    bool KlickZulaessig() const;
    // Whether the output an analog slot belongs to runs (true for a slot without one).
    bool AusgangLaeuft(int slot) const;
    void AnalogAuswerten(std::int32_t kennung, std::uint8_t low, std::uint8_t high);
    void BitwortAuswerten(std::int32_t kennung, std::uint8_t low, std::uint8_t high);
    // A lift whose end switch closed while its row showed no end switch is stopped.
    void EndschalterStopp();
    void Hubbewegung(int lift, int versatz);
    void Hubknoepfe(int lift, int gewaehlt);
    // The screen's frame and all-off option; the slots cleared and given the factors of
    // `slots`.
    void Geruest(std::span<const standard::Analogslot> slots);
    void Rahmen(int i, ui::Twips oben, ui::Twips links, int textEin, int textAus, bool gezeigt);
    void Werteseite(bool typ2);
    void Zeilen(int tabelle, const std::vector<standard::Zeilenart>& arten);
};

}  // namespace tester
