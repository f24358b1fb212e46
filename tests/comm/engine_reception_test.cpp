// Reception and the answer checks: an answer in pieces, bytes that arrive while nothing is
// awaited, start byte, checksum and echo errors, the port-search probe, the clock wrap, and the
// status answer after the mailbox changed.
#include "comm/checksum.h"
#include "sim/telegram.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

class ReceptionTest : public EngineTest {};
class ReceptionOnLineTest : public EngineOnLineTest {};

TEST_F(ReceptionTest, AnAnswerInPiecesIsEvaluatedOnceItIsComplete) {
    Verbunden();
    Maschine().SetStatB(0, 0x12);
    Maschine().InjectFault(
        {.kind = sim::FaultKind::SplitAnswer, .command = 1, .ms = 5, .bytes = 3});
    std::int64_t ausgewertet = -1;
    loop.When([&] { return p.modus.StatB0 == 0x12; }, [&] { ausgewertet = Now(); });
    Laufen(600);
    ASSERT_EQ(Maschine().Requests().size(), 1u);
    const std::int64_t gehoert = Maschine().Requests()[0].atMs;
    // Three pieces, 5 ms apart, after the machine's 2 ms: complete 12 ms after the request.
    EXPECT_GE(ausgewertet, gehoert + 12);
    EXPECT_LE(ausgewertet, gehoert + 13);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
}

// Without the discard, this would be taken as the next answer and refuse the connection (108).
TEST_F(ReceptionTest, BytesArrivingWhileNothingIsAwaitedAreDiscarded) {
    Verbunden();
    Laufen(100);
    seriellMaschine.enden.second->Write(Hex("AA 06 01 40 00 00 00 00 0D"));
    Laufen(20);
    EXPECT_EQ(bauteil.InBufferCount(), 0);  // gone before the next request
    Laufen(1000);
    EXPECT_EQ(Maschine().Requests().size(), 2u);
    EXPECT_EQ(p.modus.StatB0, 0);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.verbindung.Online, 1);
}

// An answer read whole leaves nothing to discard: the input is discarded once per request,
// before it leaves (each discard is a system call on a real port).
TEST_F(ReceptionTest, TheInputIsDiscardedOncePerRequest) {
    Verbunden();
    Laufen(200);
    const std::size_t anfragenVorher = Maschine().Requests().size();
    const int verworfenVorher = bauteil.eingangVerworfen;
    Laufen(5000);
    const std::size_t anfragen = Maschine().Requests().size() - anfragenVorher;
    ASSERT_GE(anfragen, 8u);
    EXPECT_EQ(static_cast<std::size_t>(bauteil.eingangVerworfen - verworfenVorher), anfragen);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.verbindung.Online, 1);
}

// A long write stays in the output buffer for about 17 ms; what arrives meanwhile is not the
// answer.
TEST_F(ReceptionOnLineTest, BytesArrivingBeforeTheRequestLeftTheBufferAreDiscarded) {
    Verbunden();
    p.postfach.Beschaeftigt = kWahr;
    p.postfach.SchreibModul = 2;
    p.postfach.SchreibAdresse = 0;
    p.postfach.SchreibAnzahl = 60;
    p.postfach.Kommando = 13;
    bool eingestreut = false;
    loop.When(
        [&] { return p.protokoll.TelegrammGesendet == kWahr && p.postfach.KommandoGesendet == 13; },
        [&] {
            EXPECT_EQ(p.protokoll.SendePufferLeer, kFalsch);
            seriellMaschine.enden.second->Write(Hex("AA 06 01 40 00 00 00 00 0D"));
            eingestreut = true;
        });
    Bis([&] { return p.postfach.Kommando == 14; });
    EXPECT_TRUE(eingestreut);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
}

