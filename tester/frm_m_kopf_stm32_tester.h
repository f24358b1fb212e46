#pragma once
// The machine tester of the STM32 head machines of types 100 to 116 (type group ZW medium):
// the head's and its modules' values in the analog grid, the head's input states in the
// digital grid, output frames and lift frames that queue their codes for the modules, and the
// all-off line that writes [0, 0] at the head's address 1100.
//
// The tables (requests, scales, codes by head kind) are head_tester_tables.h. An activation
// reads the equipment block (address 1040 of the head, or the head's bytes 5..7 on the second
// library's route), which hides the frames and rows the machine lacks and shows the outputs'
// states; then the core's loop polls. A click queues one code per output; a click whose output
// takes several writes (output 11, lift 4) keeps them as a chain that Ausgeben sends in order.
// Output 7 on also queues the off codes of outputs 8, 9 (and 10). The output and lift frames stay
// disabled, with "Wait" in the status line, until the queue is sent. The all-off posts from its
// own click, so it takes no click while an equipment read of the window runs.
//
// The stop writes the all-off whenever the machine is online (also in normal operation), then
// leaves test mode with 230 when the machine was in it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tester/head_tester_layer.h"
#include "tester/head_tester_tables.h"

namespace ui {
class FormRun;
}

namespace tester {

class M_KopfSTM32_Tester final : public Kopftesterfenster {
public:
    M_KopfSTM32_Tester(ui::App& app, shell::Anwendung& anwendung);

    static constexpr std::int16_t kErsterTyp = 100;
    static constexpr std::int16_t kLetzterTyp = 116;

    state::VbBool Hub4Senkt = state::kFalsch;
    state::VbBool Hub4Hebt = state::kFalsch;
    state::VbBool Hub5Senkt = state::kFalsch;
    state::VbBool Hub5Hebt = state::kFalsch;

    void Init_Testermode_ZW_Medium();
    // Reads the equipment (second library's route) or evaluates the block already read; false
    // when the window closed during the read (nothing is evaluated then).
    bool AusstattungLesen();

    void OptionEin_Click(int k) override;
    void OptionAus_Click(int k) override;
    void Heben_Click(int k) override;
    void Halt_Click(int k) override;
    void Senken_Click(int k) override;
    void OneOptionButton_Click(int index) override;
    // After every digital block answer: lifts 4 and 5 shown stopped as their inputs say.
    void HubStoppRegel();

    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;

protected:
    void Design() override;
    bool MaskeAufbauen() override;
    bool LaufVorbereiten() override;
    // A run opens without the all-off; the stop writes it.
    std::vector<Ausgabecode> StartCodes() const override { return {}; }
    std::int32_t Anfrage(int slot) const override;
    void AntwortAuswerten() override;
    std::optional<std::string> Zustandstext(int slot, std::int16_t zustand) const override;
    void Ausgeben() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    static constexpr int kHubAusgang = 20;  // queue numbering of lift k: 20 + k
    Kopfart Art() const;
    void Ausgangschalten(int ausgang, const Kopfschaltung& s);
    void RahmenSperren();
    void HubGestopptZeigen(int k);
    void HubKlick(int k, Hubrichtung r);
    void AusstattungAuswerten();
    // The all-off click online: the write after the request in flight, the equipment read
    // again, a new run from slot 0.
    void AllesAusSchreibenUndNeuLesen();
    // Its write and the equipment read again, the all-off locked meanwhile; false when the run
    // ended or the read failed.
    bool AllesAusUndAusstattung(const ui::FormRun& lauf);

    bool mitAusgang10_ = false;  // as the last equipment evaluation found it
};

}  // namespace tester
