#pragma once
// The window services of the running program: the state, loop, libraries, message box and
// settings of shell::Anwendung, and the main window frmService behind the engine's window
// services (engine_binding.h) where those already reach it. Anwendung owns the one object.
#include "shell/window_services.h"

namespace shell {

class Anwendung;

class Anwendungsumgebung final : public Fensterumgebung {
public:
    explicit Anwendungsumgebung(Anwendung& anwendung) : a_(anwendung) {}

    state::Programm& P() override;
    ui::Loop& Loop() override;
    platform::vendor::DlnexLibrary& Dlnex() override;
    platform::vendor::QtrvLibrary& Qtrv() override;
    void SpracheLaden() override;

    bool JaNeinFragen(const std::string& text) override;
    void Hinweis(const std::string& text) override;
    void HinweisAusblenden() override;
    void Zusammenfassung(const std::string& text) override;
    void OkMeldung(const std::string& text) override;
    void Fehler(const std::string& text) override;

    std::string EinstellungLesen(std::string_view schluessel) override;
    Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const Einstellungswert> werte) override;

    void HilfeDateiSetzen(const std::string& datei) override;
    void RahmenZeigen() override;
    void RahmenVerbergen() override;
    bool RahmenSichtbar() override;
    void OfflineModusUmschalten() override;
    void FamilienwahlFreigeben(bool an) override;

    std::int64_t PollIntervall() override;
    void PollIntervallSetzen(std::int64_t ms) override;
    void PollTaktSchalten(bool an) override;
    void AntwortWaechterSchalten(bool an) override;
    void AntwortWaechterIntervallSetzen(std::int64_t ms) override;
    void EngineZyklusSchalten(bool an) override;

    bool KanalOffen() override;
    void KanalOffenSetzen(bool offen) override;
    void KanalPufferLeeren() override;
    void SymbolLaden(const std::string& systemPfad) override;

private:
    Anwendung& a_;
};

}  // namespace shell
