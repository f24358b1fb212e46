#pragma once
// The one stand-in of shell::Fensterumgebung for window rigs: it gives the rig's state, loop and
// libraries, records what the window asked of the main window and the message box, answers
// yes/no questions as the test scripts them and keeps the settings in memory.
//
// Boxes are recorded as "hinweis <text>", "aus", "zusammenfassung <text>" and "fehler <text>"
// (the summary and the error box are closed at once, as a person does); questions in `fragen`. Poll
// intervals are recorded in `pollIntervalle`; with a timer bound (`PollTaktBinden`) the poll tick
// also acts on it, so that an engine on the rig polls as the window asked. The channel's state
// comes from `kanalOffen`; opening or closing it is recorded in `kanalSchaltungen`.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/window_services.h"
#include "ui/timer.h"

namespace testsupport {

class Testumgebung final : public shell::Fensterumgebung {
public:
    Testumgebung(state::Programm& p, ui::Loop& loop, platform::vendor::DlnexLibrary& dlnex,
                 platform::vendor::QtrvLibrary& qtrv)
        : p_(p), loop_(loop), dlnex_(dlnex), qtrv_(qtrv) {}

    // --- what the test scripts ---
    // The poll tick acts on this timer too (the engine rig's Timer2).
    void PollTaktBinden(ui::Timer& takt) { takt_ = &takt; }
    std::function<bool()> kanalOffen = [] { return false; };
    bool antwortJa = true;
    // Runs while the question is open (a person taking time to answer).
    std::function<void()> waehrendFrage;

    // The settings as the window left them; a missing key reads as "".
    std::string Einstellung(std::string_view schluessel) const {
        const auto it = einstellungen.find(std::string(schluessel));
        return it == einstellungen.end() ? std::string() : it->second;
    }
    void EinstellungSetzen(std::string_view schluessel, std::string_view wert) {
        einstellungen[std::string(schluessel)] = std::string(wert);
    }

    // --- what the windows asked ---
    std::vector<std::string> boxen;
    std::vector<std::string> fragen;
    std::string hilfe;
    int sprachladungen = 0;
    int rahmenGezeigt = 0;
    int rahmenVerborgen = 0;
    int offlineUmgeschaltet = 0;
    std::vector<std::int64_t> pollIntervalle;
    std::vector<bool> kanalSchaltungen;
    std::vector<std::string> symbole;  // icons the main window was given, in order
    bool familienwahlFrei = true;
    bool antwortWaechterAn = false;
    std::int64_t antwortWaechterMs = 0;
    bool engineZyklusAn = false;
    std::map<std::string, std::string, std::less<>> einstellungen;

    // --- shell::Fensterumgebung ---
    state::Programm& P() override { return p_; }
    ui::Loop& Loop() override { return loop_; }
    platform::vendor::DlnexLibrary& Dlnex() override { return dlnex_; }
    platform::vendor::QtrvLibrary& Qtrv() override { return qtrv_; }
    void SpracheLaden() override { ++sprachladungen; }

    bool JaNeinFragen(const std::string& text) override {
        fragen.push_back(text);
        if (waehrendFrage) {
            auto tat = std::move(waehrendFrage);
            waehrendFrage = nullptr;
            tat();
        }
        return antwortJa;
    }
    void Hinweis(const std::string& text) override { boxen.push_back("hinweis " + text); }
    void HinweisAusblenden() override { boxen.push_back("aus"); }
    void Zusammenfassung(const std::string& text) override {
        boxen.push_back("zusammenfassung " + text);
    }
    void OkMeldung(const std::string& text) override { boxen.push_back("ok " + text); }
    void Fehler(const std::string& text) override { boxen.push_back("fehler " + text); }

    std::string EinstellungLesen(std::string_view schluessel) override {
        return Einstellung(schluessel);
    }
    shell::Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const shell::Einstellungswert> werte) override {
        for (const shell::Einstellungswert& w : werte) EinstellungSetzen(w.key, w.value);
        return {};
    }

    void HilfeDateiSetzen(const std::string& datei) override { hilfe = datei; }
    void RahmenZeigen() override {
        ++rahmenGezeigt;
        rahmenSichtbar_ = true;
    }
    void RahmenVerbergen() override {
        ++rahmenVerborgen;
        rahmenSichtbar_ = false;
    }
    bool RahmenSichtbar() override { return rahmenSichtbar_; }
    void OfflineModusUmschalten() override { ++offlineUmgeschaltet; }
    void FamilienwahlFreigeben(bool an) override { familienwahlFrei = an; }

    std::int64_t PollIntervall() override {
        return takt_ ? takt_->Interval() : (pollIntervalle.empty() ? 0 : pollIntervalle.back());
    }
    void PollIntervallSetzen(std::int64_t ms) override {
        pollIntervalle.push_back(ms);
        if (takt_) takt_->SetInterval(ms);
    }
    void PollTaktSchalten(bool an) override {
        if (takt_) takt_->SetEnabled(an);
    }
    void AntwortWaechterSchalten(bool an) override { antwortWaechterAn = an; }
    void AntwortWaechterIntervallSetzen(std::int64_t ms) override { antwortWaechterMs = ms; }
    void EngineZyklusSchalten(bool an) override { engineZyklusAn = an; }

    bool KanalOffen() override { return kanalOffen(); }
    void KanalOffenSetzen(bool offen) override { kanalSchaltungen.push_back(offen); }
    void KanalPufferLeeren() override {}
    void SymbolLaden(const std::string& systemPfad) override { symbole.push_back(systemPfad); }

private:
    state::Programm& p_;
    ui::Loop& loop_;
    platform::vendor::DlnexLibrary& dlnex_;
    platform::vendor::QtrvLibrary& qtrv_;
    ui::Timer* takt_ = nullptr;
    bool rahmenSichtbar_ = true;
};

}  // namespace testsupport
