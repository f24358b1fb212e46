// Any answers from the machine: a fresh program on the virtual clock connects, and each request
// it sends is answered with the next piece of the input. Reception, the answer checks and the
// handling of every command's answer must cope with whatever comes, never read or write out of
// bounds, and never throw.
//
// The input is a run of (at most 24) pieces [control][n][n bytes]. Control bit 7: the n bytes
// are an answer payload (echo, status, data) that goes out framed with start byte, length and
// checksum, so that mutated answers still pass the checks and reach the handlers; else they go
// on the line as they are. Control bit 6: before the answer, a window posts a request made of the
// first bytes (code, module, address, count) when the mailbox is free.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comm/channel_routes.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "sim/telegram.h"
#include "tests/support/engine_harness.h"
#include "tests/support/recorded_routines.h"
#include "ui/form_factory.h"

namespace {

using platform::Bytes;

struct Piece {
    bool framed = false;
    bool post = false;
    Bytes bytes;
};

std::vector<Piece> Pieces(const std::uint8_t* data, std::size_t size) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at + 2 <= size && pieces.size() < 24) {
        const std::uint8_t control = data[at];
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        pieces.push_back({(control & 0x80) != 0, (control & 0x40) != 0,
                          Bytes(data + at + 2, data + at + 2 + n)});
        at += 2 + n;
    }
    return pieces;
}

// The box is answered at once, as a person who clicks OK straight away.
class Sofortmeldungen final : public comm::Meldungsdienste {
public:
    void AufOkWarten(state::Knopfart, state::Farbart, const std::string&,
                     const std::function<bool()>&) override {}
    bool HinweisHaeltDieBox() const override { return false; }
    void SchreiblaufGeschnitten() override {}
};

// A request as a window would post it, when the mailbox is free.
void Posten(state::Programm& p, const Bytes& b) {
    if (b.empty() || p.postfach.Kommando != 0) return;
    auto at = [&](std::size_t i) -> std::uint8_t { return i < b.size() ? b[i] : 0; };
    const std::uint8_t code = b[0];
    const std::uint8_t modul = at(1);
    const std::int32_t adresse = at(2) | at(3) << 8;
    const std::int32_t anzahl = at(4);
    if (comm::LesenPosten(p, code, modul, adresse, anzahl) != comm::Postergebnis::Gepostet &&
        comm::SchreibenPosten(p, code, modul, adresse, Bytes(b.begin() + 1, b.end())) !=
            comm::Postergebnis::Gepostet) {
        comm::KommandoPosten(p, code);
    }
}

// The program is made once: building its parameter lists and text table costs more than a run.
// Each run starts from fresh machine, link and window state; the texts are only read.
state::Programm& Programm() {
    static const std::unique_ptr<state::Programm> p = [] {
        auto made = std::make_unique<state::Programm>();
        enginetest::TextePlatzhalter(*made);
        return made;
    }();
    p->postfach = {};
    p->protokoll = {};
    p->erkennung = {};
    p->verbindung = {};
    p->modus = {};
    p->module = {};
    p->maschine = {};
    p->meldung = {};
    p->shell = {};
    p->abbilder = {};
    p->auswahl = {};
    p->status = {};
    p->tester = {};
    p->firmware = {};
    p->displaytext = {};
    p->werkparameter = {};
    p->anbausaetze = {};
    p->entwickler = {};
    enginetest::TextePlatzhalter(*p);
    return *p;
}

struct Rig {
    Rig() {
        loop.SetVirtualBudget(30 * 60 * 1000);
        fenster->kanal = &kanal;
        enginetest::EngineTimerBinden(*fenster, engine);
        fenster->Show();
        fenster->Timer3.SetEnabled(true);
    }

    platform::VirtualClock clock;
    ui::Loop loop{clock};
    state::Programm& p = Programm();
    ui::App app{loop};
    std::unique_ptr<enginetest::Testhauptfenster> fenster =
        ui::MakeForm<enginetest::Testhauptfenster>(app, p);
    std::pair<std::shared_ptr<platform::ByteEndpoint>, std::shared_ptr<platform::ByteEndpoint>>
        enden = platform::MakeChannelPair(loop);
    enginetest::EndpunktBauteil bauteil{enden.first};
    // No machine behind the library routes.
    platform::vendor::DlnexStandIn dlnex{[](int) { return nullptr; }};
    platform::vendor::QtrvStandIn qtrv{[](int) { return nullptr; }};
    comm::Kanalrouten kanal{p, bauteil, dlnex, qtrv};
    Sofortmeldungen meldungen;
    testsupport::AufgezeichneteRoutinen routinen;
    comm::Protokollengine engine{
        comm::Engineanschluesse{p, *fenster, kanal, meldungen, dlnex, qtrv, routinen, clock, loop}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Piece> pieces = Pieces(data, size);
    std::size_t beantwortet = 0;
    std::function<void()> antworten;  // outlives the loop that holds it
    Rig rig;
    // Each request the engine sends gets the next piece.
    antworten = [&] {
        if (beantwortet >= pieces.size()) return;
        rig.loop.When([&] { return rig.bauteil.gesendet.size() > beantwortet; },
                      [&] {
                          const Piece& piece = pieces[beantwortet++];
                          if (piece.post) Posten(rig.p, piece.bytes);
                          rig.enden.second->Write(piece.framed && piece.bytes.size() <= 255
                                                      ? sim::FrameAnswer(piece.bytes)
                                                      : piece.bytes);
                          antworten();
                      });
    };
    antworten();
    // Turns the loop until `fertig` holds, the time `bis` has come or the link dropped. A dropped
    // link sends nothing more, and the engine, offline with its error, then looks every
    // millisecond: waiting on would spend the run on cycles that read nothing.
    const auto laufen = [&rig](std::int64_t bis, const std::function<bool()>& fertig) {
        const platform::CallbackId wecker = rig.loop.At(bis, [] {});
        rig.loop.WaitUntil([&] {
            return fertig() || rig.p.verbindung.Online != 1 || rig.clock.NowMs() >= bis;
        });
        rig.loop.Cancel(wecker);
    };
    rig.engine.VerbindungAufbauen();
    // A request every poll interval at the least; then time for the watchdog (2 s) to end a
    // request that got no whole answer.
    laufen(rig.clock.NowMs() + 600 * static_cast<std::int64_t>(pieces.size()) + 2500,
           [&] { return beantwortet >= pieces.size(); });
    laufen(rig.clock.NowMs() + 2500, [] { return false; });
    return 0;
}