// Each fault spoils every answer to the status poll: the first failure is retried, the second
// drops the connection and leaves its error in the "Message" panel.
TEST_F(ReceptionTest, CheckErrorsAloneAndTogether) {
    struct Fall {
        const char* name;
        std::vector<sim::FaultKind> fehler;
        std::uint8_t kommFehler;
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        {"checksum", {sim::FaultKind::CorruptChecksum}, 102, "(24,1)"},
        {"echo", {sim::FaultKind::WrongEcho}, 105, "(27,1)"},
        {"checksum and echo",
         {sim::FaultKind::CorruptChecksum, sim::FaultKind::WrongEcho},
         105,
         "(27,1)"},
        {"no answer", {sim::FaultKind::DropAnswer}, 101, "(23,1)"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Verbunden();
        for (sim::FaultKind art : fall.fehler)
            Maschine().InjectFault({.kind = art, .times = sim::kPersistent, .command = 1});
        Bis([&] { return p.postfach.KommAbbruch == 1; });
        EXPECT_EQ(Maschine().Requests().size(), 2u);  // the request and its one retry
        EXPECT_EQ(p.postfach.KommFehler, fall.kommFehler);
        EXPECT_EQ(fenster->Panel("Message"), fall.meldung);
        Maschine().ClearFaults();
        meldungen.Schliessen();
        Laufen(10);
    }
}

TEST_F(ReceptionTest, AWrongStartByteIsNotCheckedFurtherAndIsCounted) {
    Verbunden();
    AntwortetMit(Hex("55 06 01 00 01 00 00 00 4D"));
    Laufen(600);
    EXPECT_EQ(Maschine().Requests().size(), 1u);
    EXPECT_EQ(p.postfach.FehlerZaehler, 1);  // retried
    AntwortetMit(Hex("55 06 01 00 01 00 00 00 4D"));
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    EXPECT_EQ(p.postfach.KommFehler, 103);
    EXPECT_EQ(fenster->Panel("Message"), "(25,1) 2");
}

// Checksum and echo are judged on the first A + 3 bytes; the answer's length byte is not.
TEST_F(ReceptionTest, SurplusBytesAndTheLengthByteDoNotFailAnAnswer) {
    Verbunden();
    Bytes antwort = sim::FrameAnswer(Hex("01 00 05 00 00 00"));
    antwort[1] = 0x30;  // a length byte that disagrees
    antwort.back() = 0;
    std::int32_t summe = 0;
    for (std::size_t i = 0; i + 1 < antwort.size(); ++i) summe += antwort[i];
    antwort.back() = comm::Checksumme(summe);
    antwort.push_back(0x77);  // surplus
    antwort.push_back(0x88);
    AntwortetMit(antwort);
    Laufen(600);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
    EXPECT_EQ(p.modus.StatB1, 0x05);
}

class PortSearchProbeTest : public EngineTest {
protected:
    void Sonde(std::uint8_t kommando) {
        kanal.setComOpen(true);
        p.postfach.KommFehler = 0;
        p.verbindung.SinglesteuerungModus = kFalsch;
        p.postfach.Kommando = kommando;
        p.protokoll.PortSucheAntwort = kFalsch;
        fenster->Timer1.SetEnabled(false);
        fenster->Timer1.SetInterval(500);
        p.protokoll.PortSucheProbe = kWahr;
        Bis([&] { return p.protokoll.PortSucheProbe == kFalsch; });
    }
};

TEST_F(PortSearchProbeTest, TheResultTellsAValidAnswerFromAnythingElseWithoutAnError) {
    struct Fall {
        const char* name;
        std::optional<sim::FaultKind> fehler;
        state::VbBool antwort;
    };
    for (const Fall& fall : {Fall{"valid", std::nullopt, kWahr},
                             Fall{"wrong echo", sim::FaultKind::WrongEcho, kFalsch},
                             Fall{"wrong checksum", sim::FaultKind::CorruptChecksum, kFalsch},
                             Fall{"no answer", sim::FaultKind::DropAnswer, kFalsch}}) {
        SCOPED_TRACE(fall.name);
        if (fall.fehler) Maschine().InjectFault({.kind = *fall.fehler, .command = 1});
        const std::int64_t start = Now();
        Sonde(1);
        EXPECT_EQ(p.protokoll.PortSucheAntwort, fall.antwort);
        EXPECT_EQ(p.postfach.KommFehler, 0);
        EXPECT_EQ(p.postfach.KommAbbruch, 0);
        EXPECT_EQ(p.postfach.Kommando, 0);
        EXPECT_EQ(p.protokoll.TelegrammGesendet, kFalsch);
        EXPECT_FALSE(fenster->Timer1.Enabled());
        EXPECT_FALSE(fenster->Timer2.Enabled());
        EXPECT_EQ(fenster->Timer1.Interval(), 300);
        // A silent port costs one watchdog interval.
        if (fall.fehler == sim::FaultKind::DropAnswer) {
            EXPECT_GE(Now() - start, 500);
        }
        Laufen(50);
        EXPECT_EQ(Maschine().Requests().size(), 1u);  // no retry, nothing more sent
        Maschine().ClearLogs();
        Maschine().ClearFaults();
    }
}

TEST_F(PortSearchProbeTest, APortErrorOnlyEndsTheProbe) {
    engine.Intern().OnlineSitzung = kFalsch;
    bauteil.geraetDa = false;
    // The port did not open: the probe's send fails with 8018, which shows its message.
    loop.When([&] { return meldungen.Offen(); }, [&] { meldungen.Schliessen(); });
    p.postfach.Kommando = 1;
    p.protokoll.PortSucheProbe = kWahr;
    Bis([&] { return p.protokoll.PortSucheProbe == kFalsch; });
    EXPECT_EQ(p.protokoll.PortSucheAntwort, kFalsch);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    ASSERT_EQ(meldungen.anzeigen.size(), 1u);
    EXPECT_EQ(meldungen.anzeigen[0].text, "(32,1)");
}

TEST_F(ReceptionTest, TheClockWrapMakesTheTimeSinceTheLastAnswerTheClockItself) {
    // The 32-bit tick wraps at 1200 ms, between the answers to 16 (about 1010 ms) and to the
    // first status poll (about 1515 ms).
    clock.SetTickOffset((std::int64_t{1} << 32) - 1200);
    const std::int64_t anfang = Now();
    engine.VerbindungAufbauen();
    Laufen(1100);
    EXPECT_GT(engine.Intern().ZeitAntwort, 0xFFFFF000u);
    // The first cycle after the wrap (the resting engine runs one no later than the seconds
    // tick or the next status poll).
    Bis([&] { return engine.Intern().ZeitJetzt < 0x80000000u; });
    EXPECT_EQ(engine.Intern().ZeitAntwort, 0u);
    EXPECT_LE(engine.Intern().ZeitJetzt, 400u);
    EXPECT_EQ(engine.Intern().ZeitSeitAntwort, engine.Intern().ZeitJetzt);
    Laufen(anfang + 1650 - Now());
    EXPECT_GT(engine.Intern().ZeitAntwort, 300u);
    EXPECT_LT(engine.Intern().ZeitAntwort, 330u);
    EXPECT_EQ(p.postfach.KommFehler, 0);
}

TEST_F(ReceptionTest, AStatusAnswerIsEvaluatedAfterTheMailboxChangedAndKeepsTheNewCode) {
    Verbunden();
    Maschine().SetStatB(2, 0x07);
    Maschine().SetAnswerDelayMs(20);
    Bis([&] { return p.protokoll.TelegrammGesendet == kWahr; });
    p.postfach.LeseModul = 2;
    p.postfach.LeseAdresse = 40;
    p.postfach.LeseAnzahl = 10;
    p.postfach.Kommando = 7;
    Bis([&] { return p.protokoll.TelegrammGesendet == kFalsch; });
    EXPECT_EQ(p.modus.StatB2, 0x07);
    EXPECT_EQ(p.postfach.Kommando, 7);
    EXPECT_EQ(p.postfach.KommandoFertig, kFalsch);
    Laufen(600);
    ASSERT_EQ(Maschine().Requests().size(), 2u);
    EXPECT_EQ(Maschine().Requests()[1].raw, Hex("AA 04 07 02 28 0A 16"));
}

}  // namespace
}  // namespace enginetest
