#pragma once
// The protocol engine on the virtual clock with a simulated machine behind the serial route,
// real bytes in both directions, and the small main window of engine_harness.h. The libraries
// are the platform's stand-ins; their factories put further simulated machines behind the CAN
// route and the second library's route.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/channel_routes.h"
#include "comm/engine.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "tests/support/engine_harness.h"
#include "tests/support/hex.h"
#include "tests/support/recorded_routines.h"
#include "tests/support/virtual_loop.h"
#include "ui/form_factory.h"

namespace enginetest {

class EngineTest : public VirtualLoopTest {
protected:
    explicit EngineTest(sim::Family familie = sim::Family::Standard, platform::LineModel line = {},
                        std::optional<int> typ = std::nullopt)
        : seriellMaschine(loop, line, familie, typ), bauteil(seriellMaschine.enden.first) {
        TextePlatzhalter(p);
        p.pfade.LaufwerkPfad = "C:\\";
        p.pfade.BasisOrdner = "Quorvell\\Zorvik_Service\\";
        fenster->kanal = &kanal;
        EngineTimerBinden(*fenster, engine);
        fenster->Timer3.OnTimer = [this] {
            ++zyklen;
            engine.KommunikationsZyklus();
        };
        fenster->Show();
        fenster->Timer3.SetEnabled(true);  // start-up's last step
    }

    sim::Machine& Maschine() { return seriellMaschine.maschine; }
    // What the machine heard, as frames.
    std::vector<Bytes> Gehoert() const {
        std::vector<Bytes> frames;
        for (const auto& r : seriellMaschine.maschine.Requests()) frames.push_back(r.raw);
        return frames;
    }
    std::vector<int> GehoerteBefehle() const {
        std::vector<int> befehle;
        for (const auto& r : seriellMaschine.maschine.Requests()) befehle.push_back(r.command);
        return befehle;
    }
    void Laufen(std::int64_t ms) { loop.WaitFor(ms); }
    // Until the engine clock has run one more cycle (1 ms while busy, 10 ms while it rests).
    void NaechsterZyklus() {
        const std::int64_t bisher = zyklen;
        loop.WaitUntil([&] { return zyklen > bisher; });
    }
    // The machine keeps quiet; each request it hears next is answered with these bytes instead.
    void AntwortetMit(const Bytes& bytes) {
        Maschine().GoSilent();
        const std::size_t gehoert = Maschine().Requests().size();
        loop.When([this, gehoert] { return Maschine().Requests().size() > gehoert; },
                  [this, bytes] { seriellMaschine.enden.second->Write(bytes); });
    }
    // Online with the configuration read and the status poll running; the logs start empty.
    void Verbunden() {
        engine.VerbindungAufbauen();
        Bis([&] { return p.module.BuskonfigGueltig == kWahr && p.postfach.Kommando == 0; });
        Maschine().ClearLogs();
        bauteil.gesendet.clear();
    }
    void Bis(const std::function<bool()>& bedingung) { loop.WaitUntil(bedingung); }

    // A further machine behind a library route (created when the library starts).
    std::shared_ptr<platform::ByteEndpoint> BibliotheksMaschine(std::unique_ptr<Simulierte>& ziel,
                                                                sim::Family familie) {
        ziel = std::make_unique<Simulierte>(loop, platform::LineModel{}, familie, std::nullopt);
        // Behind its library the machine talks as it does directly: the hello is acknowledged.
        ziel->maschine.State().identity.greetingStatus = 1;
        return ziel->enden.first;
    }

    std::int64_t zyklen = 0;  // cycles run from Timer3
    std::unique_ptr<state::Programm> programm = std::make_unique<state::Programm>();
    state::Programm& p = *programm;
    ui::App app{loop};
    std::unique_ptr<Testhauptfenster> fenster = ui::MakeForm<Testhauptfenster>(app, p);
    Simulierte seriellMaschine;
    EndpunktBauteil bauteil;

    std::unique_ptr<Simulierte> canMaschine;
    std::unique_ptr<Simulierte> qtrvMaschine;
    sim::Family canFamilie = sim::Family::Dravlon;
    sim::Family qtrvFamilie = sim::Family::Stm32Head;
    bool canStartetNicht = false;
    platform::vendor::DlnexStandIn dlnex{[this](int) -> std::shared_ptr<platform::ByteEndpoint> {
        if (canStartetNicht) return nullptr;
        return BibliotheksMaschine(canMaschine, canFamilie);
    }};
    platform::vendor::QtrvStandIn qtrv{
        [this](int) { return BibliotheksMaschine(qtrvMaschine, qtrvFamilie); }};

    comm::Kanalrouten kanal{p, bauteil, dlnex, qtrv};
    Testmeldungen meldungen{loop};
    testsupport::AufgezeichneteRoutinen routinen;
    comm::Protokollengine engine{
        comm::Engineanschluesse{p, *fenster, kanal, meldungen, dlnex, qtrv, routinen, clock, loop}};
};

// The same with the line model of 38,400 baud.
class EngineOnLineTest : public EngineTest {
protected:
    EngineOnLineTest() : EngineTest(sim::Family::Standard, platform::LineModel{.enabled = true}) {}
};

using testsupport::Hex;

}  // namespace enginetest
