#pragma once
// Shared pieces of the tool-side protocol tests: a fresh program with fake window services, and
// answer frames laid out byte by byte as the protocol describes them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/answer_dispatch.h"
#include "comm/answer_services.h"
#include "comm/checksum.h"
#include "comm/request_builders.h"
#include "state/programm.h"
#include "tests/support/recorded_routines.h"

namespace commtest {

using Bytes = std::vector<std::uint8_t>;
using state::kFalsch;
using state::kWahr;

// Records what the handlers and mode routines ask of the main window.
class FakeFenster final : public comm::Fensterdienste {
public:
    explicit FakeFenster(const state::Programm& p) : p_(p) {}

    std::int32_t intervall = 500;
    std::vector<std::int32_t> gesetzteIntervalle;  // every PollIntervallSetzen, in order
    int neustarts = 0;
    int eingangGeleert = 0;
    std::vector<std::int16_t> gezeigteFamilien;  // Steuerungsfamilie at each label update
    int rahmenAngepasst = 0;
    int serviceMenueFreigegeben = 0;
    int seriennummerMenueGezeigt = 0;
    std::vector<std::string> titelVersionsTexte;  // VersionsText at each caption rebuild

    std::int32_t PollIntervall() const override { return intervall; }
    void PollIntervallSetzen(std::int32_t ms) override {
        intervall = ms;
        gesetzteIntervalle.push_back(ms);
    }
    void PollTaktNeuStarten() override { ++neustarts; }
    void EingangLeeren() override { ++eingangGeleert; }
    void FamilienLabelZeigen() override {
        gezeigteFamilien.push_back(p_.maschine.Steuerungsfamilie);
    }
    void FamilienLabelRahmenAnpassen() override { ++rahmenAngepasst; }
    void ServiceMenueFreigeben() override { ++serviceMenueFreigegeben; }
    void SeriennummerMenueZeigen() override { ++seriennummerMenueGezeigt; }
    void TitelNeuAufbauen() override { titelVersionsTexte.push_back(p_.maschine.VersionsText); }

private:
    const state::Programm& p_;
};

// A fresh program (on the heap: it is large) with the fake window and empty routine hooks.
struct Umfeld {
    // A machine is connected: without a link the posting seam refuses every post.
    Umfeld() { p.verbindung.Online = 1; }

    std::unique_ptr<state::Programm> programm = std::make_unique<state::Programm>();
    state::Programm& p = *programm;
    FakeFenster fenster{p};
    testsupport::AufgezeichneteRoutinen routinen;
    comm::Kommunikationsumgebung u{p, fenster, routinen};
    comm::Sendetelegramm telegramm;  // the engine's request, for the builder
};

// An answer of length A: AA, A, the echoed command, the bytes from position 3 on (padded with
// zeros up to position A + 1) and the checksum over everything before it.
inline Bytes Antwortrahmen(std::uint8_t echo, std::uint8_t a, const Bytes& abPosition3) {
    Bytes rahmen(std::max<std::size_t>(static_cast<std::size_t>(a) + 2, 3 + abPosition3.size()));
    rahmen[0] = 0xAA;
    rahmen[1] = a;
    rahmen[2] = echo;
    std::ranges::copy(abPosition3, rahmen.begin() + 3);
    rahmen.push_back(comm::PruefsummeUeber(rahmen));
    return rahmen;
}

// The engine's side of an answer that passed its checks: the bytes stand in EmpfangsPuffer, the
// code in flight is KommandoGesendet, and the dispatch runs.
inline void Auswerten(Umfeld& f, std::uint8_t gesendet, const Bytes& rahmen) {
    std::ranges::copy(rahmen, f.p.protokoll.EmpfangsPuffer.begin());
    f.p.postfach.KommandoGesendet = gesendet;
    comm::AntwortAuswerten(f.u);
}

// The common case: the mailbox holds the code in flight, the answer is status + data.
inline void Beantworten(Umfeld& f, std::uint8_t code, std::uint8_t a, const Bytes& abPosition3) {
    f.p.postfach.Kommando = code;
    Auswerten(f, code, Antwortrahmen(code, a, abPosition3));
}

}  // namespace commtest
