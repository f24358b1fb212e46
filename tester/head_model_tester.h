#pragma once
// The one rule set of the model testers T350K, T24KL and T470K on the head-tester layer; each
// window gives its table (head_model_tables.h) and its name.
//
// Activation: the type guard; online the equipment block at 2040 through the mailbox on every
// route and its evaluation (hides what the machine lacks), every option shown off, and the run
// opens with [0, 0] at 2100 before any read. Offline nothing is read: the T350K and T24KL show
// everything, the T470K evaluates an all-zero block by the simulation flags alone (with its
// buttons disabled around the evaluation, online around the read too). Off options of on-only
// frames are hidden; an on click of another frame clears their on option.
//
// Clicks queue one entry per output (several writes stay one entry, see the layer); a click
// after the all-off queues behind it. The output and lift frames stay disabled, "Wait" in the
// status line, until the mailbox is idle again (the T470K: below 2). An off click while a
// command waits is ignored; on a frame whose options stay enabled it shows the option as it was.
//
// The close is the core's stop: [0, 0] at 2100, then 230 from test mode; every option shown
// off. The lift directions of a model that stops by them survive a close, not an unload.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tester/head_model_tables.h"
#include "tester/head_tester_layer.h"

namespace tester {

class Kopfmodelltester : public Kopftesterfenster {
public:
    Kopfmodelltester(ui::App& app, shell::Anwendung& anwendung, std::string name,
                     const Kopfmodell& modell);

    const Kopfmodell& Modell() const { return modell_; }
    // The features the last evaluation found (all of them before any).
    Merkmale Ausstattung() const { return merkmale_; }

    void OptionEin_Click(int k) override;
    void OptionAus_Click(int k) override;
    void Heben_Click(int k) override;
    void Halt_Click(int k) override;
    void Senken_Click(int k) override;
    void OneOptionButton_Click(int index) override;

    void OptionenLoeschen() override;
    void AlleAntriebeAusAnzeigen() override;

protected:
    // The screen and slot table of the model (the windows' Init_Testermode_*).
    void ModellMaskeAufbauen();
    bool MaskeAufbauen() override;
    bool LaufVorbereiten() override;
    std::int32_t Anfrage(int slot) const override;
    void AntwortAuswerten() override;
    std::optional<std::string> Zustandstext(int slot, std::int16_t zustand) const override;
    bool TeilerUnterEinsZeigtNull() const override { return true; }
    void Leerlauf(std::uint8_t kommando) override;
    void Ausgeben() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    // Direction last given per lift frame (the T24KL's Hub0Hebt ..).
    std::array<state::VbBool, 3> hebt_{};
    std::array<state::VbBool, 3> senkt_{};

private:
    static constexpr int kHubAusgang = 20;  // queue numbering of lift k: 20 + k
    void Auswerten(std::span<const std::uint8_t> block);
    void RahmenSperren();
    void KnoepfeFreigeben(bool frei);
    void HubKlick(int k, Hubbefehl b);
    void NurEinLoeschen(int ausser);
    bool Genutzt(const Bedarf& b) const;

    const Kopfmodell& modell_;
    Merkmale merkmale_ = kAlleMerkmale;
    std::array<bool, kKopfAntriebsrahmen> ein_{};  // the on state each frame last showed
};

}  // namespace tester
