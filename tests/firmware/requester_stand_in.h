#pragma once
// A stand-in for the window that requests a transfer: it records what the window would show
// (panels, lines, messages, the state of its buttons); every message counts as acknowledged,
// every question is answered as set.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firmware/frame/download_frame.h"
#include "state/programm.h"

namespace testsupport {

class Anfragerattrappe : public firmware::Anfragefenster {
public:
    explicit Anfragerattrappe(
        state::Programm& p, std::function<std::int64_t()> uhr = [] { return std::int64_t{0}; })
        : p_(p), uhr_(std::move(uhr)) {}
    void PanelSetzen(std::string_view schluessel, const std::string& text) override {
        panels[std::string(schluessel)] = text;
        if (schluessel == "Spalte1") gesetztUm[text] = uhr_();
    }
    void Ausgabe(const std::string& text, ui::Color farbe) override {
        zeilen.push_back(text);
        if (farbe == firmware::kRot) rot.push_back(text);
    }
    void AusgabeLeeren() override { zeilen.clear(); }
    void MeldungAbwarten(const std::string& text) override {
        meldungen.push_back(text);
        knoepfeBeiMeldung[text] = {fertig, abbruchFrei};
    }
    // Every question is noted and answered with `antwortJa`.
    firmware::Frageantwort FrageAbwarten(const std::string& text) override {
        fragen.push_back(text);
        return antwortJa ? firmware::Frageantwort::Ja : firmware::Frageantwort::Nein;
    }
    void ZiellisteSperren() override { zielGesperrt = true; }
    void StartSperren() override {
        startGesperrt = true;
        abbruchFrei = true;
    }
    void FertigFreigeben() override { fertig = true; }
    void FertigUndAbbruchSperren() override {
        fertig = false;
        abbruchFrei = false;
    }
    void AbbruchAusloesen() override { p_.firmware.UpdateAbbruch = state::kWahr; }
    void Fortschritt(int block, int) override { letzterBlock = block; }
    void BlockUnterwegs(int block, int) override { unterwegs.push_back(block); }
    void UebertragungSetzen(bool laeuft) override {
        uebertragung = laeuft;
        if (laeuft) begonnen = true;
    }

    bool Zeigte(const std::string& text) const {
        return std::find(zeilen.begin(), zeilen.end(), text) != zeilen.end();
    }

    std::map<std::string, std::string> panels;
    std::map<std::string, std::int64_t> gesetztUm;  // "Spalte1" texts, when last set
    std::vector<std::string> zeilen;
    std::vector<std::string> rot;
    std::vector<std::string> meldungen;
    std::vector<std::string> fragen;
    bool antwortJa = false;
    bool zielGesperrt = false;
    bool startGesperrt = false;
    bool fertig = false;  // Fertig enabled
    bool abbruchFrei = true;
    // Per message: whether Fertig and abbruch were enabled while it showed.
    std::map<std::string, std::pair<bool, bool>> knoepfeBeiMeldung;
    bool uebertragung = false;
    bool begonnen = false;
    int letzterBlock = -1;
    std::vector<int> unterwegs;  // the blocks said to be on their way, in order

private:
    state::Programm& p_;
    std::function<std::int64_t()> uhr_;
};

}  // namespace testsupport
