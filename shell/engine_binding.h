#pragma once
// The protocol engine bound to the running program: the main window's timers, status bar,
// labels, menus and byte channel, the shared message box, the two libraries and the clock.
// Anwendung creates it on the engine's first use (the main window's timers call the engine).
#include <memory>
#include <string>
#include <string_view>

#include "comm/engine.h"
#include "comm/engine_services.h"

namespace shell {

class Anwendung;
class frmService;

// What the engine and the answer handlers use of frmService.
class EngineFensterdienste final : public comm::Hauptfensterdienste {
public:
    explicit EngineFensterdienste(Anwendung& anwendung);

    // --- comm::Fensterdienste (those of the answer handlers) ---
    std::int32_t PollIntervall() const override;
    void PollIntervallSetzen(std::int32_t ms) override;
    void PollTaktNeuStarten() override;
    void EingangLeeren() override;
    void FamilienLabelZeigen() override;
    void FamilienLabelRahmenAnpassen() override;
    void ServiceMenueFreigeben() override;
    void SeriennummerMenueZeigen() override;
    void TitelNeuAufbauen() override;

    // --- comm::Hauptfensterdienste ---
    void AntwortTimerSchalten(bool an) override;
    void AntwortIntervallSetzen(std::int32_t ms) override;
    void PollTaktAnhalten() override;
    void ZyklusTimerSchalten(bool an) override;
    void ZyklusIntervallSetzen(std::int32_t ms) override;
    std::int32_t ZyklusIntervall() const override;
    void ZyklusSofort() override;
    void PanelText(comm::Statuspanel panel, std::string_view text) override;
    std::uint64_t StatusleisteStand() const override;
    void ZustandText(std::string_view text) override;
    void ZustandFarbe(ui::Color farbe) override;
    void ZustandSchriftgroesse(double punkte) override;
    void FamilienLabelText(std::string_view text) override;
    void MenueFreigeben(comm::Hauptmenue menue, bool an) override;
    void MenueZeigen(comm::Hauptmenue menue, bool an) override;
    std::uint64_t MenueStand() const override;
    void HauptfensterAufbauen() override;
    void FensterNeuAuslegen() override;
    void ComputerbildZeichnen() override;
    void FamilienwahlFreigeben(bool an) override;
    int FamilienwahlPosition() const override;
    void SymbolLaden(const std::string& systemPfad) override;
    ui::Form& Formular() override;
    void ProgrammBeenden() override;

private:
    frmService& F() const;
    Anwendung& a_;
    // The main window, once looked up: the store keeps a window for the whole run, and the
    // engine asks for it several times in every cycle.
    mutable frmService* hauptfenster_ = nullptr;
};

class Kommunikation {
public:
    explicit Kommunikation(Anwendung& anwendung);
    ~Kommunikation();
    Kommunikation(const Kommunikation&) = delete;
    Kommunikation& operator=(const Kommunikation&) = delete;

    comm::Protokollengine& Engine() { return *engine_; }

private:
    class Meldungsdienst;
    class Routinen;
    std::unique_ptr<Meldungsdienst> meldungen_;
    std::unique_ptr<Routinen> routinen_;
    std::unique_ptr<comm::Protokollengine> engine_;
};

}  // namespace shell
